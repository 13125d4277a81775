// Set-up changes in the window built by createMainWindow(): presets and
// tracking modes stored through the channel strings and handed to the live
// engine, the reset of modes a camera does not offer, remarks, trigger
// times, a database failure rolled back; the channel indicators, focus
// lines and mute marks of the shown group; the console switch; talks on a
// fake array reaching the fake camera with the saved times, presets and
// tracking modes.
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeCameraRequest.h"
#include "FakeMicServer.h"
#include "FakeShureDevice.h"
#include "FakeTesiraServer.h"
#include "GroupDatabase.h"
#include "MicLogCapture.h"
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "WindowStartRig.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"
#include "setup/PairPresetWidget.h"
#include "setup/SettingTriggerTimeWidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Each test seeds group rows with seed(), builds a real window on them with build(), and then
// drives a slot, a widget signal or a fake microphone. The outcome is read in several places: the
// database row through stored(), the window's own list through groups(), the live engine through
// the socket in dispatchState(), and the recording page or the captured log. Most tests never run
// the held-back start timers, so their engines stay unconnected; the talk and mute tests run them
// and wait for the connection. Seeding has to come before build(), and exec() needs a connection
// the window has opened.
class MainWindowSetupTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Checked first, because a failed QVERIFY leaves the function at once and nothing after it
        // touches a real profile. The driver check comes next since every test opens the encrypted
        // database.
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
        MicLogCapture::instance();
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }
    void timesReachTheLiveEngine();
    void savedTimesAndPresetDriveTheNextTalk();
    void talkThroughATrackingCamera();
    void channelStrings_data();
    void channelStrings();
    void maxModeResets_data();
    void maxModeResets();
    void failedWriteRollsBack();
    void remarks_data();
    void remarks();
    void timeDisplay();
    void focusLines();
    void indicatorsAndMuteMarks();
    void selectingAGroupRedraws();
    void wholeSystemMuteShowsOnlyTheMuteAllMark();
    void biampChannelMarksInIndexOrder();
    void consoleSwitchReachesEveryEngine();

private:
    static bool exec(const QString &statement);
    static int writes();
    // Counts every write of a group row from now on.
    static bool countWrites();
    PTZDevice roomWith(const QStringList &channels) const;
    // Reads the row back through the window's database manager, so a test can tell what was
    // written from what groups() merely holds in memory.
    PTZDevice stored(MainWindow &window, quint32 did) { return GroupDatabase::stored(*window.databaseManager(), did); }
};

// Runs one statement on a connection that is already open on the database file. Borrowing it
// avoids opening the encrypted file a second time with its key. Passing false to database() keeps
// the lookup from opening closed connections as a side effect. With no open connection on that
// file the result is false, so call it only while a window built by build() is alive.
bool MainWindowSetupTest::exec(const QString &statement)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == PlatformPaths::databaseFile()) {
            QSqlQuery query(db);
            return query.exec(statement);
        }
    }
    return false;
}

bool MainWindowSetupTest::countWrites()
{
    // SQLite triggers fire per row, so an UPDATE touching one group adds one entry, even if the
    // new values equal the old ones. The entry belongs to the same transaction as the update, so a
    // rollback removes it too. Inserts made by seed() are not counted. The && keeps the trigger
    // from being created when the table could not be.
    return exec(QStringLiteral("CREATE TABLE groupWrites (n INTEGER)"))
        && exec(QStringLiteral("CREATE TRIGGER countGroupWrites AFTER UPDATE ON DeviceV2 BEGIN "
                               "INSERT INTO groupWrites VALUES (1); END"));
}

// Gives the number of group updates since countWrites(). The -1 for a missing table or connection
// matters: a test expecting 0 writes then fails instead of passing because nothing was being
// counted.
int MainWindowSetupTest::writes()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == PlatformPaths::databaseFile()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM groupWrites")) && query.next())
                return query.value(0).toInt();
        }
    }
    return -1;
}

// Builds a complete group whose channel strings have the form preset#mode. The list is zero-based
// and the channels are one-based, so roomWith({"5#2"}) gives channel 1 "5#2" and leaves channels 2
// to 128 at "0#0". Tests with two groups must change deviceName and MicIP on the second, as every
// call returns the same ones.
PTZDevice MainWindowSetupTest::roomWith(const QStringList &channels) const
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.41"));
    g.linkState = QStringLiteral("false");
    g.cameraName = QStringLiteral("JN635");
    g.cameraID = QStringLiteral("cam-1");
    g.channelPickupMicModel = QStringLiteral("Shure");
    // All 128 channels are filled first, so a channel that a test does not name has a known string
    // to compare with.
    for (int n = 1; n <= 128; ++n)
        g.setChannel(n, QStringLiteral("0#0"));
    for (int n = 0; n < channels.size(); ++n)
        g.setChannel(n + 1, channels.at(n));
    return g;
}

void MainWindowSetupTest::timesReachTheLiveEngine()
{
    const quint32 did = seed({roomWith({})}).value(0);
    QVERIFY(did);
    {
        // The inner block destroys this window before the second one is built. The 3000 seen later
        // can therefore only have come from the database.
        std::unique_ptr<MainWindow> window = build();
        SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
        // Waits for the starting value of 1000 first, so the later 3000 is known to be a change
        // made by the signal and not the value the engine started with.
        QVERIFY(EventLoopWait::until([&]() { return socket->getTriggerPresetTime() == 1000; }, 5000));
        // The widget saves: the engine's signal first, then the stored one.
        SettingTriggerTimeWidget *widget = window->settingTriggerTimeWidget();
        // Both signals are emitted by hand with the same values: this one is for the running
        // engine, the next one for the database. The leading 0 is the group's index in the list,
        // not its database id.
        emit widget->emitUpdateTimeSocket(0, 3000, 4000, 1, 10000, 15000, 500);
        emit widget->emitUpdateTime(0, 3000, 4000, 1, 10000, 15000, 500);
        QVERIFY(EventLoopWait::until([&]() { return stored(*window, did).goPresetTime == QLatin1String("3000"); },
                                     5000));
        // Compared without waiting, because the engine's signal went out before the stored one
        // that the wait above has already seen.
        QCOMPARE(socket->getTriggerPresetTime(), 3000);
        const PTZDevice after = stored(*window, did);
        QCOMPARE(after.goBackDefaultTime, QStringLiteral("4000"));
        QCOMPARE(after.multipleSpeaker, 1);
        QCOMPARE(after.multipleSpeakerTriggerTime, 10000);
        QCOMPARE(after.multipleSpeakerQuitTime, 15000);
        QCOMPARE(after.farEndSpeakerTriggerTime, 500);
        QCOMPARE(window->groups().at(0).goPresetTime, QStringLiteral("3000"));
    }
    // A restart starts the engine with the stored times.
    std::unique_ptr<MainWindow> window = build();
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    QVERIFY(EventLoopWait::until([&]() { return socket->getTriggerPresetTime() == 3000; }, 5000));
}

void MainWindowSetupTest::savedTimesAndPresetDriveTheNextTalk()
{
    // Preset commands the fake camera receives, on the fakes' clock.
    struct Arrival
    {
        qint64 atMs = 0;
        int preset = -1;
    };
    QList<Arrival> arrivals;
    connect(camera, &FakeCamera::requestReceived, this, [&arrivals](const FakeCameraRequest &request) {
        // Accepts both spellings of a preset command and captures only the number, so
        // "ActPreset=0,7" and "cmd=load_preset:7" are both recorded as preset 7. Requests that
        // match neither, such as position reads, leave the list alone.
        static const QRegularExpression pattern(QStringLiteral("(?:ActPreset=0,|cmd=load_preset:)([0-9]+)"));
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(request.query));
        if (match.hasMatch())
            arrivals.append({FakeMicServer::clockMs(), match.captured(1).toInt()});
    });
    const auto arrived = [&arrivals](int preset) {
        for (const Arrival &a : arrivals)
            if (a.preset == preset)
                return true;
        return false;
    };
    // A lower bound with the small slack of the clocks.
    const auto earliest = [](int ms) { return qint64(ms - ms / 20 - 1); };

    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.47"));
    QVERIFY(mic);
    // The group has the same microphone address as the fake array above; that is how the window's
    // engine comes to connect to it.
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.47"));
    g.setChannel(1, QStringLiteral("5#0"));
    g.goPresetTime = QStringLiteral("1000");
    g.goBackDefaultTime = QStringLiteral("0");
    const quint32 did = seed({g}).value(0);
    QVERIFY(did);
    // Counted before the window is built, because the capture is shared by all tests and may
    // already hold such lines. The comma after the id stops device 1 from matching a line about
    // device 12.
    const int modelReports = MicLogCapture::instance().count(QStringLiteral("micModelReady .. deviceId=%1,").arg(did));
    std::unique_ptr<MainWindow> window = build();
    // The start timers are held by the rig and run by hand. Without this call the engine would not
    // start connecting and the wait below would run out.
    QVERIFY(startTimers.runNext());
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    // Talk only after the array's model report (the first one resets the
    // focus when the set-up was made for another model).
    QVERIFY(EventLoopWait::until(
        [&]() {
            return socket->getSocketStatus() == int(SocketTcpConnect::SocketStatus::Connected)
                && window->deviceListWidget()->isCameraDeviceIdOnline(int(did))
                && MicLogCapture::instance().count(QStringLiteral("micModelReady .. deviceId=%1,").arg(did))
                       > modelReports;
        },
        10000));
    QCOMPARE(socket->getTriggerPresetTime(), 1000);

    // The trigger-time dialog: 2 s to the preset, back to Preset 0 after 3 s.
    window->setCurrentDeviceIndex(0);
    window->handleTimeDisplay(0, -1, -1, -1, -1, -1, -1);
    SettingTriggerTimeWidget *dialog = window->settingTriggerTimeWidget();
    // Six times of -1 ask for the stored values, so the dialog is now loaded for group 0. Saving
    // before that could write to another group or none.
    QCOMPARE(dialog->getLoadedIndex(), 0);
    dialog->triggerPresetTimeComboBox->setCurrentIndex(2);
    // The entry is chosen by position, so its text is checked as well: a reordered list would fail
    // here and not later as a puzzling delay.
    QCOMPARE(dialog->triggerPresetTimeComboBox->currentText(), QStringLiteral("2 sec"));
    dialog->triggerGoDefaultPresetTimeComboBox->setCurrentIndex(1);
    dialog->goDefaultPresetMinuteLineEdit->setText(QStringLiteral("0"));
    // 0 minutes and 3 seconds must arrive in the database as "3000", since the stored times are
    // milliseconds.
    dialog->goDefaultPresetSecondLineEdit->setText(QStringLiteral("3"));
    dialog->SaveButton->click();
    QVERIFY(EventLoopWait::until([&]() { return stored(*window, did).goPresetTime == QLatin1String("2000"); }, 5000));
    QCOMPARE(stored(*window, did).goBackDefaultTime, QStringLiteral("3000"));
    // The database and the engine are updated by separate signals, so the engine gets a wait of
    // its own. Talking before it holds 2000 would measure the old time.
    QVERIFY(EventLoopWait::until([&]() { return socket->getTriggerPresetTime() == 2000; }, 5000));

    // A new preset for channel 1 from the pairing page.
    window->updatePresetData(0, 0, 8);
    // Only the part before the hash changes: "5#0" becomes "8#0". There is no wait, so the slot
    // has to finish its write before it returns.
    QCOMPARE(stored(*window, did).channel(1), QStringLiteral("8#0"));
    QCOMPARE(window->groups().at(0).channel(1), QStringLiteral("8#0"));

    // The next talk moves the camera to the new preset, not before 2 s.
    arrivals.clear();
    // Taken before the gate opens. Any delay on the way to the engine can then only lengthen the
    // measured time, so the lower bound cannot fail because of a slow machine.
    const qint64 talkedAt = FakeMicServer::clockMs();
    mic->setGate(1, true);
    // The stored number is one higher than the camera's: "8#0" sends preset 7, and the earlier
    // "5#0" would have sent preset 4. That is why the next line checks that 4 never arrived.
    QVERIFY(EventLoopWait::until([&]() { return arrived(7); }, 10000));
    QVERIFY(!arrived(4));
    QCOMPARE(arrivals.first().preset, 7);
    // earliest(2000) is 2000 - 100 - 1 = 1899 ms. Only the lower side is checked; the upper limit
    // is the 10 s wait.
    QVERIFY2(arrivals.first().atMs - talkedAt >= earliest(2000),
             QByteArray::number(arrivals.first().atMs - talkedAt).constData());

    // Silence brings Preset 0, not before the new 3 s.
    arrivals.clear();
    const qint64 silentAt = FakeMicServer::clockMs();
    mic->setGate(1, false);
    QVERIFY(EventLoopWait::until([&]() { return arrived(0); }, 10000));
    QCOMPARE(arrivals.first().preset, 0);
    // Here the bound is 3000 - 150 - 1 = 2849 ms, which a command sent after the 2 s preset time
    // would miss.
    QVERIFY2(arrivals.first().atMs - silentAt >= earliest(3000),
             QByteArray::number(arrivals.first().atMs - silentAt).constData());
}

void MainWindowSetupTest::talkThroughATrackingCamera()
{
    const QString account = QStringLiteral("cam-acct-7");
    const QString password = QStringLiteral("pw-sentinel-9");
    // The complete header value HTTP Basic authorisation prescribes: the scheme name, a space,
    // then the Base64 of account, colon and password. It is compared with received headers later,
    // and its encoded part is searched for in logs and files.
    const QByteArray basic = "Basic " + (account + QLatin1Char(':') + password).toUtf8().toBase64();
    camera->setCredentials(account, password);
    camera->setCheckAuthorization(true);
    camera->setValue("trk_mode", "2");
    // The three position values stay fixed, so successive reads return the same numbers and the
    // camera counts as standing still. Values that kept changing would hold back the tracking
    // command this test waits for.
    camera->setValue("ptz_p", "100");
    camera->setValue("ptz_t", "50");
    camera->setValue("ptz_z", "10");
    // A camera with tracking modes: no smart-shot item (a smart-shot answer
    // marks a camera without them).
    camera->setResponder([](const FakeCameraRequest &request, FakeCameraReply *reply) {
        if (!request.query.startsWith("Get=trk_smart_shot"))
            return false;
        *reply = FakeCameraReply::text(QByteArray());
        return true;
    });
    QList<qint64> presetFour; // arrivals of the preset-4 command
    connect(camera, &FakeCamera::requestReceived, this, [&presetFour](const FakeCameraRequest &request) {
        // The number must be followed by "&" or by the end of the query; a bare prefix test would
        // also take preset 40 for preset 4.
        if (request.query.startsWith("ActPreset=0,4&") || request.query == "ActPreset=0,4")
            presetFour.append(FakeMicServer::clockMs());
    });
    // Filters everything the camera has recorded so far, in order of arrival. It matches prefixes
    // only, so "ActPreset=0,4" would also count preset 40; the group uses just presets 4 and 6,
    // which keeps the counts exact.
    const auto commands = [this](const QByteArray &prefix) {
        QList<FakeCameraRequest> found;
        for (const FakeCameraRequest &request : camera->requests())
            if (request.query.startsWith(prefix))
                found.append(request);
        return found;
    };

    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.48"));
    QVERIFY(mic);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.48"));
    g.cameraAccount = account;
    g.cameraPassword = password;
    g.supportTracking = QStringLiteral("1");
    g.supportTrackingMode = QStringLiteral("1");
    g.setChannel(1, QStringLiteral("5#0"));
    // Preset 7 with tracking mode 2: the camera is expected to get preset 6 and later a tracking
    // command ending in 2. Channel 1 has mode 0 and so exercises the preset alone.
    g.setChannel(2, QStringLiteral("7#2"));
    // One of the trigger-time dialog's values above the engine's 1000 ms.
    g.goPresetTime = QStringLiteral("2000");
    const quint32 did = seed({g}).value(0);
    QVERIFY(did);
    const int modelReports = MicLogCapture::instance().count(QStringLiteral("micModelReady .. deviceId=%1,").arg(did));
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(startTimers.runNext());
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    DeviceListWidget *panel = window->deviceListWidget();
    QVERIFY(EventLoopWait::until(
        [&]() {
            return socket->getSocketStatus() == int(SocketTcpConnect::SocketStatus::Connected)
                && panel->isCameraDeviceIdOnline(int(did))
                && MicLogCapture::instance().count(QStringLiteral("micModelReady .. deviceId=%1,").arg(did))
                       > modelReports;
        },
        10000));
    QCOMPARE(panel->getComboBoxItemState(int(did)), 1);
    // The engine must hold the stored 2000 before the gate opens; with its own 1000 ms the delay
    // check below would fail for the wrong reason.
    QCOMPARE(socket->getTriggerPresetTime(), 2000);

    // Channel index 0: preset 4, once, with the account's Basic
    // authorisation, not before the trigger time.
    const qint64 talkedAt = FakeMicServer::clockMs();
    mic->setGate(1, true);
    QVERIFY(EventLoopWait::until([&]() { return !presetFour.isEmpty(); }, 10000));
    QVERIFY2(presetFour.first() - talkedAt >= qint64(2000 - 2000 / 20 - 1),
             QByteArray::number(presetFour.first() - talkedAt).constData());
    // Channel 1 is closed before channel 2 opens, so the second talk is clearly the only one and
    // does not compete for the focus.
    mic->setGate(1, false);

    // Channel index 1: preset 6, then position reads, then tracking mode 2
    // once the camera stands still.
    mic->setGate(2, true);
    // The longer limit has to cover the 2 s trigger time, the preset command and the position
    // reads that come before the tracking command.
    QVERIFY(EventLoopWait::until([&]() { return !commands("Set=trk_mode,3,2").isEmpty(); }, 15000));
    QCOMPARE(commands("ActPreset=0,4").size(), 1);
    QCOMPARE(commands("ActPreset=0,4").first().header("Authorization"), basic);
    QCOMPARE(commands("ActPreset=0,6").size(), 1);
    QCOMPARE(commands("ActPreset=0,6").first().header("Authorization"), basic);
    // The scan looks for three requests in turn, with -1 for not yet found. Each branch is armed
    // only by the one before it, so a position read made during start-up is not taken for one made
    // after the preset command.
    int presetAt = -1, readAt = -1, trackingAt = -1;
    const QList<FakeCameraRequest> all = camera->requests();
    for (int i = 0; i < all.size(); ++i) {
        if (presetAt < 0 && all.at(i).query.startsWith("ActPreset=0,6"))
            presetAt = i;
        else if (presetAt >= 0 && readAt < 0 && all.at(i).query.contains("ptz_p"))
            readAt = i;
        else if (readAt >= 0 && trackingAt < 0 && all.at(i).query.startsWith("Set=trk_mode,3,2"))
            trackingAt = i;
    }
    // Fails if any step is missing as well as when the order is wrong: an index that stayed at -1
    // cannot be greater than the one before it.
    QVERIFY(presetAt >= 0 && readAt > presetAt && trackingAt > readAt);
    QCOMPARE(window->dispatchState().containerItemList[0].humanTrackingMode, 2);

    // The same channel again: the request reaches the camera's dispatch,
    // which sends nothing.
    const QString same = QStringLiteral("deviceId=%1 trigger the same preset=6").arg(did);
    // Counting the log line gives the test something positive to wait for. Once the dispatch has
    // reported the repeated request, the number of preset commands can be checked at once, with no
    // fixed pause to prove that nothing was sent.
    const int sameBefore = MicLogCapture::instance().count(same);
    mic->setGate(2, false);
    mic->setGate(2, true);
    QVERIFY(EventLoopWait::until([&]() { return MicLogCapture::instance().count(same) > sameBefore; }, 10000));
    QCOMPARE(commands("ActPreset=0,6").size(), 1);
    mic->setGate(2, false);

    // No log line holds the account, the password or the credential, nor
    // does any file of the data folders (the database is encrypted).
    for (const QString &text : MicLogCapture::instance().texts()) {
        QVERIFY2(!text.contains(password), qPrintable(text));
        QVERIFY2(!text.contains(account), qPrintable(text));
        // mid(6) drops the six characters of "Basic " so that the encoded credential is found even
        // when it is logged without the scheme name.
        QVERIFY2(!text.contains(QString::fromLatin1(basic.mid(6))), qPrintable(text));
    }
    // The window is destroyed before the folders are read, so anything it writes while closing is
    // searched too.
    window.reset();
    for (const QString &folder : {PlatformPaths::dataRoot(), PlatformPaths::sharedFolder(),
                                  PlatformPaths::productFolder(), PlatformPaths::logFolder()}) {
        const QByteArray files = SecretScan::readFolder(folder);
        for (const QByteArray &secret : {password.toUtf8(), account.toUtf8(), basic.mid(6)})
            QVERIFY2(!files.contains(secret), qPrintable(folder));
    }
}

void MainWindowSetupTest::channelStrings_data()
{
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<bool>("mode"); // false: updatePresetData, true: updateHumanTrackingData
    QTest::addColumn<int>("updateIndex");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("channel"); // the channel index expected to change, -1: none
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("logged");
    const QList<int> first{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("preset already stored") << "5#2" << false << 0 << first << 0 << 5 << -1 << "5#2" << true;
    // A string without a hash is read as a bare preset: "7" with the new preset 9 becomes "9#0",
    // gaining mode 0.
    QTest::newRow("no hash, new preset") << "7" << false << 0 << first << 0 << 9 << 0 << "9#0" << true;
    QTest::newRow("new preset keeps the mode") << "5#2" << false << 0 << first << 0 << 9 << 0 << "9#2" << true;
    // -1 stands for no choice and is stored as mode 0; the preset in front of the hash stays, so
    // "5#2" becomes "5#0".
    QTest::newRow("mode -1 stored as 0") << "5#2" << true << 0 << first << 0 << -1 << 0 << "5#0" << true;
    QTest::newRow("mode already stored") << "5#2" << true << 0 << first << 0 << 2 << -1 << "5#2" << true;
    // A negative group index ends the call before its log line, whereas a row outside the page, in
    // the next case, is logged first and then dropped.
    QTest::newRow("negative index") << "5#2" << false << -1 << first << 0 << 9 << -1 << "5#2" << false;
    QTest::newRow("row outside the page") << "5#2" << false << 0 << first << 8 << 9 << -1 << "5#2" << true;
    // The page shows channel indexes 8 to 15, so row 1 is index 9, stored as channel 10. The text
    // "5#2" sits in channel 1 and plays no part; channel 10 goes from "0#0" to "4#0".
    QTest::newRow("second page row") << "5#2" << false << 0 << QList<int>{8, 9, 10, 11, 12, 13, 14, 15} << 1 << 4
                                     << 9 << "4#0" << true;
}

void MainWindowSetupTest::channelStrings()
{
    QFETCH(QString, storedText);
    QFETCH(bool, mode);
    QFETCH(int, updateIndex);
    QFETCH(QList<int>, rows);
    QFETCH(int, row);
    QFETCH(int, value);
    QFETCH(int, channel);
    QFETCH(QString, expected);
    QFETCH(bool, logged);
    const quint32 did = seed({roomWith({storedText})}).value(0);
    std::unique_ptr<MainWindow> window = build();
    // Installed after the window is built, because it needs the window's open connection and
    // because updates made during start-up must not be counted.
    QVERIFY(countWrites());
    PairPresetWidget *page = window->pairPresetWidget();
    page->setShowingChannelNumberList(rows);
    const int reloads = page->getReloadCount();
    // Emptied so that only the call under test can supply the log line looked for below.
    MicLogCapture::instance().clear();

    if (mode)
        window->updateHumanTrackingData(updateIndex, row, value);
    else
        window->updatePresetData(updateIndex, row, value);
    const QString line = mode ? QStringLiteral("updateHumanTrackingData ..  updateIndex=")
                              : QStringLiteral("updatePresetData ..  updateIndex=");
    QCOMPARE(MicLogCapture::instance().contains(line), logged);
    const PTZDevice after = stored(*window, did);
    // A value that is already stored, or an index or row that leads nowhere, must cost neither an
    // update nor a redraw.
    if (channel < 0) {
        QCOMPARE(writes(), 0);
        QCOMPARE(page->getReloadCount(), reloads);
        QCOMPARE(after.channel(1), storedText);
        return;
    }
    // Exactly one update: the change must not be saved once per channel or repeated by the reload
    // that follows.
    QCOMPARE(writes(), 1);
    QCOMPARE(after.channel(channel + 1), expected);
    QCOMPARE(window->groups().at(0).channel(channel + 1), expected);
    QVERIFY(page->getReloadCount() > reloads);
    // The engine got the reloaded list: its channel table has the new string.
    QCOMPARE(window->dispatchState().containerItemList[0].socket->getChList().value(channel), expected);
}

void MainWindowSetupTest::maxModeResets_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("supportTracking");
    QTest::addColumn<int>("maxMode");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("expectedWrites");
    // Only modes above the maximum are reset: with 2 as the limit, "5#3" becomes "5#0" and "5#1"
    // stays. However many channels change, the group is written once.
    QTest::newRow("maximum 2") << QStringList{"5#3", "5#1"} << 1 << 2 << QStringList{"5#0", "5#1"} << 1;
    // Without tracking support the maximum no longer counts: mode 4 is within 4 and is still
    // reset.
    QTest::newRow("no tracking") << QStringList{"5#1", "6#4", "7#0"} << 0 << 4 << QStringList{"5#0", "6#0", "7#0"}
                                 << 1;
    QTest::newRow("no hash untouched") << QStringList{"7", "8"} << 0 << 0 << QStringList{"7", "8"} << 0;
    // A mode equal to the maximum is allowed, so "6#2" survives a limit of 2 and the row is not
    // written.
    QTest::newRow("no change, no write") << QStringList{"5#1", "6#2"} << 1 << 2 << QStringList{"5#1", "6#2"} << 0;
}

void MainWindowSetupTest::maxModeResets()
{
    QFETCH(QStringList, before);
    QFETCH(int, supportTracking);
    QFETCH(int, maxMode);
    QFETCH(QStringList, after);
    QFETCH(int, expectedWrites);
    const quint32 did = seed({roomWith(before)}).value(0);
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(countWrites());
    // Another camera id: nothing.
    window->updateHumanTrackingMaxMode(QStringLiteral("other"), int(did), 0, 0, 0);
    // The call just made carried no support and maximum 0, which would have reset "5#3" had the
    // camera id matched. Zero writes therefore shows that the id is compared.
    QCOMPARE(writes(), 0);
    // The 7 must not act as the limit: in the first case mode 3 is reset although it is below 7,
    // because the last argument is 2.
    window->updateHumanTrackingMaxMode(QStringLiteral("cam-1"), int(did), supportTracking, 7, maxMode);
    QCOMPARE(writes(), expectedWrites);
    const PTZDevice result = stored(*window, did);
    for (int n = 0; n < after.size(); ++n)
        QCOMPARE(result.channel(n + 1), after.at(n));
}

void MainWindowSetupTest::failedWriteRollsBack()
{
    const quint32 did = seed({roomWith({QStringLiteral("5#2")})}).value(0);
    std::unique_ptr<MainWindow> window = build();
    // RAISE(ABORT) makes every update of a group row fail and undoes that statement, but leaves a
    // surrounding transaction open. Ending it is up to the code under test, which the later write
    // checks.
    QVERIFY(exec(QStringLiteral(
        "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON DeviceV2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    const int reloads = window->pairPresetWidget()->getReloadCount();
    window->updatePresetData(0, 0, 9);
    window->handleUpdateTime(0, 3000, 0, 0, 5000, 5000, 0);
    // The list in memory must fall back together with the database; otherwise the window would
    // show a preset that is gone after a restart.
    QCOMPARE(window->groups().at(0).channel(1), QStringLiteral("5#2"));
    QCOMPARE(window->groups().at(0).goPresetTime, stored(*window, did).goPresetTime);
    QCOMPARE(window->pairPresetWidget()->getReloadCount(), reloads);
    // The connection is usable after the rollback: a later write lands.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER refuseUpdate")));
    window->updatePresetData(0, 0, 9);
    // The retry gives "9#2": the mode survived both refused calls, and the connection is not stuck
    // in a failed transaction.
    QCOMPARE(stored(*window, did).channel(1), QStringLiteral("9#2"));
}

void MainWindowSetupTest::remarks_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("storedChannel"); // -1: nothing stored
    QTest::addColumn<bool>("redrawn");
    const QList<int> first{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("kept untrimmed") << first << 2 << "  front row  " << 2 << true;
    // Row 0 exists on the page but points at channel index 200, beyond the 128 channels. Nothing
    // is stored, yet the page is still redrawn, which puts the stored remark back.
    QTest::newRow("channel outside 0..127") << QList<int>{200, 1, 2, 3, 4, 5, 6, 7} << 0 << "lost" << -1 << true;
    // The page has rows 0 to 7, so row 9 has no channel at all and even the redraw is left out.
    QTest::newRow("row outside the page") << first << 9 << "lost" << -1 << false;
}

void MainWindowSetupTest::remarks()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, storedChannel);
    QFETCH(bool, redrawn);
    const quint32 did = seed({roomWith({})}).value(0);
    std::unique_ptr<MainWindow> window = build();
    window->setCurrentDeviceIndex(0);
    PairPresetWidget *page = window->pairPresetWidget();
    page->setShowingChannelNumberList(rows);
    const int reloads = page->getReloadCount();
    page->clearLastRemarks(); // the page's own redraws record too
    window->updateRemarks(row, text, false);
    const PTZDevice after = stored(*window, did);
    // With storedChannel 2 only remark 3 may hold the text; with -1 no n matches and all eight
    // must be empty. The comparison is exact, so the spaces around "  front row  " have to be
    // kept.
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(after.remark(n), n == storedChannel + 1 ? text : QString());
    QCOMPARE(page->getReloadCount() > reloads, redrawn);
    if (redrawn)
        QCOMPARE(page->getLastRemarks(), (QVariantList{row, rows.value(row), false}));
    else
        QVERIFY(page->getLastRemarks().isEmpty());
}

void MainWindowSetupTest::timeDisplay()
{
    PTZDevice g = roomWith({});
    // Unusual values, different from those handed over below, so that times read from the database
    // cannot be mistaken for them.
    g.goPresetTime = QStringLiteral("1800");
    g.goBackDefaultTime = QStringLiteral("9000");
    QVERIFY(seed({g}).value(0));
    std::unique_ptr<MainWindow> window = build();
    SettingTriggerTimeWidget *widget = window->settingTriggerTimeWidget();
    const int texts = widget->getRetranslationCount();
    // Values handed over: shown in the widget, which stays hidden.
    window->handleTimeDisplay(0, 1200, 0, 0, 5000, 5000, 0);
    QCOMPARE(widget->getShownTimes(), (QList<int>{0, 1200, 0, 0, 5000, 5000, 0}));
    QVERIFY(widget->isHidden());
    // Six -1: the stored times are loaded and the widget shown.
    window->handleTimeDisplay(0, -1, -1, -1, -1, -1, -1);
    QCOMPARE(widget->getLoadedIndex(), 0);
    QCOMPARE(widget->getLoadedTimes().mid(0, 2), (QList<int>{1800, 9000}));
    QVERIFY(!widget->isHidden());
    // Two calls, two refreshes of the texts: both the hidden and the shown path retranslate the
    // widget once.
    QCOMPARE(widget->getRetranslationCount(), texts + 2);
}

void MainWindowSetupTest::focusLines()
{
    PTZDevice other = roomWith({});
    other.deviceName = QStringLiteral("Side");
    other.MicIP = QStringLiteral("192.0.2.42");
    const QList<quint32> ids = seed({roomWith({}), other});
    // Written before the window is built, because the window takes the switch over when it starts;
    // a later change needs refreshAudioLocationLogSwitch().
    writeSetting(QStringLiteral("KeepMicCommand/AudioLocation"), 1);
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(window->getAudioLocationLogEnabled());
    window->setCurrentDeviceIndex(0);
    window->setConsoleLogEnabled(true);
    PairPresetWidget *page = window->pairPresetWidget();
    page->clearFocusCalls();
    QSignalSpy console(window.get(), &MainWindow::appendToConsoleWindow);
    const auto focusLines = [&]() {
        QStringList lines;
        for (const QList<QVariant> &args : console) {
            const QString line = args.at(0).toString();
            // "focused" is also part of "unfocused", so this one filter collects both kinds of
            // line.
            if (line.contains(QLatin1String("focused")))
                lines.append(line);
        }
        return lines;
    };

    // QJsonObject keeps its keys sorted, so the compact text begins with azimuth whatever the
    // order here. The pattern below relies on that.
    const QJsonObject report{{QStringLiteral("azimuth"), 45}, {QStringLiteral("channel"), 1}};
    // The first argument is a zero-based channel index while the text shown to the user counts
    // from 1, so index 0 is reported as Channel 1.
    window->configChannelLabelFocus(0, int(ids.at(0)), QVariant::fromValue(QJsonDocument(report)));
    QCOMPARE(focusLines().size(), 1);
    const QRegularExpression shape(QStringLiteral(
        "^\\[\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\[Group Room JN635\\+Shure\\] "
        "Channel 1 is focused\\. By \\{\"azimuth\":45,\"channel\":1\\}$"));
    QVERIFY2(shape.match(focusLines().first()).hasMatch(), qPrintable(focusLines().first()));
    QList<QPair<int, bool>> expected;
    // A focus touches every row of the page: the focused one gets true and the other seven false,
    // which clears an earlier focus. An unfocus, tested below, makes a single call.
    for (int channel = 0; channel < 8; ++channel)
        expected.append({channel, channel == 0});
    QCOMPARE(page->getFocusCalls(), expected);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("configChannelLabelFocus .. triggerChId=0, deviceId=%1, currentDeviceIndex=0").arg(ids.at(0))));

    // Without a report nothing follows the sentence; an unfocus touches only its row.
    page->clearFocusCalls();
    window->configChannelLabelUnfocus(3, int(ids.at(0)), QVariant());
    QVERIFY(focusLines().last().endsWith(QLatin1String("] Channel 4 is unfocused.")));
    QCOMPARE(page->getFocusCalls(), (QList<QPair<int, bool>>{{3, false}}));

    // A group not shown: the line, but the page stays.
    page->clearFocusCalls();
    window->configChannelLabelFocus(2, int(ids.at(1)), QVariant());
    // The line names the group that sent the report, Side, although Room is the one on the page.
    QVERIFY(focusLines().last().contains(QLatin1String("[Group Side JN635+Shure] Channel 3 is focused.")));
    QVERIFY(page->getFocusCalls().isEmpty());

    // Console off: no line, the labels still change.
    const int before = focusLines().size();
    // The count is kept in a variable because the spy goes on collecting; it stays the reference
    // for the next two steps, which must add no line either.
    window->setConsoleLogEnabled(false);
    window->configChannelLabelFocus(1, int(ids.at(0)), QVariant());
    QCOMPARE(focusLines().size(), before);
    QCOMPARE(page->getFocusCalls().size(), 8);

    // No group shown: neither line nor page.
    window->setConsoleLogEnabled(true);
    window->setCurrentDeviceIndex(-1);
    page->clearFocusCalls();
    window->configChannelLabelFocus(1, int(ids.at(0)), QVariant());
    window->configAudioIndicatorShow(1, int(ids.at(0)));
    QCOMPARE(focusLines().size(), before);
    QVERIFY(page->getFocusCalls().isEmpty());

    // With the log switch off the slots write no line.
    window->windowSettings()->setValue(QStringLiteral("KeepMicCommand/AudioLocation"), 0);
    window->refreshAudioLocationLogSwitch();
    QVERIFY(!window->getAudioLocationLogEnabled());
    // Earlier calls in this test logged triggerChId=1 themselves, so the capture must be emptied
    // before the absence of that text means anything.
    MicLogCapture::instance().clear();
    window->setCurrentDeviceIndex(0);
    window->configChannelLabelFocus(1, int(ids.at(0)), QVariant());
    window->configAudioIndicatorShow(1, int(ids.at(0)));
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("triggerChId=1")));
}

void MainWindowSetupTest::indicatorsAndMuteMarks()
{
    PTZDevice other = roomWith({});
    other.deviceName = QStringLiteral("Side");
    other.MicIP = QStringLiteral("192.0.2.43");
    const QList<quint32> ids = seed({roomWith({}), other});
    std::unique_ptr<MainWindow> window = build();
    window->setCurrentDeviceIndex(0);
    PairPresetWidget *page = window->pairPresetWidget();
    page->configAudioIndicatorVisibility(5, false);
    window->configAudioIndicatorShow(5, int(ids.at(0)));
    QVERIFY(page->getAudioIndicatorVisibility(5));
    window->configAudioIndicatorHide(5, int(ids.at(0)));
    QVERIFY(!page->getAudioIndicatorVisibility(5));
    // Another group's report, or a channel on no row, changes nothing.
    window->configAudioIndicatorShow(5, int(ids.at(1)));
    QVERIFY(!page->getAudioIndicatorVisibility(5));
    const QList<int> shown = page->getShowingChannelNumberList();
    QVERIFY(!shown.contains(20));
    // All indicators are switched on first, so that a hide that wrongly picked some row would show
    // up as an indicator turned off.
    for (int channel : shown)
        page->configAudioIndicatorVisibility(channel, true);
    window->configAudioIndicatorHide(20, int(ids.at(0))); // no row shows channel 20
    for (int channel : shown)
        QVERIFY(page->getAudioIndicatorVisibility(channel));

    window->handleMuteAll(true, int(ids.at(1)));
    QVERIFY(!page->getMuteAllVisibility());
    window->handleMuteAll(true, int(ids.at(0)));
    QVERIFY(page->getMuteAllVisibility());
    window->handleMuteChannelPage(int(ids.at(1)), true, 3, true);
    QVERIFY(page->getMuteMarks().isEmpty());
    window->handleMuteChannelPage(int(ids.at(0)), true, 3, true);
    // The recorded mark lists the muted state, the channel and the last flag, without the device
    // id, which only decides whether the page is addressed.
    QCOMPARE(page->getMuteMarks(), (QList<QVariantList>{{true, 3, true}}));

    // A connection that is not up: no mute at all, no page marks.
    page->clearMuteMarks();
    // The start timers are not run in this test, so the engine has no connection. The reset then
    // takes away the mark set by handleMuteAll() above and adds none for single channels.
    window->resetMuteStatus();
    QVERIFY(!page->getMuteAllVisibility());
    QVERIFY(page->getMuteMarks().isEmpty());
}

void MainWindowSetupTest::selectingAGroupRedraws()
{
    PTZDevice other = roomWith({});
    other.deviceName = QStringLiteral("Side");
    other.MicIP = QStringLiteral("192.0.2.44");
    const QList<quint32> ids = seed({roomWith({}), other});
    std::unique_ptr<MainWindow> window = build();
    PairPresetWidget *page = window->pairPresetWidget();
    // Every row is lit first; otherwise the checks after the switch would pass on a page that was
    // never cleared.
    for (int row = 0; row < 8; ++row) {
        page->configAudioIndicatorVisibility(row, true);
        page->configChannelLabelFocus(row, true);
    }
    MicLogCapture::instance().clear();
    // The switch to group 1 must wipe what group 0 left on the page, then have the new group's
    // engine report its state again. The log lines further down show that the engine of group 0 is
    // not asked.
    window->handleUpdatePresetInfo(1, true);
    QCOMPARE(window->getCurrentDeviceIndex(), 1);
    QCOMPARE(page->getLastPresetUpdate(), 1);
    for (int row = 0; row < 8; ++row) {
        QVERIFY(!page->getAudioIndicatorVisibility(row));
        QVERIFY(!page->getChannelLabelFocus(row));
    }
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("MainWindow::handleUpdatePresetInfo currentDeviceIndex= 1")));
    // The shown group's engine re-sends its own state.
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("updateChannelState .. deviceID=%1,").arg(ids.at(1))));
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("updateChannelState .. deviceID=%1,").arg(ids.at(0))));

    // Outside the list: the index is taken, the page is left alone.
    const int updates = page->getLastPresetUpdate();
    // Index 7 is past the end of a list of two groups, so the page must keep the update it
    // recorded last.
    window->handleUpdatePresetInfo(7, true);
    QCOMPARE(page->getLastPresetUpdate(), updates);
}

void MainWindowSetupTest::wholeSystemMuteShowsOnlyTheMuteAllMark()
{
    FakeShureDevice *mic = microphone(QStringLiteral("192.0.2.46"));
    QVERIFY(mic);
    PTZDevice g = roomWith({});
    g.MicIP = QStringLiteral("192.0.2.46");
    // roomWith() turns the link off, but this test needs a live connection to the fake array.
    g.linkState = QStringLiteral("true");
    QVERIFY(seed({g}).value(0));
    std::unique_ptr<MainWindow> window = build();
    QVERIFY(startTimers.runNext());
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    QVERIFY(EventLoopWait::until(
        [&]() { return socket->getSocketStatus() == int(SocketTcpConnect::SocketStatus::Connected); }, 10000));
    mic->setMuted(true);
    // The mute is given at the array and has to travel to the engine. Resetting earlier would read
    // a state in which nothing is muted.
    QVERIFY(EventLoopWait::until([&]() { return socket->getIsMuteAll(); }, 10000));
    window->setCurrentDeviceIndex(0);
    PairPresetWidget *page = window->pairPresetWidget();
    // Marks recorded while the group was being selected are dropped, so the check below sees only
    // what resetMuteStatus() does.
    page->clearMuteMarks();
    window->resetMuteStatus();
    QVERIFY(page->getMuteAllVisibility());
    // With everything muted the one overall mark replaces the channel marks; showing both would
    // repeat the same fact on each row.
    QVERIFY(page->getMuteMarks().isEmpty());
}

void MainWindowSetupTest::biampChannelMarksInIndexOrder()
{
    // Twelve audio sources: their tokens sort 1, 10, 11, 12, 2 ... as text,
    // the page must get them by channel number.
    FakeTesiraServer server;
    server.setAccount(QStringLiteral("default"), QStringLiteral("tesira pass"));
    server.setAliases({QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1")});
    server.setNumChannels(QStringLiteral("BrenaParleMic1"), 12);
    QVERIFY(server.start());
    const QString micIp = QStringLiteral("192.0.2.47");
    // Leads the engine from the group's address to the port the fake server picked when it
    // started, so the server must be running before this line.
    seam->setEndpointFor(micIp, QStringLiteral("Biamp"), -1, server.port());
    PTZDevice biamp = group(QStringLiteral("Biamp room"), micIp);
    biamp.channelPickupMicModel = QStringLiteral("Biamp Tesira");
    biamp.chNum = QStringLiteral("16");
    biamp.micUsername = QStringLiteral("default");
    biamp.micPassword = QStringLiteral("tesira pass");
    QVERIFY(seed({biamp}).value(0));
    std::unique_ptr<MainWindow> window = build();
    // Several start steps may be queued, and running one may queue another, so the loop goes on
    // until none is left.
    while (startTimers.runNext()) {
    }
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    QVERIFY(socket);
    // Every mute subscription is out before the reports.
    QVERIFY(EventLoopWait::until(
        [&]() {
            // Channel 12 is the last of the sources, and its subscription stands for those before
            // it. The space after 12 keeps a longer number from matching. A report published
            // before its subscription could be lost.
            return server.receivedCommands().filter(QStringLiteral("subscribe mute 12 ")).size() == 1;
        },
        15000));
    // Chosen to tell the two orders apart: sorted as text, 10 and 11 come before 2; sorted by
    // number, after it.
    const QList<int> muted{2, 10, 11};
    for (int token : muted)
        server.publish(QStringLiteral("! \"publishToken\":\"CamvoxAudioSource%1\" \"value\":true").arg(token));
    QVERIFY(EventLoopWait::until(
        [&]() {
            // Created anew for each poll, so entries from an earlier attempt cannot make the map
            // look complete.
            QMap<int, bool> map;
            bool enabled = false;
            // The size is checked too, because value() returns false for a missing key: an
            // unreported channel would otherwise look the same as an open one.
            return socket->getIsMuteChannelPage(map, enabled) && map.size() == 12 && map.value(2) && map.value(10)
                && map.value(11);
        },
        15000));
    window->setCurrentDeviceIndex(0);
    PairPresetWidget *page = window->pairPresetWidget();
    page->clearMuteMarks();
    window->resetMuteStatus();
    QVERIFY(!page->getMuteAllVisibility());
    QList<QVariantList> expected;
    // One mark for each of the 12 sources, muted or not, even though the group is set up for 16
    // channels. Comparing lists also checks the order, so marks sorted as text would fail.
    for (int index = 1; index <= 12; ++index)
        expected.append(QVariantList{muted.contains(index), index, true});
    QCOMPARE(page->getMuteMarks(), expected);
}

void MainWindowSetupTest::consoleSwitchReachesEveryEngine()
{
    PTZDevice other = roomWith({});
    other.deviceName = QStringLiteral("Side");
    other.MicIP = QStringLiteral("192.0.2.45");
    QCOMPARE(seed({roomWith({}), other}).size(), 2);
    std::unique_ptr<MainWindow> window = build();
    // A reference to the window's own list and not a copy, so both rounds of checks read the
    // engines the switch acts on.
    const QVector<ContainerItem> &groupSlots = window->dispatchState().containerItemList;
    window->setConsoleLogEnabled(true);
    QVERIFY(window->getConsoleLogEnabled());
    QVERIFY(groupSlots.at(0).socket->isConsoleLogEnabled());
    QVERIFY(groupSlots.at(1).socket->isConsoleLogEnabled());
    window->setConsoleLogEnabled(false);
    // Switching off is checked on both engines as well; one left on would go on sending console
    // lines for a group nobody is looking at.
    QVERIFY(!groupSlots.at(0).socket->isConsoleLogEnabled());
    QVERIFY(!groupSlots.at(1).socket->isConsoleLogEnabled());
}

// Supplies main(), which creates the application object and runs the private slots as tests. The
// moc file has to be included after it because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(MainWindowSetupTest)
#include "tst_mainwindow_setup.moc"
