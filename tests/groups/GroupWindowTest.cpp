/*
 * Builds and takes down the window, database, camera and microphones that the group tests drive.
 * setUpRig() comes first, since start() and microphone() use its database and seam. start() stores
 * the groups and sets the window's seams before it builds the device list, so the engines and
 * pollers that follow meet the fakes. startIdentified() adds a wait for the first camera report to
 * that path.
 */
#include "GroupWindowTest.h"

#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "MicLogCapture.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"

namespace {
constexpr int kNoTickMs = 60000;
}

GroupWindowTest::GroupWindowTest() = default;

GroupWindowTest::~GroupWindowTest()
{
    tearDownRig();
}

bool GroupWindowTest::setUpRig()
{
    manager = std::make_unique<DBManager>();
    if (!GroupDatabase::openFresh(*manager))
        return false;
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(60000, 300, 5000);
    // An address without a fake microphone leads to a closed port, so connecting to it fails.
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), TestMicSeam::closedPort());
    camera = new FakeCamera(FakeCamera::CgiBin, this);
    camera->setCheckAuthorization(false);
    if (!camera->listenHttp())
        return false;
    CameraEndpoint::setPortOverride(camera->httpPort(), camera->httpPort());
    timers.clear();
    pollersRun = 0;
    MicLogCapture::instance().clear();
    return true;
}

void GroupWindowTest::tearDownRig()
{
    // The window goes first because it was given a raw pointer to the manager. The destructor may
    // repeat the teardown after cleanup(): by then the pointers are null and the list is empty.
    window.reset();
    manager.reset();
    qDeleteAll(microphones);
    microphones.clear();
    delete camera;
    camera = nullptr;
    CameraEndpoint::clearPortOverride();
}

PTZDevice GroupWindowTest::group(const QString &name, const QString &micIp) const
{
    PTZDevice d = TestGroupRecord::make(0, QStringLiteral("Shure"), micIp);
    d.deviceName = name;
    d.connectType = QStringLiteral("0");
    d.outputId = 1;
    return d;
}

QList<quint32> GroupWindowTest::start(const QList<PTZDevice> &groups)
{
    QList<quint32> ids;
    // An id of 0 in the result marks a group that couldn't be stored.
    for (const PTZDevice &g : groups)
        ids.append(GroupDatabase::add(*manager, g));
    window = std::make_unique<MainWindow>();
    window->setDatabaseManager(manager.get());
    window->setSettingDialog(&settingDialog);
    window->setStartTimers(&timers);
    // A copy captured by value lets the lambda share ownership of the seam.
    auto micSeam = seam;
    window->setSocketSeam([micSeam](SocketTcpConnect *socket) { socket->setConnectionSeam(micSeam); });
    window->setPollerSeam([this](CheckCamAliveThread *poller) {
        poller->setPollTimes(kNoTickMs, kNoTickMs);
        ++pollersRun;
    });
    window->generateDeviceList();
    window->initGroups();
    return ids;
}

FakeShureDevice *GroupWindowTest::microphone(const QString &micIp)
{
    auto *mic = new FakeShureDevice();
    mic->setModel(QStringLiteral("MXA910"));
    mic->setChannelCount(8);
    if (!mic->listen())
        return nullptr;
    microphones.append(mic);
    seam->setEndpointFor(micIp, QStringLiteral("Shure"), -1, mic->port());
    return mic;
}

int GroupWindowTest::smartShotRequests() const
{
    int n = 0;
    for (const FakeCameraRequest &request : camera->requests())
        n += request.target.contains("trk_smart_shot") ? 1 : 0;
    return n;
}

quint32 GroupWindowTest::startIdentified(PTZDevice g)
{
    g.linkState = QStringLiteral("true");
    const quint32 did = start({g}).first();
    if (!EventLoopWait::until(
            [&]() { return MicLogCapture::instance().contains(QStringLiteral("updateIpCameraInfo .. modelType=")); },
            5000))
        return 0;
    // Emptied only after the report has come, so the start-up's own requests and log lines don't
    // count in the test.
    camera->clearRequests();
    MicLogCapture::instance().clear();
    return did;
}
