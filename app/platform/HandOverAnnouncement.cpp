/*
 * Builds and checks the datagram as text, zero byte, token. With a 64-digit token that is 13 + 1 +
 * 64 = 78 bytes.
 */
#include "platform/HandOverAnnouncement.h"

QByteArray HandOverAnnouncement::compose(const QByteArray &token)
{
    QByteArray datagram(kText);
    if (!token.isEmpty()) {
        datagram.append('\0');
        datagram.append(token);
    }
    return datagram;
}

bool HandOverAnnouncement::matches(const QByteArray &datagram, const QByteArray &token)
{
    // Without this, the text and a zero byte with nothing after it would match an empty token.
    if (token.isEmpty())
        return false;
    const int zero = datagram.indexOf('\0');
    if (zero < 0 || datagram.left(zero) != QByteArray(kText))
        return false;
    const QByteArray carried = datagram.mid(zero + 1);
    // Equal sizes keep carried.at(i) in range in the loop below.
    if (carried.size() != token.size())
        return false;
    // Every byte is compared, whatever the first difference.
    unsigned char difference = 0;
    for (int i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(carried.at(i) ^ token.at(i));
    return difference == 0;
}
