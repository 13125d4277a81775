#include "mic/handlers/MicJsonText.h"

#include <QSet>
#include <QVector>

namespace {

// Qt's reader refuses deeper nesting; so does this one.
constexpr int kMaxNesting = 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the string that starts after the quote at `at`; leaves `at` after
// its closing quote (or at the end). The name with its escapes read the way
// Qt reads them (an unknown escape stands for the character itself).
QString readString(const QByteArray &text, int &at)
{
    QString name;
    QByteArray plain;
    auto flush = [&]() {
        if (!plain.isEmpty()) {
            name += QString::fromUtf8(plain);
            plain.clear();
        }
    };
    const int size = text.size();
    while (at < size) {
        const char c = text.at(at++);
        if (c == '"')
            break;
        if (c != '\\') {
            plain.append(c);
            continue;
        }
        if (at >= size)
            break;
        const char e = text.at(at++);
        flush();
        switch (e) {
        case 'b': name += QLatin1Char('\b'); break;
        case 'f': name += QLatin1Char('\f'); break;
        case 'n': name += QLatin1Char('\n'); break;
        case 'r': name += QLatin1Char('\r'); break;
        case 't': name += QLatin1Char('\t'); break;
        case 'u': {
            int code = 0;
            int digits = 0;
            while (digits < 4 && at < size && hexDigit(text.at(at)) >= 0) {
                code = code * 16 + hexDigit(text.at(at++));
                ++digits;
            }
            name += QChar(static_cast<ushort>(code));
            break;
        }
        default:
            plain.append(e);
            break;
        }
    }
    flush();
    return name;
}

} // namespace

namespace MicJsonText {

bool hasRepeatedName(const QByteArray &text)
{
    // One entry per open object or array: the names an object has used
    // (an array uses none).
    struct Level
    {
        bool object = false;
        QSet<QString> names;
    };
    QVector<Level> open;
    const int size = text.size();
    int at = 0;
    while (at < size) {
        const char c = text.at(at++);
        if (c == '{' || c == '[') {
            if (open.size() >= kMaxNesting)
                return true;
            open.append(Level{c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (!open.isEmpty())
                open.removeLast();
        } else if (c == '"') {
            const QString name = readString(text, at);
            if (open.isEmpty() || !open.last().object)
                continue;
            // Inside an object a string followed by ':' is a member name.
            int next = at;
            while (next < size && isBlank(text.at(next)))
                ++next;
            if (next >= size || text.at(next) != ':')
                continue;
            QSet<QString> &names = open.last().names;
            if (names.contains(name))
                return true;
            names.insert(name);
        }
    }
    return false;
}

QJsonDocument parse(const QByteArray &utf8)
{
    if (hasRepeatedName(utf8))
        return QJsonDocument();
    return QJsonDocument::fromJson(utf8);
}

QJsonDocument parse(const QString &text)
{
    return parse(text.toUtf8());
}

} // namespace MicJsonText
