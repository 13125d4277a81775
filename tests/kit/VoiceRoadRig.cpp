/*
 * Assembles the end-to-end setup in one pass. start() opens the camera listener, then creates a
 * microphone and a device record per group, builds the window host from those records, and
 * processes events until ready() finds nothing missing. In that pass records, microphones,
 * prepared and modelReported grow side by side, so one group number indexes all four. From then on
 * the lambdas connected in watchEngines() fill prepared, modelReported and handed whenever events
 * are processed, and the counting methods read them. start() appends without clearing, so a rig is
 * meant to be started once.
 */
#include "VoiceRoadRig.h"

#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "PresetCommand.h"
#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "mic/SocketTcpConnect.h"

#include <QCoreApplication>
#include <QElapsedTimer>

const QString VoiceRoadRig::kCameraPassword = QStringLiteral("road");

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kShureKey = QStringLiteral("Shure");

// Index 0 gives 127.0.1.1. The index plus one is the last octet, so an index above 254 no longer
// yields an IPv4 address.
QString micAddress(int index)
{
    return QStringLiteral("127.0.1.%1").arg(index + 1);
}

QString cameraAddress(int index)
{
    return QStringLiteral("127.0.2.%1").arg(index + 1);
}

} // namespace

VoiceRoadRig::VoiceRoadRig(const Options &options, QObject *parent)
    : QObject(parent)
    , options(options)
{
}

VoiceRoadRig::~VoiceRoadRig()
{
    // The window's engines and pollers go first, then the fakes they talk to.
    host.reset();
    // The microphones are created without a parent and must be deleted here; fakeCamera is a child
    // of the rig and goes later, in ~QObject().
    qDeleteAll(microphones);
    // The override is set through a static call rather than held by the rig, so it would outlast
    // the rig if it were not cleared.
    CameraEndpoint::clearPortOverride();
}

PTZDevice VoiceRoadRig::makeDevice(int index) const
{
    PTZDevice d;
    // Pads to two digits: index 0 becomes "Room 01", index 11 "Room 12".
    d.deviceName = QStringLiteral("Room %1").arg(index + 1, 2, 10, QLatin1Char('0'));
    d.MicIP = micAddress(index);
    d.cameraIP = options.camerasApart ? cameraAddress(index) : kLoopback;
    d.cameraAccount = QStringLiteral("group%1").arg(kFirstDeviceId + index);
    d.cameraPassword = kCameraPassword;
    d.connectType = QStringLiteral("0");
    d.outputId = 1;
    d.port = options.shureModel;
    d.chNum = QString::number(options.channels);
    // The model the array reports: its first report changes nothing.
    d.channelPickupMicModel = kShureKey + QLatin1Char(' ') + options.shureModel;
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QString::number(options.triggerMs);
    d.goBackDefaultTime = QString::number(options.goBackMs);
    d.modePage = QStringLiteral("0");
    d.multipleSpeaker = options.multipleSpeaker;
    d.farEndSpeakerTriggerTime = 0;
    // Fills every slot of the record. With 8 channels, slots 1 to 8 get "1#0" to "8#0" and the
    // remaining ones "0#0".
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, n <= options.channels ? QStringLiteral("%1#0").arg(n) : QStringLiteral("0#0"));
    return d;
}

bool VoiceRoadRig::start(int timeoutMs, QString *error)
{
    // Lets each failing step report and leave in one statement; error may be null, the result is
    // false either way.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    fakeCamera = new FakeCamera(FakeCamera::Dialect(options.cameraDialect), this);
    fakeCamera->setCredentials(QStringLiteral("any"), kCameraPassword);
    fakeCamera->setCheckAuthorization(false);
    if (!fakeCamera->listenHttp())
        return fail(QStringLiteral("the fake camera cannot listen"));
    // Both schemes point at the fake, so a refused connection cannot reach a
    // real port.
    CameraEndpoint::setPortOverride(fakeCamera->httpPort(), fakeCamera->httpPort());
    // camerasApart is part of the loop condition, so with a shared camera address there is no pass
    // at all.
    for (int i = 0; options.camerasApart && i < options.groups; ++i) {
        if (!fakeCamera->alsoListenHttpOn(QHostAddress(cameraAddress(i))))
            return fail(QStringLiteral("the fake camera cannot listen on %1").arg(cameraAddress(i)));
    }

    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(1000, 300, 5000);
    seam->setDefaultEndpoint(kLoopback, TestMicSeam::closedPort());
    for (int i = 0; i < options.groups; ++i) {
        auto *mic = new FakeShureDevice();
        mic->setModel(options.shureModel);
        mic->setChannelCount(options.channels);
        // Appended before listen() is tried, so the destructor also frees a microphone that could
        // not listen.
        microphones.append(mic);
        if (!mic->listen())
            return fail(QStringLiteral("the fake microphone of group %1 cannot listen").arg(i + 1));
        // port() is read only after listen() has succeeded, since the engines must be sent to the
        // port actually in use.
        seam->setEndpointFor(micAddress(i), kShureKey, -1, mic->port());
        records.append(makeDevice(i));
        prepared.append(0);
        modelReported.append(false);
    }

    RigWindow::Options windowOptions;
    windowOptions.cameraCheckMs = options.cameraCheckMs;
    windowOptions.cameraNoResponseMs = options.cameraNoResponseMs;
    windowOptions.priorityIndex = options.priorityGroup;
    host = std::make_unique<RigWindow>(seam, windowOptions);
    // build() is given error itself, so its failure is returned directly instead of through
    // fail().
    if (!host->build(records, error))
        return false;
    // The engines come from the host, so this has to follow build(); it also has to precede the
    // loop below, because ready() waits for model reports that these connections note.
    watchEngines();

    QElapsedTimer clock;
    clock.start();
    QString missing;
    // Without WaitForMoreEvents, processEvents() returns at once when nothing is pending, so this
    // loop polls. The state is checked before the clock: a timeout of 0 still gets one look.
    while (!ready(&missing)) {
        if (clock.elapsed() >= timeoutMs)
            return fail(QStringLiteral("not ready after %1 ms: %2").arg(timeoutMs).arg(missing));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The window's own post of the stored times has long arrived.
    host->setEngineTimes(options.triggerMs, options.goBackMs);
    // Runs on the same clock as the loop above, so timeoutMs covers both waits together.
    while (!host->engineTimesTaken(options.triggerMs)) {
        if (clock.elapsed() >= timeoutMs)
            return fail(QStringLiteral("the engines did not take the trigger time %1 ms").arg(options.triggerMs));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void VoiceRoadRig::watchEngines()
{
    for (int g = 0; g < records.size(); ++g) {
        SocketTcpConnect *socket = host->engine(g);
        // The id carried by the signals is ignored in favour of the captured group or rig id,
        // because the window's database numbers the groups itself.
        const int rigId = deviceId(g);
        connect(socket, &SocketTcpConnect::emitPrepareSetPreset, this, [this, g](int) { ++prepared[g]; });
        connect(socket, &SocketTcpConnect::emitMicModelReady, this, [this, g](const QString &model, int) {
            if (!model.isEmpty())
                modelReported[g] = true;
        });
        connect(socket, &SocketTcpConnect::emitSetPreset, this,
                [this, rigId](int, const QString &, const QString &, int channelId, int presetValue,
                              bool defaultPresetTimerTriggered) {
                    handed.append({rigId, channelId, presetValue, defaultPresetTimerTriggered});
                });
    }
}

// Stops at the first group that lacks something and names it in missing, which must not be null
// and is left untouched on success.
bool VoiceRoadRig::ready(QString *missing) const
{
    for (int g = 0; g < records.size(); ++g) {
        if (!host->isMicOnline(g)) {
            *missing = QStringLiteral("microphone of group %1 offline").arg(deviceId(g));
            return false;
        }
        if (!host->isCameraOnline(g)) {
            *missing = QStringLiteral("camera of group %1 not logged in").arg(deviceId(g));
            return false;
        }
        if (!modelReported.at(g)) {
            *missing = QStringLiteral("microphone of group %1 has not reported its model").arg(deviceId(g));
            return false;
        }
        // The array has been asked for its gates: the start burst is through.
        if (microphones.at(g)->countCommands(QStringLiteral("< GET 00 AUTOMXR_GATE >")) < 1) {
            *missing = QStringLiteral("microphone of group %1 not queried yet").arg(deviceId(g));
            return false;
        }
    }
    return true;
}

// With three groups, group 2 gives 103 and group 3 gives -1. Before start() has added records,
// every group gives -1.
int VoiceRoadRig::deviceId(int group) const
{
    return group >= 0 && group < records.size() ? kFirstDeviceId + group : -1;
}

int VoiceRoadRig::forwardedCount(int group) const
{
    // An unknown group becomes -1, which no entry in handed carries, so its count is 0.
    const int rigId = deviceId(group);
    int n = 0;
    for (const Forwarded &f : handed)
        n += f.deviceId == rigId ? 1 : 0;
    return n;
}

void VoiceRoadRig::talk(int group, int channel, bool on)
{
    // Channels count from 0 here and from 1 on the array: channel 0 opens gate 1. An unknown group
    // yields a null microphone and the call does nothing.
    if (FakeShureDevice *mic = microphone(group))
        mic->setGate(channel + 1, on);
}

int VoiceRoadRig::groupOf(const FakeCameraRequest &request)
{
    return PresetCommand::groupOf(request);
}

int VoiceRoadRig::presetOf(const FakeCameraRequest &request)
{
    return PresetCommand::presetOf(request);
}
