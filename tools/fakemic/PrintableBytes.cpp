/*
 * Turns received bytes into text one byte at a time, without decoding characters, so é in UTF-8
 * shows as \xc3\xa9.
 */
#include "PrintableBytes.h"

QString printableBytes(const QByteArray &bytes, int limit)
{
    // A negative limit never cuts, and input of exactly limit bytes gets no dots.
    const bool cut = limit >= 0 && bytes.size() > limit;
    QString text;
    for (const char c : cut ? bytes.left(limit) : bytes) {
        if (c == '\r')
            text += QLatin1String("\\r");
        else if (c == '\n')
            text += QLatin1String("\\n");
        else if (c == '\0')
            text += QLatin1String("\\0");
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(c);
    }
    if (cut)
        text += QLatin1String("...");
    return text;
}
