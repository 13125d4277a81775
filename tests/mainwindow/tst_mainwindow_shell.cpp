// The window shell in the window built by createMainWindow(): the close
// button and the tray menu's Exit, the orderly shutdown, the desktop mini
// window's switch and first place, re-translation, the window's show and
// state changes; and remote control (pause, resume, enable, disable) over
// fake Shure arrays and a fake camera. The shell's single shots (quit,
// re-links, hint) run through manual follow-ups, in the order they were
// armed.
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeCameraRequest.h"
#include "FakeShureDevice.h"
#include "FakeTesiraServer.h"
#include "GroupDatabase.h"
#include "ManualFollowUps.h"
#include "SettingToolLog.h"
#include "TestMicSeam.h"
#include "TestEnvironment.h"
#include "WindowStartRig.h"
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/DeviceListWidget.h"
#include "groups/WindowShellRules.h"
#include "mainwindow/CloseConfirmDialog.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "settings/SettingDialog.h"
#include "setup/PairPresetWidget.h"
#include "setup/ScreenWidget.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTranslator>

namespace {

// Which usage codes of the given set reach either reporter, in order.
class UsageTape : public QObject
{
public:
    // The code sets are captured by value, because callers pass temporary sets that are gone
    // before the first signal arrives. The tape itself is the context object of both connections,
    // so they end with it; this matters for the GA4 sender, which the tape does not own.
    UsageTape(MainWindow *window, const QSet<int> &olderCodes, const QSet<int> &ga4Codes)
    {
        // Of the values sent with a code only the first is kept; the tests compare no other.
        connect(window, &MainWindow::sendCommand, this,
                [this, olderCodes](int code, QVariant v1, QVariant, QVariant, QVariant, QVariant, QVariant) {
                    if (olderCodes.contains(code))
                        older.append({code, v1});
                });
        connect(BigDataGA4::RequireBigData(), &BigDataGA4::sendCommand, this,
                [this, ga4Codes](int code, QVariant v1, QVariant, QVariant, QVariant, QVariant, QVariant) {
                    if (ga4Codes.contains(code))
                        ga4.append({code, v1});
                });
    }
    // Code and first value of each matching report. The lists are public so that a test can clear
    // them and count only what follows.
    QList<QPair<int, QVariant>> older;
    QList<QPair<int, QVariant>> ga4;
};

// Counts over all requests the camera has recorded so far, so tests take the count before an
// action and compare the difference. The closing "&" in the prefix keeps a longer number, such as
// 0,05, from matching.
int presetZeroCount(const FakeCamera *camera)
{
    int count = 0;
    for (const FakeCameraRequest &request : camera->requests())
        count += request.query.startsWith("ActPreset=0,0&") ? 1 : 0;
    return count;
}

} // namespace

// Each test starts its own window through started() or build() and drives it by signals, menu
// entries or direct calls. It then compares four places: the widgets, the saved settings, the
// group database and the connections seen by the fake devices. Delayed work runs only when a test
// calls runNext(), so the order of those calls is part of each test.
class MainWindowShellTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        // A failure in initTestCase() keeps Qt Test from running any test function, so a missing
        // database driver shows up once here and not as many unrelated failures.
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }

    void rules_indexToStore_data();
    void rules_indexToStore();
    void rules_closeAsks_data();
    void rules_closeAsks();
    void closeButton_data();
    void closeButton();
    void trayExitRestoresThenAsks();
    void shutdown();
    void screenWidgetSwitch();
    void retranslation();
    void showAndStateChanges();
    void pauseAndRestart();
    void resumeKeepsPositions();
    void pauseThenResume();
    void disableOneAndEnableAll();
    void hintTexts();
    void miniWindowPlayPause();
    void biampWindowDestroyed();

private:
    // Seeds the groups (one fake array each at 192.0.2.<60 + i>), builds the
    // window and connects every linked group; their arrays in order.
    std::unique_ptr<MainWindow> started(QList<PTZDevice> groups, QList<FakeShureDevice *> *arrays = nullptr);
    // Reads the group back through the window's database manager, so the checks are on what was
    // saved and not on the window's own group list.
    PTZDevice stored(MainWindow &window, quint32 did) { return GroupDatabase::stored(*window.databaseManager(), did); }
    // Handed to the window as a pointer. As a member of the test object it outlives the windows,
    // which are locals of the test functions.
    ManualFollowUps shellTimers;
    // Device ids in seeding order: ids.at(i) belongs to the group at row i and, after started(),
    // to the array at index i.
    QList<quint32> ids;
};

// The list is taken by value and each group's address and name are overwritten, which is why
// callers pass empty strings to group(). For example, the third group becomes "Room 2" at
// 192.0.2.62. The fake arrays and the seeded rows must exist before build(), so that the starting
// window finds both.
std::unique_ptr<MainWindow> MainWindowShellTest::started(QList<PTZDevice> groups, QList<FakeShureDevice *> *arrays)
{
    QList<FakeShureDevice *> made;
    for (int i = 0; i < groups.size(); ++i) {
        const QString ip = QStringLiteral("192.0.2.%1").arg(60 + i);
        groups[i].MicIP = ip;
        groups[i].deviceName = QStringLiteral("Room %1").arg(i);
        made.append(microphone(ip));
    }
    ids = seed(groups);
    std::unique_ptr<MainWindow> window = build();
    // The follow-ups are shared by all test functions, and a test may end with shots still armed,
    // as hintTexts() does. Clearing them here makes delays() start from an empty list and keeps
    // old shots from running against a destroyed window.
    window->setShellTimers(&shellTimers);
    shellTimers.clear();
    // Runs the start-up shots by hand until none is left; the groups' connections depend on them.
    while (startTimers.runNext()) {
    }
    for (int i = 0; i < groups.size(); ++i) {
        // Unlinked or paused groups are left out, since waiting for them would only use up the
        // 5000 ms. A timeout is not reported here: QVERIFY leaves with a plain return, which does
        // not fit a function returning a pointer. Tests that rely on the links check
        // openConnectionCount() themselves.
        if (groups.at(i).linkState == QLatin1String("true") && groups.at(i).remoteControl != QLatin1String("true"))
            EventLoopWait::until([&]() { return made.at(i) && made.at(i)->openConnectionCount() == 1; }, 5000);
    }
    if (arrays)
        *arrays = made;
    return window;
}

// An index is kept while it names an existing group and becomes 0 otherwise. Row 30 of 40 also
// gives 0 although that group exists, so there is an upper limit besides the group count; these
// rows place it above 24 and no higher than 30.
void MainWindowShellTest::rules_indexToStore_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("stored");
    QTest::newRow("row 1 of 3") << 1 << 3 << 1;
    QTest::newRow("row 24 of 25") << 24 << 25 << 24;
    QTest::newRow("row 30") << 30 << 40 << 0;
    QTest::newRow("row -1") << -1 << 3 << 0;
    QTest::newRow("beyond the groups") << 3 << 3 << 0;
}

void MainWindowShellTest::rules_indexToStore()
{
    QFETCH(int, current);
    QFETCH(int, groups);
    QFETCH(int, stored);
    QCOMPARE(WindowShellRules::indexToStore(current, groups), stored);
}

// Only the value 1 asks, whether it is held as text or as a number. An absent key is an invalid
// QVariant and does not ask, and neither does the text "true".
void MainWindowShellTest::rules_closeAsks_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("asks");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << true;
    QTest::newRow("int 1") << QVariant(1) << true;
    QTest::newRow("true") << QVariant(QStringLiteral("true")) << false;
}

void MainWindowShellTest::rules_closeAsks()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, asks);
    QCOMPARE(WindowShellRules::closeAsks(stored), asks);
}

void MainWindowShellTest::closeButton_data()
{
    QTest::addColumn<QVariant>("behavior");
    QTest::addColumn<bool>("asks");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << true;
}

void MainWindowShellTest::closeButton()
{
    QFETCH(QVariant, behavior);
    QFETCH(bool, asks);
    std::unique_ptr<MainWindow> window = started({});
    // For the "absent" row the key is left unwritten, so that row covers the behaviour without any
    // stored choice.
    if (behavior.isValid())
        window->windowSettings()->setValue(QStringLiteral("CloseButtonBehavior"), behavior);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // close() returns false when the window refuses the close event. That holds for both
    // behaviours, and a minimized window still counts as visible in Qt, so the next check holds
    // for both as well.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(window->closeConfirmationDialog()->isVisible(), asks);
    // Exactly one of the two happens: the window either asks or goes to the minimized state.
    QCOMPARE(bool(window->windowState() & Qt::WindowMinimized), !asks);
    window->closeConfirmationDialog()->hide();
}

void MainWindowShellTest::trayExitRestoresThenAsks()
{
    std::unique_ptr<MainWindow> window = started({});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->setWindowState(Qt::WindowMinimized);
    QVERIFY(window->getIsMinimized());
    // The tray exists only where the platform has one; the menu always.
    QCOMPARE(window->systemTrayIcon() != nullptr, QSystemTrayIcon::isSystemTrayAvailable());
    // The tests address the menu entries by position: 0 opens the window, 2 switches the mini
    // window and 4 exits. A new or moved entry shifts these indexes here and in the other tests
    // that use them.
    QList<QAction *> entries = window->trayContextMenu()->actions();
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries.at(0)->text(), QStringLiteral("Open Brena Camvox"));
    QCOMPARE(entries.at(4)->text(), QStringLiteral("Exit"));
    entries.at(4)->trigger();
    // Exit brings the window back before it asks, so the question does not belong to a minimized
    // window.
    QVERIFY(!(window->windowState() & Qt::WindowMinimized));
    QVERIFY(!window->getIsMinimized());
    QVERIFY(window->closeConfirmationDialog()->isVisible());
    window->closeConfirmationDialog()->hide();

    // Only a double click on the tray icon restores the window.
    window->setWindowState(Qt::WindowMinimized);
    // The slot is called directly with the activation reason, so this part also runs on platforms
    // without a system tray.
    window->iconActive(QSystemTrayIcon::Trigger);
    QVERIFY(window->windowState() & Qt::WindowMinimized);
    window->iconActive(QSystemTrayIcon::DoubleClick);
    QVERIFY(!(window->windowState() & Qt::WindowMinimized));
}

void MainWindowShellTest::shutdown()
{
    QList<FakeShureDevice *> arrays;
    std::unique_ptr<MainWindow> window = started({group(QString(), QString()), group(QString(), QString())}, &arrays);
    QCOMPARE(arrays.at(0)->openConnectionCount(), 1);
    QCOMPARE(arrays.at(1)->openConnectionCount(), 1);
    // Row 1 is selected so that the index saved at shutdown differs from 0, the value an invalid
    // index would give.
    window->deviceListWidget()->changeFocus(1);
    int quits = 0;
    // The seam only counts the quit requests, so the test application keeps running and the state
    // after shutdown can be examined.
    window->setQuitSeam([&]() { ++quits; });
    UsageTape usage(window.get(), {BigData::Event_ProgramExit}, {BigDataGA4::Event_ProgramExit});

    // The confirmation is sent twice on purpose. The exit must be reported once to each reporter,
    // while each confirmation still arms its own quit shot.
    emit window->closeConfirmationDialog()->closeSystemAndResetState();
    emit window->closeConfirmationDialog()->closeSystemAndResetState();

    QVERIFY(EventLoopWait::until(
        [&]() { return arrays.at(0)->openConnectionCount() == 0 && arrays.at(1)->openConnectionCount() == 0; }, 5000));
    // Goes over all container slots, not just the two in use: none may keep a socket or a camera
    // check thread after shutdown.
    for (const ContainerItem &slot : window->dispatchState().containerItemList) {
        QVERIFY(!slot.socket);
        QVERIFY(!slot.checkCamAliveThread);
    }
    QCOMPARE(setting(QStringLiteral("indexSelected")).toInt(), 1);
    QCOMPARE(setting(QStringLiteral("languageSelected")).toInt(), window->settingsDialog()->getLanguageIndex());
    QCOMPARE(usage.older.size(), 1);
    QCOMPARE(usage.ga4.size(), 1);
    QCOMPARE(usage.older.first().second.toInt(), -1);

    // Each request arms one 300 ms single shot that asks to quit.
    QCOMPARE(shellTimers.delays(), (QList<int>{300, 300}));
    // Nothing has asked to quit yet, because the shots wait for runNext(); each of them then adds
    // one request.
    QCOMPARE(quits, 0);
    QVERIFY(shellTimers.runNext());
    QVERIFY(shellTimers.runNext());
    QCOMPARE(quits, 2);
}

void MainWindowShellTest::screenWidgetSwitch()
{
    // Written before the window is built, so that the window starts with the mini window switched
    // off.
    writeSetting(QStringLiteral("ScreenWidget"), QStringLiteral("0"));
    std::unique_ptr<MainWindow> window = started({});
    ScreenWidget *mini = window->screenWidget();
    SettingDialog *dialog = window->settingsDialog();
    QAction *entry = window->trayContextMenu()->actions().at(2);
    QCOMPARE(window->getScreenWidgetMenuText(), QStringLiteral("Enable Screen Widget"));
    QCOMPARE(entry->text(), QStringLiteral("Enable Screen Widget"));
    QVERIFY(window->isHidden());

    // On: the mini window goes to its corner of the primary screen.
    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(mini->isVisible());
    const QScreen *screen = QGuiApplication::primaryScreen();
    // QRect::right() and bottom() are the last pixel inside the rectangle. On a screen 800 wide
    // starting at 0, a mini window 100 wide lands at x = 799 - 100 = 699. The height is taken from
    // the available area, which leaves out a task bar at the bottom, while the width uses the full
    // screen.
    QCOMPARE(mini->pos(), QPoint(screen->geometry().right() - mini->width(),
                                 screen->availableGeometry().bottom() - mini->height()));
    // The combo box counts the other way round from the stored setting: index 0 is on and saved as
    // "1", index 1 is off and saved as "0".
    QCOMPARE(dialog->getCbScreenWidgetValue(), 0);
    QCOMPARE(setting(QStringLiteral("ScreenWidget")).toString(), QStringLiteral("1"));
    QCOMPARE(entry->text(), QStringLiteral("Disable Screen Widget"));

    // Off: the window comes back.
    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(mini->isHidden());
    QVERIFY(window->isVisible());
    QCOMPARE(dialog->getCbScreenWidgetValue(), 1);
    QCOMPARE(setting(QStringLiteral("ScreenWidget")).toString(), QStringLiteral("0"));
    QCOMPARE(window->getScreenWidgetMenuText(), QStringLiteral("Enable Screen Widget"));

    // A change in the settings dialog flips it once; the place the user
    // gave it stays.
    window->hide();
    // The mini window was already placed in its corner by the first switch-on, so this position
    // stands for one the user chose and must survive the next switch-on.
    mini->move(40, 50);
    dialog->setCbScreenWidgetValue(0);
    QVERIFY(EventLoopWait::until([&]() { return mini->isVisible(); }, 5000));
    // Gives queued signals several turns to arrive. The dialog, the menu and the setting follow
    // each other, and an echo among them would flip the mini window back off.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(mini->isVisible());
    QCOMPARE(mini->pos(), QPoint(40, 50));
    QCOMPARE(entry->text(), QStringLiteral("Disable Screen Widget"));
    mini->hide();
}

void MainWindowShellTest::retranslation()
{
    std::unique_ptr<MainWindow> window = started({});
    SettingToolLog toolLog;
    PairPresetWidget *page = window->pairPresetWidget();
    DeviceListWidget *panel = window->deviceListWidget();
    // The counters are read first because building the window may already have raised them; the
    // checks below compare against these values.
    const int pageBefore = page->getRetranslationCount();
    const int panelBefore = panel->getRetranslationCount();
    QLabel *connectLabel = window->findChild<QLabel *>(QStringLiteral("ConnectDeviceLabel"));
    QVERIFY(connectLabel);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(SHELL_TEST_QM)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The translator is installed only while this signal is handled. The "[t]" texts checked below
    // must therefore have been fetched during it; a text fetched before or after would lack the
    // mark.
    emit window->settingsDialog()->languageChanged();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(connectLabel->text(), QStringLiteral("[t] Add your device"));
    QCOMPARE(window->trayContextMenu()->actions().at(4)->text(), QStringLiteral("[t] Exit"));
    QCOMPARE(window->getScreenWidgetMenuText(), QStringLiteral("[t] Enable Screen Widget"));
    QCOMPARE(panel->getRetranslationCount(), panelBefore + 1);
    // The device panel is translated at once, even without groups, and so keeps no pending mark.
    QVERIFY(!panel->retranslatePending);
    // No groups: the pairing page stays marked.
    QCOMPARE(page->getRetranslationCount(), pageBefore);
    QVERIFY(page->retranslatePending);
    QCOMPARE(toolLog.messages(), QStringList{QStringLiteral("CMVX_SET_Lang/pen_US")});
    QCOMPARE(setting(QStringLiteral("languageSelected")).toInt(), window->settingsDialog()->getLanguageIndex());

    // The first group created re-translates the page.
    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.90"));
    QVERIFY(mic);
    // The translator is gone by now, so only the pending mark and the counter are checked for the
    // page, not its texts.
    window->createGroup(QStringLiteral("Shure"), QStringLiteral("192.0.2.90"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("admin"), QStringLiteral("secret"), 8, QStringLiteral("First"), 0);
    QVERIFY(EventLoopWait::until([&]() { return !page->retranslatePending; }, 5000));
    QCOMPARE(page->getRetranslationCount(), pageBefore + 1);
}

void MainWindowShellTest::showAndStateChanges()
{
    // The two switches get different values, so that reading one in place of the other would fail
    // the checks below.
    writeSetting(QStringLiteral("KeepMicCommand/AudioLocation"), 1);
    writeSetting(QStringLiteral("KeepMicCommand/VirtualCam"), 0);
    std::unique_ptr<MainWindow> window = started({});
    UsageTape usage(window.get(), {BigData::Event_Minimize, BigData::Event_Maximize},
                    {BigDataGA4::Event_Minimize, BigDataGA4::Event_Maximize});
    // The mini window is visible first, so that the check after the main window's show proves that
    // this show hides it.
    window->screenWidget()->show();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->screenWidget()->isHidden());
    // Every show centres the window. The offscreen test platform pushes a new
    // window that would start left of or above its screen in by its frame
    // margin on the first show only, so the second show is the one measured.
    window->hide();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window->pos(), WindowShellRules::centred(screen, window->geometry()));
    // Repeats the rule as plain arithmetic, so that the helper is checked as well. With a screen
    // of 0 to 799 and a window 600 wide, x is 399 - 299 = 100; both divisions round down.
    QCOMPARE(window->pos(), QPoint((screen.left() + screen.right()) / 2 - (window->width() - 1) / 2,
                                   (screen.top() + screen.bottom()) / 2 - (window->height() - 1) / 2));
    QVERIFY(window->getAudioLocationLogEnabled());
    QVERIFY(!window->getVirtualCamLogEnabled());

    // Drops whatever the two shows above put on the tape, so that only the two state changes below
    // are counted.
    usage.older.clear();
    usage.ga4.clear();
    window->setWindowState(Qt::WindowMinimized);
    QVERIFY(window->getIsMinimized());
    QVERIFY(window->deviceListWidget()->getIsWindowMinimized());
    // Going back to the normal state is reported with the Maximize code; there is no separate code
    // for restoring in this test.
    window->setWindowState(Qt::WindowNoState);
    QVERIFY(!window->getIsMinimized());
    QVERIFY(!window->deviceListWidget()->getIsWindowMinimized());
    QCOMPARE(usage.older.size(), 2);
    QCOMPARE(usage.older.at(0).first, int(BigData::Event_Minimize));
    QCOMPARE(usage.older.at(1).first, int(BigData::Event_Maximize));
    QCOMPARE(usage.ga4.size(), 2);
    QCOMPARE(usage.ga4.at(0).first, int(BigDataGA4::Event_Minimize));
    QCOMPARE(usage.ga4.at(1).first, int(BigDataGA4::Event_Maximize));
}

void MainWindowShellTest::pauseAndRestart()
{
    QList<FakeShureDevice *> arrays;
    // The group on output 2 is the counterexample: pausing all groups marks it as paused in the
    // database but leaves its array connected.
    PTZDevice onOutput2 = group(QString(), QString());
    onOutput2.outputId = 2;
    std::unique_ptr<MainWindow> window =
        started({group(QString(), QString()), group(QString(), QString()), group(QString(), QString()), onOutput2},
                &arrays);
    for (int i = 0; i < 4; ++i)
        QVERIFY(EventLoopWait::until([&]() { return arrays.at(i)->openConnectionCount() == 1; }, 5000));
    DeviceListWidget *panel = window->deviceListWidget();
    // Waits until the panel shows each group online as well, so that the pause meets a settled
    // state and the preset count taken below does not race with the start.
    QVERIFY(EventLoopWait::until(
        [&]() {
            for (quint32 did : ids) {
                if (!panel->isCameraDeviceIdOnline(int(did)))
                    return false;
            }
            return true;
        },
        5000));
    // This setting makes a pause send the cameras to preset 0; resumeKeepsPositions() covers the
    // pause without it.
    window->windowSettings()->setValue(QStringLiteral("PauseTracking"), QStringLiteral("1"));
    const int presetsBefore = presetZeroCount(camera);

    // The number chooses the target and so the meaning of the flag. With -1, true pauses and false
    // resumes all groups; with -2, true enables all groups; from 0 on it is a row, which true
    // enables and false disables. An optional third argument of false leaves out the hint.
    window->handleHttpRequest(true, -1);
    // Every camera is sent to preset 0 at once (the output's dispatch).
    QVERIFY(EventLoopWait::until([&]() { return presetZeroCount(camera) >= presetsBefore + 1; }, 5000));
    QLabel *hint = window->remoteControllerStatusHintLabel();
    // The window is never shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the label would show together with its window.
    QVERIFY(hint->isVisibleTo(window.get()));
    QCOMPARE(hint->text(), QStringLiteral("Voice tracking of all groups are paused by remote controller"));
    // The first entry hides the hint. The others take the links down one row at a time, 200 ms
    // apart: rows 0, 1 and 2 at 0, 200 and 400 ms. Row 3, on output 2, gets none.
    QCOMPARE(shellTimers.delays(), (QList<int>{5000, 0, 200, 400}));
    for (quint32 did : ids)
        QCOMPARE(stored(*window, did).remoteControl, QStringLiteral("true"));
    QVERIFY(window->settingsDialog()->getRemoteControlEnable());

    QVERIFY(shellTimers.runNext()); // the hint's 5000 ms
    QVERIFY(!hint->isVisibleTo(window.get()));
    while (shellTimers.runNext()) {
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY(EventLoopWait::until([&]() { return arrays.at(i)->openConnectionCount() == 0; }, 5000));
    QCOMPARE(arrays.at(3)->openConnectionCount(), 1);

    // The paused state outlives a restart: no group is connected.
    window.reset();
    // Removes shots left from the first window, so that a count of 0 after the second build means
    // the new window armed none itself.
    startTimers.clear();
    std::unique_ptr<MainWindow> again = build();
    QCOMPARE(startTimers.count(), 0);
    for (int i = 0; i < 3; ++i) {
        const SocketTcpConnect *socket = again->dispatchState().containerItemList[i].socket;
        // Both outcomes count as not connected: the slot never got a socket, or it has one that is
        // idle.
        QVERIFY(!socket || socket->getSocketStatus() == int(SocketTcpConnect::SocketStatus::Idle));
        QCOMPARE(arrays.at(i)->openConnectionCount(), 0);
    }
}

void MainWindowShellTest::resumeKeepsPositions()
{
    QList<FakeShureDevice *> arrays;
    // An unlinked group must stay so: neither the pause nor the resume may connect its array.
    PTZDevice off = group(QString(), QString());
    off.linkState = QStringLiteral("false");
    PTZDevice onOutput2 = group(QString(), QString());
    onOutput2.outputId = 2;
    std::unique_ptr<MainWindow> window =
        started({group(QString(), QString()), off, group(QString(), QString()), onOutput2}, &arrays);
    // Without PauseTracking no camera moves.
    const int presetsBefore = presetZeroCount(camera);
    window->handleHttpRequest(true, -1);
    // The delay follows the row and not the number of links handled. The unlinked row 1 leaves a
    // gap at 200 ms, and row 2 keeps its 400 ms.
    QCOMPARE(shellTimers.delays(), (QList<int>{5000, 0, 400}));
    while (shellTimers.runNext()) {
    }
    QVERIFY(EventLoopWait::until(
        [&]() { return arrays.at(0)->openConnectionCount() == 0 && arrays.at(2)->openConnectionCount() == 0; },
        5000));

    window->handleHttpRequest(false, -1);
    QCOMPARE(window->remoteControllerStatusHintLabel()->text(),
             QStringLiteral("Voice tracking of all groups are resumed by remote controller"));
    QCOMPARE(shellTimers.delays(), (QList<int>{5000, 0, 400}));
    while (shellTimers.runNext()) {
    }
    QVERIFY(EventLoopWait::until(
        [&]() { return arrays.at(0)->openConnectionCount() == 1 && arrays.at(2)->openConnectionCount() == 1; },
        5000));
    QCOMPARE(arrays.at(1)->connectionCount(), 0);
    // This is the total of connections ever made, not of those open now. A total of 1 shows that
    // the array on output 2 was never dropped and connected again.
    QCOMPARE(arrays.at(3)->connectionCount(), 1);
    for (quint32 did : ids)
        QCOMPARE(stored(*window, did).remoteControl, QStringLiteral("false"));
    QCOMPARE(presetZeroCount(camera), presetsBefore);
}

void MainWindowShellTest::pauseThenResume()
{
    QList<FakeShureDevice *> arrays;
    std::unique_ptr<MainWindow> window = started(
        {group(QString(), QString()), group(QString(), QString()), group(QString(), QString())}, &arrays);
    // Without the hint no 5000 ms shot is armed, so the next two runNext() calls take down rows 0
    // and 1.
    window->handleHttpRequest(true, -1, false);
    // 300 ms later: the pause's links at 0 and 200 ms have gone down.
    QVERIFY(shellTimers.runNext());
    QVERIFY(shellTimers.runNext());
    // The resume arrives while the pause's shot for row 2 is still waiting. The later command must
    // win: once the remaining shots have run, all three arrays are connected.
    window->handleHttpRequest(false, -1, false);
    while (shellTimers.runNext()) {
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY(EventLoopWait::until([&]() { return arrays.at(i)->openConnectionCount() == 1; }, 5000));
    QVERIFY(!window->remoteControllerStatusHintLabel()->isVisibleTo(window.get()));
}

void MainWindowShellTest::disableOneAndEnableAll()
{
    QList<FakeShureDevice *> arrays;
    std::unique_ptr<MainWindow> window = started(
        {group(QString(), QString()), group(QString(), QString()), group(QString(), QString())}, &arrays);
    DeviceListWidget *panel = window->deviceListWidget();
    QVERIFY(EventLoopWait::until([&]() { return panel->isCameraDeviceIdOnline(int(ids.at(1))); }, 5000));
    window->windowSettings()->setValue(QStringLiteral("PauseTracking"), QStringLiteral("1"));
    // Sets the paused mark directly, without a pause command, so the arrays stay connected while
    // the database says paused. Enabling all rows must leave that mark alone, and disabling one
    // row must clear it for all three.
    window->updateRemoteControl(true);

    // Enable all with every row on: nothing changes, the hint shows.
    window->handleHttpRequest(true, -2);
    QCoreApplication::processEvents();
    QCOMPARE(window->remoteControllerStatusHintLabel()->text(),
             QStringLiteral("Voice tracking of all groups are enabled by remote controller"));
    for (quint32 did : ids)
        QCOMPARE(stored(*window, did).remoteControl, QStringLiteral("true"));

    // Disable position 1: only that row, only that camera; the paused
    // state is cleared.
    const int presetsBefore = presetZeroCount(camera);
    window->handleHttpRequest(false, 1);
    QVERIFY(!panel->getComboBoxItemEnable(int(ids.at(1))));
    QVERIFY(panel->getComboBoxItemEnable(int(ids.at(0))));
    QVERIFY(EventLoopWait::until([&]() { return arrays.at(1)->openConnectionCount() == 0; }, 5000));
    // Waits for exactly one more request: three cameras are in play, and only the one of the
    // disabled row may move.
    QVERIFY(EventLoopWait::until([&]() { return presetZeroCount(camera) == presetsBefore + 1; }, 5000));
    // The unlinked state may reach the database after the connection has closed, so it is waited
    // for and not read once.
    QVERIFY(EventLoopWait::until(
        [&]() { return stored(*window, ids.at(1)).linkState == QLatin1String("false"); }, 5000));
    for (quint32 did : ids)
        QCOMPARE(stored(*window, did).remoteControl, QStringLiteral("false"));
    QCOMPARE(arrays.at(0)->openConnectionCount(), 1);
    QCOMPARE(arrays.at(2)->openConnectionCount(), 1);
}

void MainWindowShellTest::hintTexts()
{
    std::unique_ptr<MainWindow> window = started({group(QString(), QString())});
    QLabel *hint = window->remoteControllerStatusHintLabel();
    QCOMPARE(hint->geometry(), QRect(370, 18, 600, 50));
    QVERIFY(hint->isHidden());
    // A position beyond the groups changes nothing but shows the one-group text.
    window->handleHttpRequest(false, 5);
    QCOMPARE(hint->text(), QStringLiteral("Voice tracking of a group is disabled by remote controller"));
    QVERIFY(window->deviceListWidget()->getComboBoxItemEnable(int(ids.at(0))));
    window->handleHttpRequest(true, 0);
    QCOMPARE(hint->text(), QStringLiteral("Voice tracking of a group is enabled by remote controller"));
    // The first command's single shot hides the second text.
    QCOMPARE(shellTimers.delays(), (QList<int>{5000, 5000}));
    QVERIFY(shellTimers.runNext());
    QVERIFY(hint->isHidden());
}

void MainWindowShellTest::miniWindowPlayPause()
{
    QList<FakeShureDevice *> arrays;
    std::unique_ptr<MainWindow> window =
        started({group(QString(), QString()), group(QString(), QString())}, &arrays);
    UsageTape usage(window.get(), {BigData::Event_ScreenWidgetClick}, {BigDataGA4::Event_ScreenWidgetClick});
    emit window->screenWidget()->submitStatus(false);
    // Only the link shots for rows 0 and 1 are armed. A click in the mini window is the user's own
    // action, so no remote-control hint appears and no 5000 ms shot is needed.
    QCOMPARE(shellTimers.delays(), (QList<int>{0, 200}));
    QVERIFY(window->remoteControllerStatusHintLabel()->isHidden());
    while (shellTimers.runNext()) {
    }
    QVERIFY(EventLoopWait::until(
        [&]() { return arrays.at(0)->openConnectionCount() == 0 && arrays.at(1)->openConnectionCount() == 0; },
        5000));
    emit window->screenWidget()->submitStatus(true);
    while (shellTimers.runNext()) {
    }
    QVERIFY(EventLoopWait::until(
        [&]() { return arrays.at(0)->openConnectionCount() == 1 && arrays.at(1)->openConnectionCount() == 1; },
        5000));
    QVERIFY(window->remoteControllerStatusHintLabel()->isHidden());
    // One report for each click, carrying the requested state: false for pause, then true for
    // play.
    QCOMPARE(usage.older.size(), 2);
    QCOMPARE(usage.older.at(0).second.toBool(), false);
    QCOMPARE(usage.older.at(1).second.toBool(), true);
    QCOMPARE(usage.ga4.size(), 2);
}

void MainWindowShellTest::biampWindowDestroyed()
{
    FakeTesiraServer server;
    server.setAccount(QStringLiteral("default"), QStringLiteral("tesira pass"));
    server.setAliases({QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1")});
    server.setNumChannels(QStringLiteral("BrenaParleMic1"), 2);
    QVERIFY(server.start());
    const QString micIp = QStringLiteral("192.0.2.80");
    // Must follow start(), since only then does the server have a port to which the device's
    // address can be redirected.
    seam->setEndpointFor(micIp, QStringLiteral("Biamp"), -1, server.port());
    PTZDevice biamp = group(QStringLiteral("Biamp room"), micIp);
    biamp.channelPickupMicModel = QStringLiteral("Biamp Tesira");
    biamp.chNum = QStringLiteral("16");
    biamp.micUsername = QStringLiteral("default");
    biamp.micPassword = QStringLiteral("tesira pass");
    // Seeds directly instead of using started(), which would replace the address and put a fake
    // Shure array behind it.
    ids = seed({biamp});
    QVERIFY(!ids.isEmpty());
    {
        std::unique_ptr<MainWindow> window = build();
        while (startTimers.runNext()) {
        }
        QVERIFY(EventLoopWait::until([&]() { return server.connectionCount() >= 1; }, 15000));
        // Destroyed while its SSH session runs: no hang, no crash.
    }
    // Read after the first window is gone, so that a higher count later can only come from the
    // second window. It shows that a session cut off by the destruction does not keep a new one
    // from starting.
    const int before = server.connectionCount();
    startTimers.clear();
    std::unique_ptr<MainWindow> again = build();
    while (startTimers.runNext()) {
    }
    QVERIFY(EventLoopWait::until([&]() { return server.connectionCount() > before; }, 15000));
}

// Supplies main() with the application object and runs the private slots. The generated moc source
// is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(MainWindowShellTest)
#include "tst_mainwindow_shell.moc"
