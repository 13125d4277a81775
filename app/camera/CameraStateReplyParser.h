#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

// Reads the camera's answers to the state commands: the tracking maximum
// mode, pan/tilt/zoom, smart shot, the moving query and the replies of the
// centre-on-person chain (person count and detection zones).
//
// Every function takes the reply text (replyText()) and reports only what
// the camera said; what to send or emit next is the link's business.
class CameraStateReplyParser
{
public:
    struct Ptz
    {
        int pan = 0;
        int tilt = 0;
        int zoom = 0;
    };

    enum Moving { MovingYes, MovingNo, MovingUnknown };

    // The body up to its first zero byte, one byte per character (Latin-1).
    static QString replyText(const QByteArray &body);

    // A decimal integer, white space around it ignored; *ok false when the
    // text is no whole number.
    static int readNumber(const QString &text, bool *ok);

    // The number after "trk_mode,0=" (exact case) up to the end of the text;
    // false without the key, with nothing after it, or with no whole number.
    static bool maxMode(const QString &text, int *value);
    // Pan, tilt and zoom from "&"-separated parts holding "ptz_p", "ptz_t" or
    // "ptz_z"; 0 for a value not found or not a number.
    static Ptz ptz(const QString &text);
    // The value after "trk_smart_shot=" (0 when no number); false without the
    // key.
    static bool smartShot(const QString &text, int *value);
    // "ptz_moving=1" or "ptz_moving=0" in any letter case.
    static Moving moving(const QString &text);
    // The first line after "trk_detect_num,3=" as a number; false without
    // the key, with nothing after it, or with no whole number.
    static bool detectNum(const QString &text, int *count);
    // The zones of the lines holding "zone" in any letter case, each
    // "<name>:x,y,width,height"; a line with too few fields is skipped, and
    // false (with *zones untouched) when a field of a line is no number.
    static bool zones(const QString &text, QList<QRect> *zones);
};
