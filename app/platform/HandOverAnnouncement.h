#pragma once

#include <QByteArray>

// The session hand-over datagram: "ANOTHER_LOGIN", a zero byte, then the
// token of HandOverToken. A build that reads only the text before the first
// zero byte still recognises it; a listener of this build acts only when
// the text and the token both match exactly.
//
// Stateless; any thread.
class HandOverAnnouncement
{
public:
    static constexpr const char *kText = "ANOTHER_LOGIN";

    // The datagram to send; the bare text when the token is empty (no
    // listener of this build accepts that).
    static QByteArray compose(const QByteArray &token);
    // True when the datagram's text up to its first zero byte is exactly
    // "ANOTHER_LOGIN" and the bytes after that zero byte are exactly the
    // (non-empty) token.
    static bool matches(const QByteArray &datagram, const QByteArray &token);
};
