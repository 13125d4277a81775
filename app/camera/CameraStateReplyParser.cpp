/*
 * Turns a camera's reply bytes into text and picks single values out of it. replyText comes first;
 * the other methods search its result for their keys and convert numbers through readNumber.
 * Methods that return bool leave the output untouched when they return false.
 */
#include "camera/CameraStateReplyParser.h"

namespace {

const QString kMaxModeKey = QStringLiteral("trk_mode,0=");
const QString kSmartShotKey = QStringLiteral("trk_smart_shot=");
const QString kDetectNumKey = QStringLiteral("trk_detect_num,3=");

// The number after key (first occurrence) up to the end of the text.
bool numberAfter(const QString &text, const QString &key, QString *rest)
{
    const int at = text.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0)
        return false;
    const int start = at + key.size();
    // A key with nothing behind it counts as not found.
    if (start >= text.size())
        return false;
    *rest = text.mid(start);
    return true;
}

} // namespace

QString CameraStateReplyParser::replyText(const QByteArray &body)
{
    // Text ends at the first zero byte. Latin-1 maps each byte to one character, so the conversion
    // cannot fail.
    const int zero = body.indexOf('\0');
    return QString::fromLatin1(zero >= 0 ? body.left(zero) : body);
}

// The whole trimmed text must be a number: " 12\r\n" gives 12, "12a" gives 0 with ok false. ok may
// be null.
int CameraStateReplyParser::readNumber(const QString &text, bool *ok)
{
    bool converted = false;
    const int value = text.trimmed().toInt(&converted, 10);
    if (ok)
        *ok = converted;
    return converted ? value : 0;
}

bool CameraStateReplyParser::maxMode(const QString &text, int *value)
{
    QString rest;
    // The rest of the reply is converted as one number, so anything but white space after the
    // digits makes this fail.
    if (!numberAfter(text, kMaxModeKey, &rest))
        return false;
    bool ok = false;
    const int number = readNumber(rest, &ok);
    if (!ok)
        return false;
    *value = number;
    return true;
}

// Reads "&"-separated parts such as "ptz_p=100&ptz_t=-20" in any order. A part without "=" keeps
// the field's initial value, a value that is no number sets 0, and a repeated key overwrites the
// earlier one.
CameraStateReplyParser::Ptz CameraStateReplyParser::ptz(const QString &text)
{
    Ptz result;
    const QStringList parts = text.split(QLatin1Char('&'), Qt::KeepEmptyParts);
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        int *target = nullptr;
        if (part.contains(QLatin1String("ptz_p"), Qt::CaseSensitive))
            target = &result.pan;
        else if (part.contains(QLatin1String("ptz_t"), Qt::CaseSensitive))
            target = &result.tilt;
        else if (part.contains(QLatin1String("ptz_z"), Qt::CaseSensitive))
            target = &result.zoom;
        else
            continue;
        const QStringList pieces = part.split(QLatin1Char('='), Qt::KeepEmptyParts);
        if (pieces.size() >= 2)
            *target = readNumber(pieces.at(1), nullptr);
    }
    return result;
}

// Unlike maxMode, a key whose value is not a number still returns true, with 0 stored.
bool CameraStateReplyParser::smartShot(const QString &text, int *value)
{
    if (!text.contains(kSmartShotKey, Qt::CaseSensitive))
        return false;
    const QStringList pieces = text.split(kSmartShotKey, Qt::KeepEmptyParts, Qt::CaseSensitive);
    *value = readNumber(pieces.value(1).simplified(), nullptr);
    return true;
}

CameraStateReplyParser::Moving CameraStateReplyParser::moving(const QString &text)
{
    // Tested first, so a text holding both states counts as moving.
    if (text.contains(QLatin1String("ptz_moving=1"), Qt::CaseInsensitive))
        return MovingYes;
    if (text.contains(QLatin1String("ptz_moving=0"), Qt::CaseInsensitive))
        return MovingNo;
    return MovingUnknown;
}

bool CameraStateReplyParser::detectNum(const QString &text, int *count)
{
    QString rest;
    if (!numberAfter(text, kDetectNumKey, &rest))
        return false;
    // Unlike maxMode, the number may be followed by further lines: "2\r\nabc" gives 2.
    const QStringList lines = rest.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return false;
    bool ok = false;
    const int number = readNumber(lines.first(), &ok);
    if (!ok)
        return false;
    *count = number;
    return true;
}

// Expects lines such as "zone1:10,20,300,200", read as left, top, width and height. Lines without
// a colon part or with fewer than four fields are skipped; fields after the fourth are ignored. No
// zone line at all gives true and an empty list.
bool CameraStateReplyParser::zones(const QString &text, QList<QRect> *zones)
{
    QList<QRect> found;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.contains(QLatin1String("zone"), Qt::CaseInsensitive))
            continue;
        const QStringList parts = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        const QStringList fields = parts.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (fields.size() < 4)
            continue;
        int numbers[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            numbers[i] = readNumber(fields.at(i), &ok);
            // One unreadable number rejects the whole reply; found is a local list, so the
            // caller's zones stay as they were.
            if (!ok)
                return false;
        }
        found.append(QRect(numbers[0], numbers[1], numbers[2], numbers[3]));
    }
    *zones = found;
    return true;
}
