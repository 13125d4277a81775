// Camera identity in the window, offscreen, over a real encrypted database
// and a fake camera: the capability triple of a report, same and replaced
// cameras, failed writes, the capability answers, the disconnect report,
// pollers that are not filed, the camera web page and the setting tool's
// commands.
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "GroupWindowTest.h"
#include "MicLogCapture.h"
#include "SettingToolLog.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "setup/ChannelMapDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/PairPresetWidget.h"
#include "setup/ScreenWidget.h"

#include <QDesktopServices>
#include <QUrl>
#include <QTest>

// Receives the web addresses the window opens (no browser starts).
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to stay a slot with this name: QDesktopServices calls it through the meta-object by the
    // string "open" that openDeviceWeb() registers.
    void open(const QUrl &url) { urls.append(url); }
};

// QTest calls init() and cleanup() around each data row as well as each test, so a row works on a
// rig set up for it. The tests mostly hand a camera's report or answer straight to the window,
// then compare what the database, the window's slots and the log hold afterwards.
class GroupIdentityTest : public GroupWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If this fails, QTest runs none of the tests, so no rig is set up outside the test
        // environment.
        QVERIFY(TestEnvironment::isIsolated());
        // Called for its effect alone: the log capture exists before the first window writes a
        // line that a test looks for.
        MicLogCapture::instance();
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }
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
};

// ---- Camera identity -----------------------------------------------------------

void GroupIdentityTest::capabilityTriple_data()
{
    // The triple is supportTracking, supportTrackingMode and maxModeValue, in this order and as
    // the strings the database keeps.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QStringList>("triple");
    // The name outweighs the model type: type 3 gives 1, 1, 3 for the VC-A50 below, but only zeros
    // for this camera.
    QTest::newRow("name rated -1") << "YB430-A" << 3 << QStringList{"0", "0", "0"};
    QTest::newRow("model type 2") << "VC-A50" << 2 << QStringList{"1", "0", "1"};
    QTest::newRow("model type 3") << "VC-A50" << 3 << QStringList{"1", "1", "3"};
    QTest::newRow("other type") << "VC-A50" << 5 << QStringList{"0", "0", "0"};
}

// Reports a camera with a MAC other than the one the fake camera answers with, so the window has
// to treat it as a new camera and work out the triple afresh.
void GroupIdentityTest::capabilityTriple()
{
    QFETCH(QString, name);
    QFETCH(int, modelType);
    QFETCH(QStringList, triple);
    camera->setMac(QStringLiteral("CC:DD"));
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.60"));
    // The number after # is the tracking mode. Mode 4 lies above the highest maximum in the table,
    // 3, so the one expected value 2#0 further down holds for all four rows.
    g.setChannel(1, QStringLiteral("2#4"));
    const quint32 did = startIdentified(g);
    QVERIFY(did);
    // Not a MAC but a mark that can be recognised. A report that goes through clears it, which is
    // checked below; failedWriteEndsTheReport() checks that it stays otherwise.
    window->setOriginalCameraMAC(QStringLiteral("new device"));
    window->updateIpCameraInfo(modelType, int(did), QStringLiteral("127.0.0.1"), name, QStringLiteral("AA:BB"));
    const PTZDevice stored = GroupDatabase::stored(*manager, did);
    QCOMPARE(stored.cameraName, name);
    QCOMPARE(stored.cameraMAC, QStringLiteral("AA:BB"));
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}), triple);
    QCOMPARE(window->getOriginalCameraMAC(), QString());
    // A tracking mode beyond the camera's is stored as off.
    QCOMPARE(stored.channel(1), QStringLiteral("2#0"));
    QCOMPARE(window->deviceListWidget()->lastItemUpdate(),
             (QStringList{"0", "", name, "", "127.0.0.1"}));
    // The question to the camera goes out after the call has returned, so the test runs the event
    // loop until it arrives, for at most 5 seconds, and does not compare at once.
    QVERIFY(EventLoopWait::until([&]() { return smartShotRequests() >= 1; }, 5000));
}

void GroupIdentityTest::sameCameraKeepsTheTriple()
{
    // The camera the poller finds is the stored one.
    camera->setMac(QStringLiteral("AA:BB"));
    // Stored with the values of a type 3 camera, while the reports below say type 2. Worked out
    // afresh, the triple would be 1, 0, 1; that 1, 1, 3 survives shows it was left alone because
    // the MAC is the same.
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.61"));
    g.cameraMAC = QStringLiteral("AA:BB");
    g.supportTracking = QStringLiteral("1");
    g.supportTrackingMode = QStringLiteral("1");
    g.maxModeValue = QStringLiteral("3");
    const quint32 did = startIdentified(g);
    QVERIFY(did);
    // Reported twice, because a repeated report must not change the triple either.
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
    // Pins the wording and the order of the fields in the log line. contains() leaves the end
    // open, so whatever follows "originalCameraMAC=" is not compared. With one group in the list,
    // its report is also the final one, hence isFinalDevice=1.
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral(
        "updateIpCameraInfo .. modelType=2, deviceId=%1, cameraIP=127.0.0.1, cameraName=VC-A50, cameraMAC=AA:BB, "
        "supportTracking=1, supportTrackingMode=1, maxModeValue=3, isCreateNewDb=0, isFinalDevice=1, "
        "originalCameraMAC=").arg(did)));
}

void GroupIdentityTest::replacedCameraResetsOnlyItsSlot()
{
    camera->setMac(QStringLiteral("AA:AA"));
    PTZDevice a = group(QStringLiteral("Room A"), QStringLiteral("192.0.2.62"));
    PTZDevice b = group(QStringLiteral("Room B"), QStringLiteral("192.0.2.63"));
    a.cameraMAC = QStringLiteral("AA:AA");
    b.cameraMAC = QStringLiteral("BB:00");
    // Both groups start with mode 4, and the report below allows modes up to 3.
    a.setChannel(1, QStringLiteral("2#4"));
    b.setChannel(1, QStringLiteral("2#4"));
    // The ids come back in the order of the groups, and the slots follow the same order: ids.at(1)
    // and groupSlots[1] both belong to Room B.
    const QList<quint32> ids = start({a, b});
    // Both pollers' own reports handled first.
    QVERIFY(EventLoopWait::until(
        [&]() {
            return MicLogCapture::instance().contains(QStringLiteral("deviceId=%1, cameraIP").arg(ids.at(0)))
                && MicLogCapture::instance().contains(QStringLiteral("deviceId=%1, cameraIP").arg(ids.at(1)));
        },
        5000));
    // Forgets the questions that the pollers' own reports may have caused; otherwise the last
    // check of this test could pass without the report under test.
    camera->clearRequests();
    // A reference to the window's own list and no copy, so the checks below see what the report
    // changes in it.
    QVector<ContainerItem> &groupSlots = window->dispatchState().containerItemList;
    // 5 is only a value other than -1, which is what a reset leaves. After the report for Room B,
    // slot 0 must still hold 5 and slot 1 must hold -1.
    groupSlots[0].channelId = 5;
    groupSlots[1].channelId = 5;
    window->setOriginalCameraMAC(QStringLiteral("BB:00"));
    window->updateIpCameraInfo(3, int(ids.at(1)), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("BB:11"));
    QCOMPARE(groupSlots.at(0).channelId, 5);
    QCOMPARE(groupSlots.at(1).channelId, -1);
    QCOMPARE(window->getOriginalCameraMAC(), QString());
    const PTZDevice stored = GroupDatabase::stored(*manager, ids.at(1));
    // Type 3 has a maximum mode of 3, so the stored mode 4 becomes 0 and 2#4 turns into 2#0.
    QCOMPARE(stored.channel(1), QStringLiteral("2#0"));
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}),
             (QStringList{"1", "1", "3"}));
    QVERIFY(EventLoopWait::until([&]() { return smartShotRequests() >= 1; }, 5000));
}

// Takes the group out of the database while the window still lists it, so the write of the report
// fails. The report then has to end there: the mark for the original MAC, the channel id 5 and the
// device list stay as they were, and the log line of a finished report is missing.
void GroupIdentityTest::failedWriteEndsTheReport()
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
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("updateIpCameraInfo .. modelType=3")));
}

void GroupIdentityTest::capabilityAnswers_data()
{
    QTest::addColumn<bool>("smartShot");
    QTest::addColumn<QStringList>("triple");
    // An answer of 1 to the smart shot question takes all tracking support away from the group.
    QTest::newRow("smart shot") << true << QStringList{"0", "0", "0"};
    // The maximum mode in the answer, 4, becomes the third value, and the first two are switched
    // on with it.
    QTest::newRow("maximum mode") << false << QStringList{"1", "1", "4"};
}

// Calls the window's two answer handlers directly, without a camera that replies. The new triple
// must reach two places: the stored group and the preset page.
void GroupIdentityTest::capabilityAnswers()
{
    QFETCH(bool, smartShot);
    QFETCH(QStringList, triple);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.64"));
    g.linkState = QStringLiteral("false");
    g.cameraName = QStringLiteral("VC-A50");
    const quint32 did = start({g}).first();
    // Makes the answering group the selected one, since the preset page is checked for its values
    // below.
    window->setCurrentDeviceIndex(0);
    if (smartShot)
        window->handleSmartShot(int(did), 1);
    else
        window->handleHumanTrackingMaxModeInfo(int(did), 4, true);
    const PTZDevice stored = GroupDatabase::stored(*manager, did);
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}), triple);
    // The page gets the camera name, the triple as numbers where the database has strings, and a
    // closing 0. For the maximum mode row that is VC-A50, 1, 1, 4, 0.
    QCOMPARE(window->pairPresetWidget()->getLastHumanTrackingMode(),
             (QVariantList{QStringLiteral("VC-A50"), triple.at(0).toInt(), triple.at(1).toInt(), triple.at(2).toInt(), 0}));
    QVERIFY(MicLogCapture::instance().contains(
        (smartShot ? QStringLiteral("handleSmartShot deviceId = %1")
                   : QStringLiteral("handleHumanTrackingMaxModeInfo deviceId = %1"))
            .arg(did)));
}

void GroupIdentityTest::cameraDisconnect()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.65"));
    g.linkState = QStringLiteral("false");
    const quint32 did = start({g}).first();
    // Shown as ONLINE first, so that the OFFLINE below can only come from the signal.
    window->deviceListWidget()->updateCameraState(0, 1, QStringLiteral("ONLINE"));
    CheckCamAliveThread *poller = window->dispatchState().containerItemList.at(0).checkCamAliveThread;
    QVERIFY(poller);
    // Emits the poller's own signal and does not call the handler, so the connection between
    // poller and window is tested too, without waiting for a real timeout.
    emit poller->updateCameraConnectTimeout(QStringLiteral("127.0.0.1"), int(did), 0);
    // The window may handle the signal only once the event loop runs, hence the wait before the
    // exact text is compared.
    QVERIFY(EventLoopWait::until(
        [&]() { return window->deviceListWidget()->getCameraStateText(int(did)).startsWith("OFFLINE"); }, 5000));
    QCOMPARE(window->deviceListWidget()->getComboBoxItemState(int(did)), 0);
    QCOMPARE(window->deviceListWidget()->getCameraStateText(int(did)), QStringLiteral("OFFLINE: camera disconnect"));
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("handleCameraDisconnect strIp = 127.0.0.1, did = %1").arg(did)));
}

void GroupIdentityTest::pollerOnUnknownOutput()
{
    const QList<quint32> ids = start({group(QStringLiteral("Room"), QStringLiteral("192.0.2.66"))});
    // The database keeps outputs 1 and 2 only; a list with output 3 is
    // what a later change of outputs could leave.
    PTZDevice g = GroupDatabase::stored(*manager, ids.first());
    g.outputId = 3;
    window->initContainerItem(0);
    window->setDeviceListForTest({g});
    // start() has already counted its pollers; from here on only those of initGroups() count.
    pollersRun = 0;
    window->initGroups();
    const ContainerItem &slot = window->dispatchState().containerItemList.at(0);
    // The unknown output costs the group only its poller: the socket is still there, no poller is
    // kept in the slot or run, and the group does not count as a failed link.
    QVERIFY(slot.socket);
    QVERIFY(!slot.checkCamAliveThread);
    QCOMPARE(pollersRun, 0);
    QCOMPARE(window->failedLinkCount(), 0);
}

void GroupIdentityTest::openDeviceWeb()
{
    UrlRecorder recorder;
    // Both schemes are caught, so the test does not depend on which one the window uses and no
    // browser opens in either case.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.67"));
    g.linkState = QStringLiteral("false");
    start({g});
    // Index -1 means that no group is chosen: nothing may be opened, and the log says why.
    window->handleOpenDeviceWeb(-1);
    QVERIFY(recorder.urls.isEmpty());
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("handleOpenDeviceWeb .. devIndex = -1 .. return")));
    window->handleOpenDeviceWeb(0);
    QCOMPARE(recorder.urls.size(), 1);
    QCOMPARE(recorder.urls.first().host(), QStringLiteral("127.0.0.1"));
    // The handlers apply to the whole process, while the recorder lives only as long as this test,
    // so they are taken out again here.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void GroupIdentityTest::settingToolCommands_data()
{
    QTest::addColumn<QStringList>("toolCameras");
    QTest::addColumn<QString>("connectType");
    QTest::addColumn<QStringList>("sent");
    // With no camera in the tool's list, none of the calls may send a command.
    QTest::newRow("tool list empty") << QStringList{} << "1" << QStringList{};
    // One command for each of the first three calls in settingToolCommands(), in their order. %1
    // is the group's id, which is known only after the start and filled in there.
    QTest::newRow("camera in the list")
        << QStringList{"X"} << "1"
        << QStringList{"CMVX_GET_Tracking_Mode/pX/p%1", "CMVX_SET_Tracking_Mode/p2/pX", "CMVX_GET_PTZ_Value/pX/p%1"};
    // Connect type 0 drops just the question for the tracking mode; setting the mode and asking
    // for the PTZ value still go out.
    QTest::newRow("network camera is never asked")
        << QStringList{"X"} << "0" << QStringList{"CMVX_SET_Tracking_Mode/p2/pX", "CMVX_GET_PTZ_Value/pX/p%1"};
    // A small x does not match the X of the calls, so camera ids are compared with regard to case.
    QTest::newRow("other camera") << QStringList{"x"} << "1" << QStringList{};
}

void GroupIdentityTest::settingToolCommands()
{
    QFETCH(QStringList, toolCameras);
    QFETCH(QString, connectType);
    QFETCH(QStringList, sent);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.95"));
    g.linkState = QStringLiteral("false");
    g.connectType = connectType;
    const quint32 did = start({g}).first();
    // Created after start(), so that the comparison covers the four calls below and not the start.
    const SettingToolLog toolLog;
    window->setUsbCameraIdListForTest(toolCameras);
    window->queryHumanTrackingInfo(0, QStringLiteral("X"), int(did));
    window->sendCmdSetHumanTrackingMode(QStringLiteral("X"), 2);
    window->sendCmdGetPanTiltZoomValue(QStringLiteral("X"), int(did));
    // An empty camera id must send nothing: no row expects a second set command.
    window->sendCmdSetHumanTrackingMode(QString(), 2);
    for (QString &text : sent)
        text = text.arg(did);
    // Compares the whole list, so an extra command or a changed order fails as well as a missing
    // one.
    QCOMPARE(toolLog.messages(), sent);
}

void GroupIdentityTest::newDatabaseStoresUntilTheLastReport()
{
    PTZDevice a = group(QStringLiteral("Room A"), QStringLiteral("192.0.2.96"));
    PTZDevice b = group(QStringLiteral("Room B"), QStringLiteral("192.0.2.97"));
    a.linkState = b.linkState = QStringLiteral("false");
    a.cameraMAC = QStringLiteral("AA:AA");
    b.cameraMAC = QStringLiteral("BB:BB");
    a.setChannel(1, QStringLiteral("2#4"));
    b.setChannel(1, QStringLiteral("2#4"));
    const QList<quint32> ids = start({a, b});
    // Marks the database as new. The flag has to outlast the report of group A and fall with that
    // of group B, the last in the list.
    window->setCreateNewDb(true);
    window->setOriginalCameraMAC(QString());
    // Same camera, but a new database: the (stored, empty) triple is written.
    window->updateIpCameraInfo(3, int(ids.at(0)), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("AA:AA"));
    QVERIFY(window->getCreateNewDb()); // group B has not reported yet
    // Group A has no stored maximum, so its mode 4 is beyond what the camera can do and is stored
    // as off. Group B keeps 2#4 until its own report.
    QCOMPARE(GroupDatabase::stored(*manager, ids.at(0)).channel(1), QStringLiteral("2#0"));
    QCOMPARE(GroupDatabase::stored(*manager, ids.at(1)).channel(1), QStringLiteral("2#4"));
    // CC:CC is not the stored BB:BB, so group B counts as a replaced camera and gets the full
    // triple of type 3, where group A only had its stored one written.
    window->updateIpCameraInfo(3, int(ids.at(1)), QStringLiteral("127.0.0.1"), QStringLiteral("VC-A50"),
                               QStringLiteral("CC:CC"));
    QVERIFY(!window->getCreateNewDb());
    const PTZDevice stored = GroupDatabase::stored(*manager, ids.at(1));
    QCOMPARE(stored.channel(1), QStringLiteral("2#0"));
    QCOMPARE((QStringList{stored.supportTracking, stored.supportTrackingMode, stored.maxModeValue}),
             (QStringList{"1", "1", "3"}));
}

// The window is made of widgets, which need the application object that QTEST_MAIN creates.
QTEST_MAIN(GroupIdentityTest)
#include "tst_groups_identity.moc"
