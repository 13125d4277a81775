/*
 * Joins a device list to one microphone engine per group and logs what the engines report. The
 * device id ties the list, engines, pollers and online states together. Engine signals arrive
 * queued, so the event loop has to run, as it does in waitFor(), before their records appear. Many
 * slots only record; others also answer the engine or change the state held here, as for preset
 * preparation, a new microphone model, a Bosch take-over or a camera report.
 */
#include "MainWindowStandIn.h"

#include "EventLoopWait.h"
#include "FakeMicServer.h"
#include "mic/SocketTcpConnect.h"
#include "foundation/Util.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Text that is not a whole decimal number counts as 0, so an empty field or "5s" gives 0 and "5"
// gives 5.
int toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// An empty remoteControl counts the same as "false"; linkState must be exactly "true".
bool isLinked(const PTZDevice &device)
{
    return device.linkState == QLatin1String("true")
           && (device.remoteControl.isEmpty() || device.remoteControl == QLatin1String("false"));
}

} // namespace

MainWindowStandIn::MainWindowStandIn(QObject *parent)
    : QObject(parent)
{
    // Qt can queue a signal argument only when its type is known to the meta-type system.
    qRegisterMetaType<QAbstractSocket::SocketError>();
}

MainWindowStandIn::~MainWindowStandIn()
{
    // Loops over a copy of the keys, because deleteGroup() takes entries out of the hash on the
    // way.
    const QList<int> ids = engines.keys();
    for (int id : ids)
        deleteGroup(id);
}

void MainWindowStandIn::setDevices(const QList<PTZDevice> &devices)
{
    deviceList = devices;
}

int MainWindowStandIn::indexOf(int deviceId) const
{
    // With duplicate ids the first entry wins, for reading and updating alike.
    for (int i = 0; i < deviceList.size(); ++i) {
        if (static_cast<qint64>(deviceList.at(i).did) == deviceId)
            return i;
    }
    return -1;
}

PTZDevice MainWindowStandIn::device(int deviceId) const
{
    const int index = indexOf(deviceId);
    // An unknown id gives a default-constructed PTZDevice, so callers that must tell the
    // difference use indexOf().
    return index >= 0 ? deviceList.at(index) : PTZDevice();
}

void MainWindowStandIn::updateDevice(const PTZDevice &recordValue)
{
    const int index = indexOf(static_cast<int>(recordValue.did));
    // A known group keeps its place in the list, which matters where list order decides, as in
    // findTakeOverBosch(). The engines are not told here; they get the list through
    // connectGroup(), linkGroup() or prepareSetPreset().
    if (index >= 0)
        deviceList[index] = recordValue;
    else
        deviceList.append(recordValue);
}

SocketTcpConnect *MainWindowStandIn::engine(int deviceId) const
{
    return engines.value(deviceId, nullptr);
}

void MainWindowStandIn::initDeviceSocket(SocketTcpConnect *engineObject, bool consoleOn)
{
    // With an empty list the engine is not touched and still belongs to the caller, unlike an
    // unlisted id in the overload below.
    if (deviceList.isEmpty())
        return;
    initDeviceSocket(static_cast<int>(deviceList.first().did), engineObject, consoleOn);
}

void MainWindowStandIn::initDeviceSocket(int deviceId, SocketTcpConnect *engineObject, bool consoleOn)
{
    const int index = indexOf(deviceId);
    const PTZDevice d = index >= 0 ? deviceList.at(index) : PTZDevice();
    engineObject->initSocketInfo(deviceId, d.MicIP, d.cameraIP, d.micUsername, d.micPassword, d.chNum);
    // The engine is deleted for an unlisted id, so the caller must not use its pointer after the
    // call without checking engine(deviceId).
    if (index < 0) {
        delete engineObject;
        return;
    }
    engineObject->setTriggerTime(toInt(d.goPresetTime), toInt(d.goBackDefaultTime), d.multipleSpeaker,
                                 d.multipleSpeakerTriggerTime, d.multipleSpeakerQuitTime,
                                 d.farEndSpeakerTriggerTime);
    // Connected before the brand and options are set, so that a signal emitted by one of those
    // setters is not lost. As it is queued, it is handled only after control is back in the event
    // loop.
    connectEngine(engineObject);
    // A group has one engine at a time. The engine passed in must be a new object, not the one
    // already registered, because the registered one is deleted here.
    if (SocketTcpConnect *old = engines.value(deviceId, nullptr)) {
        closeEngine(old);
        delete old;
    }
    engines.insert(deviceId, engineObject);
    engineObject->setBrand(d.channelPickupMicModel);
    engineObject->setCurrentMode(toInt(d.modePage));
    engineObject->setTalkerPositionOnly(d.talkerPositionOnly == 1);
    engineObject->setChannelPickup(d.channelPickup, false);
    engineObject->setChannelIntensityThreshold(d.intensityThreshold);
    engineObject->setConsoleLogEnabled(consoleOn);
}

void MainWindowStandIn::connectEngine(SocketTcpConnect *e)
{
    // Queued even when both objects live in one thread: a slot then never runs inside the engine's
    // emit, and slots such as micModelReady() and prepareSetPreset() can call back into the
    // engine.
    const auto q = Qt::QueuedConnection;
    connect(e, &SocketTcpConnect::connectSocketState, this, &MainWindowStandIn::handleMicSocketStateChanged, q);
    connect(e, &SocketTcpConnect::emitPrepareSetPreset, this, &MainWindowStandIn::prepareSetPreset, q);
    connect(e, &SocketTcpConnect::emitAudioIndicatorShow, this, &MainWindowStandIn::configAudioIndicatorShow, q);
    connect(e, &SocketTcpConnect::emitAudioIndicatorHide, this, &MainWindowStandIn::configAudioIndicatorHide, q);
    connect(e, &SocketTcpConnect::emitChannelLabelFocus, this, &MainWindowStandIn::configChannelLabelFocus, q);
    connect(e, &SocketTcpConnect::emitChannelLabelUnfocus, this, &MainWindowStandIn::configChannelLabelUnfocus, q);
    connect(e, &SocketTcpConnect::emitSetPreset, this, &MainWindowStandIn::setPreset, q);
    connect(e, &SocketTcpConnect::emitFocusedDeviceFinish, this, &MainWindowStandIn::handleFocusedDeviceFinish, q);
    connect(e, &SocketTcpConnect::supportAutoFocus, this, &MainWindowStandIn::enableAutoFocus, q);
    connect(e, &SocketTcpConnect::sendCoordinate, this, &MainWindowStandIn::transferCoordinate, q);
    connect(e, &SocketTcpConnect::enableMoveDefault, this, &MainWindowStandIn::enableMoveDefault, q);
    connect(e, &SocketTcpConnect::emitMuteAll, this, &MainWindowStandIn::handleMuteAll, q);
    connect(e, &SocketTcpConnect::emitMuteChannelPage, this, &MainWindowStandIn::handleMuteChannelPage, q);
    connect(e, &SocketTcpConnect::emitMicModelReady, this, &MainWindowStandIn::micModelReady, q);
    connect(e, &SocketTcpConnect::emitMicAccountNg, this, &MainWindowStandIn::micAccountNg, q);
    connect(e, &SocketTcpConnect::emitMicTrustRefused, this, &MainWindowStandIn::micTrustRefused, q);
    connect(e, &SocketTcpConnect::emitNurevaCoordinate, this, &MainWindowStandIn::nurevaCoordinate, q);
    connect(e, &SocketTcpConnect::emitClearPosition, this, &MainWindowStandIn::clearPosition, q);
    connect(e, &SocketTcpConnect::emitOutputConsoleLog, this, &MainWindowStandIn::handleMicConsoleLog, q);
    connect(e, &SocketTcpConnect::emitFindTakeOverBosch, this, &MainWindowStandIn::findTakeOverBosch, q);
}

void MainWindowStandIn::closeEngine(SocketTcpConnect *e)
{
    // The link state is cleared before the disconnect, in the same order as when linkGroup()
    // unlinks. The engine stays in the hash, so the caller has to take it out or replace it.
    e->setLinkState(QStringLiteral("false"));
    e->socketDisconnect();
    e->setCameraConnectState(false, QString());
}

void MainWindowStandIn::connectGroup(int deviceId)
{
    SocketTcpConnect *e = engine(deviceId);
    if (!e)
        return;
    const int status = e->getSocketStatus();
    if (status != 1 && status != 2)
        e->socketConnect();
    // Sent even when no connect was needed, so a repeated call brings a running engine's list up
    // to date.
    e->setDeviceList(deviceList);
}

void MainWindowStandIn::linkGroup(int deviceId, bool link)
{
    // Without an engine nothing changes, not even the linkState in the device list.
    SocketTcpConnect *e = engine(deviceId);
    if (!e)
        return;
    const int index = indexOf(deviceId);
    // Changed before setDeviceList() below, so that the engine receives a list in which its own
    // group already shows as linked.
    if (index >= 0)
        deviceList[index].linkState = link ? QStringLiteral("true") : QStringLiteral("false");
    if (link) {
        const PTZDevice d = device(deviceId);
        const int status = e->getSocketStatus();
        // The old connection is ended first and the address and account are set before
        // socketConnect(), so that the new connection is made with the current values from the
        // device list.
        if (status != 0 && status != 3)
            e->socketDisconnect();
        e->setLinkState(QStringLiteral("true"));
        e->modifySocketInfo(deviceId, d.MicIP, d.cameraIP, d.micUsername, d.micPassword, d.chNum);
        e->socketConnect();
        e->setDeviceList(deviceList);
    } else {
        e->setLinkState(QStringLiteral("false"));
        e->socketDisconnect();
    }
}

void MainWindowStandIn::deleteGroup(int deviceId)
{
    // Taken out of the hash before closing, so engine() already gives null for this id and a
    // second call does nothing. The device entry, poller and online state stay. Calls the engine
    // has already queued can still arrive and be recorded after it is deleted.
    SocketTcpConnect *e = engines.take(deviceId);
    if (!e)
        return;
    closeEngine(e);
    delete e;
}

void MainWindowStandIn::setCameraPoller(int deviceId, QObject *poller)
{
    // The poller is not owned. The QPointer turns null when the poller is deleted elsewhere, and
    // handleCameraAlive() then skips it.
    pollers.insert(deviceId, poller);
}

void MainWindowStandIn::record(const char *name, int deviceId, const QVariantList &args)
{
    Record r;
    // The time at which the slot runs, not at which the engine emitted, so any wait in the event
    // queue is included.
    r.atMs = FakeMicServer::clockMs();
    r.name = QLatin1String(name);
    r.deviceId = deviceId;
    r.args = args;
    log.append(r);
}

QList<MainWindowStandIn::Record> MainWindowStandIn::recordsNamed(const QString &name, int deviceId) const
{
    QList<Record> found;
    for (const Record &r : log) {
        // A negative deviceId matches the records of all groups.
        if (r.name == name && (deviceId < 0 || r.deviceId == deviceId))
            found.append(r);
    }
    return found;
}

int MainWindowStandIn::count(const QString &name, int deviceId) const
{
    return recordsNamed(name, deviceId).size();
}

bool MainWindowStandIn::waitFor(const QString &name, int atLeast, int timeoutMs, int deviceId)
{
    // Records already in the log count too, so the wait can end at once. To wait for a new one,
    // call clearRecords() first or ask for count() + 1.
    return EventLoopWait::until([&] { return count(name, deviceId) >= atLeast; }, timeoutMs);
}

void MainWindowStandIn::handleMicSocketStateChanged(int did, bool online)
{
    // Kept apart from the log, because findTakeOverBosch() needs the latest state even after
    // clearRecords().
    micOnline.insert(did, online);
    record("handleMicSocketStateChanged", did, {online});
}

void MainWindowStandIn::prepareSetPreset(int deviceId)
{
    record("prepareSetPreset", deviceId, {});
    // The request is recorded in any case, but only a listed group with an engine gets an answer.
    if (indexOf(deviceId) < 0)
        return;
    if (SocketTcpConnect *e = engine(deviceId))
        e->prepareSetPreset(QList<PTZDevice>(deviceList));
}

void MainWindowStandIn::configAudioIndicatorShow(int channel, int did)
{
    record("configAudioIndicatorShow", did, {channel});
}

void MainWindowStandIn::configAudioIndicatorHide(int channel, int did)
{
    record("configAudioIndicatorHide", did, {channel});
}

void MainWindowStandIn::configChannelLabelFocus(int channelId, int deviceId, QVariant micData)
{
    record("configChannelLabelFocus", deviceId, {channelId, micData});
}

void MainWindowStandIn::configChannelLabelUnfocus(int channelId, int deviceId, QVariant micData)
{
    record("configChannelLabelUnfocus", deviceId, {channelId, micData});
}

void MainWindowStandIn::setPreset(int deviceId, QString cameraId, QString cameraIp, int channelId,
                                  int presetValue, bool defaultPresetTimerTriggered)
{
    // The group goes into Record::deviceId and not into args, so here args[3] is the channel and
    // args[4] the preset.
    record("setPreset", deviceId,
           {cameraId, cameraIp, channelId, presetValue, defaultPresetTimerTriggered});
}

void MainWindowStandIn::handleFocusedDeviceFinish(int deviceId, QString cameraId, QString cameraIp)
{
    record("handleFocusedDeviceFinish", deviceId, {cameraId, cameraIp});
}

void MainWindowStandIn::enableAutoFocus(int deviceId, bool enable)
{
    record("enableAutoFocus", deviceId, {enable});
}

void MainWindowStandIn::transferCoordinate(QStringList list, int deviceId, QString content)
{
    record("transferCoordinate", deviceId, {list, content});
}

void MainWindowStandIn::enableMoveDefault(int deviceId)
{
    record("enableMoveDefault", deviceId, {});
}

void MainWindowStandIn::handleMuteAll(bool isMuteAll, int did)
{
    record("handleMuteAll", did, {isMuteAll});
}

void MainWindowStandIn::handleMuteChannelPage(int deviceId, bool isMute, int channelPageIndex,
                                              bool enableMutePage)
{
    record("handleMuteChannelPage", deviceId, {isMute, channelPageIndex, enableMutePage});
}

void MainWindowStandIn::micModelReady(QString micInfo, int did)
{
    record("micModelReady", did, {micInfo});
    const int index = indexOf(did);
    if (index < 0)
        return;
    PTZDevice &d = deviceList[index];
    // Compared before the stored model is overwritten. Only a change resets the channel pickup, in
    // the list and in the engine: with "A" stored, another "A" keeps the choice, while "B" sets it
    // to 0. A first report over an empty model counts as a change.
    const bool changed = d.channelPickupMicModel != micInfo;
    d.channelPickupMicModel = micInfo;
    if (changed) {
        d.channelPickup = 0;
        if (SocketTcpConnect *e = engine(did))
            e->setChannelPickup(0, true);
    }
}

void MainWindowStandIn::micAccountNg(int did)
{
    record("micAccountNg", did, {});
}

void MainWindowStandIn::micTrustRefused(int did, bool hostKey)
{
    record("micTrustRefused", did, {hostKey});
}

void MainWindowStandIn::nurevaCoordinate(int deviceId, float x, float y, bool micChannelOn)
{
    record("nurevaCoordinate", deviceId, {x, y, micChannelOn});
}

void MainWindowStandIn::clearPosition(int deviceId)
{
    record("clearPosition", deviceId, {});
}

void MainWindowStandIn::handleMicConsoleLog(int did, QString line)
{
    record("handleMicConsoleLog", did, {line});
}

void MainWindowStandIn::findTakeOverBosch(int deviceId)
{
    record("findTakeOverBosch", deviceId, {});
    // The log-in record of the group that gives it up; its address, user and password are what a
    // successor must match.
    const BoschLoginRecord owned = Util::getBoschLogging(deviceId, QString(), QString(), QString());
    for (const PTZDevice &d : qAsConst(deviceList)) {
        const int id = static_cast<int>(d.did);
        SocketTcpConnect *e = engine(id);
        if (!e || !e->isBosch())
            continue;
        // The group itself cannot be its own successor, and a group whose microphone is offline is
        // passed over.
        if (e->getDeviceId() == deviceId || !isMicOnline(e->getDeviceId()))
            continue;
        // Compared with what the engine holds, not with the device list, which may have been
        // edited since the engine was set up.
        if (e->getMicIp() != owned.ip || e->getMicUsername() != owned.user
            || e->getMicPassword() != owned.password)
            continue;
        Util::writeLog(QStringLiteral("findTakeOverBosch"),
                       QStringLiteral("findTakeOverBosch .. found take over deviceId .. socketDeviceId=%1")
                           .arg(e->getDeviceId()));
        // The first match in list order takes over, and the return keeps the record from being
        // removed below. If group 1 gives up, 2 is offline and 3 matches, the record goes to 3.
        Util::setBoschDeviceId(e->getDeviceId(), owned.ip, owned.user, owned.password);
        return;
    }
    Util::removeBoschLogging(deviceId, QString(), QString(), QString());
}

void MainWindowStandIn::handleCameraAlive(int deviceId, bool isLoginOk, bool isOnAirConnected,
                                          bool isNoResponse)
{
    record("handleCameraAlive", deviceId, {isLoginOk, isOnAirConnected, isNoResponse});
    const int index = indexOf(deviceId);
    // For an unlisted or unlinked group the report is only recorded; neither engine nor poller
    // hears of it.
    if (index < 0 || !isLinked(deviceList.at(index)))
        return;
    if (SocketTcpConnect *e = engine(deviceId))
        e->setCameraLoginState(isLoginOk);
    // Called by name, so any QObject with an invokable noResponseTimerStart() can serve as poller.
    // The direct call runs it in this thread before this function returns, even when the group has
    // no engine.
    if (QObject *poller = pollers.value(deviceId))
        QMetaObject::invokeMethod(poller, "noResponseTimerStart", Qt::DirectConnection);
}
