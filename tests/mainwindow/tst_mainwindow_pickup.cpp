// The microphone account, the reported model, the shared Bosch log-in, the
// channel pick-up and the coverage rows in the window built by
// createMainWindow(), over a real encrypted database with fake devices on
// loopback and the usage reporters recorded.
#include "AutoSerialFileLogger.h"
#include "EventLoopWait.h"
#include "FakeBoschRest.h"
#include "FakeCamera.h"
#include "FakeCameraRequest.h"
#include "FakeClearOneTelnet.h"
#include "FakeMicServer.h"
#include "FakeNureva.h"
#include "GroupDatabase.h"
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "TraceHub.h"
#include "UsageEventRecorder.h"
#include "WindowStartRig.h"
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/BoschLoginRecord.h"
#include "foundation/CoverageData.h"
#include "foundation/Util.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"
#include "setup/ChannelMapDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/PairPresetWidget.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using Reporter = UsageEventRecorder::Reporter;

namespace {

// The four account strings are unusual enough that the log search in accountRefusedAndStored can
// look for each one verbatim without matching ordinary log text.
const QString kUser = QStringLiteral("MicOperator7");
const QString kWrong = QStringLiteral("Wr0ng-Secret");
const QString kRight = QStringLiteral("R1ght-Secret");
const QString kLost = QStringLiteral("L0st-Secret");

// Runs one statement on the window's own open connection.
bool execOnWindowDatabase(const QString &statement)
{
    // Passing false to database() returns the connection without opening it, so just a connection
    // that is already open on the application's database file is accepted. A window must therefore
    // exist before this is called; without one the loop finds no match and the result is false.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == PlatformPaths::databaseFile()) {
            QSqlQuery query(db);
            return query.exec(statement);
        }
    }
    return false;
}

bool refuseUpdates()
{
    // RAISE(ABORT) makes an UPDATE of either table fail while SELECT still works, so a case can
    // provoke a failed store and then read the old row back. The names carry no IF NOT EXISTS, so
    // a second call on the same database returns false.
    return execOnWindowDatabase(QStringLiteral("CREATE TRIGGER refuseDevice BEFORE UPDATE ON DeviceV2 BEGIN "
                                               "SELECT RAISE(ABORT, 'refused'); END"))
        && execOnWindowDatabase(QStringLiteral("CREATE TRIGGER refuseAdditional BEFORE UPDATE ON additionalData "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
}

// Sets the index and the four edges only. The profile and group ids keep their defaults, which is
// why seedRows fills them in before it inserts a row.
CoverageData area(int idx, int left, int right, int top, int bottom)
{
    CoverageData d;
    d.coverageIdx = idx;
    d.left = left;
    d.right = right;
    d.top = top;
    d.bottom = bottom;
    return d;
}

} // namespace

// Qt Test calls init before and cleanup after each data row, so each row gets its own rig and its
// own window. A case seeds its groups first, builds the window over them, then drives it by
// signals or direct calls and compares four places: the database, the window's group list, the
// connection object and the recorded usage events.
class MainWindowPickupTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void accountRefusedAndStored();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // for each row added here. Renaming one of the two without the other breaks the pairing.
    void modelReport_data();
    void modelReport();
    void boschLogInHandedOver_data();
    void boschLogInHandedOver();
    void pickupButton_data();
    void pickupButton();
    void pickupMode_data();
    void pickupMode();
    void talkerPositionAndThreshold_data();
    void talkerPositionAndThreshold();
    void coverageEditStoresOneRow();
    void nurevaMarkerAndAreas_data();
    void nurevaMarkerAndAreas();
    void activePositionFieldsStored();
    void nurevaTalkerInAreaMovesTheCamera();

private:
    // One stored group of brand `brand` reporting model `port`, the window
    // built over it with group 0 current; its id.
    quint32 startOne(PTZDevice g);
    // The nine blank coverage rows of profile 0 a new group gets, and the
    // group's calibration row when it has calibration values.
    static bool seedRows(quint32 did, PTZDevice g);
    // Reads the row again on each call through the window's own database manager, so it shows what
    // was really written and not the window's list. It needs a live window.
    PTZDevice stored(quint32 did) { return GroupDatabase::stored(*window->databaseManager(), did); }
    // The seeded rows start at index -1, so the row of area n is expected at position n + 1: area
    // 3 is read as value(4).
    QList<CoverageData> coverage(quint32 did)
    {
        QList<CoverageData> rows;
        window->databaseManager()->getCoverageData(rows, int(did));
        return rows;
    }
    // Keeps the order in which the events were recorded; cases rely on that to tell the two
    // reporters apart by position.
    QList<UsageEventRecorder::Event> eventsNamed(const QString &key) const;

    // Empty until startOne or a case builds it. A case may also release it early, as the log
    // search does, and cleanup copes with that because resetting an empty pointer does nothing.
    std::unique_ptr<MainWindow> window;
    // Attached once for the whole run and emptied by init. Cases that count events clear it again
    // after the window has started, so that start-up events are not counted.
    UsageEventRecorder recorder;
};

void MainWindowPickupTest::initTestCase()
{
    // This check comes first because a failed QVERIFY leaves the function, and the lines below
    // delete log files and start writing new ones.
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(SqlCipherDriverLoader::ensureAvailable());
    Util::cleanLogFiles();
    auto *logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    // Logging has to be running for real: two cases read the log folder back and look for text in
    // it.
    hub->startLog();
    recorder.attach(BigData::RequireBigData());
    recorder.attach(BigDataGA4::RequireBigData());
}

void MainWindowPickupTest::init()
{
    // When this check fails Qt Test does not run the case itself, so the cases can rely on the
    // rig's members being set up.
    QVERIFY(setUpRig());
    recorder.clear();
    // The Bosch log-in registry lives for the process: every case starts empty.
    for (int did = 0; did < 64; ++did)
        Util::removeBoschLogging(did, QString(), QString(), QString());
}

void MainWindowPickupTest::cleanup()
{
    // The window goes before the rig because it was built by the rig and is connected to the rig's
    // fakes. This also runs after a failed check, where the case returned early and left the
    // window alive.
    window.reset();
    tearDownRig();
}

quint32 MainWindowPickupTest::startOne(PTZDevice g)
{
    // value(0) gives 0 when seeding returned an empty list, so the one test of did covers that
    // failure too. Callers check the returned id because 0 stands for any failed step here.
    const quint32 did = seed({g}).value(0);
    if (!did || !seedRows(did, g))
        return 0;
    // Building comes after seedRows so that the window starts over a complete set of rows.
    window = build();
    // Several signals the cases emit, such as the pick-up mode, carry no group id. They act on the
    // current group, so group 0 has to be selected first.
    window->setCurrentDeviceIndex(0);
    return did;
}

bool MainWindowPickupTest::seedRows(quint32 did, PTZDevice g)
{
    DBManager manager;
    // Uses a manager of its own because the window, and with it the window's manager, does not
    // exist yet.
    if (manager.initDB(QString()) < 0)
        return false;
    QList<CoverageData> existing;
    manager.getCoverageData(existing, int(did));
    // Runs from -1 to 7, which makes nine rows. The list is read once before the loop and not
    // refreshed, so the test of it means "had no rows at the start": a group that already has rows
    // is left alone, and the first insert does not end the loop.
    for (int idx = -1; existing.isEmpty() && idx <= 7; ++idx) {
        CoverageData row = area(idx, 0, 0, 0, 0);
        row.profileId = 0;
        row.did = did;
        if (!manager.addCoverageData(row))
            return false;
    }
    if (g.calibrationPara.isEmpty())
        return true;
    // The parameter is a copy, so writing the new id into did and cid here does not change the
    // caller's group.
    g.did = did;
    g.cid = did;
    return manager.addCalibrationData(g);
}

QList<UsageEventRecorder::Event> MainWindowPickupTest::eventsNamed(const QString &key) const
{
    QList<UsageEventRecorder::Event> found;
    for (const UsageEventRecorder::Event &e : recorder.events) {
        if (e.key == key)
            found.append(e);
    }
    return found;
}

void MainWindowPickupTest::accountRefusedAndStored()
{
    FakeClearOneTelnet fake;
    // The fake accepts this one account, so the group's stored kWrong is refused and kRight, sent
    // later, gets in.
    fake.setAccount(kUser, kRight);
    QVERIFY(fake.listen());
    const QString micIp = QStringLiteral("192.0.2.81");
    // The group's address comes from a range reserved for documentation. The seam sends
    // connections meant for it to the fake's port on loopback.
    seam->setEndpointFor(micIp, QStringLiteral("Clearone"), 2, fake.port());
    PTZDevice g = group(QStringLiteral("Room"), micIp);
    g.channelPickupMicModel = QStringLiteral("Clearone");
    // The port field holds the model the microphone reported, so an empty value is a group whose
    // microphone has not reported yet.
    g.port.clear();
    g.micUsername = kUser;
    g.micPassword = kWrong;
    const quint32 did = startOne(g);
    QVERIFY(did);
    // Connecting is deferred to a queued start step. Nothing reaches the fake until this step is
    // run by hand.
    QVERIFY(startTimers.runNext());
    DeviceListWidget *panel = window->deviceListWidget();
    QVERIFY(EventLoopWait::until([&]() { return panel->getMicAccountRequests().contains(int(did)); }, 10000));
    // Exactly one refusal means the engine has asked for an account instead of repeating the wrong
    // password up to this point.
    QCOMPARE(fake.refusedLogins(), 1);
    // Collected over the whole list, since the entry of this group is identified by its id and not
    // by its position; status 2 is the one expected after a refusal.
    bool refusedShown = false;
    for (const auto &item : panel->getOnlineMicList())
        refusedShown = refusedShown || (item.deviceId == int(did) && item.status == 2);
    QVERIFY(refusedShown);

    // A new account: stored, and the fake sees a log-in with it.
    emit panel->emitUpdateMicAccount(int(did), kUser, kRight);
    // No wait stands between the signal and these two checks, so the account must be stored and
    // the list updated before the emit returns. Just the log-in over the network is waited for.
    QCOMPARE(stored(did).micPassword, kRight);
    QCOMPARE(window->groups().at(0).micPassword, kRight);
    QVERIFY(fake.waitForLine(kRight, 1, 10000));
    QVERIFY(EventLoopWait::until([&]() { return fake.isLoggedIn(); }, 10000));

    // The account already stored: nothing written, the engine logs in again.
    const int reloads = window->pairPresetWidget()->getReloadCount();
    // Taken before the second emit: the fake has already seen the user name, so only a higher
    // count proves a new log-in. The unchanged reload count shows in turn that the same account
    // did not cause a store.
    const int userLines = fake.countLines(kUser);
    emit panel->emitUpdateMicAccount(int(did), kUser, kRight);
    QCOMPARE(window->pairPresetWidget()->getReloadCount(), reloads);
    QVERIFY(EventLoopWait::until([&]() { return fake.countLines(kUser) > userLines; }, 10000));

    // A failed store keeps the old account in database, list and engine.
    QVERIFY(refuseUpdates());
    emit panel->emitUpdateMicAccount(int(did), kUser, kLost);
    QCOMPARE(stored(did).micPassword, kRight);
    QCOMPARE(window->groups().at(0).micPassword, kRight);
    // The connection object holds its own password, so it is checked apart from the row and the
    // list: kLost must not reach it when the store failed.
    QCOMPARE(window->dispatchState().containerItemList[0].socket->getMicPassword(), kRight);

    // The window is released first so that what it logs while closing is searched as well. The log
    // is then stopped for the reading and started again for the cases that follow.
    window.reset();
    TraceHub::getSysTraceHub()->stopLog();
    const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());
    TraceHub::getSysTraceHub()->startLog();
    // Guards the search below: with an empty or wrong folder every "does not contain" check would
    // pass without proving anything.
    QVERIFY(logs.contains("micModelReady") || logs.contains("initGroups"));
    // The user name counts as a secret too, and kLost is searched although it was never stored,
    // because merely handling it could have logged it.
    for (const QString &secret : {kUser, kWrong, kRight, kLost})
        QVERIFY2(!logs.contains(secret.toUtf8()), qPrintable(secret));
}

void MainWindowPickupTest::modelReport_data()
{
    // The model the group's pick-up settings were made for; an empty string is a group not set up
    // for a model yet.
    QTest::addColumn<QString>("setUpFor");
    QTest::addColumn<QString>("modePage");
    QTest::addColumn<QString>("reported");
    // True where a non-empty report differs from the model the group was set up for. Pick-up mode
    // and calibration are then expected to be cleared.
    QTest::addColumn<bool>("reset");
    // True where the page is expected to change to the channel page. In these rows that takes mode
    // page "1" and a reported model other than the one in the first row.
    QTest::addColumn<bool>("channelPage");
    QTest::newRow("first report") << "" << "0" << "Shure MXA920" << true << false;
    QTest::newRow("same model") << "Shure MXA920" << "0" << "Shure MXA920" << false << false;
    QTest::newRow("another model") << "Shure MXA920" << "0" << "Shure MXA910" << true << false;
    QTest::newRow("another, Active Position") << "Shure MXA920" << "1" << "Shure MXA910" << true << true;
    QTest::newRow("same, Active Position, MXA920") << "Shure MXA920" << "1" << "Shure MXA920" << false << false;
    // The page change does not depend on a reset: here the model is the same as before, so the
    // settings stay, yet the channel page is shown.
    QTest::newRow("same, Active Position, MXA910") << "Shure MXA910" << "1" << "Shure MXA910" << false << true;
    QTest::newRow("empty description") << "Shure MXA920" << "0" << "" << false << false;
}

void MainWindowPickupTest::modelReport()
{
    QFETCH(QString, setUpFor);
    QFETCH(QString, modePage);
    QFETCH(QString, reported);
    QFETCH(bool, reset);
    QFETCH(bool, channelPage);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.82"));
    // With the link switched off no microphone connects, and the report is delivered by the direct
    // call further down.
    g.linkState = QStringLiteral("false");
    g.port.clear();
    g.channelPickupMicModel = setUpFor;
    // Starts at 1 so that a reset to 0 can be told from a value that was simply left alone.
    g.channelPickup = 1;
    g.modePage = modePage;
    g.calibrationPara = QStringLiteral("1,2,3,4,5,6");
    g.calibrationState = QStringLiteral("1");
    const quint32 did = startOne(g);
    QVERIFY(did);
    const PTZDevice before = stored(did);
    // Proves that the calibration was stored and can be read. Without this, the later check for an
    // empty value could pass because there had never been one.
    QCOMPARE(before.calibrationPara, QStringLiteral("1,2,3,4,5,6"));
    // Read before the report because starting the window may already have shown the page.
    const int pageShows = window->pairPresetWidget()->getChannelPageShowCount();
    const int mapPickupBefore = window->dispatchState().containerItemList[0].channelMapDialog->getChannelPickup();
    recorder.clear();

    window->micModelReady(reported, int(did));

    const PTZDevice after = stored(did);
    // An empty report must change neither the stored model nor the map dialog's pick-up mode, and
    // must send no event. The checks below expect a real model, so the row ends here.
    if (reported.isEmpty()) {
        QCOMPARE(after.port, before.port);
        QCOMPARE(recorder.events.size(), 0);
        QCOMPARE(window->dispatchState().containerItemList[0].channelMapDialog->getChannelPickup(), mapPickupBefore);
        return;
    }
    QCOMPARE(after.port, reported);
    const QList<UsageEventRecorder::Event> connected = eventsNamed(QStringLiteral("Event_MicDeviceConnected"));
    // One report gives one event per reporter, the Measurement Protocol first and GA4 second.
    QCOMPARE(connected.size(), 2);
    QCOMPARE(connected.at(0).reporter, Reporter::MeasurementProtocol);
    QCOMPARE(connected.at(1).reporter, Reporter::Ga4);
    for (const auto &e : connected)
        QCOMPARE(e.values, (QVariantList{reported, -1, -1, -1, -1, -1}));
    ChannelMapDialog *map = window->dispatchState().containerItemList[0].channelMapDialog;
    // The nine rows are those of seedRows, indices -1 to 7, so the report has to load the map
    // dialog from the database.
    QCOMPARE(map->getCoverageRows().size(), 9);
    QCOMPARE(map->getMicModelName(), reported);
    // Traced with the third row: the reported model replaces the one set up for, the mode goes
    // from 1 to 0 and the calibration becomes empty. In the second row all three keep their
    // values.
    QCOMPARE(after.channelPickupMicModel, reset ? reported : setUpFor);
    QCOMPARE(after.channelPickup, reset ? 0 : 1);
    QCOMPARE(after.calibrationPara.isEmpty(), reset);
    // The connection has its own copy of the mode, which must follow the stored one.
    QCOMPARE(window->dispatchState().containerItemList[0].socket->getChannelPickup(), reset ? 0 : 1);
    // Compares with greater-than, so showing the page more than once for one report is accepted.
    QCOMPARE(window->pairPresetWidget()->getChannelPageShowCount() > pageShows, channelPage);
    if (channelPage)
        QCOMPARE(window->pairPresetWidget()->getAutoFocusUI(), (QVariantList{false, 0}));
}

void MainWindowPickupTest::boschLogInHandedOver_data()
{
    QTest::addColumn<bool>("peerOnline");
    QTest::newRow("peer online takes the log-in") << true;
    QTest::newRow("peer offline: the record goes") << false;
}

void MainWindowPickupTest::boschLogInHandedOver()
{
    // Two groups with the same host and account share one log-in record. The case links both,
    // takes the link of the record's owner down, and checks that the record moves to the other
    // group if that one is online and disappears if it is not.
    QFETCH(bool, peerOnline);
    // Both groups start at once: the one that finds the other's log-in still
    // under way reports the microphone not found and tries again after the
    // engine's reconnect time, which the rig sets far beyond the wait.
    seam->setTimes(300, 300, 5000);
    FakeBoschRest rest;
    QVERIFY(rest.listen());
    rest.setReply(QStringLiteral("/api/ptztest"), 401, QByteArray());
    // The session name is looked for again after the hand-over, where it proves that the old
    // session was passed on and not replaced by a new one.
    rest.setReply(QStringLiteral("/api/login"), 200, "{\"sid\":\"session-one\"}");
    rest.setReply(QStringLiteral("/api/system-info"), 200, "{\"Device Type\":\"DCNm-SERVER\"}");
    rest.setReply(QStringLiteral("/api/speakers"), 200, "[]");
    const QString host = QStringLiteral("127.0.0.1");
    seam->setEndpointFor(host, QStringLiteral("Bosch"), 3, rest.port());
    QList<PTZDevice> groups;
    for (const QString &name : {QStringLiteral("A Room"), QStringLiteral("B Room")}) {
        // Host, user name and password are equal in both groups; together they are the key under
        // which the shared record is looked up.
        PTZDevice g = group(name, host);
        g.channelPickupMicModel = QStringLiteral("Bosch CCS");
        g.port.clear();
        g.micUsername = QStringLiteral("operator");
        g.micPassword = QStringLiteral("pass word");
        groups.append(g);
    }
    const QList<quint32> ids = seed(groups);
    QCOMPARE(ids.size(), 2);
    window = build();
    // One start step is queued for each group, so it takes two runs to start both.
    QVERIFY(startTimers.runNext());
    QVERIFY(startTimers.runNext());
    DeviceListWidget *panel = window->deviceListWidget();
    QVERIFY(EventLoopWait::until([&]() {
        return panel->isMicDeviceIdOnline(int(ids[0])) && panel->isMicDeviceIdOnline(int(ids[1]));
    }, 10000));
    // Both groups are online after a single log-in request, which shows that the second one used
    // the first one's session.
    QCOMPARE(rest.count(QStringLiteral("/api/login")), 1);
    // A lookup with id -1 goes by host and account and tells who owns the record. Further down, a
    // lookup by id with empty strings is used, and a missing record reads as device id 0.
    const int owner = Util::getBoschLogging(-1, host, QStringLiteral("operator"), QStringLiteral("pass word")).deviceId;
    QVERIFY(owner == int(ids[0]) || owner == int(ids[1]));
    // Either group may have logged in first, so the roles are worked out from the record and not
    // from the seeding order.
    const int peer = owner == int(ids[0]) ? int(ids[1]) : int(ids[0]);
    const int peerIndex = window->getIdx(peer);
    // Marks the other group offline in the device list only. Its connection to the fake is not
    // touched, so the list's state is what the outcome depends on here.
    if (!peerOnline)
        panel->updateMicState(peerIndex, 0);

    window->handleLinkConnect(owner, false, true);
    if (peerOnline) {
        // The hand-over finishes after the call has returned, so the new owner is waited for.
        QVERIFY(EventLoopWait::until([&]() { return Util::getBoschLogging(peer, QString(), QString(), QString()).deviceId == peer; }, 10000));
        // The one record of the account is the peer's now, with the same
        // session: nothing is left under the owner's id, no new log-in.
        const BoschLoginRecord shared =
            Util::getBoschLogging(-1, host, QStringLiteral("operator"), QStringLiteral("pass word"));
        QCOMPARE(shared.deviceId, peer);
        QCOMPARE(shared.sid, QStringLiteral("session-one"));
        QCOMPARE(Util::getBoschLogging(owner, QString(), QString(), QString()).deviceId, 0);
        QCOMPARE(rest.count(QStringLiteral("/api/login")), 1);
        TraceHub::getSysTraceHub()->stopLog();
        const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());
        TraceHub::getSysTraceHub()->startLog();
        QVERIFY(logs.contains(QStringLiteral("found take over deviceId .. socketDeviceId=%1").arg(peer).toUtf8()));
    } else {
        // Nobody can take the record over in this row, so it is enough that the owner's entry is
        // gone and its id reads as 0.
        QVERIFY(EventLoopWait::until([&]() {
            return Util::getBoschLogging(owner, host, QStringLiteral("operator"), QStringLiteral("pass word")).deviceId
                == 0;
        }, 10000));
    }
}

void MainWindowPickupTest::pickupButton_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("modePage");
    // The channel button is expected for two of the three models, and for those on page "0" only.
    QTest::addColumn<bool>("offered");
    // Depends on the model alone: it is true on both pages of the same model.
    QTest::addColumn<bool>("beta");
    QTest::newRow("MXA920, page 0") << "Shure MXA920" << "0" << true << false;
    QTest::newRow("MXA920, page 1") << "Shure MXA920" << "1" << false << false;
    QTest::newRow("Biamp, page 0") << "Biamp Tesira" << "0" << true << true;
    QTest::newRow("Biamp, page 1") << "Biamp Tesira" << "1" << false << true;
    QTest::newRow("MXA910") << "Shure MXA910" << "0" << false << false;
}

void MainWindowPickupTest::pickupButton()
{
    QFETCH(QString, port);
    QFETCH(QString, modePage);
    QFETCH(bool, offered);
    QFETCH(bool, beta);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.83"));
    g.linkState = QStringLiteral("false");
    g.port = port;
    g.modePage = modePage;
    const quint32 did = startOne(g);
    QVERIFY(did);
    // The switched-off group's link reports it down, which forgets the model;
    // the model report comes back through updateMicModel.
    window->updateMicModel(int(did), port);
    // A placeholder that neither outcome leaves behind: the handler must replace it with the model
    // when the button is offered and with an empty string when it is not.
    window->channelPickupDialog()->setMicModel(QStringLiteral("before"));
    window->handleChannelConfigButton();
    QCOMPARE(window->channelPickupDialog()->getMicModel(), offered ? port : QString());
    QCOMPARE(window->pairPresetWidget()->getChannelConfigBtnVisibility(), offered);
    QCOMPARE(window->pairPresetWidget()->getBetaMicVisibility(), beta);
}

void MainWindowPickupTest::pickupMode_data()
{
    QTest::addColumn<QString>("setUpFor");
    QTest::addColumn<int>("mode");
    // The name reported for the mode depends on the model as well as on the number: mode 0 has one
    // label in the second row and another in the third.
    QTest::addColumn<QString>("label");
    QTest::newRow("hdl410 mode 1") << "Nureva hdl410" << 1 << "Coverage";
    QTest::newRow("Biamp mode 0") << "Biamp Tesira" << 0 << "Parle Azimuth";
    QTest::newRow("other mode 0") << "Shure MXA920" << 0 << "Lobe";
}

void MainWindowPickupTest::pickupMode()
{
    QFETCH(QString, setUpFor);
    QFETCH(int, mode);
    QFETCH(QString, label);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.84"));
    g.linkState = QStringLiteral("false");
    g.channelPickupMicModel = setUpFor;
    g.port = setUpFor;
    // The group starts in the opposite mode, 1 for a switch to 0 and 0 for a switch to 1, so each
    // equality check below proves a change.
    g.channelPickup = mode == 0 ? 1 : 0;
    const quint32 did = startOne(g);
    QVERIFY(did);
    // A mute-all mark the page still shows from an earlier report: the
    // group's connection is not muted, so the new mode clears it.
    QWidget *muteAll = window->pairPresetWidget()->findChild<QWidget *>(QStringLiteral("muteAllPreset"));
    QVERIFY(muteAll);
    window->handleMuteAll(true, int(did));
    // isHidden is used because isVisible would also be false whenever the parent window is not on
    // screen, which would make the later check meaningless.
    QVERIFY(!muteAll->isHidden());
    recorder.clear();
    // The signal carries just the mode; the group it applies to is the current one, chosen in
    // startOne. All the checks follow without a wait.
    emit window->channelPickupDialog()->emitSetChannelPickup(mode);
    QVERIFY(muteAll->isHidden());
    QCOMPARE(stored(did).channelPickup, mode);
    QCOMPARE(window->groups().at(0).channelPickup, mode);
    QCOMPARE(window->dispatchState().containerItemList[0].socket->getChannelPickup(), mode);
    ChannelMapDialog *map = window->dispatchState().containerItemList[0].channelMapDialog;
    QCOMPARE(map->getChannelPickup(), mode);
    QCOMPARE(map->getCoverageRows().size(), 9);
    const QList<UsageEventRecorder::Event> events = eventsNamed(QStringLiteral("Event_PickupMode"));
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).reporter, Reporter::MeasurementProtocol);
    // Each reporter numbers its events in an enum of its own, so the same event is compared with a
    // different constant for each.
    QCOMPARE(events.at(0).command, int(BigData::Event_PickupMode));
    QCOMPARE(events.at(1).command, int(BigDataGA4::Event_PickupMode));
    for (const auto &e : events)
        QCOMPARE(e.values, (QVariantList{label, -1, -1, -1, -1, -1}));
}

void MainWindowPickupTest::talkerPositionAndThreshold_data()
{
    QTest::addColumn<bool>("storeFails");
    QTest::newRow("stored") << false;
    QTest::newRow("store fails") << true;
}

void MainWindowPickupTest::talkerPositionAndThreshold()
{
    QFETCH(bool, storeFails);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.85"));
    g.linkState = QStringLiteral("false");
    g.talkerPositionOnly = 0;
    g.intensityThreshold = 80;
    const quint32 did = startOne(g);
    QVERIFY(did);
    // Must follow startOne, because the triggers are created on the window's open connection.
    if (storeFails)
        QVERIFY(refuseUpdates());
    const int reloads = window->pairPresetWidget()->getReloadCount();
    recorder.clear();
    emit window->channelPickupDialog()->emitSetTalkerPositionOnly(true);
    emit window->channelPickupDialog()->emitSetIntensityThreshold(29);
    // Neither setting may reload the group list, whether or not it was stored.
    QCOMPARE(window->pairPresetWidget()->getReloadCount(), reloads);
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    // List and connection must agree with the database. When the store fails all three keep 0 and
    // 80, so no part runs on a value that would be lost at the next start.
    QCOMPARE(stored(did).talkerPositionOnly, storeFails ? 0 : 1);
    QCOMPARE(stored(did).intensityThreshold, storeFails ? 80 : 29);
    QCOMPARE(window->groups().at(0).talkerPositionOnly, storeFails ? 0 : 1);
    QCOMPARE(window->groups().at(0).intensityThreshold, storeFails ? 80 : 29);
    QCOMPARE(socket->getTalkerPositionOnly(), !storeFails);
    QCOMPARE(socket->getChannelIntensityThreshold(), storeFails ? 80 : 29);
    QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), QStringList());
    // These two events go to GA4 only, in the order of the two signals, and they are sent even
    // when the store failed. They report the requested values, so 29 is expected although 80 is
    // still in force.
    QCOMPARE(recorder.keys(Reporter::Ga4),
             (QStringList{QStringLiteral("Event_SetTalkerPositionAdvanced"), QStringLiteral("Event_SetInensityThreshold")}));
    QCOMPARE(recorder.events.at(0).values.value(0).toString(), QStringLiteral("Enabled"));
    QCOMPARE(recorder.events.at(1).values.value(0).toInt(), 29);
}

void MainWindowPickupTest::coverageEditStoresOneRow()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.86"));
    g.linkState = QStringLiteral("false");
    const quint32 did = startOne(g);
    QVERIFY(did);
    const QList<CoverageData> before = coverage(did);
    QCOMPARE(before.size(), 9);
    // The arguments are group, area index, left, right, top and bottom, so area 3 gets left 10,
    // right 60, top 20 and bottom 80.
    emit window->dispatchState().containerItemList[0].channelMapDialog->emitUpdateCoverageData(int(did), 3, 10, 60, 20,
                                                                                                80);
    // The edit is stored some time after the signal, so the row is polled. value(4) yields a
    // default row if the list is short, which keeps the poll from reading past the end.
    QVERIFY(EventLoopWait::until([&]() { return coverage(did).value(4).right == 60; }, 5000));
    const QList<CoverageData> after = coverage(did);
    // Compares by position, which relies on both reads returning the rows in the same order.
    // Position 4 holds area 3; the other eight rows must be exactly as before.
    for (int k = 0; k < after.size(); ++k) {
        const CoverageData &was = before.at(k);
        const CoverageData &is = after.at(k);
        if (k == 4) {
            QCOMPARE((QList<int>{is.coverageIdx, is.left, is.right, is.top, is.bottom}), (QList<int>{3, 10, 60, 20, 80}));
            continue;
        }
        QCOMPARE((QList<int>{is.coverageIdx, is.left, is.right, is.top, is.bottom}),
                 (QList<int>{was.coverageIdx, was.left, was.right, was.top, was.bottom}));
    }
    // An unknown group stores nothing.
    window->updateCoverageData(999999, 3, 1, 2, 3, 4);
    // A store for the unknown id that landed on this group would have left a right edge of 2 here.
    QCOMPARE(coverage(did).value(4).right, 60);
}

void MainWindowPickupTest::nurevaMarkerAndAreas_data()
{
    QTest::addColumn<QList<int>>("areaRows"); // left,right,top,bottom per area
    QTest::addColumn<int>("highLights");
    QTest::newRow("only the icon row") << QList<int>{} << 1;
    // Eight numbers make two areas: area 0 spans 100 to 121 across and 200 to 221 down, area 1
    // spans 110 to 200 across and 210 to 300 down.
    QTest::newRow("two areas") << QList<int>{100, 121, 200, 221, 110, 200, 210, 300} << 1;
}

void MainWindowPickupTest::nurevaMarkerAndAreas()
{
    QFETCH(QList<int>, areaRows);
    QFETCH(int, highLights);
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.87"));
    g.linkState = QStringLiteral("false");
    const quint32 did = startOne(g);
    QVERIFY(did);
    DBManager *db = window->databaseManager();
    CoverageData icon = area(-1, 100, 130, 200, 230);
    // Row -1 is the icon's row. It exists already from seedRows, so this changes a row and does
    // not add one.
    QVERIFY(db->updateCoverageData(icon, int(did), -1));
    window->nurevaCoordinate(int(did), 0.0f, 0.0f, true);
    ChannelMapDialog *map = window->dispatchState().containerItemList[0].channelMapDialog;
    // For a report of (0, 0) the marker lies 46 right of the icon's left edge and 45 below its
    // top: 100 + 46 = 146 and 200 + 45 = 245.
    QCOMPARE(map->getHighLightMarker(), QPoint(146, 245));
    QCOMPARE(map->getHighLightCoordinates(), QPointF(0, 0));
    QVERIFY(map->getHighLightOn());
    QCOMPARE(map->getHighLightCount(), highLights);
    // Takes four numbers at a time, and k / 4 is the area's index. The bound k + 3 stops before an
    // incomplete group of four, and an empty list skips the loop.
    for (int k = 0; k + 3 < areaRows.size(); k += 4) {
        CoverageData d = area(k / 4, areaRows[k], areaRows[k + 1], areaRows[k + 2], areaRows[k + 3]);
        QVERIFY(db->updateCoverageData(d, int(did), k / 4));
    }
    window->nurevaCoordinate(int(did), 300.0f, -200.0f, false);
    // The reported coordinates are divided by 100 for display: 300 becomes 3 and -200 becomes -2.
    // The last argument of the report decides whether the highlight is on.
    QCOMPARE(map->getHighLightCoordinates(), QPointF(3, -2));
    QVERIFY(!map->getHighLightOn());
}

void MainWindowPickupTest::activePositionFieldsStored()
{
    PTZDevice g = group(QStringLiteral("Room"), QStringLiteral("192.0.2.88"));
    g.linkState = QStringLiteral("false");
    // All five fields start from "0", so each value checked below, except the final return to mode
    // 0, differs from its start.
    g.modePage = QStringLiteral("0");
    g.selectCoverage = QStringLiteral("0");
    g.productId = QStringLiteral("0");
    g.venderId = QStringLiteral("0");
    const quint32 did = startOne(g);
    QVERIFY(did);

    // The mode switch is stored and the list is read back from the database.
    window->updateModePage(1);
    QCOMPARE(stored(did).modePage, QStringLiteral("1"));
    QCOMPARE(window->groups().at(0).modePage, QStringLiteral("1"));
    // The channel page from Active Position stores mode 0.
    emit window->pairPresetWidget()->channelClicked(false);
    QCOMPARE(stored(did).modePage, QStringLiteral("0"));
    QCOMPARE(window->groups().at(0).modePage, QStringLiteral("0"));

    // The page's area choice.
    emit window->pairPresetWidget()->updateCoverageIdx(3);
    QCOMPARE(stored(did).selectCoverage, QStringLiteral("3"));
    QCOMPARE(window->groups().at(0).selectCoverage, QStringLiteral("3"));

    // The USB ids the setting tool reports for the group.
    window->handlePidVidInfo(QStringLiteral("C3/p%1/p1234/p5678").arg(did));
    PTZDevice after = stored(did);
    QCOMPARE(after.productId, QStringLiteral("1234"));
    QCOMPARE(after.venderId, QStringLiteral("5678"));
    QCOMPARE(window->groups().at(0).productId, QStringLiteral("1234"));
    QCOMPARE(window->groups().at(0).venderId, QStringLiteral("5678"));
    // A reply for another group or a short reply changes nothing here.
    window->handlePidVidInfo(QStringLiteral("C3/p%1/p1/p2").arg(did + 1000));
    // The short reply names the right group but has one id missing. It is dropped as a whole, so
    // the product id stays 1234 and does not become 9.
    window->handlePidVidInfo(QStringLiteral("C3/p%1/p9").arg(did));
    after = stored(did);
    QCOMPARE(after.productId, QStringLiteral("1234"));
    QCOMPARE(after.venderId, QStringLiteral("5678"));
    // Storing the USB ids must not write back older values of the other fields, so the mode and
    // the area choice from the earlier steps are checked once more.
    QCOMPARE(after.modePage, QStringLiteral("0"));
    QCOMPARE(after.selectCoverage, QStringLiteral("3"));
}

void MainWindowPickupTest::nurevaTalkerInAreaMovesTheCamera()
{
    QList<QPair<qint64, int>> arrivals; // fakes' clock, preset command
    connect(camera, &FakeCamera::requestReceived, this, [&arrivals](const FakeCameraRequest &request) {
        // Matches either of two preset request forms and captures the preset number; camera
        // requests of other kinds are not recorded.
        static const QRegularExpression pattern(QStringLiteral("(?:ActPreset=0,|cmd=load_preset:)([0-9]+)"));
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(request.query));
        if (match.hasMatch())
            arrivals.append({FakeMicServer::clockMs(), match.captured(1).toInt()});
    });
    FakeNureva nureva;
    nureva.setModel(QStringLiteral("HDL410"));
    QVERIFY(nureva.listen());
    const QString micIp = QStringLiteral("192.0.2.89");
    seam->setEndpointFor(micIp, QStringLiteral("Nureva"), -1, nureva.port());
    PTZDevice g = group(QStringLiteral("Room"), micIp);
    g.channelPickupMicModel = QStringLiteral("Nureva");
    g.port.clear();
    // The talker has to wait this many milliseconds before the camera moves; the time check at the
    // end is built on it.
    g.goPresetTime = QStringLiteral("2000");
    // Area k is channel k: area 1 holds preset "7#0" (command 6).
    g.setChannel(1, QStringLiteral("5#0"));
    g.setChannel(2, QStringLiteral("7#0"));
    const quint32 did = startOne(g);
    QVERIFY(did);
    // The icon at left 100, top 200: a report (0, 0) puts the marker at
    // (146, 245) and tests (156, 255), inside area 1 only.
    DBManager *db = window->databaseManager();
    CoverageData icon = area(-1, 100, 130, 200, 230);
    CoverageData other = area(0, 10, 20, 10, 20);
    CoverageData held = area(1, 110, 130, 210, 230); // on the map: x 145..164, y 245..264
    QVERIFY(db->updateCoverageData(icon, int(did), -1));
    QVERIFY(db->updateCoverageData(other, int(did), 0));
    QVERIFY(db->updateCoverageData(held, int(did), 1));
    // Counted before the start step, so the wait below needs a report that comes from the fake.
    const int modelReports = eventsNamed(QStringLiteral("Event_MicDeviceConnected")).size();
    QVERIFY(startTimers.runNext());
    SocketTcpConnect *socket = window->dispatchState().containerItemList[0].socket;
    // Coverage mode after the model report (which resets the pick-up of a
    // set-up made for another model).
    QVERIFY(EventLoopWait::until(
        [&]() {
            return eventsNamed(QStringLiteral("Event_MicDeviceConnected")).size() > modelReports
                && window->deviceListWidget()->isCameraDeviceIdOnline(int(did));
        },
        10000));
    // Set after the model report because a report for another model puts the mode back to 0, and
    // the areas would then not be used.
    emit window->channelPickupDialog()->emitSetChannelPickup(1);
    QCOMPARE(socket->getChannelPickup(), 1);
    // Drops any preset request sent during start-up, so the first arrival is the one caused by the
    // talker.
    arrivals.clear();

    // Read from the same clock as the arrivals and before the talker is set, so the measured span
    // can come out slightly too long but not too short.
    const qint64 talkedAt = FakeMicServer::clockMs();
    // A talker at (0, 0) above the talking power, reported unasked.
    nureva.setTalker(80, 75.0, 0, 0);
    nureva.pushAudioLocation();
    QVERIFY(EventLoopWait::until([&]() { return !arrivals.isEmpty(); }, 10000));
    QCOMPARE(arrivals.first().second, 6);
    // The lower limit is 2000 - 100 - 1 = 1899 ms: Qt's coarse timers may fire up to 5 percent
    // early, and one more millisecond allows for rounding. A failure prints the measured time.
    QVERIFY2(arrivals.first().first - talkedAt >= qint64(2000 - 2000 / 20 - 1),
             QByteArray::number(arrivals.first().first - talkedAt).constData());
    ChannelMapDialog *map = window->dispatchState().containerItemList[0].channelMapDialog;
    QCOMPARE(map->getHighLightMarker(), QPoint(146, 245));
    QVERIFY(map->getHighLightOn());
}

// Supplies main() with an application object, which must exist before any widget, and runs the
// private slots in the order they are declared.
QTEST_MAIN(MainWindowPickupTest)
#include "tst_mainwindow_pickup.moc"
