#pragma once

#include "MainWindowStandIn.h"
#include "PresetDispatchStandIn.h"
#include "foundation/PTZDevice.h"

#include <QList>
#include <QObject>
#include <QString>

class CheckCamAliveThread;
class FakeCamera;
class FakeShureDevice;
class SocketTcpConnect;
class TestMicSeam;
struct FakeCameraRequest;

// The whole road of a talker on loopback, for the end-to-end test, the road
// tool and the road benchmark: per group a fake Shure array, the group's
// engine set up by the main-window stand-in, and a real camera poller; one
// fake camera answers every group's camera.
//
// A talker is a gate opening on the fake array; the engine focuses the
// channel, waits the trigger time, asks the stand-in for the preset, and the
// dispatch stand-in hands the preset to the group's poller, whose control
// link sends the preset command of the camera's dialect.
//
// Every group's camera has the address 127.0.0.1 and its own account
// ("group" and the group's id), so the fake camera tells the groups apart by
// the "Authorization" header (groupOf()); the fake does not check accounts.
// Channel k of every group is stored as "k+1#0", i.e. bound to preset k.
class VoiceRoadRig : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int groups = 1;
        int channels = 8;
        int triggerMs = 1000;
        int goBackMs = 0;
        int multipleSpeaker = 0;
        int cameraDialect = 3; // FakeCamera::Dialect
        QString shureModel = QStringLiteral("MXA910");
        // Liveness tick and no-response time of the pollers.
        int cameraCheckMs = 5000;
        int cameraNoResponseMs = 15000;
    };

    static constexpr int kFirstDeviceId = 101;
    static const QString kCameraPassword;

    explicit VoiceRoadRig(const Options &options, QObject *parent = nullptr);
    ~VoiceRoadRig() override;

    // Starts the fakes, builds and links every group, and waits until each
    // microphone is online and each camera logged in; false (and the reason)
    // when that does not happen in time.
    bool start(int timeoutMs, QString *error);

    int groupCount() const { return groups.size(); }
    int deviceId(int group) const;
    PTZDevice record(int group) const;
    FakeShureDevice *microphone(int group) const;
    SocketTcpConnect *engine(int group) const;
    CheckCamAliveThread *poller(int group) const;
    FakeCamera *camera() const { return fakeCamera; }
    MainWindowStandIn &window() { return standIn; }
    PresetDispatchStandIn &dispatch() { return presetDispatch; }

    // Opens or closes the gate of a channel (from 0) on the group's array.
    void talk(int group, int channel, bool on);

    // The group id of a camera request (from its account), -1 when unknown.
    static int groupOf(const FakeCameraRequest &request);
    // The preset of a preset command in any dialect, -1 for other requests.
    static int presetOf(const FakeCameraRequest &request);

private:
    struct Group
    {
        PTZDevice device;
        FakeShureDevice *microphone = nullptr;
        SocketTcpConnect *engine = nullptr;
        CheckCamAliveThread *poller = nullptr;
    };

    PTZDevice makeDevice(int index) const;
    bool ready(QString *missing) const;

    Options options;
    MainWindowStandIn standIn;
    PresetDispatchStandIn presetDispatch;
    FakeCamera *fakeCamera = nullptr;
    QList<Group> groups;
};
