/*
 * Holds a position in the process-wide log capture and turns the marked lines after it back into
 * bare commands; each query reads the capture afresh, so a later call also finds newer commands.
 */
#include "SettingToolLog.h"

#include "MicLogCapture.h"

namespace {

const QString kMarker = QStringLiteral("SendLocalServerMessage .. not sent .. message=");

} // namespace

SettingToolLog::SettingToolLog()
    : from(MicLogCapture::instance().lines().size())
{
}

QStringList SettingToolLog::messages() const
{
    QStringList found;
    // A copy of the capture as it is now; lines logged during the loop wait for the next call.
    const QList<MicLogCapture::Line> lines = MicLogCapture::instance().lines();
    // A capture cleared since the mark holds only later lines.
    for (int i = from <= lines.size() ? from : 0; i < lines.size(); ++i) {
        const QString &text = lines.at(i).text;
        if (text.startsWith(kMarker))
            found.append(text.mid(kMarker.size()));
    }
    return found;
}

QStringList SettingToolLog::starting(const QString &prefix) const
{
    QStringList found;
    for (const QString &message : messages()) {
        if (message.startsWith(prefix))
            found.append(message);
    }
    return found;
}

void SettingToolLog::clear()
{
    from = MicLogCapture::instance().lines().size();
}
