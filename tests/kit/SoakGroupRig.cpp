/*
 * Turns a line-up into stored records, one connection seam per group and a running window, then
 * pumps the event loop until the links are up. Position i means the same group in the records, the
 * seams, the window and the peers' list, while the counters are keyed by the peers' device id.
 * Engine signals fill those counters, and missing() reads them to decide when start() may go on.
 * stop() takes everything down again, including the camera port override, and start() calls it
 * first.
 */
#include "SoakGroupRig.h"

#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "foundation/Util.h"
#include "mic/MulticastReceiver.h"
#include "mic/SocketTcpConnect.h"
#include "net/CertificatePinStore.h"
#include "net/SshKnownHosts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkInterface>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

// The test seam with the SSH time-out of the rig's options.
class SoakSeam : public TestMicSeam
{
public:
    explicit SoakSeam(int sshMs)
        : sshMs(sshMs)
    {
    }
    int sshTimeoutMs() const override { return sshMs; }

private:
    int sshMs;
};

// Handed to the multicast receivers as their interface source. Returns the first interface flagged
// as loopback, or an empty list when there is none.
QList<QNetworkInterface> loopbackOnly()
{
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : all) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            return {iface};
    }
    return {};
}

} // namespace

SoakGroupRig::SoakGroupRig(const Options &options, QObject *parent)
    : QObject(parent)
    , options(options)
{
}

SoakGroupRig::~SoakGroupRig()
{
    stop();
}

// Builds the record from the group and the options alone, so it works without a running rig. Index
// 0 with 8 channels gives the name "Soak 01", fields 1 to 8 as "1#0" to "8#0" and the remaining
// fields as "0#0". Account keys the group's object lacks become empty strings.
PTZDevice SoakGroupRig::makeDevice(const SoakPeerLineup::Group &group, const Options &options)
{
    PTZDevice d;
    d.deviceName = QStringLiteral("Soak %1").arg(group.index + 1, 2, 10, QLatin1Char('0'));
    d.MicIP = kLoopback;
    d.cameraIP = kLoopback;
    d.cameraAccount = group.cameraAccount;
    d.cameraPassword = options.cameraPassword;
    d.connectType = QStringLiteral("0");
    d.outputId = 1;
    d.chNum = QString::number(group.channels);
    d.channelPickupMicModel = group.brandText;
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QString::number(options.triggerMs);
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    d.multipleSpeaker = 0;
    d.farEndSpeakerTriggerTime = 0;
    d.micUsername = group.object.value(QStringLiteral("micUsername")).toString();
    d.micPassword = group.object.value(QStringLiteral("micPassword")).toString();
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, n <= group.channels ? QStringLiteral("%1#0").arg(n) : QStringLiteral("0#0"));
    return d;
}

void SoakGroupRig::forgetTrust(const SoakPeerLineup::Group &group) const
{
    // A new peers process presents new keys on ports an earlier one may have
    // used: what was trusted there belongs to another device.
    CertificatePinStore().forget(group.host, quint16(group.port));
    SshKnownHosts().forget(group.host, group.port);
}

bool SoakGroupRig::start(const SoakPeerLineup &lineup, int timeoutMs, QString *error)
{
    // A second start() must not inherit the counters, seams or window of the first.
    stop();
    peers = lineup;
    // Set before anything below can fail: stop() returns early without it, and a failed start
    // would then leave the port override in place.
    started = true;
    // In place before the window exists, because its camera pollers start with it.
    CameraEndpoint::setPortOverride(quint16(lineup.cameraPort()), quint16(lineup.cameraPort()));

    QList<PTZDevice> records;
    for (const SoakPeerLineup::Group &g : lineup.groups()) {
        forgetTrust(g);
        records.append(makeDevice(g, options));
        auto seam = std::make_shared<SoakSeam>(options.sshTimeoutMs);
        seam->setEndpoint(g.targetKey, g.variant, g.host, g.port);
        seam->setSenderAddress(g.host);
        seam->setTimes(options.reconnectMs, options.connectWaitMs, options.udpIdentityMs);
        seams.append(seam);
    }

    // Every engine starts with a seam that dials nothing; each gets its
    // group's own below, before the window's first connect.
    auto closed = std::make_shared<SoakSeam>(options.sshTimeoutMs);
    closed->setDefaultEndpoint(kLoopback, TestMicSeam::closedPort());
    RigWindow::Options windowOptions;
    windowOptions.cameraCheckMs = options.cameraCheckMs;
    windowOptions.cameraNoResponseMs = options.cameraNoResponseMs;
    windowOptions.priorityIndex = options.priorityGroup;
    // Multicast on the loopback interface only, never the machine's own.
    windowOptions.engineCreated = [](SocketTcpConnect *socket) {
        for (MulticastReceiver *receiver : socket->findChildren<MulticastReceiver *>())
            receiver->setInterfaceSource(&loopbackOnly);
    };
    // The window is handed the seam that dials nothing, since the groups' own seams can only be
    // assigned by engine once build() has created the engines.
    host = std::make_unique<RigWindow>(closed, windowOptions);
    if (!host->build(records, error))
        return false;
    for (int i = 0; i < records.size(); ++i) {
        // A Bosch log-in an earlier window kept under this id is not ours.
        Util::removeBoschLogging(host->windowId(i), QString(), QString(), QString());
        host->engine(i)->setConnectionSeam(seams.at(i));
        // Connected before the event loop below runs, so the first online report is already
        // counted.
        watchEngine(i);
    }

    // One clock serves both waits: timeoutMs covers the links and the trigger times together, but
    // not the building of the window.
    QElapsedTimer clock;
    clock.start();
    QString waitingFor;
    while (!(waitingFor = missing()).isEmpty()) {
        if (clock.elapsed() >= timeoutMs) {
            if (error)
                *error = QStringLiteral("not ready after %1 ms: %2").arg(timeoutMs).arg(waitingFor);
            // The window stays up after a time-out, so missing() and the counters can still be
            // read until stop() or the next start().
            return false;
        }
        // The engines' and pollers' signals are delivered here; without it missing() would never
        // change. The 10 ms limit keeps the time-out check coming round.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Black-holed groups' engines take the times too: they never connect.
    host->setEngineTimes(options.triggerMs, 0);
    while (!host->engineTimesTaken(options.triggerMs)) {
        if (clock.elapsed() >= timeoutMs) {
            if (error)
                *error = QStringLiteral("the engines did not take the trigger time %1 ms").arg(options.triggerMs);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Counts drops on the change from online to offline only. The reports offline, online, offline,
// offline give one drop: the first has no online state before it and the last repeats the one
// before.
void SoakGroupRig::watchEngine(int group)
{
    SocketTcpConnect *socket = host->engine(group);
    const int did = deviceId(group);
    connect(socket, &SocketTcpConnect::connectSocketState, this, [this, did](int, bool online) {
        if (!online && lastOnline.value(did, false))
            drops[did] += 1;
        lastOnline.insert(did, online);
    });
    connect(socket, &SocketTcpConnect::emitSetPreset, this, [this, did]() { forwarded[did] += 1; });
}

void SoakGroupRig::stop()
{
    if (!started)
        return;
    started = false;
    // The window goes first, so its engines are gone before their trust entries, seams and
    // counters are cleared. The line-up itself is kept: lineup() still answers after a stop, while
    // groupCount() gives 0 because the window is gone.
    host.reset();
    for (const SoakPeerLineup::Group &g : peers.groups())
        forgetTrust(g);
    seams.clear();
    lastOnline.clear();
    forwarded.clear();
    drops.clear();
    CameraEndpoint::clearPortOverride();
}

int SoakGroupRig::deviceId(int group) const
{
    return group >= 0 && group < peers.groups().size() ? peers.groups().at(group).deviceId : -1;
}

int SoakGroupRig::groupOfDevice(int did) const
{
    for (int i = 0; i < peers.groups().size(); ++i) {
        if (peers.groups().at(i).deviceId == did)
            return i;
    }
    return -1;
}

// False for an unknown id and after stop(), as well as for an engine that has not reported yet.
bool SoakGroupRig::isMicOnline(int did) const
{
    return host && groupOfDevice(did) >= 0 && lastOnline.value(did, false);
}

QList<int> SoakGroupRig::onlineDeviceIds() const
{
    QList<int> ids;
    for (int i = 0; i < groupCount(); ++i) {
        if (isMicOnline(deviceId(i)))
            ids.append(deviceId(i));
    }
    return ids;
}

// Names only the first gap, in group order and microphone before camera. A black-holed group is
// excused from the microphone check, but its camera must still be logged in.
QString SoakGroupRig::missing() const
{
    if (!host)
        return QStringLiteral("no window");
    for (int i = 0; i < groupCount(); ++i) {
        const SoakPeerLineup::Group &g = peers.groups().at(i);
        if (!g.blackHoled && !isMicOnline(g.deviceId))
            return QStringLiteral("microphone of group %1 (%2) offline").arg(g.deviceId).arg(g.brandText);
        if (!host->isCameraOnline(i))
            return QStringLiteral("camera of group %1 not logged in").arg(g.deviceId);
    }
    return QString();
}
