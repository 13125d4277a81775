/*
 * Sets up and takes down what a started window needs in a test, and leads its connections to fakes
 * on local ports. setUpRig() comes first: it makes the seam that microphone() and build() use, and
 * empties the folder that seed() and writeSetting() fill. seed() belongs before build(), which
 * returns a window already created. The window is given pointers into the rig, so the rig has to
 * outlive it.
 */
#include "WindowStartRig.h"

#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QSettings>

namespace {
constexpr int kNoTickMs = 60000;
}

bool WindowStartRig::setUpRig()
{
    QDir(PlatformPaths::sharedFolder()).removeRecursively();
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(60000, TestEnvironment::waitMs(300), TestEnvironment::waitMs(5000));
    // A microphone address without an endpoint of its own ends at this closed local port, not on
    // the network.
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), TestMicSeam::closedPort());
    camera = new FakeCamera(FakeCamera::CgiBin, this);
    camera->setCheckAuthorization(false);
    // On false the camera is already made; tearDownRig() frees it.
    if (!camera->listenHttp())
        return false;
    CameraEndpoint::setPortOverride(camera->httpPort(), camera->httpPort());
    startTimers.clear();
    createTimers.clear();
    pollersRun = 0;
    MicLogCapture::instance().clear();
    return true;
}

void WindowStartRig::tearDownRig()
{
    // These have no parent, so nothing else deletes them.
    qDeleteAll(microphones);
    microphones.clear();
    delete camera;
    camera = nullptr;
    CameraEndpoint::clearPortOverride();
}

QList<quint32> WindowStartRig::seed(const QList<PTZDevice> &groups, const QString &version)
{
    QList<quint32> ids;
    {
        DBManager manager;
        if (manager.initDB(QString()) != 1)
            return ids;
        for (const PTZDevice &g : groups)
            ids.append(GroupDatabase::add(manager, g));
    }
    if (!version.isEmpty())
        writeSetting(QStringLiteral("BigData/appVersion"), version);
    return ids;
}

PTZDevice WindowStartRig::group(const QString &name, const QString &micIp) const
{
    PTZDevice d = TestGroupRecord::make(0, QStringLiteral("Shure"), micIp);
    d.deviceName = name;
    d.connectType = QStringLiteral("0");
    d.outputId = 1;
    d.port = QStringLiteral("MXA910");
    d.linkState = QStringLiteral("true");
    return d;
}

FakeShureDevice *WindowStartRig::microphone(const QString &micIp)
{
    auto *mic = new FakeShureDevice();
    mic->setModel(QStringLiteral("MXA910"));
    mic->setChannelCount(8);
    // Listed before listen(), so that tearDownRig() frees it even when listening fails.
    microphones.append(mic);
    if (!mic->listen())
        return nullptr;
    seam->setEndpointFor(micIp, QStringLiteral("Shure"), -1, mic->port());
    return mic;
}

std::unique_ptr<MainWindow> WindowStartRig::build()
{
    auto window = std::make_unique<MainWindow>();
    window->setStartTimers(&startTimers);
    window->setCreateTimers(&createTimers);
    // The copy keeps the seam alive for as long as the window keeps the function.
    auto micSeam = seam;
    window->setSocketSeam([micSeam](SocketTcpConnect *socket) { socket->setConnectionSeam(micSeam); });
    window->setPollerSeam([this](CheckCamAliveThread *poller) {
        poller->setPollTimes(kNoTickMs, kNoTickMs);
        ++pollersRun;
    });
    // Last, since sockets and pollers made in here have to meet the seams already set.
    window->createMainWindow();
    return window;
}

QVariant WindowStartRig::setting(const QString &key)
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return file.value(key);
}

void WindowStartRig::writeSetting(const QString &key, const QVariant &value)
{
    // The value is written out when file is destroyed, so a later reader finds it.
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    file.setValue(key, value);
}
