#include "remote/LogSafeText.h"

#include <QList>

namespace tideweb {

namespace {

const QByteArray kMarker = "brena:";
const QByteArray kMask = "***";

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

bool readsAsCommand(const QByteArray &field)
{
    const QByteArray lower = field.toLower();
    return lower.contains("request=") || lower.contains("request?");
}

// What follows the marker, up to the next blank: fields end at ':' and at
// control characters (a line joined to the next by a bare line feed or a
// carriage return stays one token for the parser). Command fields and the
// marker word stay, so does the user name of "user:password:command" with
// a non-empty password when no control character is in the token; every
// other field that holds something is masked.
QByteArray maskFields(const QByteArray &rest)
{
    QList<QByteArray> fields;
    QList<char> separators; // the one after each field but the last
    QByteArray field;
    bool control = false;
    for (const char c : rest) {
        if (c == ':' || isControl(c)) {
            control = control || c != ':';
            fields.append(field);
            separators.append(c);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    int command = -1;
    for (int i = 0; i < fields.size() && command < 0; ++i) {
        if (readsAsCommand(fields.at(i)))
            command = i;
    }
    const bool nameShown = !control && command == 2 && !fields.at(1).isEmpty();
    QByteArray out;
    for (int i = 0; i < fields.size(); ++i) {
        const QByteArray &text = fields.at(i);
        // The marker of a joined line's command stays too.
        const bool marker = i > 0 && separators.at(i - 1) != ':' && text.toLower() == "brena";
        const bool shown = i == command || (nameShown && i == 0) || text.isEmpty() || readsAsCommand(text) || marker;
        out += shown ? text : kMask;
        if (i < separators.size())
            out += separators.at(i);
    }
    return out;
}

QByteArray maskToken(const QByteArray &token)
{
    const int at = token.toLower().indexOf(kMarker);
    if (at < 0)
        return token;
    const int fieldsAt = at + kMarker.size();
    return token.left(fieldsAt) + maskFields(token.mid(fieldsAt));
}

} // namespace

QByteArray LogSafeText::masked(const QByteArray &text)
{
    if (!text.toLower().contains(kMarker))
        return text;
    // Tokens end at blanks, as the parser splits a request line.
    QList<QByteArray> tokens = text.split(' ');
    for (QByteArray &token : tokens)
        token = maskToken(token);
    return tokens.join(' ');
}

QString LogSafeText::of(const QByteArray &text)
{
    const QByteArray safe = masked(text);
    QByteArray out;
    out.reserve(qMin(safe.size(), kMaxLogged) + 32);
    int shown = 0;
    int i = 0;
    for (; i < safe.size() && shown < kMaxLogged; ++i, ++shown) {
        const unsigned char c = static_cast<unsigned char>(safe.at(i));
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (isControl(char(c)))
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
        else
            out += char(c);
    }
    QString result = QString::fromUtf8(out);
    if (i < safe.size())
        result += QStringLiteral("... (%1 more bytes)").arg(safe.size() - i);
    return result;
}

} // namespace tideweb
