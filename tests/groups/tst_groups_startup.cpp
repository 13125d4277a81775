// The stored groups come alive in the window, offscreen, over a real
// encrypted database: the list reload, the start-up of every group with its
// engine, poller and coverage map, the staggered microphone connects (armed
// intervals through the start timers seam, order at the fake arrays), the
// slots, and the camera identity reports against a fake camera.
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "ManualFollowUps.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowCallSeam.h"
#include "mic/SocketTcpConnect.h"
#include "settings/SettingDialog.h"
#include "setup/ChannelMapDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/ScreenWidget.h"
#include "setup/PairPresetWidget.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

constexpr int kNoTickMs = 60000;

class RecordingSeam : public MainWindowCallSeam
{
public:
    void called(const QString &name, const QVariantList &args) override { calls.append({name, args}); }
    int count(const QString &name) const
    {
        int n = 0;
        for (const auto &call : calls)
            n += call.first == name ? 1 : 0;
        return n;
    }
    QList<QPair<QString, QVariantList>> calls;
};

} // namespace

// Receives the web addresses the window opens (no browser starts).
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class GroupStartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linkedGroupsConnectInOrder_data();
    void linkedGroupsConnectInOrder();
    void groupsThatDoNotStart_data();
    void groupsThatDoNotStart();
    void idAboveTheLimitIsSkipped();
    void micAddressHandedToTheEngine_data();
    void micAddressHandedToTheEngine();
    void slotsAfterStartUp();
    void noGroups();
    void pairingPageForTheCurrentGroup_data();
    void pairingPageForTheCurrentGroup();
    void capabilityTriple_data();
    void capabilityTriple();
    void sameCameraKeepsTheTriple();
    void replacedCameraResetsOnlyItsSlot();
    void failedWriteEndsTheReport();
    void capabilityAnswers_data();
    void capabilityAnswers();
    void cameraDisconnect();
    void pollerOnUnknownOutput();
    void openDeviceWeb();
    void settingToolCommands_data();
    void settingToolCommands();
    void newDatabaseStoresUntilTheLastReport();
    void channelPickupDialog_data();
    void channelPickupDialog();
    void triggerTimesPostedAfterFiling();
    void trackingStateOfTheMiniWindow_data();
    void trackingStateOfTheMiniWindow();
    void layoutAnimations_data();
    void layoutAnimations();

private:
    PTZDevice group(const QString &name, const QString &micIp) const;
    // Stores the groups, builds the window over the database and starts it.
    QList<quint32> start(const QList<PTZDevice> &groups);
    FakeShureDevice *microphone(const QString &micIp);
    int smartShotRequests() const;
    // Starts one linked group and waits until its poller's own camera
    // report has been handled; the camera's request log is then emptied.
    quint32 startIdentified(PTZDevice g);

    std::unique_ptr<DBManager> manager;
    std::unique_ptr<MainWindow> window;
    std::shared_ptr<TestMicSeam> seam;
    ManualFollowUps timers;
    RecordingSeam calls;
    SettingDialog settingDialog;
    FakeCamera *camera = nullptr;
    QList<FakeShureDevice *> microphones;
    int pollersRun = 0;
};

void GroupStartupTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    MicLogCapture::instance();
}

void GroupStartupTest::init()
{
    manager = std::make_unique<DBManager>();
    QVERIFY(GroupDatabase::openFresh(*manager));
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(60000, 300, 5000);
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), TestMicSeam::closedPort());
    camera = new FakeCamera(FakeCamera::CgiBin, this);
    camera->setCheckAuthorization(false);
    QVERIFY(camera->listenHttp());
    CameraEndpoint::setPortOverride(camera->httpPort(), camera->httpPort());
    timers.clear();
    calls.calls.clear();
    pollersRun = 0;
    MicLogCapture::instance().clear();
}

void GroupStartupTest::cleanup()
{
    window.reset();
    manager.reset();
    qDeleteAll(microphones);
    microphones.clear();
    delete camera;
    camera = nullptr;
    CameraEndpoint::clearPortOverride();
}

PTZDevice GroupStartupTest::group(const QString &name, const QString &micIp) const
{
    PTZDevice d = TestGroupRecord::make(0, QStringLiteral("Shure"), micIp);
    d.deviceName = name;
    d.connectType = QStringLiteral("0");
    d.outputId = 1;
    return d;
}

QList<quint32> GroupStartupTest::start(const QList<PTZDevice> &groups)
{
    QList<quint32> ids;
    for (const PTZDevice &g : groups)
        ids.append(GroupDatabase::add(*manager, g));
    window = std::make_unique<MainWindow>();
    window->setCallSeam(&calls);
    window->setDatabaseManager(manager.get());
    window->setSettingDialog(&settingDialog);
    window->setStartTimers(&timers);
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

FakeShureDevice *GroupStartupTest::microphone(const QString &micIp)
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

int GroupStartupTest::smartShotRequests() const
{
    int n = 0;
    for (const FakeCameraRequest &request : camera->requests())
        n += request.target.contains("trk_smart_shot") ? 1 : 0;
    return n;
}

quint32 GroupStartupTest::startIdentified(PTZDevice g)
{
    g.linkState = QStringLiteral("true");
    const quint32 did = start({g}).first();
    if (!EventLoopWait::until(
            [&]() { return MicLogCapture::instance().contains(QStringLiteral("updateIpCameraInfo .. modelType=")); },
            5000))
        return 0;
    camera->clearRequests();
    calls.calls.clear();
    MicLogCapture::instance().clear();
    return did;
}

// ---- Start-up ----------------------------------------------------------------

void GroupStartupTest::linkedGroupsConnectInOrder_data()
{
    QTest::addColumn<bool>("middleOff");
    QTest::addColumn<QList<int>>("delays");
    QTest::newRow("three linked") << false << QList<int>{300, 600, 900};
    QTest::newRow("middle switched off") << true << QList<int>{300, 900};
}

void GroupStartupTest::linkedGroupsConnectInOrder()
{
    QFETCH(bool, middleOff);
    QFETCH(QList<int>, delays);
    const QStringList micIps{QStringLiteral("192.0.2.11"), QStringLiteral("192.0.2.12"), QStringLiteral("192.0.2.13")};
    QList<FakeShureDevice *> mics;
    QList<PTZDevice> groups;
    for (int i = 0; i < 3; ++i) {
        mics.append(microphone(micIps.at(i)));
        QVERIFY(mics.last());
        groups.append(group(QStringLiteral("Room %1").arg(i), micIps.at(i)));
    }
    if (middleOff)
        groups[1].linkState = QStringLiteral("false");
    const QList<quint32> ids = start(groups);
    QCOMPARE(window->failedLinkCount(), 0);
    QCOMPARE(timers.delays(), delays);
    QCOMPARE(pollersRun, delays.size());

    // Each poller's first request is the camera's device information.
    QVERIFY(EventLoopWait::until([&]() { return camera->requestCount() >= 1; }, 5000));
    QVERIFY2(camera->requests().first().target.contains("GetString=sys_name"),
             camera->requests().first().target.constData());

    // The connects reach the arrays in group order.
    QList<int> started{0, 1, 2};
    if (middleOff)
        started.removeAll(1);
    for (int k = 0; k < started.size(); ++k) {
        for (int later = k; later < started.size(); ++later)
            QCOMPARE(mics.at(started.at(later))->connectionCount(), 0);
        QVERIFY(timers.runNext());
        FakeShureDevice *mic = mics.at(started.at(k));
        QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() >= 1; }, 5000));
    }
    if (middleOff)
        QCOMPARE(mics.at(1)->connectionCount(), 0);

    for (int i = 0; i < 3; ++i) {
        const ContainerItem &slot = window->dispatchState().containerItemList.at(i);
        QVERIFY(slot.socket);
        QCOMPARE(slot.socket->getDeviceId(), int(ids.at(i)));
        QVERIFY(slot.checkCamAliveThread);
        QVERIFY(slot.channelMapDialog);
        QCOMPARE(slot.channelMapDialog->getDeviceId(), int(ids.at(i)));
    }
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("initGroups .. checkCamAliveThread->run() .. cameraIP=127.0.0.1, i=0")));
}

void GroupStartupTest::groupsThatDoNotStart_data()
{
    QTest::addColumn<QString>("linkState");
    QTest::addColumn<QString>("remoteControl");
    QTest::newRow("remote control") << "true" << "true";
    QTest::newRow("link state TRUE") << "TRUE" << "false";
}

void GroupStartupTest::groupsThatDoNotStart()
{
    QFETCH(QString, linkState);
    QFETCH(QString, remoteControl);
    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.21"));
    QVERIFY(mic);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.21"));
    g.linkState = linkState;
    g.remoteControl = remoteControl;
    start({g});
    const ContainerItem &slot = window->dispatchState().containerItemList.at(0);
    QVERIFY(slot.socket);
    QVERIFY(slot.checkCamAliveThread);
    QVERIFY(slot.channelMapDialog);
    QCOMPARE(timers.count(), 0);
    QCOMPARE(pollersRun, 0);
    QCOMPARE(slot.socket->getSocketStatus(), int(SocketTcpConnect::SocketStatus::Idle));
    QCOMPARE(mic->connectionCount(), 0);
}

void GroupStartupTest::idAboveTheLimitIsSkipped()
{
    const QList<quint32> ids = start({group(QStringLiteral("Room"), QStringLiteral("192.0.2.31"))});
    timers.clear();
    PTZDevice notAGroup = group(QStringLiteral("A"), QStringLiteral("192.0.2.32"));
    notAGroup.did = 100000001;
    window->setDeviceListForTest({notAGroup, GroupDatabase::stored(*manager, ids.first())});
    window->initContainerItem(0);
    window->initGroups();
    const ContainerItem &skipped = window->dispatchState().containerItemList.at(0);
    QVERIFY(!skipped.socket);
    QVERIFY(!skipped.checkCamAliveThread);
    QVERIFY(!skipped.channelMapDialog);
    QVERIFY(window->dispatchState().containerItemList.at(1).socket);
    QCOMPARE(timers.delays(), QList<int>{600});
}

void GroupStartupTest::micAddressHandedToTheEngine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("reachesFake");
    QTest::newRow("leading zeros") << "127.000.000.001" << "127.0.0.1" << true;
    QTest::newRow("IPv6 literal") << "::1" << "::1" << false;
}

void GroupStartupTest::micAddressHandedToTheEngine()
{
    QFETCH(QString, stored);
    QFETCH(QString, engine);
    QFETCH(bool, reachesFake);
    FakeShureDevice *mic = microphone(QStringLiteral("127.0.0.1"));
    QVERIFY(mic);
    const QList<quint32> ids = start({group(QStringLiteral("Room"), stored)});
    SocketTcpConnect *socket = window->dispatchState().containerItemList.at(0).socket;
    QVERIFY(socket);
    QCOMPARE(socket->getMicIp(), engine);
    QCOMPARE(GroupDatabase::stored(*manager, ids.first()).MicIP, stored);
    QVERIFY(timers.runNext());
    if (reachesFake)
        QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() >= 1; }, 5000));
    else
        QCOMPARE(mic->connectionCount(), 0);
}

void GroupStartupTest::slotsAfterStartUp()
{
    QList<PTZDevice> groups;
    for (int i = 0; i < 5; ++i)
        groups.append(group(QStringLiteral("Room %1").arg(i), QStringLiteral("192.0.2.%1").arg(40 + i)));
    start(groups);
    QVector<ContainerItem> &groupSlots = window->dispatchState().containerItemList;
    groupSlots[2].channelId = 4;
    groupSlots[2].presetValue = 7;
    groupSlots[2].stableReadCount = 0;
    window->resetGetPtz(25);
    window->resetGetPtz(-2);
    QCOMPARE(groupSlots.at(2).channelId, 4);
    QCOMPARE(groupSlots.at(2).presetValue, 7);
    QCOMPARE(groupSlots.at(2).stableReadCount, 0);

    window->initContainerItem(3);
    QVERIFY(!groupSlots.at(3).socket);
    QVERIFY(!groupSlots.at(3).checkCamAliveThread);
    QVERIFY(!groupSlots.at(3).channelMapDialog);
    QVERIFY(GroupDatabase::add(*manager, group(QStringLiteral("Room 5"), QStringLiteral("192.0.2.50"))));
    window->generateDeviceList();
    QCOMPARE(window->groups().size(), 6);
    QCOMPARE(window->deviceListWidget()->rowCount(), 6);
    QVERIFY(!groupSlots.at(3).socket);
    for (int i : {0, 1, 2, 4})
        QVERIFY(groupSlots.at(i).socket);
    QVERIFY(settingDialog.isExportButtonEnabled());
    QVERIFY(window->isIpCamera(0));
    QVERIFY(!window->isIpCamera(-1));
    QCOMPARE(window->failedLinkCount(), 0);
}

void GroupStartupTest::noGroups()
{
    settingDialog.setExportButtonEnable(true);
    start({});
    window->initPairPresetWidget();
    QVERIFY(window->groups().isEmpty());
    QVERIFY(window->pairPresetWidget()->isHidden());
    QVERIFY(!settingDialog.isExportButtonEnabled());
    QCOMPARE(timers.count(), 0);
    for (const ContainerItem &slot : window->dispatchState().containerItemList) {
        QVERIFY(!slot.socket);
        QVERIFY(!slot.checkCamAliveThread);
        QVERIFY(!slot.channelMapDialog);
    }
    QCOMPARE(window->failedLinkCount(), 0);
}

void GroupStartupTest::pairingPageForTheCurrentGroup_data()
{
    QTest::addColumn<bool>("newDb");
    QTest::newRow("existing database") << false;
    QTest::newRow("database created at this start") << true;
}

void GroupStartupTest::pairingPageForTheCurrentGroup()
{
    QFETCH(bool, newDb);
    PTZDevice a = group(QStringLiteral("Room A"), QStringLiteral("192.0.2.90"));
    PTZDevice b = group(QStringLiteral("Room B"), QStringLiteral("192.0.2.91"));
    a.linkState = b.linkState = QStringLiteral("false");
    b.cameraName = QStringLiteral("VC-A50");
    b.selectCoverage = QStringLiteral("3");
    b.supportTracking = QStringLiteral("1");
    b.supportTrackingMode = QStringLiteral("1");
    b.maxModeValue = QStringLiteral("3");
    start({a, b});
    window->setCurrentDeviceIndex(1);
    window->setCreateNewDb(newDb);
    window->initPairPresetWidget();
    PairPresetWidget *page = window->pairPresetWidget();
    QVERIFY(!page->isHidden());
    QCOMPARE(page->geometry(), QRect(300, 60, 729, 675));
    QCOMPARE(page->getCoverageComboIndex(), 3);
    QCOMPARE(page->getLastPresetUpdate(), 1);
    QCOMPARE(page->getLastHumanTrackingMode(),
             newDb ? QVariantList() : (QVariantList{QStringLiteral("VC-A50"), 1, 1, 3, 0}));
}

// ---- Camera identity -----------------------------------------------------------

void GroupStartupTest::capabilityTriple_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QStringList>("triple");
    QTest::newRow("name rated -1") << "YB430-A" << 3 << QStringList{"0", "0", "0"};
    QTest::newRow("model type 2") << "VC-A50" << 2 << QStringList{"1", "0", "1"};
    QTest::newRow("model type 3") << "VC-A50" << 3 << QStringList{"1", "1", "3"};
    QTest::newRow("other type") << "VC-A50" << 5 << QStringList{"0", "0", "0"};
}

void GroupStartupTest::capabilityTriple()
{
    QFETCH(QString, name);
    QFETCH(int, modelType);
    QFETCH(QStringList, triple);
    camera->setMac(QStringLiteral("CC:DD"));
    const quint32 did = startIdentified(group(QStringLiteral("Room"), QStringLiteral("192.0.2.60")));
    QVERIFY(did);
    window->setOriginalCameraMAC(QStringLiteral("new device"));
    window->updateIpCameraInfo(modelType, int(did), QStringLiteral("127.0.0.1"), name, QStringLiteral("AA:BB"));
    const PTZDevice stored = GroupDatabase::stored(*manager, did);
    QCOMPARE(stored.cameraName, name);
    QCOMPARE(stored.cameraMAC, QStringLiteral("AA:BB"));
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}), triple);
    QCOMPARE(window->getOriginalCameraMAC(), QString());
    QCOMPARE(calls.count(QStringLiteral("updateHumanTrackingMaxMode")), 1);
    QCOMPARE(window->deviceListWidget()->lastItemUpdate(),
             (QStringList{"0", "", name, "", "127.0.0.1"}));
    QVERIFY(EventLoopWait::until([&]() { return smartShotRequests() >= 1; }, 5000));
}

void GroupStartupTest::sameCameraKeepsTheTriple()
{
    // The camera the poller finds is the stored one.
    camera->setMac(QStringLiteral("AA:BB"));
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.61"));
    g.cameraMAC = QStringLiteral("AA:BB");
    g.supportTracking = QStringLiteral("1");
    g.supportTrackingMode = QStringLiteral("1");
    g.maxModeValue = QStringLiteral("3");
    const quint32 did = startIdentified(g);
    QVERIFY(did);
    window->updateIpCameraInfo(2, int(did), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("AA:BB"));
    window->updateIpCameraInfo(2, int(did), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("AA:BB"));
    const PTZDevice stored = GroupDatabase::stored(*manager, did);
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}),
             (QStringList{"1", "1", "3"}));
    // A question asked would be on its way by the time a later poller
    // request arrives.
    CheckCamAliveThread *poller = window->dispatchState().containerItemList.at(0).checkCamAliveThread;
    QVERIFY(poller);
    poller->getPtz();
    QVERIFY(EventLoopWait::until([&]() { return camera->requestCount() >= 1; }, 5000));
    QCOMPARE(smartShotRequests(), 0);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral(
        "updateIpCameraInfo .. modelType=2, deviceId=%1, cameraIP=127.0.0.1, cameraName=VC-A50, cameraMAC=AA:BB, "
        "supportTracking=1, supportTrackingMode=1, maxModeValue=3, isCreateNewDb=0, isFinalDevice=1, "
        "originalCameraMAC=").arg(did)));
}

void GroupStartupTest::replacedCameraResetsOnlyItsSlot()
{
    camera->setMac(QStringLiteral("AA:AA"));
    PTZDevice a = group(QStringLiteral("Room A"), QStringLiteral("192.0.2.62"));
    PTZDevice b = group(QStringLiteral("Room B"), QStringLiteral("192.0.2.63"));
    a.cameraMAC = QStringLiteral("AA:AA");
    b.cameraMAC = QStringLiteral("BB:00");
    const QList<quint32> ids = start({a, b});
    // Both pollers' own reports handled first.
    QVERIFY(EventLoopWait::until(
        [&]() {
            return MicLogCapture::instance().contains(QStringLiteral("deviceId=%1, cameraIP").arg(ids.at(0)))
                && MicLogCapture::instance().contains(QStringLiteral("deviceId=%1, cameraIP").arg(ids.at(1)));
        },
        5000));
    camera->clearRequests();
    calls.calls.clear();
    QVector<ContainerItem> &groupSlots = window->dispatchState().containerItemList;
    groupSlots[0].channelId = 5;
    groupSlots[1].channelId = 5;
    window->setOriginalCameraMAC(QStringLiteral("BB:00"));
    window->updateIpCameraInfo(3, int(ids.at(1)), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("BB:11"));
    QCOMPARE(groupSlots.at(0).channelId, 5);
    QCOMPARE(groupSlots.at(1).channelId, -1);
    QCOMPARE(window->getOriginalCameraMAC(), QString());
    QCOMPARE(calls.count(QStringLiteral("updateHumanTrackingMaxMode")), 1);
    const PTZDevice stored = GroupDatabase::stored(*manager, ids.at(1));
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}),
             (QStringList{"1", "1", "3"}));
    QVERIFY(EventLoopWait::until([&]() { return smartShotRequests() >= 1; }, 5000));
}

void GroupStartupTest::failedWriteEndsTheReport()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.68"));
    g.linkState = QStringLiteral("false");
    const quint32 did = start({g}).first();
    window->dispatchState().containerItemList[0].channelId = 5;
    window->setOriginalCameraMAC(QStringLiteral("new device"));
    // The list still holds the group the database no longer has.
    QVERIFY(manager->deleteDevice(did));
    window->updateIpCameraInfo(3, int(did), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("AA:BB"));
    QCOMPARE(window->groups().size(), 1);
    QCOMPARE(window->getOriginalCameraMAC(), QStringLiteral("new device"));
    QCOMPARE(window->dispatchState().containerItemList.at(0).channelId, 5);
    QVERIFY(window->deviceListWidget()->lastItemUpdate().isEmpty());
    QCOMPARE(calls.count(QStringLiteral("updateHumanTrackingMaxMode")), 0);
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("updateIpCameraInfo .. modelType=3")));
}

void GroupStartupTest::capabilityAnswers_data()
{
    QTest::addColumn<bool>("smartShot");
    QTest::addColumn<QStringList>("triple");
    QTest::newRow("smart shot") << true << QStringList{"0", "0", "0"};
    QTest::newRow("maximum mode") << false << QStringList{"1", "1", "4"};
}

void GroupStartupTest::capabilityAnswers()
{
    QFETCH(bool, smartShot);
    QFETCH(QStringList, triple);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.64"));
    g.linkState = QStringLiteral("false");
    g.cameraName = QStringLiteral("VC-A50");
    const quint32 did = start({g}).first();
    window->setCurrentDeviceIndex(0);
    if (smartShot)
        window->handleSmartShot(int(did), 1);
    else
        window->handleHumanTrackingMaxModeInfo(int(did), 4, true);
    const PTZDevice stored = GroupDatabase::stored(*manager, did);
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}), triple);
    QCOMPARE(window->pairPresetWidget()->getLastHumanTrackingMode(),
             (QVariantList{QStringLiteral("VC-A50"), triple.at(0).toInt(), triple.at(1).toInt(), triple.at(2).toInt(), 0}));
    QVERIFY(MicLogCapture::instance().contains(
        (smartShot ? QStringLiteral("handleSmartShot deviceId = %1")
                   : QStringLiteral("handleHumanTrackingMaxModeInfo deviceId = %1"))
            .arg(did)));
}

void GroupStartupTest::cameraDisconnect()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.65"));
    g.linkState = QStringLiteral("false");
    const quint32 did = start({g}).first();
    window->deviceListWidget()->updateCameraState(0, 1, QStringLiteral("ONLINE"));
    CheckCamAliveThread *poller = window->dispatchState().containerItemList.at(0).checkCamAliveThread;
    QVERIFY(poller);
    emit poller->updateCameraConnectTimeout(QStringLiteral("127.0.0.1"), int(did), 0);
    QVERIFY(EventLoopWait::until(
        [&]() { return window->deviceListWidget()->getCameraStateText(int(did)).startsWith("OFFLINE"); }, 5000));
    QCOMPARE(window->deviceListWidget()->getComboBoxItemState(int(did)), 0);
    QCOMPARE(window->deviceListWidget()->getCameraStateText(int(did)), QStringLiteral("OFFLINE: camera disconnect"));
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("handleCameraDisconnect strIp = 127.0.0.1, did = %1").arg(did)));
}

void GroupStartupTest::pollerOnUnknownOutput()
{
    const QList<quint32> ids = start({group(QStringLiteral("Room"), QStringLiteral("192.0.2.66"))});
    // The database keeps outputs 1 and 2 only; a list with output 3 is
    // what a later change of outputs could leave.
    PTZDevice g = GroupDatabase::stored(*manager, ids.first());
    g.outputId = 3;
    window->initContainerItem(0);
    window->setDeviceListForTest({g});
    pollersRun = 0;
    window->initGroups();
    const ContainerItem &slot = window->dispatchState().containerItemList.at(0);
    QVERIFY(slot.socket);
    QVERIFY(!slot.checkCamAliveThread);
    QCOMPARE(pollersRun, 0);
    QCOMPARE(window->failedLinkCount(), 0);
}

void GroupStartupTest::openDeviceWeb()
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.67"));
    g.linkState = QStringLiteral("false");
    start({g});
    window->handleOpenDeviceWeb(-1);
    QVERIFY(recorder.urls.isEmpty());
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("handleOpenDeviceWeb .. devIndex = -1 .. return")));
    window->handleOpenDeviceWeb(0);
    QCOMPARE(recorder.urls.size(), 1);
    QCOMPARE(recorder.urls.first().host(), QStringLiteral("127.0.0.1"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void GroupStartupTest::settingToolCommands_data()
{
    QTest::addColumn<QStringList>("toolCameras");
    QTest::addColumn<QString>("connectType");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("tool list empty") << QStringList{} << "1" << QStringList{};
    QTest::newRow("camera in the list")
        << QStringList{"X"} << "1"
        << QStringList{"CMVX_GET_Tracking_Mode/pX/p%1", "CMVX_SET_Tracking_Mode/p2/pX", "CMVX_GET_PTZ_Value/pX/p%1"};
    QTest::newRow("network camera is never asked")
        << QStringList{"X"} << "0" << QStringList{"CMVX_SET_Tracking_Mode/p2/pX", "CMVX_GET_PTZ_Value/pX/p%1"};
    QTest::newRow("other camera") << QStringList{"x"} << "1" << QStringList{};
}

void GroupStartupTest::settingToolCommands()
{
    QFETCH(QStringList, toolCameras);
    QFETCH(QString, connectType);
    QFETCH(QStringList, sent);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.95"));
    g.linkState = QStringLiteral("false");
    g.connectType = connectType;
    const quint32 did = start({g}).first();
    window->setUsbCameraIdListForTest(toolCameras);
    window->queryHumanTrackingInfo(0, QStringLiteral("X"), int(did));
    window->sendCmdSetHumanTrackingMode(QStringLiteral("X"), 2);
    window->sendCmdGetPanTiltZoomValue(QStringLiteral("X"), int(did));
    window->sendCmdSetHumanTrackingMode(QString(), 2);
    QStringList messages;
    for (const auto &call : calls.calls) {
        if (call.first == QStringLiteral("SendLocalServerMessage"))
            messages.append(call.second.value(0).toString());
    }
    for (QString &text : sent)
        text = text.arg(did);
    QCOMPARE(messages, sent);
}

void GroupStartupTest::newDatabaseStoresUntilTheLastReport()
{
    PTZDevice a = group(QStringLiteral("Room A"), QStringLiteral("192.0.2.96"));
    PTZDevice b = group(QStringLiteral("Room B"), QStringLiteral("192.0.2.97"));
    a.linkState = b.linkState = QStringLiteral("false");
    a.cameraMAC = QStringLiteral("AA:AA");
    b.cameraMAC = QStringLiteral("BB:BB");
    const QList<quint32> ids = start({a, b});
    window->setCreateNewDb(true);
    window->setOriginalCameraMAC(QString());
    // Same camera, but a new database: the (stored, empty) triple is written.
    window->updateIpCameraInfo(3, int(ids.at(0)), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("AA:AA"));
    QVERIFY(window->getCreateNewDb()); // group B has not reported yet
    QCOMPARE(calls.count(QStringLiteral("updateHumanTrackingMaxMode")), 1);
    window->updateIpCameraInfo(3, int(ids.at(1)), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("CC:CC"));
    QVERIFY(!window->getCreateNewDb());
    QCOMPARE(calls.count(QStringLiteral("updateHumanTrackingMaxMode")), 2);
    const PTZDevice stored = GroupDatabase::stored(*manager, ids.at(1));
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}),
             (QStringList{"1", "1", "3"}));
}

void GroupStartupTest::channelPickupDialog_data()
{
    QTest::addColumn<int>("pickup");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("talkerOnly");
    QTest::addColumn<bool>("mapButton");
    QTest::addColumn<bool>("talkerVisible");
    QTest::addColumn<bool>("talkerTicked");
    QTest::addColumn<int>("mode");
    QTest::newRow("pick-up 1, hdl410") << 1 << "Shure hdl410" << 0 << true << false << false << 1;
    QTest::newRow("pick-up 0, hdl410") << 0 << "Shure hdl410" << 0 << false << false << false << 0;
    QTest::newRow("MXA920, talker only") << 0 << "MXA920" << 1 << false << true << true << 0;
    QTest::newRow("MXA920, not ticked") << 1 << "MXA920" << 0 << false << true << false << 1;
    QTest::newRow("other model, talker only") << 0 << "MXA910" << 1 << false << false << false << 0;
    QTest::newRow("pick-up 2 keeps the selection") << 2 << "MXA910" << 0 << false << false << false << 7;
}

void GroupStartupTest::channelPickupDialog()
{
    QFETCH(int, pickup);
    QFETCH(QString, port);
    QFETCH(int, talkerOnly);
    QFETCH(bool, mapButton);
    QFETCH(bool, talkerVisible);
    QFETCH(bool, talkerTicked);
    QFETCH(int, mode);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.70"));
    g.linkState = QStringLiteral("false");
    g.channelPickup = pickup;
    g.port = port;
    g.talkerPositionOnly = talkerOnly;
    g.intensityThreshold = 55;
    start({g});
    ChannelPickupDialog *dialog = window->channelPickupDialog();
    dialog->setIndex(7, 99);
    window->setCurrentDeviceIndex(0);
    window->handleShowChannelPickupDialog();
    QCOMPARE(dialog->isChannelMapBtnVisible(), mapButton);
    QCOMPARE(dialog->isTalkerPositionOnlyVisible(), talkerVisible);
    QCOMPARE(dialog->isTalkerPositionOnlyTicked(), talkerTicked);
    QCOMPARE(dialog->getPickupMode(), mode);
    QCOMPARE(dialog->getIntensityThreshold(), mode == 7 ? 99 : 55);
    QVERIFY(dialog->isVisible());
}

void GroupStartupTest::triggerTimesPostedAfterFiling()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.71"));
    g.linkState = QStringLiteral("false");
    g.goPresetTime = QStringLiteral("1500");
    g.goBackDefaultTime = QStringLiteral("20");
    start({g});
    QCOMPARE(calls.count(QStringLiteral("handleUpdateTimeSocket")), 0); // queued
    QVERIFY(EventLoopWait::until([&]() { return calls.count(QStringLiteral("handleUpdateTimeSocket")) == 1; }, 5000));
    for (const auto &call : calls.calls) {
        if (call.first == QStringLiteral("handleUpdateTimeSocket")) {
            QCOMPARE(call.second.mid(0, 3), (QVariantList{0, 1500, 20}));
        }
    }
}

void GroupStartupTest::trackingStateOfTheMiniWindow_data()
{
    QTest::addColumn<QStringList>("linkStates");
    QTest::addColumn<bool>("running");
    QTest::newRow("one switched on") << QStringList{"false", "true"} << true;
    QTest::newRow("all off") << QStringList{"false", "false"} << false;
    QTest::newRow("no groups") << QStringList{} << false;
}

void GroupStartupTest::trackingStateOfTheMiniWindow()
{
    QFETCH(QStringList, linkStates);
    QFETCH(bool, running);
    QList<PTZDevice> groups;
    for (int i = 0; i < linkStates.size(); ++i) {
        groups.append(group(QStringLiteral("Room %1").arg(i), QStringLiteral("192.0.2.%1").arg(80 + i)));
        groups.last().linkState = linkStates.at(i);
    }
    start(groups);
    window->screenWidget()->setTrackingMode(!running);
    window->screenWidget()->setButtonState(!running);
    window->checkAllGroupLinkState();
    QCOMPARE(window->screenWidget()->getTrackingMode(), running);
    QCOMPARE(window->screenWidget()->getButtonState(), running);
}

void GroupStartupTest::layoutAnimations_data()
{
    QTest::addColumn<bool>("selectLayout");
    QTest::addColumn<bool>("retranslate");
    QTest::addColumn<QRect>("from");
    QTest::addColumn<QRect>("to");
    QTest::newRow("connect form") << false << false << QRect(0, 0, 310, 634) << QRect(0, 0, 310, 70);
    QTest::newRow("group list") << true << false << QRect(0, 0, 310, 70) << QRect(0, 0, 310, 660);
    QTest::newRow("group list, texts pending") << true << true << QRect(0, 0, 310, 70) << QRect(0, 0, 310, 660);
}

void GroupStartupTest::layoutAnimations()
{
    QFETCH(bool, selectLayout);
    QFETCH(bool, retranslate);
    QFETCH(QRect, from);
    QFETCH(QRect, to);
    start({});
    window->setRetranslatePending(retranslate);
    if (selectLayout)
        window->resizeSelectDeviceLayout();
    else
        window->resizeConnectDeviceLayout();
    const QList<QPropertyAnimation *> animations = window->findChildren<QPropertyAnimation *>();
    QCOMPARE(animations.size(), 1);
    QPropertyAnimation *animation = animations.first();
    QCOMPARE(animation->propertyName(), QByteArray("geometry"));
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(animation->startValue().toRect(), from);
    QCOMPARE(animation->endValue().toRect(), to);
    QWidget *target = selectLayout ? static_cast<QWidget *>(window->deviceListWidget())
                                   : static_cast<QWidget *>(window->connectDeviceWidget());
    QCOMPARE(animation->targetObject(), static_cast<QObject *>(target));
    if (selectLayout) {
        QVERIFY(window->connectDeviceWidget()->isHidden());
        QVERIFY(!window->deviceListWidget()->isHidden());
        QCOMPARE(window->deviceListWidget()->getRetranslationCount(), retranslate ? 1 : 0);
        QVERIFY(!window->getRetranslatePending());
        QCOMPARE(window->logoLabel()->styleSheet(),
                 QStringLiteral("QLabel {background-color:#282828;border:0px;padding-bottom:17px;}"));
    }
}

QTEST_MAIN(GroupStartupTest)
#include "tst_groups_startup.moc"
