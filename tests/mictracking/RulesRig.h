#pragma once

#include "ManualMicClock.h"
#include "TrackingGroup.h"
#include "foundation/PTZDevice.h"
#include "mic/MicBrandInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class VoiceTrackingRules;

// One group's voice-tracking rules on their own: no engine, no socket, no
// protocol handler. A clock moved by hand drives the tracking timers. The
// rig plays both neighbours of the rules: the engine side (link state,
// connection target from the group's brand text, the handler's focused
// channel and channel list) and the main window, which receives the rules'
// signals queued, records them under the names of its own slots (as the
// engine would relay them) and answers each preset preparation with its
// device list.
//
// Single-threaded; drain() delivers the queued signals, as the event loop
// would between two reports.
class RulesRig : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDeviceId = TrackingGroup::kDeviceId;

    struct Record
    {
        QString name; // the main window's slot that would receive it
        int deviceId = -1;
        QVariantList args;
    };

    // Set up as the main window sets up a group's engine: group, timing
    // values, mode and brand from the record; link down, no handler.
    explicit RulesRig(const PTZDevice &device);
    explicit RulesRig(const QString &brandText) : RulesRig(TrackingGroup::makeDevice(brandText)) {}
    ~RulesRig() override;

    // The link comes up with a handler and the device list arrives, as the
    // engine reports it; the IP camera counts as logged in unless told
    // otherwise. Clears the records.
    void connect(bool cameraLoggedIn = true);

    // Delivers the queued signals.
    void drain();
    // Moves the clock (firing due timers), then drains.
    void advance(qint64 ms);

    VoiceTrackingRules &rules() const { return *rulesObject; }
    ManualMicClock &clock() { return *clockObject; }

    // ---- Reports of the handler (delivered at once, as the engine does) ----
    void on(int channel, const QVariant &micData = QVariant());
    void off(int channel, const QVariant &micData = QVariant());
    void audio(int channel, bool present);
    void same(bool isSame);
    void farEnd(bool talking);

    // ---- What the handler was told --------------------------------------------
    int handlerFocus() const { return handlerFocusedChannel; }
    QList<QString> handlerChannels() const { return handlerChList; }

    // ---- The main window's device list ----------------------------------------
    PTZDevice device() const;
    void updateDevice(const PTZDevice &record);
    // From now on the window answers a preset preparation as the program's
    // window does, without a list (the rules answer from the record they
    // hold), and hands each record given to handOver() at once.
    void answerFromRecord() { withList = false; }
    void handOver(const PTZDevice &record);

    // ---- Records -------------------------------------------------------------------
    QList<Record> records() const { return log; }
    QList<Record> recordsNamed(const QString &name) const;
    int count(const QString &name) const { return recordsNamed(name).size(); }
    void clearRecords() { log.clear(); }
    // Arguments of each setPreset: cameraId, cameraIp, channel, preset, flag.
    QList<QVariantList> presetRequests() const;
    // Channels of the records with this name (label and indicator records).
    QList<int> channels(const QString &name) const;
    // Names of the records in order.
    QStringList names() const;

private:
    void record(const char *name, int deviceId, const QVariantList &args);
    void answerPresetPreparation(int deviceId);

    std::shared_ptr<ManualMicClock> clockObject;
    VoiceTrackingRules *rulesObject = nullptr;
    QList<PTZDevice> devices;
    MicBrandInfo target;
    bool linkUp = false;
    bool withList = true;
    bool handlerPresent = false;
    int handlerFocusedChannel = -1;
    QList<QString> handlerChList;
    QList<Record> log;
};

// Steps and expectations shared by the tests of the rules.
namespace RulesSteps {

// A preset request as recorded (setPreset): camera id, camera IP, channel,
// preset, flag.
QVariantList request(int channel, int preset, bool flag, const QString &cameraId = QString(),
                     const QString &cameraIp = TrackingGroup::cameraIp());

// Requests for one channel (-1 Preset 0 after silence or several speakers,
// -2 far end).
int requestsFor(const RulesRig &rig, int channel);

// One talker segment: on, held for the trigger time, off.
void talk(RulesRig &rig, int channel, int holdMs = 1000);

} // namespace RulesSteps
