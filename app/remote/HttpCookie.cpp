/*
 * Builds the text of a cookie from its fields and splits header values into their parts, without
 * keeping any state between calls.
 */
#include "remote/HttpCookie.h"

namespace tideweb {

HttpCookie::HttpCookie(const QByteArray &name, const QByteArray &value)
    : name(name), value(value)
{
}

QByteArray HttpCookie::toByteArray() const
{
    QByteArray text = name + '=' + value;
    if (!comment.isEmpty())
        text += "; Comment=" + comment;
    if (!domain.isEmpty())
        text += "; Domain=" + domain;
    // Zero means unset, but a negative age is sent. Name "sid", value "7", maxAge 60 and path "/"
    // give "sid=7; Max-Age=60; Path=/; Version=1".
    if (maxAge != 0)
        text += "; Max-Age=" + QByteArray::number(maxAge);
    if (!path.isEmpty())
        text += "; Path=" + path;
    if (secure)
        text += "; Secure";
    if (httpOnly)
        text += "; HttpOnly";
    if (!sameSite.isEmpty())
        text += "; SameSite=" + sameSite;
    text += "; Version=" + QByteArray::number(version);
    return text;
}

QList<QByteArray> HttpCookie::splitCSV(const QByteArray &source)
{
    QList<QByteArray> pieces;
    QByteArray piece;
    bool inQuotes = false;
    auto keep = [&pieces](const QByteArray &text) {
        const QByteArray trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    };
    for (const char c : source) {
        if (c == '"') {
            // The quote only flips the state and is not copied: a="x;y"; ;b=2 yields a=x;y and
            // b=2. An unclosed quote makes the rest one piece.
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            keep(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    // The last piece has no ';' after it, so it is stored here.
    keep(piece);
    return pieces;
}

} // namespace tideweb
