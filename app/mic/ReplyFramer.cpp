/*
 * Keeps one held text between calls of take(), which releases the joined text, holds it again or
 * drops it.
 */
#include "mic/ReplyFramer.h"

#include "foundation/Util.h"

ReplyFramer::ReplyFramer(const QString &endMarker, int maxChars, const QString &logFunction,
                         const QString &dropMessage)
    : marker(endMarker)
    , cap(maxChars)
    , function(logFunction)
    , message(dropMessage)
{
    Q_ASSERT(!marker.isEmpty());
}

QString ReplyFramer::take(const QString &received, int deviceId)
{
    QString text = held + received;
    // Emptied first, so a released or dropped text leaves nothing behind; only the last branch
    // holds it again.
    held.clear();
    if (text.endsWith(marker))
        return text;
    if (text.size() > cap) {
        Util::writeLog(function, message.arg(text.size()).arg(deviceId), false, TraceHub::MINOR_WARNING);
        return QString();
    }
    held = text;
    return QString();
}

void ReplyFramer::clear()
{
    held.clear();
}
