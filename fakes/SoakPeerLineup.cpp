/*
 * Turns the peers' ready line into checked values. Text goes through the first parse overload to
 * the second, which fills the camera address and then the group list, one entry at a time, and
 * stops at the first fault. The lookups read that same list, and parse itself calls group() to
 * spot repeated ids. When the second overload fails, the fields keep what was read up to the
 * fault, so only a true result means a complete line-up.
 */
#include "SoakPeerLineup.h"

#include "mic/MicBrandInfo.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

bool isLoopback(const QString &host)
{
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool validPort(int port)
{
    return port > 0 && port <= 65535;
}

} // namespace

bool SoakPeerLineup::parse(const QByteArray &line, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    // Text that is no JSON object, a bare array included, returns before the other overload clears
    // the fields, so an earlier line-up stays as it was.
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("the ready line is not a JSON object: %1").arg(parseError.errorString());
        return false;
    }
    return parse(document.object(), error);
}

bool SoakPeerLineup::parse(const QJsonObject &object, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    camHost.clear();
    camPort = 0;
    groupList.clear();
    if (!object.value(QStringLiteral("ready")).toBool())
        return fail(QStringLiteral("the peers are not ready"));
    const QJsonObject camera = object.value(QStringLiteral("camera")).toObject();
    camHost = camera.value(QStringLiteral("host")).toString();
    camPort = camera.value(QStringLiteral("port")).toInt();
    if (!isLoopback(camHost) || !validPort(camPort))
        return fail(QStringLiteral("the camera is not on a loopback port"));

    const QJsonArray groups = object.value(QStringLiteral("groups")).toArray();
    if (groups.isEmpty())
        return fail(QStringLiteral("the peers announce no group"));
    for (const QJsonValue &value : groups) {
        const QJsonObject o = value.toObject();
        Group g;
        // Missing keys take defaults. A zero device id, port or channel count fails the checks
        // below, while a missing index passes and shows as "group -1" in the reasons.
        g.index = o.value(QStringLiteral("index")).toInt(-1);
        g.deviceId = o.value(QStringLiteral("deviceId")).toInt();
        g.brandText = o.value(QStringLiteral("brandText")).toString();
        g.targetKey = o.value(QStringLiteral("targetKey")).toString();
        g.variant = o.value(QStringLiteral("variant")).toInt(-1);
        g.host = o.value(QStringLiteral("host")).toString();
        g.port = o.value(QStringLiteral("port")).toInt();
        g.channels = o.value(QStringLiteral("channels")).toInt();
        g.blackHoled = o.value(QStringLiteral("blackHoled")).toBool();
        g.cameraAccount = o.value(QStringLiteral("cameraAccount")).toString();
        g.polled = o.value(QStringLiteral("polled")).toBool();
        g.object = o;
        const QString name = QStringLiteral("group %1").arg(g.index);
        // The new group is not in the list yet, so group() finds earlier ones only: with the ids
        // 201, 202, 201 the third entry fails.
        if (g.deviceId <= 0 || group(g.deviceId))
            return fail(name + QStringLiteral(": missing or repeated device id"));
        if (!isLoopback(g.host) || !validPort(g.port))
            return fail(name + QStringLiteral(": not on a loopback port"));
        if (g.channels < 1 || g.channels > 128)
            return fail(name + QStringLiteral(": channel count out of range"));
        if (g.cameraAccount.isEmpty())
            return fail(name + QStringLiteral(": no camera account"));
        QString key;
        int variant = -1;
        // The lookup runs first, as it fills key and variant; both must then equal the announced
        // pair.
        if (!MicBrandInfo::fromBrandText(g.brandText, &key, &variant) || key != g.targetKey
            || variant != g.variant) {
            return fail(name + QStringLiteral(": the brand text \"%1\" does not name the target %2/%3")
                                   .arg(g.brandText, g.targetKey)
                                   .arg(g.variant));
        }
        groupList.append(g);
    }
    return true;
}

int SoakPeerLineup::liveCount() const
{
    int n = 0;
    for (const Group &g : groupList)
        n += g.blackHoled ? 0 : 1;
    return n;
}

// The pointer leads into groupList, so it holds only until the next parse or the end of this
// object.
const SoakPeerLineup::Group *SoakPeerLineup::group(int deviceId) const
{
    for (const Group &g : groupList) {
        if (g.deviceId == deviceId)
            return &g;
    }
    return nullptr;
}
