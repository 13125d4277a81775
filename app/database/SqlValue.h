#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// Conversions of column values read from the device database.
//
// A NULL text column reads as an empty, non-null text; a NULL integer column,
// or one that holds no number, reads as 0.
class SqlValue
{
public:
    // The empty, non-null text that stands for "no text" in every record.
    static QString emptyText();

    static QString text(const QVariant &value);
    static qint32 int32(const QVariant &value);
    static quint32 uint32(const QVariant &value);
};
