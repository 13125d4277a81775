// Groups at work in the window built by createMainWindow(): the ON/OFF
// switch (engine and poller stopped or restarted, link state stored), the
// camera alive reports, the add-group form (changeUI, link-more and cancel),
// the connection reports and the microphone model, the trigger times
// handed to a new engine.
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeCameraRequest.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "WindowStartRig.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/CoverageData.h"
#include "platform/PlatformPaths.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "net/CertificatePinStore.h"
#include "net/SshKnownHosts.h"
#include "setup/PairPresetWidget.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// Builds a real main window on a seeded database with fake microphones and a fake camera, then
// drives it through its handlers and panel signals. A test seeds groups first, because build()
// loads them, and lets a linked group connect by running its start timer. Results are read from
// four places that have to agree: the stored rows, the window's group list, the panel, and the
// slot list whose index matches the group's place in name order. Create, rename and delete tests
// follow engine and poller pointers across slots to show that each group keeps its own objects.
class MainWindowGroupsTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first init(). A failed check here stops all the tests, so
    // the isolation check comes first: without it the tests could write to a real user's database
    // and settings.
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
        // Touching the instance here has the capture in place before the first window is built, so
        // start-up log lines are collected as well.
        MicLogCapture::instance();
    }
    // Runs before each test, and for data-driven tests before each row, so the rows of one test
    // share no database or window. A failed setUpRig() skips the test body.
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }
    void switchOffStopsTheGroup();
    void switchOnReconnects();
    void switchOnWhileRemoteHeldStops();
    void linkStatesStored();
    void cameraAlive_data();
    void cameraAlive();
    void addGroupForm();
    void linkMoreAtTheLimit();
    void connectionReports();
    void triggerTimesReachTheEngine();
    void createdGroupShiftsTheSlots();
    void createRefusedAtTheLimit();
    void createRefusedPartWayLeavesNoGroup_data();
    void createRefusedPartWayLeavesNoGroup();
    void deleteKeepsSlotsBound_data();
    void deleteKeepsSlotsBound();
    void editWithStoredValuesOnlyReports();
    void editedCameraRestartsThePoller();
    void renameSortingLastMovesTheSlot();
    void editedMicrophoneReachesTheEngineWithoutLeadingZeros();
    void usbEditKeepsTheCamera_data();
    void usbEditKeepsTheCamera();
    void editForgetsTrust_data();
    void editForgetsTrust();
    void talkersReachTheirOwnCameras();

private:
    // Rows of `table` whose `keyColumn` is `did`; every row without a key.
    static int rowCount(const QString &table, const QString &keyColumn = QString(), quint32 did = 0);
    // The group as stored, handed back to editGroup unchanged but for the
    // values given.
    static void editAs(MainWindow &window, const PTZDevice &g, const QString &cam, const QString &mic,
                       const QString &name, const QString &brand);
    // Runs one statement on the window's own open connection.
    static bool execOnWindowDatabase(const QString &statement);
    // Reads the group back from the database and not from the window's list, so a change made only
    // in memory is noticed. A group that is gone comes back with did 0, which
    // deleteKeepsSlotsBound relies on.
    PTZDevice stored(MainWindow &window, quint32 did) { return GroupDatabase::stored(*window.databaseManager(), did); }
};

// Brings one group fully up, emits the signals the panel sends for an OFF switch, and checks that
// poller, engine, stored row and panel row all end up off.
void MainWindowGroupsTest::switchOffStopsTheGroup()
{
    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.51"));
    QVERIFY(mic);
    // value(0) gives 0 when seeding returned no id, so the check on the next line catches a failed
    // insert before the id is used.
    const quint32 did = seed({group(QStringLiteral("Room"), QStringLiteral("192.0.2.51"))}).value(0);
    QVERIFY(did);
    // The window is held by a unique_ptr because a failing QVERIFY returns from the test at once;
    // the window is then still destroyed before cleanup() takes the rig down.
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(startTimers.runNext());
    QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() == 1; }, 5000));
    ContainerItem &slot = window->dispatchState().containerItemList[0];
    QVERIFY(slot.checkCamAliveThread->isPolling());
    DeviceListWidget *panel = window->deviceListWidget();
    // The text names the handler that set it, so this waits for the camera's own alive report.
    // Without the wait that report could arrive after the switch and write ONLINE over the OFFLINE
    // text checked below.
    QVERIFY(EventLoopWait::until(
        [&]() { return panel->getCameraStateText(int(did)) == QLatin1String("ONLINE: handleCameraAlive"); }, 5000));

    // The panel's switch, as it reports it (the three last ones queued).
    emit panel->emitUpdateRemoteControl(false);
    emit panel->updateOtherLinkData(int(did));
    emit panel->updateLinkConnect(int(did), false, false);
    emit panel->updateLinkData(int(did), false);
    // The queued calls have not run when the emits return. Waiting here spins the event loop until
    // the stored row has changed.
    QVERIFY(EventLoopWait::until([&]() { return stored(*window, did).linkState == QLatin1String("false"); }, 5000));
    QVERIFY(!slot.checkCamAliveThread->isPolling());
    QCOMPARE(slot.socket->getLinkState(), QStringLiteral("false"));
    QCOMPARE(slot.socket->getSocketStatus(), int(SocketTcpConnect::SocketStatus::Disconnected));
    QCOMPARE(window->deviceListWidget()->getCameraStateText(int(did)), QStringLiteral("OFFLINE: handleLinkConnect"));
    QCOMPARE(window->deviceListWidget()->getComboBoxItemState(int(did)), 0);
}

// Counts connections at the fake microphone to tell a real reconnect from a link that was merely
// kept: the count has to go from 1 to 2.
void MainWindowGroupsTest::switchOnReconnects()
{
    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.52"));
    QVERIFY(mic);
    const quint32 did = seed({group(QStringLiteral("Room"), QStringLiteral("192.0.2.52"))}).value(0);
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(startTimers.runNext());
    QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() == 1; }, 5000));
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    // A connection counted by the microphone does not yet mean that the engine has reached
    // Connected. Switching ON before that would test an interrupted connect and not the reconnect
    // meant here.
    QVERIFY(EventLoopWait::until(
        [&]() { return socket->getSocketStatus() == int(SocketTcpConnect::SocketStatus::Connected); }, 5000));

    // ON while connected: disconnect, then connect again with the stored data.
    window->handleLinkConnect(int(did), true, true);
    QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() == 2; }, 5000));
    QCOMPARE(socket->getLinkState(), QStringLiteral("true"));
    QVERIFY(window->dispatchState().containerItemList[0].checkCamAliveThread->isPolling());
}

// The stored remoteControl value outranks the switch: asking for ON while it is "true" leaves the
// engine's link state "false", the poller stopped and the row OFFLINE.
void MainWindowGroupsTest::switchOnWhileRemoteHeldStops()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.53"));
    g.remoteControl = QStringLiteral("true");
    const quint32 did = seed({g}).value(0);
    std::unique_ptr<MainWindow> window = build();
    window->handleLinkConnect(int(did), true, true);
    const ContainerItem &slot = window->dispatchState().containerItemList[0];
    QCOMPARE(slot.socket->getLinkState(), QStringLiteral("false"));
    QVERIFY(!slot.checkCamAliveThread->isPolling());
    QCOMPARE(window->deviceListWidget()->getCameraStateText(int(did)), QStringLiteral("OFFLINE: handleLinkConnect"));

    // An unknown group changes nothing.
    window->handleLinkConnect(999999, false, false);
    window->handleCameraAlive(999999, true, false, false);
}

// Covers the two ways a link state gets stored: updateOtherLinkState takes it from the panel's
// switches, updateSelectLinkState from its argument. The names start with A, B and C, so the ids
// are in row order, and the middle group is the USB one on output 2.
void MainWindowGroupsTest::linkStatesStored()
{
    PTZDevice usb = group(QStringLiteral("B usb"), QStringLiteral("192.0.2.55"));
    // A connectType of "1" marks a USB group. It has no camera address and is known by its
    // cameraID instead, so the address is cleared.
    usb.connectType = QStringLiteral("1");
    usb.cameraIP = QString();
    usb.cameraID = QStringLiteral("usb-1");
    usb.outputId = 2;
    const QList<quint32> ids = seed({group(QStringLiteral("A ip"), QStringLiteral("192.0.2.54")), usb,
                                     group(QStringLiteral("C ip"), QStringLiteral("192.0.2.56"))});
    QCOMPARE(ids.size(), 3);
    std::unique_ptr<MainWindow> window = build();
    const QString outputLine =
        QStringLiteral("handleCameraConnectState .. targetCameraDeviceId=%1, enable=0, outputId=%2");

    // The switch of the third group is off in the panel: switching the first
    // stores "false" for it.
    window->deviceListWidget()->setComboBoxItemEnable(int(ids.at(2)), false);
    window->updateOtherLinkState(int(ids.at(0)));
    // Of the three switches only the third is off, so just that row turns "false". The other two
    // stay "true", which shows that the call does not switch off the whole list.
    QCOMPARE(stored(*window, ids.at(2)).linkState, QStringLiteral("false"));
    QCOMPARE(stored(*window, ids.at(0)).linkState, QStringLiteral("true"));
    QCOMPARE(stored(*window, ids.at(1)).linkState, QStringLiteral("true"));

    // A network-camera group's switch leaves its output alone; a USB
    // group's takes its camera off its output (the log says so).
    MicLogCapture::instance().clear();
    // The stored row and the window's copy of the group are both checked, since a change to one
    // alone would leave them disagreeing until the next load.
    window->updateSelectLinkState(int(ids.at(0)), false);
    QCOMPARE(stored(*window, ids.at(0)).linkState, QStringLiteral("false"));
    QCOMPARE(window->groups().at(0).linkState, QStringLiteral("false"));
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("handleCameraConnectState ..")), 0);
    // With the log cleared above, this call has to add exactly one line. For the second group it
    // reads enable=0 and outputId=2, the output given to the USB group at the top.
    window->updateSelectLinkState(int(ids.at(1)), false);
    QCOMPARE(stored(*window, ids.at(1)).linkState, QStringLiteral("false"));
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("handleCameraConnectState ..")), 1);
    QVERIFY(MicLogCapture::instance().contains(outputLine.arg(ids.at(1)).arg(2)));
}

// In the state column 1 is online, 2 is without login and -1 means that the row keeps what it had.
// The last two rows differ in the timer: a model rated 0 changes no state but still restarts it,
// while a switched-off group does neither.
void MainWindowGroupsTest::cameraAlive_data()
{
    QTest::addColumn<QString>("cameraName");
    QTest::addColumn<QString>("linkState");
    QTest::addColumn<bool>("loginOk");
    QTest::addColumn<int>("state"); // -1: unchanged
    QTest::addColumn<bool>("timerRestarted");
    QTest::newRow("account accepted") << "JN635" << "true" << true << 1 << true;
    QTest::newRow("account refused") << "JN635" << "true" << false << 2 << true;
    QTest::newRow("model rated 0") << "GW17" << "true" << true << -1 << true;
    QTest::newRow("switched off") << "JN635" << "false" << true << -1 << false;
}

// Calls handleCameraAlive directly, with no start timer run, so that the panel row and the
// poller's timer reflect this one report.
void MainWindowGroupsTest::cameraAlive()
{
    QFETCH(QString, cameraName);
    QFETCH(QString, linkState);
    QFETCH(bool, loginOk);
    QFETCH(int, state);
    QFETCH(bool, timerRestarted);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.57"));
    g.cameraName = cameraName;
    g.linkState = linkState;
    const quint32 did = seed({g}).value(0);
    std::unique_ptr<MainWindow> window = build();
    DeviceListWidget *panel = window->deviceListWidget();
    // Puts a known text into row 0. Where the report must change nothing, finding "before" again
    // proves it; an empty row could not tell "unchanged" from "written and cleared".
    panel->updateCameraState(0, 0, QStringLiteral("before"));
    CheckCamAliveThread *poller = window->dispatchState().containerItemList[0].checkCamAliveThread;
    // Taken as a baseline because building the window may already have updated names. The check
    // further down uses the difference, which is 1 for an accepted login and 0 otherwise.
    const int namesBefore = window->pairPresetWidget()->getDeviceNameUpdateCount();

    window->handleCameraAlive(int(did), loginOk, false, false);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("handleCameraAlive .. deviceId=%1, isLoginOk=%2").arg(did).arg(loginOk ? 1 : 0)));
    if (state < 0) {
        QCOMPARE(panel->getCameraStateText(int(did)), QStringLiteral("before"));
    } else {
        QCOMPARE(panel->getComboBoxItemState(int(did)), state);
        QCOMPARE(panel->getCameraStateText(int(did)),
                 state == 1 ? QStringLiteral("ONLINE: handleCameraAlive") : QStringLiteral("WITHOUT_LOGIN: handleCameraAlive"));
    }
    QCOMPARE(window->pairPresetWidget()->getDeviceNameUpdateCount() - namesBefore, state == 1 ? 1 : 0);
    // Checked apart from the panel state, because the timer follows the link switch and not the
    // login: a refused account still restarts it.
    QCOMPARE(poller->isNoResponseTimerActive(), timerRestarted);
}

// Starts without groups and walks the form through opening and Cancel. The checks use isHidden(),
// which tells a widget's own state; isVisible() would be false for all these children while the
// window itself is not shown.
void MainWindowGroupsTest::addGroupForm()
{
    std::unique_ptr<MainWindow> window = build();
    QWidget *ipForm = window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetIp"));
    QWidget *cancel = window->findChild<QWidget *>(QStringLiteral("CancelButton"));
    auto *cameraIp = ipForm->findChild<QLineEdit *>(QStringLiteral("CameraIpLineEdit"));
    // Leaves text in the field so that the later isEmpty() check proves that opening the form
    // clears it. The same is done again before Cancel.
    cameraIp->setText(QStringLiteral("192.0.2.1"));

    // The last group gone: the form, without Cancel.
    emit window->deviceListWidget()->changeUI();
    QVERIFY(!ipForm->isHidden());
    QVERIFY(cameraIp->text().isEmpty());
    QVERIFY(cancel->isHidden());
    QVERIFY(window->deviceListWidget()->isHidden());
    QVERIFY(!window->findChild<QLabel *>(QStringLiteral("NotPairedLabel"))->isHidden());
    QVERIFY(!window->findChild<QLabel *>(QStringLiteral("NotPairedStringLabel"))->isHidden());
    // With the fields just cleared there is nothing to link yet, so the button has to start out
    // disabled.
    QVERIFY(!ipForm->findChild<QWidget *>(QStringLiteral("LinkToolButton"))->isEnabled());

    // Cancel goes back to the group list.
    cameraIp->setText(QStringLiteral("192.0.2.1"));
    window->cancelLinkMoreDevices();
    QVERIFY(ipForm->isHidden());
    QVERIFY(cameraIp->text().isEmpty());
    QVERIFY(!window->deviceListWidget()->isHidden());
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("NotPairedLabel"))->isHidden());
}

// Tests both sides of the 25-group limit: with 24 stored groups the form opens, with 25 the window
// keeps its list and shows a dialog instead.
void MainWindowGroupsTest::linkMoreAtTheLimit()
{
    QList<PTZDevice> groups;
    for (int i = 0; i < 25; ++i) {
        // The number is padded to two digits because groups are ordered by name: "Room 10" would
        // sort before "Room 2", but comes after "Room 02". The last address byte runs from 100 to
        // 124, so no two groups share a microphone.
        groups.append(group(QStringLiteral("Room %1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("192.0.2.%1").arg(100 + i)));
        // Switched off, so that 25 engines do not start connecting while the test looks only at
        // the form.
        groups.last().linkState = QStringLiteral("false");
    }
    // mid(0, 24) holds back the last group. It is added later through the first window's database,
    // which brings the count to 25 for the second window.
    QCOMPARE(seed(groups.mid(0, 24)).size(), 24);
    {
        // The inner block ends this window's life before the second one is built on the same
        // database.
        std::unique_ptr<MainWindow> window = build();
        QWidget *ipForm = window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetIp"));
        emit window->deviceListWidget()->linkMoreButton()->clicked();
        QVERIFY(!ipForm->isHidden());
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("CancelButton"))->isHidden());
        QVERIFY(window->deviceListWidget()->isHidden());
        QCOMPARE(window->deviceListWidget()->getActionWidgetHideCount(), 1);
        GroupDatabase::add(*window->databaseManager(), groups.at(24));
    }
    std::unique_ptr<MainWindow> window = build();
    QCOMPARE(window->groups().size(), 25);
    QWidget *ipForm = window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetIp"));
    // Shown, the window with groups lists them; the form is closed.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(ipForm->isHidden());
    window->startLinkMoreDevices();
    QVERIFY(ipForm->isHidden());
    QVERIFY(!window->deviceListWidget()->isHidden());
    bool limitShown = false;
    // The dialog is looked up by object name among the application's top-level widgets. It must
    // also be visible, since a dialog that was created but not shown would not tell the user
    // anything.
    for (QWidget *top : QApplication::topLevelWidgets())
        limitShown = limitShown || (top->objectName() == QLatin1String("GroupLimitDialog") && top->isVisible());
    QVERIFY(limitShown);
}

// Follows the model and the connected flag of two groups through reports made directly to the
// window. The second group is used for the model, the first for the indicators, because it is the
// one selected after start.
void MainWindowGroupsTest::connectionReports()
{
    const QList<quint32> ids = seed({group(QStringLiteral("A"), QStringLiteral("192.0.2.61")),
                                     group(QStringLiteral("B"), QStringLiteral("192.0.2.62"))});
    std::unique_ptr<MainWindow> window = build();
    DeviceListWidget *panel = window->deviceListWidget();
    // The model name is kept in the field called port, in the stored row as well as in the
    // window's list.
    window->updateMicModel(int(ids.at(1)), QStringLiteral("MXA920"));
    QCOMPARE(stored(*window, ids.at(1)).port, QStringLiteral("MXA920"));
    QCOMPARE(window->groups().at(1).port, QStringLiteral("MXA920"));

    window->handleMicSocketStateChanged(int(ids.at(1)), true);
    QVERIFY(panel->getMicState(int(ids.at(1))));
    // Lost: the model is forgotten and the row shows it.
    window->handleMicSocketStateChanged(int(ids.at(1)), false);
    QVERIFY(!panel->getMicState(int(ids.at(1))));
    // The model was learned from the device, so a lost connection empties it again; otherwise the
    // row would go on naming a microphone that may have been replaced.
    QCOMPARE(stored(*window, ids.at(1)).port, QString());
    // The current group's indicators are cleared.
    window->handleMicSocketStateChanged(int(ids.at(0)), false);
    QVERIFY(!window->pairPresetWidget()->getAudioIndicatorVisibility(7));
    QVERIFY(!window->pairPresetWidget()->getChannelLabelFocus(0));

    // A report of a switched-off group changes no row.
    window->updateSelectLinkState(int(ids.at(0)), false);
    // The first group's state was already false from the report above. If the switched-off group's
    // report were accepted, it would turn true here.
    window->handleMicSocketStateChanged(int(ids.at(0)), true);
    QVERIFY(!panel->getMicState(int(ids.at(0))));
}

// A switched-off group still gets an engine in its slot, so the stored time can be checked without
// any connection. The text "2000" has to arrive as the number 2000.
void MainWindowGroupsTest::triggerTimesReachTheEngine()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.63"));
    // A trigger time the dialog offers (the loader normalises others).
    g.goPresetTime = QStringLiteral("2000");
    g.linkState = QStringLiteral("false");
    QVERIFY(seed({g}).value(0));
    std::unique_ptr<MainWindow> window = build();
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    QVERIFY(socket);
    QVERIFY(EventLoopWait::until([&]() { return socket->getTriggerPresetTime() == 2000; }, 5000));
}

// Finds the window's connection by walking Qt's connection names and comparing the file path. The
// tests use it to plant triggers that make a chosen insert or delete fail. It returns false when
// no connection matches or the statement fails, so callers wrap it in QVERIFY.
bool MainWindowGroupsTest::execOnWindowDatabase(const QString &statement)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // The false argument keeps Qt from opening a closed connection as a side effect of looking
        // at it.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == PlatformPaths::databaseFile()) {
            QSqlQuery query(db);
            return query.exec(statement);
        }
    }
    return false;
}

// Creates a group whose name sorts before the two existing ones, the case where every used slot
// has to move. The two pointers taken beforehand show that B's and C's objects are moved and not
// built anew.
void MainWindowGroupsTest::createdGroupShiftsTheSlots()
{
    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.70"));
    QVERIFY(mic);
    PTZDevice b = group(QStringLiteral("B"), QStringLiteral("192.0.2.71"));
    PTZDevice c = group(QStringLiteral("C"), QStringLiteral("192.0.2.72"));
    // B and C are switched off, so a connection seen later at the fake microphone can only be the
    // new group's.
    b.linkState = c.linkState = QStringLiteral("false");
    const QList<quint32> ids = seed({b, c});
    std::unique_ptr<MainWindow> window = build();
    SocketTcpConnect *socketB = window->dispatchState().containerItemList[0].socket;
    CheckCamAliveThread *pollerC = window->dispatchState().containerItemList[1].checkCamAliveThread;
    QSignalSpy result(window.get(), &MainWindow::emitCreateGroupResult);
    QSignalSpy older(window.get(), &MainWindow::sendCommand);

    // Brand and name carry blanks on purpose. They have to be trimmed before storing, also for the
    // order: a leading blank would become part of the sort key.
    window->createGroup(QStringLiteral(" Shure "), QStringLiteral("192.0.2.70"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("cam-acct-7"), QStringLiteral("pw-sentinel-9"), 8, QStringLiteral("  A  "), 0);
    QCOMPARE(result.count(), 1);
    QCOMPARE(result.first().first().toInt(), int(MainWindow::CreateGroupResult::Created));
    auto *ipForm = window->findChild<ConnectDeviceWidgetIp *>(QStringLiteral("connectDeviceWidgetIp"));
    QCOMPARE(ipForm->getLastCreateGroupResult(), 0);
    QCOMPARE(window->groups().size(), 3);
    // A copy, so the checks below do not depend on the window's list staying as it is while the
    // event loop runs.
    const PTZDevice a = window->groups().first();
    QCOMPARE(a.deviceName, QStringLiteral("A"));
    QCOMPARE(a.channelPickupMicModel, QStringLiteral("Shure"));
    QCOMPARE(a.linkState, QStringLiteral("true"));
    QCOMPARE(a.remoteControl, QStringLiteral("false"));
    QCOMPARE(a.goPresetTime, QStringLiteral("1000"));
    QCOMPARE(a.goBackDefaultTime, QStringLiteral("0"));
    QCOMPARE(a.intensityThreshold, 80);
    QCOMPARE(a.multipleSpeakerTriggerTime, 5000);
    QCOMPARE(a.multipleSpeakerQuitTime, 5000);
    QCOMPARE(a.chNum, QStringLiteral("8"));
    const QStringList channels = window->pairPresetWidget()->getChListByIndex(0);
    QCOMPARE(channels.size(), 128);
    // The channel list has its full 128 entries even though the group was created with 8 channels.
    // Each starts as "0#0", meaning that no preset is assigned yet.
    QCOMPARE(channels.count(QStringLiteral("0#0")), 128);
    QList<CoverageData> coverage;
    window->databaseManager()->getCoverageData(coverage, int(a.did));
    // Nine rows for a group of 8 channels: the index starts at -1 and ends at 7.
    QCOMPARE(coverage.size(), 9);
    QCOMPARE(coverage.first().coverageIdx, -1);
    QCOMPARE(coverage.last().coverageIdx, 7);

    // Slot 0 is the new group's; B's and C's objects moved up one.
    const QVector<ContainerItem> &groupSlots = window->dispatchState().containerItemList;
    QCOMPARE(groupSlots.size(), 25);
    QVERIFY(groupSlots.at(0).socket);
    QCOMPARE(groupSlots.at(0).socket->getDeviceId(), int(a.did));
    QVERIFY(groupSlots.at(0).calibration);
    QVERIFY(groupSlots.at(0).channelMapDialog);
    // The old slot 0 is now slot 1 and the old slot 1 is slot 2. Had the slots stayed put, reports
    // for B would be handled by the new group's objects.
    QCOMPARE(groupSlots.at(1).socket, socketB);
    QCOMPARE(groupSlots.at(2).checkCamAliveThread, pollerC);
    QCOMPARE(groupSlots.at(1).socket->getDeviceId(), int(ids.at(0)));
    QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() == 1; }, 5000));
    QCOMPARE(window->failedLinkCount(), 0);

    // Usage: the group count, then the channel count, to both reporters. On a
    // slow machine the window's own timed launch report can land in between.
    QList<QPair<int, int>> groupEvents;
    for (const QList<QVariant> &event : older) {
        // Other codes are skipped, so that an unrelated report cannot change the list compared
        // below, while the order of the two wanted ones is still checked.
        const int code = event.at(0).toInt();
        if (code == 0x1100000B || code == 0x11000024)
            groupEvents.append({code, event.at(1).toInt()});
    }
    // 3 is the group count after the insert, so the report has to be sent once the group is in the
    // list; 8 is the channel count passed to createGroup.
    QCOMPARE(groupEvents, (QList<QPair<int, int>>{{0x1100000B, 3}, {0x11000024, 8}}));
    // Neither account nor password in a log line.
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("cam-acct-7")));
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("pw-sentinel-9")));
    // The blanks around the brand show that the log line holds the text as it was given, before
    // trimming.
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("createGroup .. micBrand= Shure , micIp=192.0.2.70")));
}

// With all 25 slots taken, createGroup has to refuse before writing anything: the result is
// GroupLimit, and window list, stored rows and slot list all stay at 25.
void MainWindowGroupsTest::createRefusedAtTheLimit()
{
    QList<PTZDevice> groups;
    for (int i = 0; i < 25; ++i) {
        groups.append(group(QStringLiteral("Room %1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("192.0.2.%1").arg(100 + i)));
        groups.last().linkState = QStringLiteral("false");
    }
    QCOMPARE(seed(groups).size(), 25);
    std::unique_ptr<MainWindow> window = build();
    QSignalSpy result(window.get(), &MainWindow::emitCreateGroupResult);
    window->createGroup(QStringLiteral("Shure"), QStringLiteral("192.0.2.99"), QStringLiteral("127.0.0.1"),
                        QString(), QString(), 8, QStringLiteral("Z"), 0);
    QCOMPARE(result.count(), 1);
    QCOMPARE(result.first().first().toInt(), int(MainWindow::CreateGroupResult::GroupLimit));
    QCOMPARE(window->groups().size(), 25);
    QList<PTZDevice> list;
    window->databaseManager()->getDevice(list);
    QCOMPARE(list.size(), 25);
    QCOMPARE(window->dispatchState().containerItemList.size(), 25);
}

// Creating a group writes to these three tables. Each row makes one of the inserts fail, so the
// undo is tested for a failure at each of them.
void MainWindowGroupsTest::createRefusedPartWayLeavesNoGroup_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("group row refused") << "DeviceV2";
    QTest::newRow("additional row refused") << "additionalData";
    QTest::newRow("coverage row refused") << "coverageData";
}

// A trigger makes one insert fail, and afterwards no trace of the group may be left. In SQLite,
// RAISE(ABORT) takes back only the statement that failed; rows already written to the other tables
// have to be undone by the window.
void MainWindowGroupsTest::createRefusedPartWayLeavesNoGroup()
{
    QFETCH(QString, table);
    // Starting with no groups lets the checks at the end ask for exactly 0 rows in each table.
    QVERIFY(seed({}).isEmpty());
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(execOnWindowDatabase(QStringLiteral("CREATE TRIGGER refuseInsert BEFORE INSERT ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                     .arg(table)));
    QSignalSpy result(window.get(), &MainWindow::emitCreateGroupResult);
    window->createGroup(QStringLiteral("Shure"), QStringLiteral("192.0.2.98"), QStringLiteral("127.0.0.1"), QString(),
                        QString(), 8, QStringLiteral("Lost"), 0);
    QCOMPARE(result.count(), 1);
    QCOMPARE(result.first().first().toInt(), int(MainWindow::CreateGroupResult::WriteFailed));
    QList<PTZDevice> list;
    window->databaseManager()->getDevice(list);
    QVERIFY(list.isEmpty());
    QVERIFY(window->groups().isEmpty());
    // The slot has to stay empty too: an engine left here would belong to no group and would be in
    // the way of the next one created.
    QVERIFY(!window->dispatchState().containerItemList.at(0).socket);
    // Nothing of the group stays behind in any table.
    for (const QString &other : {QStringLiteral("DeviceV2"), QStringLiteral("additionalData"),
                                 QStringLiteral("coverageData")})
        QCOMPARE(rowCount(other), 0);
}

void MainWindowGroupsTest::deleteKeepsSlotsBound_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("deleted") << false;
    QTest::newRow("the delete fails") << true;
}

// Deletes the middle of three groups, once normally and once with a trigger that refuses it. After
// a delete the later slot moves down by one; after a refusal rows, slots and settings must all be
// as before.
void MainWindowGroupsTest::deleteKeepsSlotsBound()
{
    QFETCH(bool, refused);
    QList<PTZDevice> groups;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        groups.append(group(name, QStringLiteral("192.0.2.8%1").arg(groups.size())));
        groups.last().linkState = QStringLiteral("false");
    }
    const QList<quint32> ids = seed(groups);
    // The deleted group B is the priority group of output 2, and C that of output 1. This shows
    // that a delete clears the setting that names the group and leaves the other one alone.
    writeSetting(QStringLiteral("Priority/PriorityDeviceId2"), int(ids.at(1)));
    writeSetting(QStringLiteral("Priority/PriorityDeviceId"), int(ids.at(2)));
    std::unique_ptr<MainWindow> window = build();
    if (refused)
        QVERIFY(execOnWindowDatabase(QStringLiteral(
            "CREATE TRIGGER refuseDelete BEFORE DELETE ON DeviceV2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Every group has rows in each of the four tables.
    const QList<QPair<QString, QString>> tables{{QStringLiteral("DeviceV2"), QStringLiteral("did")},
                                                {QStringLiteral("additionalData"), QStringLiteral("aid")},
                                                {QStringLiteral("calibrationData"), QStringLiteral("cid")},
                                                {QStringLiteral("coverageData"), QStringLiteral("did")}};
    // Each g is a copy, so setting the calibration fields does not touch the window's own list.
    for (PTZDevice g : window->groups()) {
        g.calibrationState = QStringLiteral("1");
        // The calibration row is keyed by cid. Giving it the group's id is what lets the count
        // below find it under that group.
        g.cid = g.did;
        QVERIFY(window->databaseManager()->addCalibrationData(g));
        CoverageData area;
        area.profileId = 0;
        area.did = g.did;
        area.coverageIdx = 0;
        QVERIFY(window->databaseManager()->addCoverageData(area));
    }
    // Counts rows per group and table before the delete. They are compared later instead of fixed
    // numbers, as a group may have more than one row in a table.
    QMap<QPair<quint32, QString>, int> rows;
    for (quint32 did : ids) {
        for (const auto &table : tables) {
            rows.insert({did, table.first}, rowCount(table.first, table.second, did));
            QVERIFY(rows.value({did, table.first}) >= 1);
        }
    }
    // A copy of the slots as they were. The window's later changes do not reach it, because
    // QVector detaches on write. Its pointers serve for comparison and are not followed, since the
    // deleted group's objects may be gone.
    const QVector<ContainerItem> before = window->dispatchState().containerItemList;

    window->deleteGroup(int(ids.at(1)));
    // The deleted group leaves no row in any of the four tables; the others,
    // and every group after a refused delete, keep theirs.
    for (quint32 did : ids) {
        for (const auto &table : tables)
            QCOMPARE(rowCount(table.first, table.second, did),
                     !refused && did == ids.at(1) ? 0 : rows.value({did, table.first}));
    }
    // A reference to the window's live list, read after the delete, in contrast to the copy in
    // before.
    const QVector<ContainerItem> &after = window->dispatchState().containerItemList;
    QCOMPARE(after.size(), 25);
    if (refused) {
        QCOMPARE(window->groups().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(after.at(i).socket, before.at(i).socket);
            QCOMPARE(after.at(i).socket->getDeviceId(), int(ids.at(i)));
        }
        QVERIFY(MicLogCapture::instance().contains(QStringLiteral("nothing changed, deviceId=%1").arg(ids.at(1))));
        // A refused delete also has to leave the priority setting: clearing it first would take
        // the priority from a group that still exists.
        QCOMPARE(setting(QStringLiteral("Priority/PriorityDeviceId2")).toInt(), int(ids.at(1)));
        return;
    }
    QCOMPARE(window->groups().size(), 2);
    QCOMPARE(after.at(0).socket, before.at(0).socket);
    // C moves from slot 2 to slot 1 with its engine, and slot 2 is left empty. The list itself
    // keeps its 25 entries.
    QCOMPARE(after.at(1).socket, before.at(2).socket);
    QCOMPARE(after.at(1).socket->getDeviceId(), int(ids.at(2)));
    QVERIFY(!after.at(2).socket);
    // did 0 is what reading a group that is not stored gives back.
    QCOMPARE(stored(*window, ids.at(1)).did, quint32(0));
    QList<CoverageData> coverage;
    window->databaseManager()->getCoverageData(coverage, int(ids.at(1)));
    QVERIFY(coverage.isEmpty());
    // Output 2's priority group was the deleted one; output 1's stays.
    QVERIFY(!setting(QStringLiteral("Priority/PriorityDeviceId2")).isValid());
    QCOMPARE(setting(QStringLiteral("Priority/PriorityDeviceId")).toInt(), int(ids.at(2)));
}

// Counts on the window's own connection, found the same way as in execOnWindowDatabase. It returns
// -1 when no connection matches or the query fails, so a broken query cannot pass for an empty
// table in the checks that expect 0.
int MainWindowGroupsTest::rowCount(const QString &table, const QString &keyColumn, quint32 did)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == PlatformPaths::databaseFile()) {
            QSqlQuery query(db);
            const QString statement = keyColumn.isEmpty()
                                          ? QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)
                                          : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                                .arg(table, keyColumn)
                                                .arg(did);
            if (query.exec(statement) && query.next())
                return query.value(0).toInt();
        }
    }
    return -1;
}

// Only did, chNum, account and password are taken from g; camera, microphone, name and brand come
// from the arguments. Changing another field of g before the call therefore has no effect on the
// edit.
void MainWindowGroupsTest::editAs(MainWindow &window, const PTZDevice &g, const QString &cam, const QString &mic,
                                  const QString &name, const QString &brand)
{
    window.editGroup(int(g.did), cam, mic, g.chNum.toInt(), name, g.cameraAccount, g.cameraPassword, QString(),
                     brand);
}

// Saving the form without a change must not restart or rewrite anything. The stored model
// "Sennheiser TCCM" is longer than the brand "Sennheiser" handed back by the form, and that
// difference must not count as a new brand.
void MainWindowGroupsTest::editWithStoredValuesOnlyReports()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.91"));
    g.channelPickupMicModel = QStringLiteral("Sennheiser TCCM");
    g.linkState = QStringLiteral("false");
    const quint32 did = seed({g}).value(0);
    std::unique_ptr<MainWindow> window = build();
    const PTZDevice before = window->groups().at(0);
    // Baseline for the panel's full row updates; an unchanged edit must not add one.
    const int rowUpdates = window->deviceListWidget()->getAllItemUpdateCount();
    QSignalSpy older(window.get(), &MainWindow::sendCommand);

    editAs(*window, before, before.cameraIP, before.MicIP, before.deviceName, QStringLiteral("Sennheiser"));
    QList<QPair<int, int>> groupEvents;
    for (const QList<QVariant> &event : older) {
        const int code = event.at(0).toInt();
        if (code == 0x1100000F || code == 0x11000024)
            groupEvents.append({code, event.at(1).toInt()});
    }
    // One edit report with value 0 is expected, and no channel count report (0x11000024), since
    // the channel count did not change.
    QCOMPARE(groupEvents, (QList<QPair<int, int>>{{0x1100000F, 0}}));
    QCOMPARE(window->deviceListWidget()->getAllItemUpdateCount(), rowUpdates);
    QCOMPARE(stored(*window, did).channelPickupMicModel, QStringLiteral("Sennheiser TCCM"));
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("isMicBiandChanged")));
}

// Gives a running group another camera address. The calibration made for the old camera has to go,
// and the same poller object has to run again with the new address.
void MainWindowGroupsTest::editedCameraRestartsThePoller()
{
    const quint32 did = seed({group(QStringLiteral("Room"), QStringLiteral("192.0.2.92"))}).value(0);
    QVERIFY(did);
    std::unique_ptr<MainWindow> window = build();
    PTZDevice g = window->groups().at(0);
    g.calibrationState = QStringLiteral("1");
    g.cid = g.did;
    // Adds the calibration row only if there is none, so that exactly one exists. Without it the
    // check for 0 rows after the edit would pass even if the edit deleted nothing.
    if (rowCount(QStringLiteral("calibrationData"), QStringLiteral("cid"), did) == 0)
        QVERIFY(window->databaseManager()->addCalibrationData(g));
    QCOMPARE(rowCount(QStringLiteral("calibrationData"), QStringLiteral("cid"), did), 1);
    CheckCamAliveThread *poller = window->dispatchState().containerItemList[0].checkCamAliveThread;
    // Polling was already on before the edit, so isPolling() alone could not show a restart. The
    // run count has to go up by one as well.
    const int runsBefore = pollersRun;
    // Cleared so that the output line looked for at the end comes from the edit and not from
    // building the window.
    MicLogCapture::instance().clear();

    editAs(*window, g, QStringLiteral("127.0.0.2"), g.MicIP, g.deviceName, QStringLiteral("Shure"));
    QCOMPARE(rowCount(QStringLiteral("calibrationData"), QStringLiteral("cid"), did), 0);
    QCOMPARE(stored(*window, did).cameraIP, QStringLiteral("127.0.0.2"));
    QCOMPARE(window->dispatchState().containerItemList[0].checkCamAliveThread, poller);
    QCOMPARE(pollersRun, runsBefore + 1);
    QVERIFY(poller->isPolling());
    // The row shows the camera offline until the restarted poller reports.
    QCOMPARE(window->deviceListWidget()->getCameraStateText(int(did)), QStringLiteral("OFFLINE: edit device"));
    // The camera's output hears of the changed camera.
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("handleCameraConnectState .. targetCameraDeviceId=%1, enable=1, outputId=1").arg(did)));
}

// Renames the first of three groups so that it sorts last. The order A, B, C becomes B, C, Z last:
// the old slot 0 ends up at 2, the old 1 at 0 and the old 2 at 1.
void MainWindowGroupsTest::renameSortingLastMovesTheSlot()
{
    QList<PTZDevice> groups;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        groups.append(group(name, QStringLiteral("192.0.2.9%1").arg(3 + groups.size())));
        groups.last().linkState = QStringLiteral("false");
    }
    const QList<quint32> ids = seed(groups);
    std::unique_ptr<MainWindow> window = build();
    // A snapshot by value, so the old pointers can still be compared once the window has reordered
    // its own list.
    const QVector<ContainerItem> before = window->dispatchState().containerItemList;

    const PTZDevice a = window->groups().at(0);
    editAs(*window, a, a.cameraIP, a.MicIP, QStringLiteral("Z last"), QStringLiteral("Shure"));
    const QVector<ContainerItem> &after = window->dispatchState().containerItemList;
    QCOMPARE(after.size(), 25);
    QCOMPARE(window->groups().at(2).deviceName, QStringLiteral("Z last"));
    QCOMPARE(after.at(2).socket, before.at(0).socket);
    QCOMPARE(after.at(2).checkCamAliveThread, before.at(0).checkCamAliveThread);
    QCOMPARE(after.at(2).socket->getDeviceId(), int(ids.at(0)));
    QCOMPARE(after.at(0).socket, before.at(1).socket);
    QCOMPARE(after.at(1).socket, before.at(2).socket);
    // getIdx is what handlers use to get from a group id to a slot, so it has to give the new
    // place as well.
    QCOMPARE(window->getIdx(int(ids.at(0))), 2);
}

// The stored text stays as typed, while the engine gets each part without its leading zeros: "001"
// becomes "1" and "010" becomes "10". Some address parsers read a leading zero as octal, which
// would turn "010" into 8 and dial another device.
void MainWindowGroupsTest::editedMicrophoneReachesTheEngineWithoutLeadingZeros()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.96"));
    g.linkState = QStringLiteral("false");
    const quint32 did = seed({g}).value(0);
    std::unique_ptr<MainWindow> window = build();
    const PTZDevice before = window->groups().at(0);
    editAs(*window, before, before.cameraIP, QStringLiteral("192.168.001.010"), before.deviceName,
           QStringLiteral("Shure"));
    QCOMPARE(stored(*window, did).MicIP, QStringLiteral("192.168.001.010"));
    QCOMPARE(window->dispatchState().containerItemList[0].socket->getMicIp(), QStringLiteral("192.168.1.10"));
}

// The two rows cover an edit that changes nothing and one that is really written, since either
// could lose the camera's ids.
void MainWindowGroupsTest::usbEditKeepsTheCamera_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unchanged") << "B usb";
    QTest::newRow("renamed") << "B usb renamed";
}

// The form has no camera address to hand back for a USB group. An empty address must neither turn
// it into a network-camera group nor wipe uniqueID and cameraID, by which the camera is found
// again.
void MainWindowGroupsTest::usbEditKeepsTheCamera()
{
    QFETCH(QString, name);
    PTZDevice usb = group(QStringLiteral("B usb"), QStringLiteral("192.0.2.97"));
    usb.connectType = QStringLiteral("1");
    usb.cameraIP = QString();
    usb.uniqueID = QStringLiteral("unique-usb-1");
    usb.cameraID = QStringLiteral("usb-1");
    usb.linkState = QStringLiteral("false");
    const quint32 did = seed({usb}).value(0);
    std::unique_ptr<MainWindow> window = build();
    const PTZDevice before = window->groups().at(0);
    editAs(*window, before, before.cameraIP, before.MicIP, name, QStringLiteral("Shure"));
    const PTZDevice after = stored(*window, did);
    QCOMPARE(after.deviceName, name);
    QCOMPARE(after.connectType, QStringLiteral("1"));
    QCOMPARE(after.uniqueID, QStringLiteral("unique-usb-1"));
    QCOMPARE(after.cameraID, QStringLiteral("usb-1"));
}

// Trust is dropped only for an address that was changed and that no other group uses. In the third
// row both addresses change, but group B still has the old ones, so nothing is dropped. In the
// last row neither changes.
void MainWindowGroupsTest::editForgetsTrust_data()
{
    QTest::addColumn<bool>("newCamera");
    QTest::addColumn<bool>("newMicrophone");
    QTest::addColumn<bool>("otherGroupKeeps");
    QTest::addColumn<bool>("cameraPinDropped");
    QTest::addColumn<bool>("microphoneTrustDropped");
    QTest::newRow("new camera address") << true << false << false << true << false;
    QTest::newRow("new microphone address") << false << true << false << false << true;
    QTest::newRow("another group keeps both") << true << true << true << false << false;
    QTest::newRow("neither address") << false << false << false << false << false;
}

// Plants certificate pins and an SSH host key for the old camera and microphone, edits group A and
// looks at which of them remain. Keeping them would let trust given to one device apply to another
// that later gets the same address.
void MainWindowGroupsTest::editForgetsTrust()
{
    QFETCH(bool, newCamera);
    QFETCH(bool, newMicrophone);
    QFETCH(bool, otherGroupKeeps);
    QFETCH(bool, cameraPinDropped);
    QFETCH(bool, microphoneTrustDropped);
    const QString oldCamera = QStringLiteral("192.0.2.11");
    const QString oldMic = QStringLiteral("192.0.2.12");
    PTZDevice a = group(QStringLiteral("A"), oldMic);
    a.cameraIP = oldCamera;
    // When the other group is to keep the trust alive, it gets the very same microphone and camera
    // addresses as A; otherwise its own.
    PTZDevice b = group(QStringLiteral("B"), otherGroupKeeps ? oldMic : QStringLiteral("192.0.2.22"));
    b.cameraIP = otherGroupKeeps ? oldCamera : QStringLiteral("192.0.2.21");
    a.linkState = b.linkState = QStringLiteral("false");
    QCOMPARE(seed({a, b}).size(), 2);
    // The ports the engine's seam dials for the old microphone's targets.
    seam->setEndpointFor(oldMic, QStringLiteral("Biamp"), -1, 40001);
    seam->setEndpointFor(oldMic, QStringLiteral("Bosch"), 6, 40002);
    seam->setEndpointFor(oldMic, QStringLiteral("Sennheiser TCCM"), -1, 40003);
    const quint16 cameraHttps = camera->httpPort();
    QJsonArray pins;
    const auto pin = [](const QString &host, int port, const QString &sha) {
        return QJsonObject{{QStringLiteral("host"), host}, {QStringLiteral("port"), port},
                           {QStringLiteral("sha256"), sha}};
    };
    pins.append(pin(oldCamera, cameraHttps, QStringLiteral("AA")));
    pins.append(pin(QStringLiteral("127.0.0.1"), 40002, QStringLiteral("BB")));
    pins.append(pin(QStringLiteral("127.0.0.1"), 40003, QStringLiteral("CC")));
    pins.append(pin(QStringLiteral("192.0.2.21"), cameraHttps, QStringLiteral("DD")));
    // The pin file is written before the window is built, so the window finds the pins in place
    // just as after an earlier run.
    QFile file(PlatformPaths::certificatePinsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("pins"), pins}}).toJson());
    file.close();
    SshKnownHosts knownHosts;
    // A first verify of an unknown host stores its key and answers Added. Checking for that result
    // proves that there was no entry before and that there is one to lose now.
    QCOMPARE(knownHosts.verify(QStringLiteral("127.0.0.1"), 40001, QStringLiteral("ssh-ed25519"),
                               QStringLiteral("AAAAC3NzaC1lZDI1NTE5AAAAIAbcdefghijklmnopqrstuvwxyz0123456789ABCDEF")),
             SshKnownHosts::Result::Added);

    std::unique_ptr<MainWindow> window = build();
    // Inside this test the name stands for the group being edited and hides the helper method of
    // the same name.
    const PTZDevice stored = window->groups().at(0);
    QCOMPARE(stored.deviceName, QStringLiteral("A"));
    // When neither address changes, the name becomes "A2", so that the edit still has something to
    // write and does not end as an unchanged form.
    editAs(*window, stored, newCamera ? QStringLiteral("192.0.2.31") : oldCamera,
           newMicrophone ? QStringLiteral("192.0.2.32") : oldMic, newCamera || newMicrophone ? QStringLiteral("A")
                                                                                            : QStringLiteral("A2"),
           QStringLiteral("Shure"));

    // Created after the edit, so its answers cannot come from a state read before it.
    CertificatePinStore store;
    QCOMPARE(store.pinnedFingerprint(oldCamera, cameraHttps).isEmpty(), cameraPinDropped);
    QCOMPARE(store.pinnedFingerprint(QStringLiteral("127.0.0.1"), 40002).isEmpty(), microphoneTrustDropped);
    QCOMPARE(store.pinnedFingerprint(QStringLiteral("127.0.0.1"), 40003).isEmpty(), microphoneTrustDropped);
    QString type, key;
    // lookup() gives true while the key is known, the reverse of the isEmpty() checks above, hence
    // the negated expectation.
    QCOMPARE(knownHosts.lookup(QStringLiteral("127.0.0.1"), 40001, &type, &key), !microphoneTrustDropped);
    // The other group's pin is never touched.
    QCOMPARE(store.pinnedFingerprint(QStringLiteral("192.0.2.21"), cameraHttps), QStringLiteral("DD"));
}

// Sends speech from three groups through the whole chain, from microphone gate to camera command,
// after a create, a rename and a refused delete. Each of these touches the slot order, and a group
// wired to a wrong slot would move the camera to another group's preset.
void MainWindowGroupsTest::talkersReachTheirOwnCameras()
{
    // Each group's camera gets presets of its own: group g's channel index k
    // holds preset 10 * k + base(g), so a command names the group it came from.
    QList<int> arrivals;
    // One fake camera receives the commands of all three groups, so only the preset number tells
    // them apart. The pattern takes it from either of two command forms; other requests, such as
    // status polls, do not match and are ignored.
    connect(camera, &FakeCamera::requestReceived, this, [&arrivals](const FakeCameraRequest &request) {
        static const QRegularExpression pattern(QStringLiteral("(?:ActPreset=0,|cmd=load_preset:)([0-9]+)"));
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(request.query));
        if (match.hasMatch())
            arrivals.append(match.captured(1).toInt());
    });
    FakeShureDevice *micA = microphone(QStringLiteral("192.0.2.170"));
    FakeShureDevice *micB = microphone(QStringLiteral("192.0.2.171"));
    FakeShureDevice *micC = microphone(QStringLiteral("192.0.2.172"));
    QVERIFY(micA && micB && micC);
    PTZDevice b = group(QStringLiteral("B"), QStringLiteral("192.0.2.171"));
    PTZDevice c = group(QStringLiteral("C"), QStringLiteral("192.0.2.172"));
    for (int k = 0; k < 3; ++k) {
        // The stored number is one higher than the preset in the camera command. For B at k = 1 it
        // is 10 + 3 + 1 = 14, and the camera is sent 13.
        b.setChannel(k + 1, QStringLiteral("%1#0").arg(10 * k + 3 + 1));
        c.setChannel(k + 1, QStringLiteral("%1#0").arg(10 * k + 4 + 1));
    }
    const QList<quint32> ids = seed({b, c});
    std::unique_ptr<MainWindow> window = build();
    // One call for each of the two linked groups; B and C both have to be connected before A is
    // inserted in front of them.
    QVERIFY(startTimers.runNext());
    QVERIFY(startTimers.runNext());
    QVERIFY(EventLoopWait::until([&]() { return micB->connectionCount() == 1 && micC->connectionCount() == 1; },
                                 10000));

    // A sorts before both: slot 0, the others move up with their engines.
    window->createGroup(QStringLiteral("Shure"), QStringLiteral("192.0.2.170"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("cam-acct-7"), QStringLiteral("pw-sentinel-9"), 8, QStringLiteral("A"), 0);
    QCOMPARE(window->groups().size(), 3);
    const int didA = int(window->groups().at(0).did);
    for (int k = 0; k < 3; ++k)
        window->updatePresetData(0, k, 10 * k + 2 + 1);
    // Channel numbers start at 1 while the index k starts at 0: channel 2 is k = 1, which gives 10
    // + 2 + 1 = 13.
    QCOMPARE(window->groups().at(0).channel(2), QStringLiteral("13#0"));

    // Looks the slot up by id on each call, because the rename moves A from slot 0 to slot 2. A
    // group counts as ready only with its engine connected and its camera online.
    const auto connected = [&](int did) {
        const int i = window->getIdx(did);
        SocketTcpConnect *socket = i >= 0 ? window->dispatchState().containerItemList[i].socket : nullptr;
        return socket && socket->getSocketStatus() == int(SocketTcpConnect::SocketStatus::Connected)
            && window->deviceListWidget()->isCameraDeviceIdOnline(did);
    };
    const auto talk = [&](FakeShureDevice *mic, int channelIndex, int expected) {
        // Cleared before the gate opens, so a command left from the previous talker cannot count
        // for this one.
        arrivals.clear();
        mic->setGate(channelIndex + 1, true);
        const bool arrived = EventLoopWait::until([&]() { return arrivals.contains(expected); }, 10000);
        // The gate is closed whether or not the preset came; a microphone left open could send its
        // preset during the next group's turn.
        mic->setGate(channelIndex + 1, false);
        // Only this group's camera presets arrive.
        for (int preset : arrivals)
            if (preset != expected)
                return false;
        return arrived;
    };
    // Waits for all three groups first, since a create or edit may have restarted a link, then
    // lets them talk one after another. For k = 1 the camera has to receive 12 from A, 13 from B
    // and 14 from C.
    const auto allRoute = [&](int k) {
        return EventLoopWait::until([&]() { return connected(didA) && connected(int(ids.at(0)))
                                                   && connected(int(ids.at(1))); }, 10000)
            && talk(micA, k, 10 * k + 2) && talk(micB, k, 10 * k + 3) && talk(micC, k, 10 * k + 4);
    };
    // Each stage uses its own channel index, 0, 1 and then 2, so its presets differ from those of
    // the stage before.
    QVERIFY(allRoute(0));

    // A renamed to sort last: its slot, engine and poller move with it.
    SocketTcpConnect *engineA = window->dispatchState().containerItemList[0].socket;
    const PTZDevice a = window->groups().at(0);
    window->editGroup(didA, a.cameraIP, a.MicIP, 8, QStringLiteral("Z"), a.cameraAccount, a.cameraPassword,
                      QString(), QStringLiteral("Shure"));
    QCOMPARE(window->getIdx(didA), 2);
    QCOMPARE(window->dispatchState().containerItemList[2].socket, engineA);
    // The rename makes A's engine connect a second time. Waiting for that count keeps allRoute()
    // from accepting the old link as connected just before it drops.
    QVERIFY(EventLoopWait::until([&]() { return micA->connectionCount() == 2; }, 10000));
    QVERIFY(allRoute(1));

    // A delete that fails shifts nothing.
    QVERIFY(execOnWindowDatabase(QStringLiteral(
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON DeviceV2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    window->deleteGroup(int(ids.at(0)));
    QCOMPARE(window->groups().size(), 3);
    QVERIFY(allRoute(2));
}

QTEST_MAIN(MainWindowGroupsTest)
#include "tst_mainwindow_groups.moc"
