/*
 * Runs the voice tracking rules with the rig in place of the engine and the handler, on a clock
 * moved by hand. The rules' signals are queued and reach the log only in drain(), which runs after
 * each fired timer and at the end of advance(). Input calls such as on(), off() and farEnd() do
 * not drain, so a test must call advance() or drain() before it reads the log. A request for
 * preset preparation is both logged and answered.
 */
#include "RulesRig.h"

#include "mic/VoiceTrackingRules.h"

#include <QCoreApplication>

namespace {

// Text that is not a whole decimal number, such as "" or "8a", gives 0.
int toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// The channel count the engine derives from the record's channel number.
int engineChannelCount(const QString &chNum)
{
    // Counts below 9 become 8, so "4" and unreadable text both give 8; "12" stays 12 unless
    // kChannelCount is lower.
    const int count = toInt(chNum);
    return qMin(count >= 9 ? count : 8, int(PTZDevice::kChannelCount));
}

constexpr int kChannelOn = 2;
constexpr int kChannelOff = 1;

} // namespace

RulesRig::RulesRig(const PTZDevice &d)
    : clockObject(std::make_shared<ManualMicClock>())
    , rulesObject(new VoiceTrackingRules(this))
    , devices({d})
{
    clockObject->setAfterFire([this]() { drain(); });
    // Stays in force when the record's brand text is not recognised.
    target.setTarget(QString::fromLatin1(MicBrandInfo::kShure), -1);
    QString key;
    int variant = -1;
    if (MicBrandInfo::fromBrandText(d.channelPickupMicModel, &key, &variant))
        target.setTarget(key, variant);

    // The functions read the rig's members at the time of the call, so a later change of handler,
    // link or target takes effect without setting the link again.
    VoiceTrackingRules::Link link;
    link.hasHandler = [this]() { return handlerPresent; };
    link.isConnected = [this]() { return linkUp; };
    link.target = [this]() { return target; };
    link.focusMoved = [this](int channel) {
        if (handlerPresent)
            handlerFocusedChannel = channel;
    };
    link.channelListBuilt = [this](const QList<QString> &list) {
        if (handlerPresent)
            handlerChList = list;
    };
    rulesObject->setLink(std::move(link));
    // Set before the settings below, so that nothing they start runs on another clock.
    rulesObject->setClock(clockObject);

    // Queued delivery keeps the rig's answers and records out of the rules' own call: they run
    // after the emitting code has returned.
    const auto q = Qt::QueuedConnection;
    using R = VoiceTrackingRules;
    QObject::connect(rulesObject, &R::presetPreparationRequested, this, &RulesRig::answerPresetPreparation, q);
    QObject::connect(rulesObject, &R::audioIndicatorShown, this,
                     [this](int channel, int did) { record("configAudioIndicatorShow", did, {channel}); }, q);
    QObject::connect(rulesObject, &R::audioIndicatorHidden, this,
                     [this](int channel, int did) { record("configAudioIndicatorHide", did, {channel}); }, q);
    QObject::connect(rulesObject, &R::channelLabelFocused, this,
                     [this](int channel, int did, const QVariant &micData) {
                         record("configChannelLabelFocus", did, {channel, micData});
                     }, q);
    QObject::connect(rulesObject, &R::channelLabelUnfocused, this,
                     [this](int channel, int did, const QVariant &micData) {
                         record("configChannelLabelUnfocus", did, {channel, micData});
                     }, q);
    QObject::connect(rulesObject, &R::presetRequested, this,
                     [this](int did, const QString &cameraId, const QString &cameraIp, int channel, int preset,
                            bool flag) { record("setPreset", did, {cameraId, cameraIp, channel, preset, flag}); },
                     q);
    QObject::connect(rulesObject, &R::focusedTalkerFinished, this,
                     [this](int did, const QString &cameraId, const QString &cameraIp) {
                         record("handleFocusedDeviceFinish", did, {cameraId, cameraIp});
                     }, q);
    QObject::connect(rulesObject, &R::moveDefaultEnabled, this,
                     [this](int did) { record("enableMoveDefault", did, {}); }, q);
    QObject::connect(rulesObject, &R::positionCleared, this,
                     [this](int did) { record("clearPosition", did, {}); }, q);
    QObject::connect(rulesObject, &R::consoleLine, this,
                     [this](int did, const QString &line) { record("handleMicConsoleLog", did, {line}); }, q);

    // As the engine's set-up by the main window.
    rulesObject->setGroup(kDeviceId, d.cameraIP, d.MicIP);
    rulesObject->setChannelCount(engineChannelCount(d.chNum));
    rulesObject->setCameraLoginState(false);
    rulesObject->setUsbCameraState(false);
    rulesObject->setTriggerTime(toInt(d.goPresetTime), toInt(d.goBackDefaultTime), d.multipleSpeaker,
                                d.multipleSpeakerTriggerTime, d.multipleSpeakerQuitTime,
                                d.farEndSpeakerTriggerTime);
    rulesObject->setCurrentMode(toInt(d.modePage));
    rulesObject->setConsoleLogEnabled(false);
    // Delivers what the set-up has queued before the log is cleared; otherwise those records would
    // turn up later among a test's own.
    drain();
    log.clear();
}

// The rules object is a child and is deleted only after the rig's own members are gone. Shutting
// it down here happens while the link functions can still use those members.
RulesRig::~RulesRig()
{
    rulesObject->shutDown();
}

// During linkUp() the link already counts as connected but no handler is present yet; the handler
// appears before the device list is set. The log is empty afterwards, so a test sees only what
// follows.
void RulesRig::connect(bool cameraLoggedIn)
{
    linkUp = true;
    rulesObject->linkUp();
    handlerPresent = true;
    rulesObject->setDeviceList(devices);
    rulesObject->setCameraLoginState(cameraLoggedIn);
    drain();
    log.clear();
}

// Delivers posted events without a running event loop. The number of passes is fixed, so a chain
// of signals that keeps posting cannot hold the test here forever.
void RulesRig::drain()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents();
}

void RulesRig::advance(qint64 ms)
{
    clockObject->advance(ms);
    // The clock's hook drains only after a timer has fired; this delivers signals that were queued
    // before the call when no timer was due.
    drain();
}

void RulesRig::on(int channel, const QVariant &micData)
{
    rulesObject->handleChannelStateResult(channel, kChannelOn, micData);
}

void RulesRig::off(int channel, const QVariant &micData)
{
    rulesObject->handleChannelStateResult(channel, kChannelOff, micData);
}

void RulesRig::audio(int channel, bool present)
{
    rulesObject->handleSignalResult(channel, present);
}

void RulesRig::same(bool isSame)
{
    rulesObject->setIsSameChannel(isSame);
}

void RulesRig::farEnd(bool talking)
{
    rulesObject->handleFarEndSpeakerResult(talking);
}

// Gives a default record when the list has no entry with the rig's id.
PTZDevice RulesRig::device() const
{
    for (const PTZDevice &d : devices) {
        if (static_cast<qint64>(d.did) == kDeviceId)
            return d;
    }
    return PTZDevice();
}

void RulesRig::updateDevice(const PTZDevice &recordValue)
{
    for (PTZDevice &d : devices) {
        if (static_cast<qint64>(d.did) == static_cast<qint64>(recordValue.did)) {
            d = recordValue;
            return;
        }
    }
    devices.append(recordValue);
}

// The list is updated first, so a preparation answered from it later agrees with the record given
// to the rules.
void RulesRig::handOver(const PTZDevice &recordValue)
{
    updateDevice(recordValue);
    rulesObject->setGroupRecord(recordValue);
}

void RulesRig::answerPresetPreparation(int deviceId)
{
    // Logged before the id check, so a request for another device is visible in names() although
    // it gets no answer.
    record("prepareSetPreset", deviceId, {});
    if (deviceId != kDeviceId)
        return;
    if (withList)
        rulesObject->prepareSetPreset(devices);
    else
        rulesObject->prepareSetPreset();
}

void RulesRig::record(const char *name, int deviceId, const QVariantList &args)
{
    log.append(Record{QLatin1String(name), deviceId, args});
}

// Leaves out records of other devices, while names() lists them all.
QList<RulesRig::Record> RulesRig::recordsNamed(const QString &name) const
{
    QList<Record> found;
    for (const Record &r : log) {
        if (r.name == name && r.deviceId == kDeviceId)
            found.append(r);
    }
    return found;
}

QList<QVariantList> RulesRig::presetRequests() const
{
    QList<QVariantList> found;
    for (const Record &r : recordsNamed(QStringLiteral("setPreset")))
        found << r.args;
    return found;
}

// Reads the first argument, so it suits the indicator and label records. In setPreset the channel
// is third, after camera id and address.
QList<int> RulesRig::channels(const QString &name) const
{
    QList<int> found;
    for (const Record &r : recordsNamed(name))
        found << r.args.value(0).toInt();
    return found;
}

QStringList RulesRig::names() const
{
    QStringList found;
    for (const Record &r : log)
        found << r.name;
    return found;
}

namespace RulesSteps {

// Same order as the logged setPreset arguments, so the result can be compared directly with an
// entry of presetRequests().
QVariantList request(int channel, int preset, bool flag, const QString &cameraId, const QString &cameraIp)
{
    return {cameraId, cameraIp, channel, preset, flag};
}

int requestsFor(const RulesRig &rig, int channel)
{
    int n = 0;
    for (const QVariantList &args : rig.presetRequests()) {
        if (args.value(2).toInt() == channel)
            ++n;
    }
    return n;
}

// Time passes only between on and off: with holdMs 2000 the channel is on for 2000 ms. The clock
// stands still after off, so a test must advance it to see delays that begin there.
void talk(RulesRig &rig, int channel, int holdMs)
{
    rig.on(channel);
    rig.advance(holdMs);
    rig.off(channel);
    rig.drain();
}

} // namespace RulesSteps
