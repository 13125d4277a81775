#pragma once

#include "MainWindowStandIn.h"
#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QObject>

class CheckCamAliveThread;
class FakeCamera;
class FakeShureDevice;
class SocketTcpConnect;

// Real peers for the dispatch tests, all on 127.0.0.1: per group an engine
// set up by the main-window stand-in against a fake Shure array, and a real
// camera poller logged in at one fake camera (cgi-bin dialect; the camera
// links reach it through the port override).
class DispatchRig : public QObject
{
    Q_OBJECT

public:
    explicit DispatchRig(QObject *parent = nullptr);
    ~DispatchRig() override;

    // The group list the stand-in answers with (set before any engine).
    void setDevices(const QList<PTZDevice> &devices);
    MainWindowStandIn &window() { return standIn; }

    // An engine for the group, owned by the stand-in; with `connect` it is
    // linked to a fake Shure array and the call waits until it is connected
    // (null when that fails), otherwise it stays idle.
    SocketTcpConnect *startEngine(int deviceId, bool connect);
    FakeShureDevice *microphone(int deviceId) const { return microphones.value(deviceId); }

    // The fake camera, listening (made on first use).
    FakeCamera *camera();
    // A poller for the group, logged in at the fake camera and idle, owned
    // by the rig; null when the log-in does not happen in time.
    CheckCamAliveThread *startPoller(const PTZDevice &device);
    // Waits until the poller's control link has no request in flight.
    static bool waitUntilIdle(CheckCamAliveThread *poller, int timeoutMs = 5000);

private:
    MainWindowStandIn standIn;
    QHash<int, FakeShureDevice *> microphones;
    FakeCamera *fakeCamera = nullptr;
    QList<CheckCamAliveThread *> pollers;
};
