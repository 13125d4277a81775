/*
 * Sorts a declared column type into a kind, and maps that kind to the Qt type used for fields and
 * for NULL.
 */
#include "database/sqlcipher/SqlCipherColumnType.h"

SqlCipherColumnType::Kind SqlCipherColumnType::fromDeclaredType(const QString &declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    if (type.isEmpty())
        return Undeclared;
    // The order of the tests decides: "FLOATING POINT" contains "INT" and so becomes Integer
    // before the test for "FLOA" is reached.
    if (type.contains(QLatin1String("INT")))
        return Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT")))
        return Text;
    if (type.contains(QLatin1String("BLOB")))
        return Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")))
        return Real;
    if (type.startsWith(QLatin1String("BOOL")))
        return Boolean;
    return Numeric;
}

QVariant::Type SqlCipherColumnType::fieldType(Kind kind)
{
    switch (kind) {
    case Integer:
        return QVariant::LongLong;
    case Real:
        return QVariant::Double;
    case Blob:
        return QVariant::ByteArray;
    case Boolean:
        return QVariant::Bool;
    case Numeric:
    case Text:
    case Undeclared:
        break;
    }
    return QVariant::String;
}

QVariant SqlCipherColumnType::nullValue(Kind kind)
{
    // Gives a typed null: isNull() is true, yet the variant still tells the column's type.
    return QVariant(fieldType(kind));
}
