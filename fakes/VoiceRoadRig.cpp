#include "VoiceRoadRig.h"

#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "camera/CheckCamAliveThread.h"
#include "mic/SocketTcpConnect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <memory>

const QString VoiceRoadRig::kCameraPassword = QStringLiteral("road");

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kShureKey = QStringLiteral("Shure");

} // namespace

VoiceRoadRig::VoiceRoadRig(const Options &options, QObject *parent)
    : QObject(parent)
    , options(options)
{
}

VoiceRoadRig::~VoiceRoadRig()
{
    for (Group &g : groups) {
        presetDispatch.removeGroup(int(g.device.did));
        standIn.deleteGroup(int(g.device.did));
        if (g.poller) {
            g.poller->stopCheckAlive();
            delete g.poller;
        }
    }
    CameraEndpoint::clearPortOverride();
}

// The identity follows from the index: index 0 gives id 101, "Room 1" and account "group101".
PTZDevice VoiceRoadRig::makeDevice(int index) const
{
    PTZDevice d;
    d.did = quint32(kFirstDeviceId + index);
    d.deviceName = QStringLiteral("Room %1").arg(index + 1);
    d.MicIP = kLoopback;
    d.cameraIP = kLoopback;
    d.cameraAccount = QStringLiteral("group%1").arg(d.did);
    d.cameraPassword = kCameraPassword;
    d.connectType = QStringLiteral("0");
    d.chNum = QString::number(options.channels);
    d.channelPickupMicModel = kShureKey + QLatin1Char(' ') + options.shureModel;
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QString::number(options.triggerMs);
    d.goBackDefaultTime = QString::number(options.goBackMs);
    d.modePage = QStringLiteral("0");
    d.multipleSpeaker = options.multipleSpeaker;
    d.farEndSpeakerTriggerTime = 0;
    // With 8 channels, entries 1 to 8 become "1#0" to "8#0" and the remaining ones "0#0".
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, n <= options.channels ? QStringLiteral("%1#0").arg(n) : QStringLiteral("0#0"));
    return d;
}

bool VoiceRoadRig::start(int timeoutMs, QString *error)
{
    fakeCamera = new FakeCamera(FakeCamera::Dialect(options.cameraDialect), this);
    fakeCamera->setCredentials(QStringLiteral("any"), kCameraPassword);
    fakeCamera->setCheckAuthorization(false);
    if (!fakeCamera->listenHttp()) {
        if (error)
            *error = QStringLiteral("the fake camera cannot listen");
        return false;
    }
    // Both schemes point at the fake, so a refused connection cannot reach a
    // real port.
    CameraEndpoint::setPortOverride(fakeCamera->httpPort(), fakeCamera->httpPort());

    QList<PTZDevice> devices;
    for (int i = 0; i < options.groups; ++i)
        devices.append(makeDevice(i));
    standIn.setDevices(devices);

    for (int i = 0; i < options.groups; ++i) {
        Group g;
        g.device = devices.at(i);
        const int did = int(g.device.did);

        g.microphone = new FakeShureDevice(this);
        g.microphone->setModel(options.shureModel);
        g.microphone->setChannelCount(options.channels);
        if (!g.microphone->listen()) {
            if (error)
                *error = QStringLiteral("the fake microphone of group %1 cannot listen").arg(did);
            return false;
        }
        auto seam = std::make_shared<TestMicSeam>();
        // Only this brand with variant -1 leads to the fake. Another target the engine tries gets
        // the seam's default, a loopback port with no listener.
        seam->setEndpoint(kShureKey, -1, kLoopback, g.microphone->port());
        seam->setTimes(1000, 300, 5000);

        g.engine = new SocketTcpConnect();
        g.engine->setConnectionSeam(seam);
        standIn.initDeviceSocket(did, g.engine);

        g.poller = new CheckCamAliveThread(nullptr);
        g.poller->setPollTimes(options.cameraCheckMs, options.cameraNoResponseMs);
        g.poller->initThreadInfo(g.device.cameraIP, did, g.device, 0);
        connect(g.poller, &CheckCamAliveThread::updateCameraState, &standIn, &MainWindowStandIn::handleCameraAlive,
                Qt::QueuedConnection);
        standIn.setCameraPoller(did, g.poller);
        presetDispatch.addGroup(did, g.engine, g.poller);
        // A group is listed only when complete, so a return above leaves just the finished groups
        // for the destructor.
        groups.append(g);
    }
    // Connecting starts after the last group is built, so a fake that cannot listen ends start()
    // before any group is linked.
    for (const Group &g : qAsConst(groups)) {
        standIn.connectGroup(int(g.device.did));
        // A direct call, so it runs in this thread and has to return before the next group is
        // linked.
        g.poller->run();
    }

    QElapsedTimer clock;
    clock.start();
    QString missing;
    // Readiness is tested before the clock, so even a timeout of 0 gets one check. The text of the
    // last check becomes the reason in the error.
    while (!ready(&missing)) {
        if (clock.elapsed() >= timeoutMs) {
            if (error)
                *error = QStringLiteral("not ready after %1 ms: %2").arg(timeoutMs).arg(missing);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Stops at the first group that lacks something and describes only that; missing must not be null.
bool VoiceRoadRig::ready(QString *missing) const
{
    for (const Group &g : groups) {
        const int did = int(g.device.did);
        if (!standIn.isMicOnline(did)) {
            *missing = QStringLiteral("microphone of group %1 offline").arg(did);
            return false;
        }
        bool loggedIn = false;
        const QList<MainWindowStandIn::Record> states = standIn.recordsNamed(QStringLiteral("handleCameraAlive"), did);
        // The latest report decides: a login followed by a lost camera counts as not logged in.
        if (!states.isEmpty())
            loggedIn = states.last().args.value(0).toBool();
        if (!loggedIn) {
            *missing = QStringLiteral("camera of group %1 not logged in").arg(did);
            return false;
        }
        // The array has been asked for its gates: the start burst is through.
        if (g.microphone->countCommands(QStringLiteral("< GET 00 AUTOMXR_GATE >")) < 1) {
            *missing = QStringLiteral("microphone of group %1 not queried yet").arg(did);
            return false;
        }
    }
    return true;
}

int VoiceRoadRig::deviceId(int group) const
{
    return int(groups.value(group).device.did);
}

PTZDevice VoiceRoadRig::record(int group) const
{
    return groups.value(group).device;
}

// An index outside the list yields a default-made group, so this and the other pointer accessors
// return null for it.
FakeShureDevice *VoiceRoadRig::microphone(int group) const
{
    return groups.value(group).microphone;
}

SocketTcpConnect *VoiceRoadRig::engine(int group) const
{
    return groups.value(group).engine;
}

CheckCamAliveThread *VoiceRoadRig::poller(int group) const
{
    return groups.value(group).poller;
}

void VoiceRoadRig::talk(int group, int channel, bool on)
{
    // Channels count from 0 here and from 1 on the fake: channel 0 moves gate 1. An unknown group
    // is ignored.
    if (FakeShureDevice *mic = microphone(group))
        mic->setGate(channel + 1, on);
}

// Returns the device id, not the index in the list: account "group101" gives 101, which is group
// 0. A missing header, another scheme or a suffix that is not a number gives -1.
int VoiceRoadRig::groupOf(const FakeCameraRequest &request)
{
    const QByteArray value = request.header("Authorization");
    if (!value.startsWith("Basic "))
        return -1;
    const QByteArray credentials = QByteArray::fromBase64(value.mid(6).trimmed());
    const QByteArray account = credentials.left(credentials.indexOf(':'));
    if (!account.startsWith("group"))
        return -1;
    bool ok = false;
    const int id = account.mid(5).toInt(&ok);
    return ok ? id : -1;
}

int VoiceRoadRig::presetOf(const FakeCameraRequest &request)
{
    // cgi-bin and webui "ActPreset=0,N", storks "cmd=load_preset:N".
    static const QRegularExpression pattern(QStringLiteral("(?:ActPreset=0,|cmd=load_preset:)([0-9]+)"));
    // The pattern may match anywhere in the query, so other parameters can surround the command;
    // "ActPreset=0,12" gives 12.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(request.query));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
