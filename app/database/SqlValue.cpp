/*
 * Turns column values into plain texts and integers, checking for NULL before each conversion.
 */
#include "database/SqlValue.h"

#include <QLatin1String>

QString SqlValue::emptyText()
{
    return QString(QLatin1String(""));
}

QString SqlValue::text(const QVariant &value)
{
    if (value.isNull())
        return emptyText();
    // toString() gives a null text for types it cannot convert, hence the second check.
    const QString converted = value.toString();
    return converted.isNull() ? emptyText() : converted;
}

qint32 SqlValue::int32(const QVariant &value)
{
    return value.isNull() ? 0 : static_cast<qint32>(value.toInt());
}

quint32 SqlValue::uint32(const QVariant &value)
{
    return value.isNull() ? 0u : static_cast<quint32>(value.toUInt());
}
