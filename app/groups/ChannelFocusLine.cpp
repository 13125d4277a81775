/*
 * Builds one console line from a time, a group, a channel index and the microphone's report.
 * compose writes the fixed part first and asks reportJson for the rest, which is left out when it
 * comes back empty.
 */
#include "groups/ChannelFocusLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString ChannelFocusLine::reportJson(const QVariant &micData)
{
    QJsonDocument document;
    // The branch depends on the type held in the variant; a plain string, even one with JSON text
    // in it, matches none and leaves the document null.
    const int type = micData.userType();
    if (type == qMetaTypeId<QJsonDocument>())
        document = micData.value<QJsonDocument>();
    else if (type == qMetaTypeId<QJsonObject>())
        document = QJsonDocument(micData.value<QJsonObject>());
    else if (type == qMetaTypeId<QJsonArray>())
        document = QJsonDocument(micData.value<QJsonArray>());
    else if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList || type == QMetaType::QVariantHash)
        document = QJsonDocument::fromVariant(micData);
    if (document.isNull())
        return QString();
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString ChannelFocusLine::compose(const QDateTime &now, const PTZDevice &group, int triggerChId, bool focused,
                                  const QVariant &micData)
{
    // All four values go in with one arg call, so a "%2" inside a device name is not replaced in
    // turn.
    QString line = QStringLiteral("[%1] [Group %2 %3+%4] ")
                       .arg(now.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz")), group.deviceName,
                            group.cameraName, group.channelPickupMicModel);
    // The index counts from 0: index 0 is reported as "Channel 1".
    line += (focused ? QStringLiteral("Channel %1 is focused.") : QStringLiteral("Channel %1 is unfocused."))
                .arg(triggerChId + 1);
    const QString json = reportJson(micData);
    if (!json.isEmpty())
        line += QStringLiteral(" By ") + json;
    return line;
}
