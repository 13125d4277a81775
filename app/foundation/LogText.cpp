#include "foundation/LogText.h"

#include <QByteArray>

QString LogText::cut(const QString &text, int maxBytes)
{
    const int limit = maxBytes < 0 ? 0 : maxBytes;
    // No character takes more than three bytes of UTF-8 per UTF-16 unit.
    if (text.size() <= limit / 3)
        return text;
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() <= limit)
        return text;
    int end = limit;
    // Never inside a character: back up over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(bytes.constData(), end)
        + QStringLiteral(" ... (%1 more bytes)").arg(bytes.size() - end);
}
