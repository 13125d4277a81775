// The stored groups come alive in the window, offscreen, over a real
// encrypted database: the list reload, the start-up of every group with its
// engine, poller and coverage map, the staggered microphone connects (armed
// intervals through the start timers seam, order at the fake arrays), the
// slots, the pairing page, the pick-up dialog, the trigger times, the mini
// window and the layout animations.
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "GroupWindowTest.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "calibration/Calibration.h"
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

#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>

// Each test builds records with group(), lets start() bring them up in the window, and then looks
// at the window's slots and widgets. The microphone connects are held back by the timers seam
// until a test calls runNext(), so a test decides when an array may be reached.
class GroupStartupTest : public GroupWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip all the tests, so nothing touches a
        // database or settings outside the isolated environment.
        QVERIFY(TestEnvironment::isIsolated());
        MicLogCapture::instance();
    }
    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // no row sees the slots, timers or records of the one before.
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }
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
    void pairingPageStoredCalibration_data();
    void pairingPageStoredCalibration();
    void channelPickupDialog_data();
    void channelPickupDialog();
    void triggerTimesPostedAfterFiling();
    void trackingStateOfTheMiniWindow_data();
    void trackingStateOfTheMiniWindow();
    void deviceListRows();
    void layoutAnimations_data();
    void layoutAnimations();
};

// ---- Start-up ----------------------------------------------------------------

void GroupStartupTest::linkedGroupsConnectInOrder_data()
{
    // With the middle group off the delays are 300 and 900, not 300 and 600: the delay follows the
    // group's place in the list, and a group that does not start leaves its gap.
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
        // QVERIFY returns from the test on failure, so a fake that could not be set up is never
        // dereferenced further down.
        QVERIFY(mics.last());
        groups.append(group(QStringLiteral("Room %1").arg(i), micIps.at(i)));
    }
    if (middleOff)
        groups[1].linkState = QStringLiteral("false");
    const QList<quint32> ids = start(groups);
    QCOMPARE(window->failedLinkCount(), 0);
    QCOMPARE(timers.delays(), delays);
    // One poller runs for each group that starts: three in the first row, two in the second.
    QCOMPARE(pollersRun, delays.size());

    // Each poller's first request is the camera's device information.
    QVERIFY(EventLoopWait::until([&]() { return camera->requestCount() >= 1; }, 5000));
    QVERIFY2(camera->requests().first().target.contains("GetString=sys_name"),
             camera->requests().first().target.constData());

    // The connects reach the arrays in group order.
    QList<int> started{0, 1, 2};
    // The list holds group indexes, and removeAll(1) drops the value 1, which leaves 0 and 2.
    if (middleOff)
        started.removeAll(1);
    for (int k = 0; k < started.size(); ++k) {
        // Before timer k fires, none of the arrays still waiting may have a connection. With the
        // middle group off, the first round checks arrays 0 and 2 and the second only array 2. A
        // connect that ran early or out of order would show up here.
        for (int later = k; later < started.size(); ++later)
            QCOMPARE(mics.at(started.at(later))->connectionCount(), 0);
        QVERIFY(timers.runNext());
        FakeShureDevice *mic = mics.at(started.at(k));
        // The timer only begins the connect; the fake accepts it once the event loop runs, hence
        // the wait instead of a direct comparison.
        QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() >= 1; }, 5000));
    }
    if (middleOff)
        QCOMPARE(mics.at(1)->connectionCount(), 0);

    // All three slots are checked in both rows, because a switched-off group still gets its
    // engine, poller and map dialog. Its link state holds back only the running of the poller and
    // the connect.
    for (int i = 0; i < 3; ++i) {
        const ContainerItem &slot = window->dispatchState().containerItemList.at(i);
        QVERIFY(slot.socket);
        QCOMPARE(slot.socket->getDeviceId(), int(ids.at(i)));
        QVERIFY(slot.checkCamAliveThread);
        QVERIFY(slot.channelMapDialog);
        QCOMPARE(slot.channelMapDialog->getDeviceId(), int(ids.at(i)));
    }
    // Group 0 starts in both rows, so its log line is there whether or not the middle group is
    // off.
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("initGroups .. checkCamAliveThread->run() .. cameraIP=127.0.0.1, i=0")));
}

// Each row breaks just one of the two start conditions: the first is linked but remote-controlled,
// the second is not remote-controlled but has a link text in the wrong case.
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
    // With no timer armed nothing is left that could connect later, so the count of 0 at the fake
    // can be checked at once, without waiting.
    QCOMPARE(timers.count(), 0);
    QCOMPARE(pollersRun, 0);
    QCOMPARE(slot.socket->getSocketStatus(), int(SocketTcpConnect::SocketStatus::Idle));
    QCOMPARE(mic->connectionCount(), 0);
}

// Starts one ordinary group to get a valid stored record, then swaps in a list whose first record
// has an id one above the limit and runs initGroups() a second time over it.
void GroupStartupTest::idAboveTheLimitIsSkipped()
{
    const QList<quint32> ids = start({group(QStringLiteral("Room"), QStringLiteral("192.0.2.31"))});
    // The first start armed a delay of its own; unless it is cleared, it would stand in delays()
    // beside the one under test.
    timers.clear();
    PTZDevice notAGroup = group(QStringLiteral("A"), QStringLiteral("192.0.2.32"));
    notAGroup.did = 100000001;
    window->setDeviceListForTest({notAGroup, GroupDatabase::stored(*manager, ids.first())});
    // Slot 0 still holds the objects of the first start. Emptying it makes the checks below mean
    // that initGroups() passed over the record, not that it left old objects alone.
    window->initContainerItem(0);
    window->initGroups();
    const ContainerItem &skipped = window->dispatchState().containerItemList.at(0);
    QVERIFY(!skipped.socket);
    QVERIFY(!skipped.checkCamAliveThread);
    QVERIFY(!skipped.channelMapDialog);
    QVERIFY(window->dispatchState().containerItemList.at(1).socket);
    // The valid group is at index 1, so it waits 2 * 300 = 600 ms: a skipped record still takes up
    // its place in the count.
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
    // Only the engine is handed the shortened address. The record in the database keeps the text
    // as it was stored, zeros included.
    QCOMPARE(socket->getMicIp(), engine);
    QCOMPARE(GroupDatabase::stored(*manager, ids.first()).MicIP, stored);
    // Must succeed in both rows: a connect is armed for the IPv6 literal too, although it does not
    // arrive at the IPv4 fake.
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
    // A reference to the window's own slots, not a copy: the values written below are the ones the
    // window works with, and later changes by the window show up here.
    QVector<ContainerItem> &groupSlots = window->dispatchState().containerItemList;
    groupSlots[2].channelId = 4;
    groupSlots[2].presetValue = 7;
    groupSlots[2].stableReadCount = 0;
    // Neither 25 nor -2 is the index of a slot. Such a call must change nothing, which the three
    // values set on slot 2 would reveal.
    window->resetGetPtz(25);
    window->resetGetPtz(-2);
    QCOMPARE(groupSlots.at(2).channelId, 4);
    QCOMPARE(groupSlots.at(2).presetValue, 7);
    QCOMPARE(groupSlots.at(2).stableReadCount, 0);

    // Slot 3 is emptied and a sixth record is added behind the window's back. generateDeviceList()
    // must then pick up the new record and its row, 5 + 1 = 6, without building engines: slot 3
    // stays empty and the other four keep theirs.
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
    // Switched on first, so that finding it off below shows that the start itself turned it off
    // for an empty list.
    settingDialog.setExportButtonEnable(true);
    start({});
    // Must be harmless without a current group: there is no record to fill the page from, and the
    // page stays hidden.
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
    // Neither group is linked, so the page has only the stored columns to go by and no camera or
    // array takes part.
    a.linkState = b.linkState = QStringLiteral("false");
    b.cameraName = QStringLiteral("VC-A50");
    b.selectCoverage = QStringLiteral("3");
    b.supportTracking = QStringLiteral("1");
    b.supportTrackingMode = QStringLiteral("1");
    b.maxModeValue = QStringLiteral("3");
    start({a, b});
    // Index 1 means Room B because the list is in name order, not because B was stored second.
    window->setCurrentDeviceIndex(1);
    window->setCreateNewDb(newDb);
    window->initPairPresetWidget();
    PairPresetWidget *page = window->pairPresetWidget();
    QVERIFY(!page->isHidden());
    QCOMPARE(page->geometry(), QRect(300, 60, 729, 675));
    QCOMPARE(page->getCoverageComboIndex(), 3);
    QCOMPARE(page->getLastPresetUpdate(), 1);
    // The first four values are Room B's camera name and its three capability columns, turned from
    // text into numbers. When the database was created at this start, the page is not given them
    // at all and the list stays empty.
    QCOMPARE(page->getLastHumanTrackingMode(),
             newDb ? QVariantList() : (QVariantList{QStringLiteral("VC-A50"), 1, 1, 3, 0}));
}

// The stored calibration is applied when state and modePage are both "1". The micType column is 1
// for the round MXA920-R, 0 for the MXA910 and 2 for the MXA901-R; -1 is this table's own mark for
// a row in which the page must not be given any calibration state.
void GroupStartupTest::pairingPageStoredCalibration_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("modePage");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("micType");
    QTest::newRow("Active Position, round MXA920") << "1" << "1" << "MXA920-R" << true << 1;
    QTest::newRow("Active Position, square array") << "1" << "1" << "MXA910" << true << 0;
    QTest::newRow("channel page") << "1" << "0" << "MXA901-R" << false << 2;
    QTest::newRow("no calibration stored") << "0" << "1" << "MXA920-R" << false << -1;
}

void GroupStartupTest::pairingPageStoredCalibration()
{
    QFETCH(QString, state);
    QFETCH(QString, modePage);
    QFETCH(QString, model);
    QFETCH(bool, applied);
    QFETCH(int, micType);
    PTZDevice a = group(QStringLiteral("Room A"), QStringLiteral("192.0.2.92"));
    a.linkState = QStringLiteral("false");
    a.selectCoverage = QStringLiteral("2");
    a.port = QStringLiteral("Shure MXA920"); // the reported model offers channel pick-up
    start({a});
    // The calibration columns as the group list holds them.
    PTZDevice &listed = window->dispatchState().deviceList[0];
    // These go straight into the window's list, not into the database, so a reload of the list
    // between here and initPairPresetWidget() would lose them.
    listed.calibrationState = state;
    listed.modePage = modePage;
    listed.channelPickupMicModel = model;
    listed.calibrationPara = QStringLiteral("120,80,0,45.5,30,0");
    Calibration calibration;
    // The slot borrows an object on this function's stack.
    window->dispatchState().containerItemList[0].calibration = &calibration;
    // A marker text: an empty model afterwards shows that the page cleared it, and the reported
    // model shows that the page replaced it.
    window->channelPickupDialog()->setMicModel(QStringLiteral("before"));
    window->setCurrentDeviceIndex(0);
    window->initPairPresetWidget();
    // Taken back before the first check, because a failing QCOMPARE returns at once and would
    // leave the slot pointing at a destroyed object.
    window->dispatchState().containerItemList[0].calibration = nullptr;

    PairPresetWidget *page = window->pairPresetWidget();
    QCOMPARE(page->getCoverageComboIndex(), 2);
    // Without a stored calibration the page was never told an auto-focus state, so the recorded
    // list is still empty and the checks below do not apply.
    if (micType < 0) {
        QCOMPARE(page->getAutoFocusUI(), QVariantList());
        return;
    }
    QCOMPARE(page->getAutoFocusUI(), (QVariantList{applied, micType}));
    // The channel page offers the pick-up button for the reported model; no
    // beta mark for a Shure array.
    QCOMPARE(page->getChannelConfigBtnVisibility(), !applied);
    QVERIFY(!page->getBetaMicVisibility());
    QCOMPARE(page->getAutoFocusEnabledCount(), applied ? 1 : 0);
    QCOMPARE(window->channelPickupDialog()->getMicModel(), applied ? QString() : QStringLiteral("Shure MXA920"));
    // On the channel page the calibration object must keep the type it was constructed with, even
    // though the page itself is told type 2.
    QCOMPARE(calibration.micType, applied ? micType : Calibration().micType);
    // The stored text is split at its commas, so "120,80,0,..." has to come back with "120" and
    // "80" in front.
    if (applied)
        QCOMPARE(calibration.getParameter().mid(0, 2), (QStringList{QStringLiteral("120"), QStringLiteral("80")}));
}

// The map button appears in the one row that joins pick-up 1 with the hdl410. The talker box shows
// for the MXA920 alone, and its tick needs the stored flag as well: the MXA910 row has the flag
// set but shows neither. Pick-up 2 is not a mode the dialog takes over, so that row expects the
// earlier selection.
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
    QTest::newRow("pick-up 2 keeps the selection") << 2 << "MXA910" << 0 << false << false << false << 1;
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
    // The real dialog lists modes only for a model it knows; a row chosen
    // before stands for the selection the dialog keeps.
    dialog->setMicModel(QStringLiteral("Shure ") + port);
    // Row 1 and threshold 99 differ from the stored 55 on purpose. After the call, 55 means that
    // the record was loaded into the dialog and 99 that the selection was left alone, as for
    // pick-up 2.
    dialog->setIndex(1, 99);
    window->setCurrentDeviceIndex(0);
    window->handleShowChannelPickupDialog();
    QCOMPARE(dialog->isChannelMapBtnVisible(), mapButton);
    QCOMPARE(dialog->isTalkerPositionOnlyVisible(), talkerVisible);
    QCOMPARE(dialog->isTalkerPositionOnlyTicked(), talkerTicked);
    QCOMPARE(dialog->getPickupMode(), mode);
    QCOMPARE(dialog->getIntensityThreshold(), pickup == 2 ? 99 : 55);
    QVERIFY(dialog->isVisible());
}

void GroupStartupTest::triggerTimesPostedAfterFiling()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.71"));
    g.linkState = QStringLiteral("false");
    // A trigger time the dialog offers: the loader hands on the dialog's
    // normalised values (a stored 1500 would go out as 1000).
    g.goPresetTime = QStringLiteral("2000");
    g.goBackDefaultTime = QStringLiteral("20");
    start({g});
    // The group's engine runs with the stored times once the queued post
    // arrives.
    SocketTcpConnect *engine = window->dispatchState().containerItemList.at(0).socket;
    QVERIFY(engine);
    // The times reach the engine through a queued post, which is delivered only when the event
    // loop runs; a comparison right after start() could come too early.
    QVERIFY(EventLoopWait::until([&]() { return engine->getTriggerPresetTime() == 2000; }, 5000));
}

// One linked group is enough for the mini window to show tracking as running, even when the first
// group is off; an empty list counts as off.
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
    // Both values start as the opposite of what is expected, so the test passes only if
    // checkAllGroupLinkState() really writes them.
    window->screenWidget()->setTrackingMode(!running);
    window->screenWidget()->setButtonState(!running);
    window->checkAllGroupLinkState();
    QCOMPARE(window->screenWidget()->getTrackingMode(), running);
    QCOMPARE(window->screenWidget()->getButtonState(), running);
}

void GroupStartupTest::deviceListRows()
{
    // Rows come from the database in name order, whatever the insertion order.
    PTZDevice b = group(QStringLiteral("Room B"), QStringLiteral("192.0.2.101"));
    PTZDevice a = group(QStringLiteral("Room A"), QStringLiteral("192.0.2.100"));
    a.linkState = b.linkState = QStringLiteral("false");
    // The ids come back in the order of insertion, the rows in name order: ids.at(0) belongs to
    // Room B, which is row 1, and ids.at(1) to Room A, which is row 0.
    const QList<quint32> ids = start({b, a});
    DeviceListWidget *panel = window->deviceListWidget();
    QCOMPARE(panel->rowCount(), 2);
    QCOMPARE(window->groups().at(0).deviceName, QStringLiteral("Room A"));
    QCOMPARE(panel->getCurrentDeviceIndex(), 0);
    panel->changeFocus(1);
    QCOMPARE(panel->getCurrentDeviceIndex(), 1);
    panel->changeFocus(2); // no such row: the panel falls back to row 0
    QCOMPARE(panel->getCurrentDeviceIndex(), 0);
    // The state is set by row but read by device id, so row 0 must turn up under ids.at(1). Row 5
    // does not exist, and the call for it must not mark another group.
    panel->updateMicState(0, true);
    panel->updateMicState(5, true);
    QVERIFY(panel->getMicState(int(ids.at(1))));
    QVERIFY(!panel->getMicState(int(ids.at(0))));
}

// Only the height changes. The connect form folds from 634 to 70, and the group list unfolds from
// 70 to 660.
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
    // The search covers the window's whole tree, so a count of 1 also shows that the start-up left
    // no other animation there.
    const QList<QPropertyAnimation *> animations = window->findChildren<QPropertyAnimation *>();
    QCOMPARE(animations.size(), 1);
    QPropertyAnimation *animation = animations.first();
    QCOMPARE(animation->propertyName(), QByteArray("geometry"));
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(animation->startValue().toRect(), from);
    QCOMPARE(animation->endValue().toRect(), to);
    // The casts give both branches of the conditional one common type, which two different widget
    // classes do not have by themselves.
    QWidget *target = selectLayout ? static_cast<QWidget *>(window->deviceListWidget())
                                   : static_cast<QWidget *>(window->connectDeviceWidget());
    QCOMPARE(animation->targetObject(), static_cast<QObject *>(target));
    if (selectLayout) {
        QVERIFY(window->connectDeviceWidget()->isHidden());
        QVERIFY(!window->deviceListWidget()->isHidden());
        // Pending texts are renewed once, when the list is brought up, and the flag is then down;
        // with nothing pending the list must not be retranslated.
        QCOMPARE(window->deviceListWidget()->getRetranslationCount(), retranslate ? 1 : 0);
        QVERIFY(!window->getRetranslatePending());
        QCOMPARE(window->logoLabel()->styleSheet(),
                 QStringLiteral("QLabel {background-color:#282828;border:0px;padding-bottom:17px;}"));
    }
}

QTEST_MAIN(GroupStartupTest)
#include "tst_groups_startup.moc"
