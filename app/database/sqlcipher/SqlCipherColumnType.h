#pragma once

#include <QString>
#include <QVariant>

// What a column's declared type says about its values, by SQLite's own
// affinity rules, and the Qt types the driver uses for it.
class SqlCipherColumnType
{
public:
    enum Kind { Undeclared, Integer, Real, Numeric, Text, Blob, Boolean };

    static Kind fromDeclaredType(const QString &declaredType);
    // The field type of a record.
    static QVariant::Type fieldType(Kind kind);
    // The value of SQL NULL in a column of this kind.
    static QVariant nullValue(Kind kind);
};
