#pragma once

#include "RigWindow.h"
#include "foundation/PTZDevice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class CheckCamAliveThread;
class FakeCamera;
class FakeShureDevice;
class MainWindow;
class SocketTcpConnect;
class TestMicSeam;
struct FakeCameraRequest;

// The whole road of a talker on loopback, through the program's own main
// window, for the end-to-end test, the road tool and the road benchmark:
// per group a fake Shure array; the groups stored in the window's encrypted
// database and started by the window (engine, camera poller, dispatch per
// output); one fake camera answers every group's camera.
//
// A talker is a gate opening on the fake array; the engine focuses the
// channel, waits the trigger time, the window prepares and dispatches the
// preset on the group's output (behind output 1's priority group when there
// is one), and the group's camera link sends the preset command of the
// camera's dialect.
//
// Every group's camera has the address 127.0.0.1 (or one of its own, see
// Options::camerasApart) and its own account ("group" and the rig id), so
// the fake camera tells the groups apart by the "Authorization" header
// (groupOf()); the fake does not check accounts. The
// microphone of group g has the address 127.0.1.(g+1), which the engine
// seam sends to that group's fake array on 127.0.0.1. Channel k of every
// group is stored as "k+1#0", i.e. bound to preset k.
//
// The data root must be a throw-away folder (see RigWindow).
class VoiceRoadRig : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int groups = 1;
        int channels = 8;
        // The engines' trigger and go-back times, also below the 500 ms the
        // trigger-time dialog starts at (RigWindow::setEngineTimes).
        int triggerMs = 1000;
        int goBackMs = 0;
        int multipleSpeaker = 0;
        int cameraDialect = 3; // FakeCamera::Dialect
        QString shureModel = QStringLiteral("MXA910");
        // Liveness tick and no-response time of the pollers.
        int cameraCheckMs = 5000;
        int cameraNoResponseMs = 15000;
        // The group that is output 1's priority group (all groups are on
        // output 1; the groups sharing its camera address queue behind it);
        // -1: none.
        int priorityGroup = -1;
        // Each group's camera at an address of its own, 127.0.2.(group+1),
        // all answered by the one fake camera, as in rooms with a camera per
        // group; false: every camera at 127.0.0.1.
        bool camerasApart = false;
    };

    // What an engine handed to the window for dispatch.
    struct Forwarded
    {
        int deviceId = -1; // rig id
        int channelId = 0;
        int presetValue = 0;
        bool defaultPresetTimerTriggered = false;
    };

    static constexpr int kFirstDeviceId = 101;
    static const QString kCameraPassword;

    explicit VoiceRoadRig(const Options &options, QObject *parent = nullptr);
    ~VoiceRoadRig() override;

    // Starts the fakes, stores the groups, builds the window, and waits until
    // each microphone is online and each camera logged in; false (and the
    // reason) when that does not happen in time.
    bool start(int timeoutMs, QString *error);

    int groupCount() const { return records.size(); }
    // The rig id of a group (kFirstDeviceId + group; its camera account).
    int deviceId(int group) const;
    // The id the window's database gave the group.
    int windowId(int group) const { return host ? host->windowId(group) : -1; }
    PTZDevice record(int group) const { return records.value(group); }
    FakeShureDevice *microphone(int group) const { return microphones.value(group); }
    SocketTcpConnect *engine(int group) const { return host ? host->engine(group) : nullptr; }
    CheckCamAliveThread *poller(int group) const { return host ? host->poller(group) : nullptr; }
    FakeCamera *camera() const { return fakeCamera; }
    MainWindow *window() const { return host ? host->window() : nullptr; }

    // Preset preparations the group's engine asked of the window.
    int prepareCount(int group) const { return prepared.value(group); }
    // Every preset request the engines handed to the window, oldest first.
    const QList<Forwarded> &forwarded() const { return handed; }
    int forwardedCount(int group) const;

    // Opens or closes the gate of a channel (from 0) on the group's array.
    void talk(int group, int channel, bool on);

    // The rig id of a camera request (from its account), -1 when unknown.
    static int groupOf(const FakeCameraRequest &request);
    // The preset of a preset command in any dialect, -1 for other requests.
    static int presetOf(const FakeCameraRequest &request);

private:
    PTZDevice makeDevice(int index) const;
    bool ready(QString *missing) const;
    void watchEngines();

    Options options;
    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<RigWindow> host;
    FakeCamera *fakeCamera = nullptr;
    QList<PTZDevice> records;
    QList<FakeShureDevice *> microphones;
    QList<int> prepared;
    QList<bool> modelReported;
    QList<Forwarded> handed;
};
