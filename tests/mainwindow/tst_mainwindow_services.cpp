// The window's administrator status, console window and update prompts,
// offscreen over a temporary root and a real encrypted database.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "UpdateServerFixture.h"
#include "UsageEventRecorder.h"
#include "WindowStartRig.h"
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "console/ConsoleDialog.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/DeviceListWidget.h"
#include "devicelist/PermissionInfoWidget.h"
#include "foundation/AppVersion.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "platform/MacHelpers.h"
#include "platform/PlatformPaths.h"
#include "settings/SettingDialog.h"
#include "setup/PairPresetWidget.h"
#include "update/SWUpdater.h"
#include "update/SwUpgradeDialog.h"
#include "widgets/BrenaRadioButton.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using Reporter = UsageEventRecorder::Reporter;

// Counts exact matches of one key among the keys recorded for a single reporter. The same event
// sent through two reporters therefore takes two calls to check.
int countKey(const UsageEventRecorder &recorder, Reporter reporter, const QString &key)
{
    return recorder.keys(reporter).count(key);
}

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so no test inherits the
// rig of another. Settings and seeded groups are written before build(), so the new window finds
// them when it starts.
class MainWindowServicesTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    // Runs once before the first test. A failed check here makes Qt Test skip all the tests, so
    // nothing runs outside the isolated root or without the encrypted database driver.
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
        MicLogCapture::instance();
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup()
    {
        // The script runner outlives the test that set it, and one runner captures a local counter
        // by reference. It is reset here because cleanup() also runs when a failed check has left
        // the test early.
        MacHelpersSeam::setScriptRunner(nullptr);
        tearDownRig();
    }

    void administratorSeesNoPopUp();
    void userRequestsRights_data();
    void userRequestsRights();
    void consoleLineFormat();
    void consoleWindowIsKept();
    void consoleSwitchReachesEveryEngine();
    void startupUpdateOffer_data();
    void startupUpdateOffer();
    void manualUpdateCheck();

private:
    std::unique_ptr<MainWindow> startAs(bool admin);
    // Finds the badge by type and object name, so both must stay as they are in the window. The
    // window keeps ownership of the result.
    BrenaRadioButton *badge(MainWindow &window) const
    {
        return window.findChild<BrenaRadioButton *>(QStringLiteral("permissionStatus"));
    }
};

// Builds the window with or without administrator rights. For an ordinary user it stores a group
// name that is not expected to exist on the machine, so the membership check made at startup
// fails. The order matters: everything is written before build().
std::unique_ptr<MainWindow> MainWindowServicesTest::startAs(bool admin)
{
    QDir().mkpath(PlatformPaths::productFolder());
    writeSetting(QStringLiteral("BigData/appVersion"), QString::fromLatin1(kRunning));
    if (!admin)
        writeSetting(QStringLiteral("Permission/AdminGroup"), QStringLiteral("camvox-no-such-group"));
    return build();
}

// The counterpart of userRequestsRights: hovering over and clicking the badge must have no effect
// when the rights are already there.
void MainWindowServicesTest::administratorSeesNoPopUp()
{
    auto window = startAs(true);
    QVERIFY(window->getIsAdmin());
    // The recorder is attached and the log cleared after startup, so the zero counts below cover
    // just the hover and the click.
    UsageEventRecorder recorder;
    recorder.attach(BigData::RequireBigData());
    recorder.attach(BigDataGA4::RequireBigData());
    MicLogCapture::instance().clear();
    int scripts = 0;
    // Stands in for the real script runner. A script started by mistake is counted here instead of
    // asking the system for rights.
    MacHelpersSeam::setScriptRunner([&scripts](const QString &) {
        ++scripts;
        return MacHelpersSeam::ScriptOutcome::Success;
    });
    QCOMPARE(badge(*window)->text(), QStringLiteral("Admin"));
    emit badge(*window)->emitHover(0);
    QVERIFY(!window->permissionInfo()->isVisible());
    badge(*window)->click();
    QCOMPARE(scripts, 0);
    QCOMPARE(countKey(recorder, Reporter::Ga4, QStringLiteral("Event_UpgradePermission")), 0);
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("permissionStatusClick")), 0);
    // This test does not show the window, and isVisible() is false for any child of a window that
    // is not shown. isHidden() tells that the overlay itself is hidden.
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("RestrictedWidget"))->isHidden());
}

// The one column is both the answer of the script runner and the value expected for the state
// afterwards.
void MainWindowServicesTest::userRequestsRights_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted") << true;
    QTest::newRow("refused") << false;
}

void MainWindowServicesTest::userRequestsRights()
{
    QFETCH(bool, granted);
    auto window = startAs(false);
    QVERIFY(!window->getIsAdmin());
    // The overlay and the pop-up can report isVisible() as true only once their window is shown.
    window->show();
    QWidget *overlay = window->findChild<QWidget *>(QStringLiteral("RestrictedWidget"));
    QCOMPARE(badge(*window)->text(), QStringLiteral("User"));
    QVERIFY(overlay->isVisible());
    QVERIFY(!window->deviceListWidget()->getPermission());

    // The hover signals are emitted directly, so the test needs no mouse movement on the offscreen
    // platform.
    emit badge(*window)->emitHover(0);
    QVERIFY(window->permissionInfo()->isVisible());
    emit badge(*window)->emitHoverLeave(0);
    QVERIFY(!window->permissionInfo()->isVisible());

    UsageEventRecorder recorder;
    recorder.attach(BigData::RequireBigData());
    recorder.attach(BigDataGA4::RequireBigData());
    MicLogCapture::instance().clear();
    MacHelpersSeam::setScriptRunner([granted](const QString &) {
        return granted ? MacHelpersSeam::ScriptOutcome::Success : MacHelpersSeam::ScriptOutcome::Cancelled;
    });
    badge(*window)->click();
    // The results are read straight after click() with no wait, so the request has to finish
    // within the click. A granted request switches the badge, the overlay and the permission of
    // both widgets together; a refused one leaves them all as they were.
    QCOMPARE(window->getIsAdmin(), granted);
    QCOMPARE(badge(*window)->text(), granted ? QStringLiteral("Admin") : QStringLiteral("User"));
    QCOMPARE(overlay->isVisible(), !granted);
    QCOMPARE(window->deviceListWidget()->getPermission(), granted);
    QCOMPARE(window->pairPresetWidget()->getPermission(), granted);
    // The expected count is 1 in both rows: the event reports the request, not its outcome, and
    // goes out once through each of the two reporters.
    QCOMPARE(countKey(recorder, Reporter::Ga4, QStringLiteral("Event_UpgradePermission")), 1);
    QCOMPARE(countKey(recorder, Reporter::MeasurementProtocol, QStringLiteral("Event_UpgradePermission")), 1);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("permissionStatusClick .. ret=%1").arg(granted ? 1 : 0)));
}

void MainWindowServicesTest::consoleLineFormat()
{
    PTZDevice g = group(QStringLiteral("N"), QStringLiteral("127.0.0.41"));
    g.cameraName = QStringLiteral("C");
    g.channelPickupMicModel = QStringLiteral("B");
    // The log handler takes the id that seed() returned, not a row number, so the id is kept for
    // the calls below.
    const QList<quint32> ids = seed({g});
    QCOMPARE(ids.size(), 1);
    auto window = build();
    // A fixed clock makes the time stamp predictable: 3, 4, 5 and 6 become 03:04:05.006, with
    // padded milliseconds.
    window->setConsoleClock([]() { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)); });
    window->openConsoleWindow();
    ConsoleDialog *console = window->consoleWindow();
    QVERIFY(console);
    window->handleMicConsoleLog(int(ids.first()), QStringLiteral("X"));
    // No seeded group has this id, so the line must not appear in the buffer compared below.
    window->handleMicConsoleLog(int(ids.first()) + 100, QStringLiteral("dropped"));
    QCOMPARE(console->bufferLines(), QStringList({"[2024.01.02 03:04:05.006] [Group N C+B] X"}));
}

void MainWindowServicesTest::consoleWindowIsKept()
{
    auto window = build();
    window->openConsoleWindow();
    ConsoleDialog *first = window->consoleWindow();
    QVERIFY(first && first->isVisible());
    first->close();
    QVERIFY(!first->isVisible());
    window->openConsoleWindow();
    // The same pointer after closing and reopening shows that close() hides the dialog and does
    // not delete it.
    QCOMPARE(window->consoleWindow(), first);
    QVERIFY(first->isVisible());
    // Re-texting reaches it through the settings dialog.
    emit window->settingsDialog()->languageChanged();
    QCOMPARE(first->pauseButton()->text(), QStringLiteral("Pause"));
}

void MainWindowServicesTest::consoleSwitchReachesEveryEngine()
{
    seed({group(QStringLiteral("A"), QStringLiteral("127.0.0.51")), group(QStringLiteral("B"), QStringLiteral("127.0.0.52"))});
    auto window = build();
    QList<SocketTcpConnect *> engines;
    for (const ContainerItem &slot : window->dispatchState().containerItemList) {
        if (slot.socket)
            engines << slot.socket;
    }
    // Guards the loops below, which would pass without checking anything if the list were empty.
    QCOMPARE(engines.size(), 2);
    window->openConsoleWindow();
    for (SocketTcpConnect *engine : engines)
        QVERIFY(engine->isConsoleLogEnabled());
    // Pausing switches the engines off while the dialog stays open, and a second click switches
    // them on again. Closing the dialog has the same effect as pausing.
    window->consoleWindow()->pauseButton()->click();
    for (SocketTcpConnect *engine : engines)
        QVERIFY(!engine->isConsoleLogEnabled());
    window->consoleWindow()->pauseButton()->click();
    for (SocketTcpConnect *engine : engines)
        QVERIFY(engine->isConsoleLogEnabled());
    window->consoleWindow()->close();
    for (SocketTcpConnect *engine : engines)
        QVERIFY(!engine->isConsoleLogEnabled());
}

// The declined version is 1.3.1080.0 in all rows. Offering it again stays silent while notRemind
// is set, 1.3.1081.0 is newer and is shown, and with notRemind off even the declined version is
// shown.
void MainWindowServicesTest::startupUpdateOffer_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("notRemind");
    QTest::addColumn<bool>("shown");
    QTest::newRow("declined version offered again") << 0 << "1.3.1080.0" << true << false;
    QTest::newRow("newer than the declined one") << 0 << "1.3.1081.0" << true << true;
    QTest::newRow("reminders on") << 0 << "1.3.1080.0" << false << true;
    QTest::newRow("up to date") << 1 << "" << false << false;
    QTest::newRow("description not fetched") << 2 << "" << false << false;
}

void MainWindowServicesTest::startupUpdateOffer()
{
    QFETCH(int, result);
    QFETCH(QString, offered);
    QFETCH(bool, notRemind);
    QFETCH(bool, shown);
    writeSetting(QStringLiteral("BigData/appVersion"), QString::fromLatin1(kRunning));
    writeSetting(QStringLiteral("Update/UpdateNotRemindChecked"), notRemind);
    writeSetting(QStringLiteral("Update/UpdateRemindVersion"), QStringLiteral("1.3.1080.0"));
    // The real updater asks the update server fixture; without an answer it
    // gets a 404 (not fetched).
    UpdateServerFixture server;
    QVERIFY(server.isListening());
    // The answer must be in place before the window is shown, because that is when the check runs.
    // Result 2 matches neither branch and leaves the server without a description.
    if (result == SWUpdater::NewerAvailable)
        server.serveDescription(server.description(offered, QString()));
    else if (result == SWUpdater::UpToDate)
        server.serveDescription(server.description(AppVersion::text(), QString()));
    auto window = build();
    window->show();
    QVERIFY(!window->getIsFirstShow());
    QCOMPARE(window->updater()->checkCount(), 1);
    QCOMPARE(window->upgradeDialog()->isVisible(), shown);
    QCOMPARE(window->upgradeDialog()->setupCount(), shown ? 1 : 0);
    // Not repeated in the same run.
    window->hide();
    window->show();
    QCOMPARE(window->updater()->checkCount(), 1);
}

// Uses the settings of the first startup row, where the declined version is not offered. A check
// asked for by the user must offer it all the same.
void MainWindowServicesTest::manualUpdateCheck()
{
    writeSetting(QStringLiteral("BigData/appVersion"), QString::fromLatin1(kRunning));
    writeSetting(QStringLiteral("Update/UpdateNotRemindChecked"), true);
    writeSetting(QStringLiteral("Update/UpdateRemindVersion"), QStringLiteral("1.3.1080.0"));
    UpdateServerFixture server;
    QVERIFY(server.isListening());
    server.serveDescription(server.description(QStringLiteral("1.3.1080.0"), QString()));
    auto window = build();
    window->show();
    QVERIFY(!window->upgradeDialog()->isVisible());
    // The button leads to a new dialog object, so the old pointer is kept and the wait ends once
    // the window returns a different one.
    SwUpgradeDialog *before = window->upgradeDialog();
    window->settingsDialog()->CheckVersionButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->upgradeDialog() != before, 5000);
    QVERIFY(window->upgradeDialog()->isVisible());
    // The box starts ticked because UpdateNotRemindChecked was stored as true.
    QVERIFY(window->upgradeDialog()->isBoxChecked());
    QCOMPARE(window->upgradeDialog()->setupCount(), 1);
}

QTEST_MAIN(MainWindowServicesTest)
#include "tst_mainwindow_services.moc"
