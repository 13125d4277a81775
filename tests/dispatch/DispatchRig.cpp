#include "DispatchRig.h"

#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"
#include "camera/CheckCamAliveThread.h"
#include "mic/SocketTcpConnect.h"

#include <QNetworkReply>

#include <memory>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
// Longer than the 5 second waits of the rig, so no timed poll cuts into a test that finishes
// within a minute.
constexpr int kNoTickMs = 60000;

// Finished replies can remain as children until they are deleted, so they are left out of the
// count.
int pendingReplies(const QObject *link)
{
    int count = 0;
    const QList<QNetworkReply *> replies = link->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        count += reply->isFinished() ? 0 : 1;
    return count;
}

} // namespace

DispatchRig::DispatchRig(QObject *parent)
    : QObject(parent)
{
}

DispatchRig::~DispatchRig()
{
    for (const PTZDevice &device : standIn.devices())
        standIn.deleteGroup(int(device.did));
    qDeleteAll(pollers);
    CameraEndpoint::clearPortOverride();
}

void DispatchRig::setDevices(const QList<PTZDevice> &devices)
{
    standIn.setDevices(devices);
}

SocketTcpConnect *DispatchRig::startEngine(int deviceId, bool connect)
{
    auto seam = std::make_shared<TestMicSeam>();
    seam->setTimes(1000, 300, 5000);
    if (connect) {
        auto *mic = new FakeShureDevice(this);
        mic->setModel(QStringLiteral("MXA910"));
        mic->setChannelCount(8);
        if (!mic->listen())
            return nullptr;
        microphones.insert(deviceId, mic);
        seam->setEndpoint(QStringLiteral("Shure"), -1, kLoopback, mic->port());
    }
    auto *engine = new SocketTcpConnect();
    engine->setConnectionSeam(seam);
    standIn.initDeviceSocket(deviceId, engine);
    if (!connect)
        return engine;
    standIn.connectGroup(deviceId);
    const bool online = EventLoopWait::until(
        [&]() { return standIn.isMicOnline(deviceId) && engine->getSocketStatus() == 2; }, 5000);
    return online ? engine : nullptr;
}

FakeCamera *DispatchRig::camera()
{
    if (!fakeCamera) {
        fakeCamera = new FakeCamera(FakeCamera::CgiBin, this);
        fakeCamera->setCheckAuthorization(false);
        if (!fakeCamera->listenHttp())
            return nullptr;
        CameraEndpoint::setPortOverride(fakeCamera->httpPort(), fakeCamera->httpPort());
    }
    return fakeCamera;
}

CheckCamAliveThread *DispatchRig::startPoller(const PTZDevice &device)
{
    if (!camera())
        return nullptr;
    const int did = int(device.did);
    auto *poller = new CheckCamAliveThread(nullptr);
    pollers.append(poller);
    poller->setPollTimes(kNoTickMs, kNoTickMs);
    poller->initThreadInfo(device.cameraIP, did, device, 0);
    connect(poller, &CheckCamAliveThread::updateCameraState, &standIn, &MainWindowStandIn::handleCameraAlive,
            Qt::QueuedConnection);
    standIn.setCameraPoller(did, poller);
    // Called directly, run() works in the calling thread and starts no new one.
    poller->run();
    const bool loggedIn = EventLoopWait::until(
        [&]() {
            const QList<MainWindowStandIn::Record> states =
                standIn.recordsNamed(QStringLiteral("handleCameraAlive"), did);
            return !states.isEmpty() && states.last().args.value(0).toBool()
                   && pendingReplies(poller->loginLink()) == 0 && !poller->loginLink()->isDetecting();
        },
        5000);
    return loggedIn && waitUntilIdle(poller) ? poller : nullptr;
}

bool DispatchRig::waitUntilIdle(CheckCamAliveThread *poller, int timeoutMs)
{
    return EventLoopWait::until([poller]() { return pendingReplies(poller->controlLink()) == 0; }, timeoutMs);
}
