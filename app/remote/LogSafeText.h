#pragma once

#include <QByteArray>
#include <QString>

namespace tideweb {

// Text a peer sent, made fit for one log line or diagnostic.
//
// - Raw-command text ("BRENA:" in any letter case, anywhere in a token, as
//   the parser splits a line at blanks) is masked by what its fields mean,
//   not by where they stand: after the marker, fields end at ':' and at
//   control characters (lines joined by a bare line feed or a carriage
//   return stay one token for the parser, so both readings are covered);
//   fields that read as a command (they hold "request=" or "request?",
//   which no password can hold), the marker word, and the user name of a
//   plain "user:password:command" with a non-empty password are shown;
//   every other field that holds something becomes "***". A line without a
//   command therefore shows no field at all.
// - Control characters are written as escapes ("\r", "\n", "\t", "\xHH"),
//   so one line of the peer's stays one line of the log.
// - Text past kMaxLogged characters is cut, with the count of bytes left out.
//
// Stateless; any thread.
class LogSafeText
{
public:
    static constexpr int kMaxLogged = 512;

    static QString of(const QByteArray &text);
    // Only the masking step (the bytes otherwise unchanged).
    static QByteArray masked(const QByteArray &text);
};

} // namespace tideweb
