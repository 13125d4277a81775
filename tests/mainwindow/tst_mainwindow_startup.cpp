// The window's second stage, offscreen, over a temporary root and a real
// encrypted database: createMainWindow() with stored groups reaching fake
// arrays and a fake camera on loopback, a restart, the stored version's
// consequences, a database of another passphrase, the launch usage events
// and the administrator check.
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "GroupDatabase.h"
#include "ManualFollowUps.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "WindowStartRig.h"
#include "analytics/BigDataGA4.h"
#include "camera/CameraEndpoint.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/NotSupportDialog.h"
#include "devicelist/PermissionInfoWidget.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"
#include "settings/SettingDialog.h"
#include "widgets/ConnectTypeComboBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <grp.h>
#include <unistd.h>

#include <memory>

namespace {

// Kept as a QString so that it compares directly with settings text, getCurrentVersion() and,
// wrapped in a QVariant, the first value of a usage signal.
const QString kRunning = QString::fromLatin1(WindowStartRig::kRunning);

// Returns bare file names sorted by name, so a caller has to put the folder in front. A missing
// folder gives an empty list, the same answer as a folder without backups.
QStringList backups()
{
    return QDir(PlatformPaths::productFolder())
        .entryList({QStringLiteral("CamvoxDB.db.bak-*")}, QDir::Files, QDir::Name);
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, not just around each test function, so
// the five rows of startsEveryStoredGroup() get five separate rigs. The slots run in declaration
// order, which is what keeps firstStartThenRestart() first.
class MainWindowStartupTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Checked before anything else, because the tests write and remove settings and create
        // databases under PlatformPaths. A failure in initTestCase() stops the whole run before a
        // window is built.
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
        MicLogCapture::instance();
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }
    // First: the usage reporters are created once per process, by the
    // first window.
    void firstStartThenRestart();
    void formAfterCreation();
    void firstStartShowsTheAddForm();
    void startsEveryStoredGroup_data();
    void startsEveryStoredGroup();
    void usbGroupWithoutTrackingInformation();
    void newerStoredVersionSetsTheDatabaseAside();
    void databaseOfAnotherPassphrase();
    void launchUsage_data();
    void launchUsage();
    void administratorCheck_data();
    void administratorCheck();
};

void MainWindowStartupTest::firstStartThenRestart()
{
    // The folder has to be absent here, otherwise the isDir() check after build() would not show
    // that the window created it.
    QVERIFY(!QFileInfo::exists(PlatformPaths::productFolder()));
    // Declared outside the inner scope so that the id outlives the first window and can be
    // compared with what the second one loads.
    quint32 did = 0;
    {
        // The scope destroys the first window before the second is built. That is what makes the
        // second build a restart and not a second window beside the first.
        std::unique_ptr<MainWindow> first = build();
        QVERIFY(QFileInfo(PlatformPaths::productFolder()).isDir());
        QVERIFY(first->getCreateNewDb());
        QVERIFY(MicLogCapture::instance().contains(QStringLiteral("init database done .. isCreateNewDb=1")));
        QVERIFY(first->groups().isEmpty());
        // The window is never shown in this test, so isVisible() would be false for every child
        // widget. isHidden() reports the widget's own hidden state and works without showing the
        // window.
        QVERIFY(!first->findChild<QLabel *>(QStringLiteral("NotPairedLabel"))->isHidden());
        QVERIFY(!first->findChild<QLabel *>(QStringLiteral("NotPairedStringLabel"))->isHidden());
        QCOMPARE(setting(QStringLiteral("indexSelected")).toInt(), 0);
        // toInt() also gives 0 for a missing key, so only isValid() proves that the start wrote
        // the index.
        QVERIFY(setting(QStringLiteral("indexSelected")).isValid());
        // The reporters record the running version when they are created.
        QCOMPARE(setting(QStringLiteral("BigData/appVersion")).toString(), kRunning);
        QCOMPARE(first->failedLinkCount(), 0);
        QVERIFY(first->getCurrentVersion() == kRunning);
        // Added through the window's own manager after its start, so the group is in the database
        // but was not there when this window loaded its list. An id of 0 counts as failure.
        did = GroupDatabase::add(*first->databaseManager(), group(QStringLiteral("Room"), QStringLiteral("192.0.2.9")));
        QVERIFY(did);
    }
    QVERIFY(backups().isEmpty());

    // The restart keeps every group and sets nothing aside.
    std::unique_ptr<MainWindow> second = build();
    // The group can only come from the file, since the first window and its manager are gone. The
    // stored version equals the running one, so no backup may appear either.
    QCOMPARE(second->groups().size(), 1);
    QCOMPARE(second->groups().first().did, did);
    QVERIFY(!second->getCreateNewDb());
    QVERIFY(backups().isEmpty());
    QCOMPARE(setting(QStringLiteral("BigData/appVersion")).toString(), kRunning);
    QVERIFY(second->findChild<QLabel *>(QStringLiteral("NotPairedLabel"))->isHidden());
}

void MainWindowStartupTest::formAfterCreation()
{
    std::unique_ptr<MainWindow> window = build();
    // Qt itself adds the system-menu hint to a window with a close button.
    const Qt::WindowFlags asked = Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                                  | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
    QCOMPARE(window->windowFlags() & ~Qt::WindowSystemMenuHint, asked);
    // Equal minimum and maximum sizes fix the window at 1024 x 730.
    QCOMPARE(window->minimumSize(), QSize(1024, 730));
    QCOMPARE(window->maximumSize(), QSize(1024, 730));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("ConnectDeviceLabel"))->text(),
             QStringLiteral("Add your device"));
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("ConnectDeviceLabel"))->graphicsEffect());
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("NotPairedStringLabel"))->text(),
             QStringLiteral("No camera nor microphone paired yet."));
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("remoteControllerStatusHint"))->isHidden());
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("CancelButton"))->isHidden());
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetUsb"))->isHidden());
    QLabel *block = window->findChild<QLabel *>(QStringLiteral("labelBlock"));
    QCOMPARE(block->parentWidget(), window.get());
    QVERIFY(block->isHidden());
    window->enableBlockView(true);
    QVERIFY(!block->isHidden());

    // Only the IP connect type is offered, in a disabled selector.
    auto *selector = window->findChild<ConnectTypeComboBox *>(QStringLiteral("SelectCameraModelComboBox"));
    // findChild() returns null when no child has both this type and this name, so the pointer is
    // checked before the calls below use it.
    QVERIFY(selector);
    QVERIFY(!selector->isEnabled());
    QCOMPARE(window->connectTypeListWidget()->count(), 1);
    QCOMPARE(selector->getCameraModelName(window->connectTypeListWidget(), 0), QStringLiteral("Connect Camera via IP"));
    QCOMPARE(selector->getCurrentTypeString(), QStringLiteral("Connect Camera via IP"));

    QDialog *blockView = window->blockView();
    QVERIFY(blockView->isModal());
    QVERIFY(blockView->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(blockView->testAttribute(Qt::WA_TranslucentBackground));
    // The timer is set up but idle after creation: it repeats every 3 s once something starts it.
    QCOMPARE(window->highlightTimerObject()->interval(), 3000);
    QVERIFY(!window->highlightTimerObject()->isSingleShot());
    QVERIFY(!window->highlightTimerObject()->isActive());
    QCOMPARE(window->permissionInfo()->parentWidget(), window.get());
    QVERIFY(window->permissionInfo()->isHidden());
    QCOMPARE(window->getAddDeviceMode(), 0);
    QCOMPARE(window->getLastVirtualCamDeviceId(), -1);
    // Compares addresses, not contents: the settings dialog has to work on the very list the
    // dispatch state holds. A copy with equal entries would fail here.
    QCOMPARE(window->settingsDialog()->getDeviceList(), &window->dispatchState().deviceList);
    QVERIFY(!window->settingsDialog()->isExportButtonEnabled());
    QCOMPARE(setting(QStringLiteral("ScreenWidget")).toString(), QStringLiteral("0"));

    // The device list's not-supported report shows the dialog with its text.
    emit window->deviceListWidget()->showUpNotSupportMessage(-2);
    QVERIFY(window->notSupportMessageDialog()->isVisible());
    QCOMPARE(window->notSupportMessageDialog()->messageText(), QStringLiteral("Only up to 25 groups can be added."));
}

void MainWindowStartupTest::firstStartShowsTheAddForm()
{
    std::unique_ptr<MainWindow> window = build();
    window->show();
    // Keyboard focus belongs to the active window, so the focus checks below mean nothing until
    // activation has happened.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // Nothing stored yet: the network-camera form is open, its first field
    // takes what is typed, and no way back to a list is offered.
    auto *form = window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetIp"));
    QVERIFY(form->isVisible());
    auto *cameraIp = form->findChild<QLineEdit *>(QStringLiteral("CameraIpLineEdit"));
    QVERIFY(cameraIp->isVisible());
    // Retries while events are processed, because focus may arrive after activation. The cast is
    // needed since QCOMPARE wants the same type on both sides.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cameraIp));
    // The keys go to whatever widget has the focus and not to cameraIp by name, so the text check
    // proves that a user could start typing straight away.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("127.0.0.1"));
    QCOMPARE(cameraIp->text(), QStringLiteral("127.0.0.1"));
    // The name is passed as the failure message, so a failing pass through the loop tells which
    // widget was not visible.
    for (const char *name : {"CameraAccountLineEdit", "CameraPasswordLineEdit", "MicBrandCombobox", "MicIpLineEdit",
                             "DeviceNameLineEdit", "LinkToolButton"})
        QVERIFY2(form->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetUsb"))->isVisible());
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("CancelButton"))->isVisible());
    QVERIFY(!window->deviceListWidget()->isVisible());
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("SelectCameraModelComboBox"))->isVisible());
    QCOMPARE(window->getAddDeviceMode(), 0);
}

// Each row gives the stored index, the index the window must end on, and whether the file must
// then hold 0 instead of the stored value. With three groups the valid indexes are 0 to 2.
void MainWindowStartupTest::startsEveryStoredGroup_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("writtenBack");
    QTest::newRow("25") << QVariant(25) << 0 << true;
    QTest::newRow("-1") << QVariant(-1) << 0 << true;
    // The boundary case: 3 is one past the last valid index, so a range check using "greater than"
    // in place of "greater or equal" would let it through.
    QTest::newRow("the group count") << QVariant(3) << 0 << true;
    // The window's own step keeps a value that is not a number (it reads 0,
    // which is in range); the device list then writes its current row back
    // as it loads, so the file holds 0.
    QTest::newRow("not a number reads 0, written by the list") << QVariant("x") << 0 << true;
    // The highest valid index has to survive both in the window and in the file, which shows that
    // the reset to 0 is not applied to every start.
    QTest::newRow("the last group") << QVariant(2) << 2 << false;
}

void MainWindowStartupTest::startsEveryStoredGroup()
{
    QFETCH(QVariant, stored);
    QFETCH(int, index);
    QFETCH(bool, writtenBack);
    // Each address is used twice, for the fake microphone and for the group at the same position,
    // which pairs mics.at(i) with group i. The range is reserved for documentation, so no real
    // device answers there.
    const QStringList micIps{QStringLiteral("192.0.2.11"), QStringLiteral("192.0.2.12"), QStringLiteral("192.0.2.13")};
    QList<PTZDevice> groups;
    QList<FakeShureDevice *> mics;
    for (int i = 0; i < 3; ++i) {
        mics.append(microphone(micIps.at(i)));
        QVERIFY(mics.last());
        groups.append(group(QStringLiteral("Room %1").arg(i), micIps.at(i)));
    }
    // The groups and the selected index have to be stored before build(), because the window reads
    // them while it is being created. Fewer than three ids would mean that a group was not stored.
    const QList<quint32> ids = seed(groups);
    QCOMPARE(ids.size(), 3);
    writeSetting(QStringLiteral("indexSelected"), stored);

    std::unique_ptr<MainWindow> window = build();
    QCOMPARE(window->failedLinkCount(), 0);
    QCOMPARE(window->windowTitle(), QStringLiteral(" Brena Camvox "));
    QCOMPARE(window->size(), QSize(1024, 730));
    QCOMPARE(window->groups().size(), 3);
    QCOMPARE(window->getCurrentDeviceIndex(), index);
    // Compared as text, since an INI file does not keep the number type. A stored 25 must read "0"
    // afterwards, a stored 2 must still read "2".
    QCOMPARE(setting(QStringLiteral("indexSelected")).toString(),
             writtenBack ? QStringLiteral("0") : stored.toString());
    // The rig holds these two tasks until a test runs them by hand. launchUsage() relies on this
    // order when it calls runNext() twice.
    QCOMPARE(createTimers.delays(), (QList<int>{2000, 10000}));

    // The six output timers: 50 ms single shots, none running.
    for (const OutputState &out : qAsConst(window->dispatchState().outputs)) {
        // qAsConst keeps the range loop from detaching the shared container.
        for (QTimer *timer : {out.presetQueueTimer, out.priorityIgnoreTimer, out.aiFrontFaceTimer}) {
            QVERIFY(timer->isSingleShot());
            QCOMPARE(timer->interval(), 50);
            QVERIFY(!timer->isActive());
        }
    }
    // Also guards the loop above, which would pass without checking anything if there were no
    // outputs. Two outputs with three timers each make the six.
    QCOMPARE(window->dispatchState().outputs.keys(), (QList<int>{1, 2}));

    // Every stored microphone model was emptied; every slot has its objects
    // and its calibration.
    for (const PTZDevice &g : window->groups())
        QVERIFY2(g.port.isEmpty(), qPrintable(g.port));
    for (int i = 0; i < 3; ++i) {
        const ContainerItem &slot = window->dispatchState().containerItemList.at(i);
        QVERIFY(slot.socket);
        QVERIFY(slot.checkCamAliveThread);
        QVERIFY(slot.calibration);
    }
    // The opposite case is in usbGroupWithoutTrackingInformation(), where one stored group turns
    // this flag on.
    QVERIFY(!window->getIsSendGetHtCmdLater());

    // Each poller asks the camera; each array is dialled in turn.
    QCOMPARE(pollersRun, 3);
    // The count is taken afresh on each try and skips requests for anything else. It accepts more
    // than three because a poller may ask again before the wait looks.
    QVERIFY(EventLoopWait::until(
        [&]() {
            int asked = 0;
            for (const FakeCameraRequest &r : camera->requests())
                asked += r.target.contains("GetString=sys_name") ? 1 : 0;
            return asked >= 3;
        },
        5000));
    // The start of each group is 300 ms after the one before: 300, 600 and 900 for the groups 0, 1
    // and 2.
    QCOMPARE(startTimers.delays(), (QList<int>{300, 600, 900}));
    for (FakeShureDevice *mic : mics) {
        // One timer is run per microphone and its connection awaited before the next is run, so a
        // timer dialling the wrong array fails at that array. More than one connection is
        // accepted, as a link may be dialled again.
        QVERIFY(startTimers.runNext());
        QVERIFY(EventLoopWait::until([&]() { return mic->connectionCount() >= 1; }, 5000));
    }
}

void MainWindowStartupTest::usbGroupWithoutTrackingInformation()
{
    // The USB record sits between two ordinary groups, so the flag has to be raised by a group
    // that is neither first nor last. It carries a camera id in place of an IP address.
    PTZDevice usb = group(QStringLiteral("B USB"), QStringLiteral("192.0.2.22"));
    usb.connectType = QStringLiteral("1");
    usb.cameraIP = QString();
    usb.cameraID = QStringLiteral("usb-cam-1");
    // An empty value stands for tracking support that is not known yet; together with the USB
    // connect type it is the situation under test.
    usb.supportTracking = QString();
    const QList<quint32> ids = seed({group(QStringLiteral("A"), QStringLiteral("192.0.2.21")), usb,
                                     group(QStringLiteral("C"), QStringLiteral("192.0.2.23"))});
    QCOMPARE(ids.size(), 3);
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(window->getIsSendGetHtCmdLater());
    QCOMPARE(window->groups().size(), 3);
    for (const PTZDevice &g : window->groups())
        QVERIFY(g.port.isEmpty());
}

void MainWindowStartupTest::newerStoredVersionSetsTheDatabaseAside()
{
    // The second argument is the version stored along with the group. It has to be newer than the
    // running one for the database to be set aside.
    QCOMPARE(seed({group(QStringLiteral("A"), QStringLiteral("192.0.2.31"))}, QStringLiteral("1.10.0.0")).size(), 1);
    // An unrelated key, read back after the start, shows that only the database is replaced and
    // the settings file is kept.
    writeSetting(QStringLiteral("Other/keep"), 7);
    std::unique_ptr<MainWindow> window = build();
    QCOMPARE(backups().size(), 1);
    // After the old file is set aside the window behaves as on a first start: it reports a new
    // database and has no groups.
    QVERIFY(window->getCreateNewDb());
    QVERIFY(window->groups().isEmpty());
    QCOMPARE(setting(QStringLiteral("Other/keep")).toInt(), 7);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("backupDatabase .. database set aside as ")));

    // The copy set aside still holds the group.
    DBManager saved;
    // backups() gives a bare name and no separator is added here, so productFolder() has to end
    // with one. A return of 0 means the copy opened with the current passphrase.
    QCOMPARE(saved.initDB(PlatformPaths::productFolder() + backups().first()), 0);
    QList<PTZDevice> list;
    saved.getDevice(list);
    // A file created afresh by initDB() would hold no groups, so the count of one proves that the
    // old contents were preserved.
    QCOMPARE(list.size(), 1);
}

void MainWindowStartupTest::databaseOfAnotherPassphrase()
{
    // The order matters: this passphrase is in force while seed() creates the database, then it is
    // removed, so that the window opens the file with a different one.
    writeSetting(QStringLiteral("Secrets/DatabasePassphrase"), QStringLiteral("another-passphrase-0123"));
    QCOMPARE(seed({group(QStringLiteral("A"), QStringLiteral("192.0.2.41"))}).size(), 1);
    {
        // The inner scope destroys this QSettings object before build(), which writes the removal
        // to the file. Removing "Secrets" takes every key below it along.
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.remove(QStringLiteral("Secrets"));
    }
    std::unique_ptr<MainWindow> window = build();
    QVERIFY2(MicLogCapture::instance().contains(QStringLiteral("init database failure .. ret=-2")),
             qPrintable(MicLogCapture::instance().dump()));
    QVERIFY(window->groups().isEmpty());
    // A database that cannot be opened must not be mistaken for a missing one: no new database is
    // reported, yet the window and its dialogs still come up.
    QVERIFY(!window->getCreateNewDb());
    QCOMPARE(window->failedLinkCount(), 0);
    QVERIFY(window->settingsDialog());
}

void MainWindowStartupTest::launchUsage_data()
{
    QTest::addColumn<QString>("lastLaunch"); // "none", "today", "earlier"
    QTest::addColumn<QVariant>("consent");
    QTest::addColumn<bool>("everEnabled");
    QTest::addColumn<QList<int>>("older");
    QTest::addColumn<QList<int>>("ga4");
    QTest::addColumn<bool>("pcWritten");
    // The codes in a row are in the order each reporter must send them. Both lists of a row need
    // the same length, because launchUsage() indexes them with the same range.
    const int first = 0x11000002, daily = 0x11000003, page = 0x10000001, start = 0x11000001;
    QTest::newRow("first launch, no consent") << "none" << QVariant() << false
                                              << QList<int>{first, daily, page, start}
                                              << QList<int>{first, daily, page, start} << false;
    QTest::newRow("same day") << "today" << QVariant() << false << QList<int>{page, start}
                              << QList<int>{page, start} << false;
    QTest::newRow("later day") << "earlier" << QVariant() << false << QList<int>{daily, page, start}
                               << QList<int>{daily, page, start} << false;
    // The only row with a third code after the page and start pair, and the only one where the two
    // reporters differ. The next row has the same consent but has been enabled before, so that
    // code is absent. Consent is text here and a number there, which covers both forms.
    QTest::newRow("consent 1, first time") << "today" << QVariant("1") << false
                                           << QList<int>{page, start, 0x11000058}
                                           << QList<int>{page, start, 0x1100005A} << true;
    QTest::newRow("consent 1, seen before") << "today" << QVariant(1) << true << QList<int>{page, start}
                                            << QList<int>{page, start} << false;
    QTest::newRow("consent 0") << "today" << QVariant("0") << false << QList<int>{page, start}
                               << QList<int>{page, start} << false;
}

void MainWindowStartupTest::launchUsage()
{
    QFETCH(QString, lastLaunch);
    QFETCH(QVariant, consent);
    QFETCH(bool, everEnabled);
    QFETCH(QList<int>, older);
    QFETCH(QList<int>, ga4);
    QFETCH(bool, pcWritten);
    std::unique_ptr<MainWindow> window = build();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    QSettings *settings = window->windowSettings();
    // Cleared first, so that the "none" row really runs without a date, whatever build() stored.
    // The keys can still be set up after build() because the launch report has not run yet.
    settings->remove(QStringLiteral("lastLaunchDate"));
    if (lastLaunch == QLatin1String("today"))
        settings->setValue(QStringLiteral("lastLaunchDate"), today);
    else if (lastLaunch == QLatin1String("earlier"))
        settings->setValue(QStringLiteral("lastLaunchDate"), QStringLiteral("2020/01/01"));
    settings->remove(QStringLiteral("BigData/UserDataCollectAgree"));
    settings->remove(QStringLiteral("BigData/EverEnableGa"));
    settings->remove(QStringLiteral("BigData/PC"));
    // An invalid variant stands for a user who was never asked: the key stays absent, which
    // differs from a stored 0.
    if (consent.isValid())
        settings->setValue(QStringLiteral("BigData/UserDataCollectAgree"), consent);
    if (everEnabled)
        settings->setValue(QStringLiteral("BigData/EverEnableGa"), 1);

    // One tape: which reporter, which code, which first value.
    QList<QPair<QString, int>> tape;
    // Each older signal adds two entries, v1 and then v6. So index 0 and 1 belong to the first
    // signal, and size - 2 is v1 of the last one: with three signals there are six entries and it
    // is entry 4.
    QVariantList values;
    QMetaObject::Connection a = connect(window.get(), &MainWindow::sendCommand, this,
                                        [&](int code, QVariant v1, QVariant, QVariant, QVariant, QVariant, QVariant v6) {
                                            tape.append({QStringLiteral("older"), code});
                                            values << v1 << v6;
                                        });
    // Both lambdas append to the same tape as the signals are emitted, so the tape also records
    // how the two reporters interleave.
    QMetaObject::Connection b = connect(BigDataGA4::RequireBigData(), &BigDataGA4::sendCommand, this,
                                        [&](int code, QVariant, QVariant, QVariant, QVariant, QVariant, QVariant) {
                                            tape.append({QStringLiteral("ga4"), code});
                                        });
    // The task armed for 10 s after the start is the launch report.
    QCOMPARE(createTimers.delays().last(), 10000);
    QVERIFY(createTimers.runNext()); // the 2 s task
    QVERIFY(createTimers.runNext()); // the launch report
    // The lambdas hold references to locals of this function, while the GA4 reporter and the test
    // object both outlive it. A connection left in place would write to dead variables in the next
    // row.
    disconnect(a);
    disconnect(b);

    // Per step, the older reporter first, then the GA4 reporter.
    QList<QPair<QString, int>> expected;
    // Appends one batch: the older codes of the range, then the GA4 codes of the same range. For a
    // first launch, step(0, 2) gives older first, older daily, ga4 first, ga4 daily.
    auto step = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            expected.append({QStringLiteral("older"), older.at(i)});
        for (int i = from; i < from + count; ++i)
            expected.append({QStringLiteral("ga4"), ga4.at(i)});
    };
    int at = 0;
    // Counts the codes before the page and start pair, leaving out the trailing consent code if
    // there is one. First launch: 4 - 0 - 2 = 2. Later day: 3 - 0 - 2 = 1. Consent given for the
    // first time: 3 - 1 - 2 = 0, so no batch comes before the pair.
    const int startSteps = older.size() - (pcWritten ? 1 : 0) - 2;
    if (startSteps > 0) {
        step(0, startSteps);
        at = startSteps;
    }
    step(at, 2);
    if (pcWritten)
        step(at + 2, 1);
    QCOMPARE(tape, expected);
    QCOMPARE(values.first(), QVariant(kRunning));
    QCOMPARE(values.at(1), QVariant(-1));
    if (pcWritten)
        QCOMPARE(values.at(values.size() - 2), QVariant(-1)); // Event_PC carries no version

    QCOMPARE(setting(QStringLiteral("lastLaunchDate")).toString(), today);
    QCOMPARE(setting(QStringLiteral("BigData/PC")).isValid(), pcWritten);
    // The key exists if the report wrote it or if the row had set it beforehand, whereas
    // BigData/PC may only come from the report.
    QCOMPARE(setting(QStringLiteral("BigData/EverEnableGa")).isValid(), pcWritten || everEnabled);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("~~~~[GA] isFirstTime=%1, isRunMTR=0, isRunZR=0").arg(pcWritten ? 1 : 0)));
}

void MainWindowStartupTest::administratorCheck_data()
{
    QTest::addColumn<QString>("adminGroup");
    QTest::addColumn<bool>("admin");
    // The keyword struct is required, as a function named group is in scope too and would hide the
    // type.
    const struct group *own = getgrgid(getgid());
    // Uses the primary group of the test process, so the row holds for any account. getgrgid()
    // returns null for an id without an entry, and the name then falls back to "root".
    QTest::newRow("member of the configured group") << QString::fromLocal8Bit(own ? own->gr_name : "root") << true;
    QTest::newRow("no such group") << "camvox-no-such-group" << false;
}

void MainWindowStartupTest::administratorCheck()
{
    QFETCH(QString, adminGroup);
    QFETCH(bool, admin);
    QDir().mkpath(PlatformPaths::productFolder());
    // The settings are written before build(), because the result of the check is read from the
    // finished window.
    writeSetting(QStringLiteral("BigData/appVersion"), kRunning);
    writeSetting(QStringLiteral("Permission/AdminGroup"), adminGroup);
    std::unique_ptr<MainWindow> window = build();
    QCOMPARE(window->getIsAdmin(), admin);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("check permission .. MacOS .. resultString=")));
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral(", isAdmin=%1").arg(admin ? 1 : 0)));
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowStartupTest)
#include "tst_mainwindow_startup.moc"
