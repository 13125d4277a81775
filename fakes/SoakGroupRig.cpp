#include "SoakGroupRig.h"

#include "TestMicSeam.h"
#include "foundation/Util.h"
#include "camera/CameraEndpoint.h"
#include "net/CertificatePinStore.h"
#include "camera/CheckCamAliveThread.h"
#include "mic/MulticastReceiver.h"
#include "mic/SocketTcpConnect.h"
#include "net/SshKnownHosts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QTimer>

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

// Gives the first loopback interface alone, or an empty list when the machine has none; it never
// falls back to another interface.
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

PTZDevice SoakGroupRig::makeDevice(const SoakPeerLineup::Group &group, const Options &options)
{
    PTZDevice d;
    d.did = quint32(group.deviceId);
    d.deviceName = QStringLiteral("Soak %1").arg(group.index + 1);
    d.MicIP = kLoopback;
    d.cameraIP = kLoopback;
    d.cameraAccount = group.cameraAccount;
    d.cameraPassword = options.cameraPassword;
    d.connectType = QStringLiteral("0");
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
    // Every channel slot of the record is written, also those beyond the group's count. With 8
    // channels, slot 8 holds "8#0" and slot 9, if there is one, "0#0".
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
    Util::removeBoschLogging(group.deviceId, QString(), QString(), QString());
}

bool SoakGroupRig::start(const SoakPeerLineup &lineup, int timeoutMs, QString *error)
{
    // Does nothing on a first start; on a repeated one it tears down the earlier groups and
    // counters.
    stop();
    peers = lineup;
    started = true;
    // Set before any poller exists, so that no camera link is tried on the normal port.
    CameraEndpoint::setPortOverride(quint16(lineup.cameraPort()), quint16(lineup.cameraPort()));

    QList<PTZDevice> devices;
    for (const SoakPeerLineup::Group &g : lineup.groups()) {
        // Must come before this group is connected, or a key remembered from an earlier peers
        // process would be compared with the new one.
        forgetTrust(g);
        devices.append(makeDevice(g, options));
    }
    standIn.setDevices(devices);

    for (int i = 0; i < devices.size(); ++i) {
        Group g;
        g.peer = lineup.groups().at(i);
        g.device = devices.at(i);
        const int did = g.peer.deviceId;

        // One seam per group, because brands share target keys and each group's fake has its own
        // port; a common seam could hold only one of them.
        auto seam = std::make_shared<SoakSeam>(options.sshTimeoutMs);
        seam->setEndpoint(g.peer.targetKey, g.peer.variant, g.peer.host, g.peer.port);
        seam->setSenderAddress(g.peer.host);
        seam->setTimes(options.reconnectMs, options.connectWaitMs, options.udpIdentityMs);
        g.seam = seam;

        g.engine = new SocketTcpConnect();
        // The seam goes in before initDeviceSocket, so the engine already has its redirected
        // endpoints and times when it is set up.
        g.engine->setConnectionSeam(seam);
        standIn.initDeviceSocket(did, g.engine);
        // Multicast on the loopback interface only, never the machine's own.
        for (MulticastReceiver *receiver : g.engine->findChildren<MulticastReceiver *>())
            receiver->setInterfaceSource(&loopbackOnly);
        connect(g.engine, &SocketTcpConnect::connectSocketState, this, &SoakGroupRig::micStateChanged,
                Qt::QueuedConnection);

        g.poller = new CheckCamAliveThread(nullptr);
        g.poller->setPollTimes(options.cameraCheckMs, options.cameraNoResponseMs);
        g.poller->initThreadInfo(g.device.cameraIP, did, g.device, 0);
        connect(g.poller, &CheckCamAliveThread::updateCameraState, &standIn, &MainWindowStandIn::handleCameraAlive,
                Qt::QueuedConnection);
        connect(g.poller, &CheckCamAliveThread::updateCameraState, this,
                [this](int deviceId, bool isLoginOk, bool, bool) { cameraLogin.insert(deviceId, isLoginOk); },
                Qt::QueuedConnection);
        standIn.setCameraPoller(did, g.poller);
        presetDispatch.addGroup(did, g.engine, g.poller);
        groups.append(g);
    }
    connect(&presetDispatch, &PresetDispatchStandIn::presetForwarded, this, &SoakGroupRig::presetForwarded,
            Qt::UniqueConnection);
    for (const Group &g : qAsConst(groups)) {
        standIn.connectGroup(g.peer.deviceId);
        // Calling run directly executes it on the calling thread; no new thread is started here.
        g.poller->run();
    }
    if (options.trimRecordsMs > 0) {
        trimTimer = new QTimer(this);
        connect(trimTimer, &QTimer::timeout, this, &SoakGroupRig::trimRecords);
        trimTimer->start(options.trimRecordsMs);
    }

    QElapsedTimer clock;
    clock.start();
    QString waitingFor;
    // The state arrives through queued signals, so the wait has to pump events; a plain sleep
    // would never see a group come online. Readiness is tested before the clock, so an empty
    // line-up succeeds at once.
    while (!(waitingFor = missing()).isEmpty()) {
        if (clock.elapsed() >= timeoutMs) {
            if (error)
                *error = QStringLiteral("not ready after %1 ms: %2").arg(timeoutMs).arg(waitingFor);
            // A failed start leaves its groups up and started set, so they can be inspected until
            // stop or the next start clears them.
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void SoakGroupRig::stop()
{
    if (!started)
        return;
    started = false;
    delete trimTimer;
    trimTimer = nullptr;
    for (Group &g : groups) {
        const int did = g.peer.deviceId;
        presetDispatch.removeGroup(did);
        standIn.deleteGroup(did);
        if (g.poller) {
            g.poller->stopCheckAlive();
            delete g.poller;
        }
        // Forgotten here as well as at the start, so this run leaves no trusted keys behind for
        // its ports.
        forgetTrust(g.peer);
    }
    groups.clear();
    standIn.clearRecords();
    presetDispatch.clear();
    cameraLogin.clear();
    lastOnline.clear();
    forwarded.clear();
    drops.clear();
    CameraEndpoint::clearPortOverride();
}

int SoakGroupRig::deviceId(int group) const
{
    return group >= 0 && group < groups.size() ? groups.at(group).peer.deviceId : -1;
}

SocketTcpConnect *SoakGroupRig::engine(int group) const
{
    return group >= 0 && group < groups.size() ? groups.at(group).engine : nullptr;
}

CheckCamAliveThread *SoakGroupRig::poller(int group) const
{
    return group >= 0 && group < groups.size() ? groups.at(group).poller : nullptr;
}

QList<int> SoakGroupRig::onlineDeviceIds() const
{
    QList<int> ids;
    for (const Group &g : groups) {
        if (standIn.isMicOnline(g.peer.deviceId))
            ids.append(g.peer.deviceId);
    }
    return ids;
}

bool SoakGroupRig::cameraLoggedIn(int did) const
{
    return cameraLogin.value(did, false);
}

QString SoakGroupRig::missing() const
{
    for (const Group &g : groups) {
        const int did = g.peer.deviceId;
        // A black-holed group is not expected to bring its microphone online, but its camera must
        // still log in. The first gap found is reported, not all of them.
        if (!g.peer.blackHoled && !standIn.isMicOnline(did))
            return QStringLiteral("microphone of group %1 (%2) offline").arg(did).arg(g.peer.brandText);
        if (!cameraLoggedIn(did))
            return QStringLiteral("camera of group %1 not logged in").arg(did);
    }
    return QString();
}

void SoakGroupRig::trimRecords()
{
    standIn.clearRecords();
    presetDispatch.clear();
}

void SoakGroupRig::micStateChanged(int did, bool online)
{
    // Only a change from online to offline counts. The reports offline, online, offline, offline
    // give one drop: the first has no earlier online state and the last repeats the one before.
    if (!online && lastOnline.value(did, false))
        drops[did] += 1;
    lastOnline.insert(did, online);
}

void SoakGroupRig::presetForwarded(int deviceId)
{
    forwarded[deviceId] += 1;
}
