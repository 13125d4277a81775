#pragma once

#include <QByteArray>
#include <QList>

namespace tideweb {

// One cookie of a reply: its fields and the value of its "Set-Cookie"
// header. A value type; no thread ties.
class HttpCookie
{
public:
    HttpCookie() = default;
    HttpCookie(const QByteArray &name, const QByteArray &value);

    // name=value, then "; Comment=", "; Domain=", "; Max-Age=", "; Path=",
    // "; Secure", "; HttpOnly", "; SameSite=" where set, always
    // "; Version=" last.
    QByteArray toByteArray() const;

    // Splits a header value at each ';' outside double quotes; the quotes
    // are dropped, each piece trimmed, empty pieces left out, order kept.
    static QList<QByteArray> splitCSV(const QByteArray &source);

    QByteArray name;
    QByteArray value;
    QByteArray comment;
    QByteArray domain;
    int maxAge = 0; // seconds; 0 is not sent
    QByteArray path;
    bool secure = false;
    bool httpOnly = false;
    QByteArray sameSite;
    int version = 1;
};

} // namespace tideweb
