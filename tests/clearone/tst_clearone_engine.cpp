// The engine's telnet path and both ClearOne targets against the fakes: the
// telnet attempt and its failure order, the reader (NUL, "\n" and the prompt
// removed, the account handed over before each text; a beam report that
// shares a read with other lines parsed on its own), keep-alive, the user
// name sent at once after an account change, the banner rules, and the
// beamforming TCP target with a report split by TCP.

#include "BlackHoleListener.h"
#include "ClearoneTestSupport.h"
#include "FakeClearOneTcp.h"
#include "FakeClearOneTelnet.h"
#include "MainWindowStandIn.h"
#include "foundation/PTZDevice.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "mic/QTelnet.h"
#include "mic/SocketTcpConnect.h"
#include "mic/TcpKeepAlive.h"
#include "mic/handlers/ClearoneHandler.h"
#include "mic/handlers/ClearoneTcpHandler.h"

#include <QtTest>

#include <memory>

using ClearoneTest::SignalRecorder;

namespace {

constexpr int kDid = 31;

// The did is fixed to kDid, so connectGroup(kDid) and isMicOnline(kDid) reach the group made from
// this record. Without a user and password the account fields stay empty.
PTZDevice device(const QString &brandText, const QString &user = QString(), const QString &password = QString())
{
    PTZDevice d = TestGroupRecord::make(kDid, brandText, QStringLiteral("127.0.0.1"), 12);
    d.deviceName = QStringLiteral("Room");
    d.micUsername = user;
    d.micPassword = password;
    return d;
}

// Returns the texts in the order they were recorded. value(0) gives an empty text for a record
// without arguments, where first() would assert.
QStringList consoleTexts(const MainWindowStandIn &window)
{
    QStringList texts;
    for (const MainWindowStandIn::Record &r : window.recordsNamed(QStringLiteral("handleMicConsoleLog")))
        texts.append(r.args.value(0).toString());
    return texts;
}

} // namespace

// Qt Test finds the private slots by name: init and cleanup run around every test run, and a slot
// ending in _data fills the rows for the slot whose name it extends. addGroup and telnetHandler
// are not slots, so they are not run as tests.
class TestClearoneEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void telnetLogInAndOnline();
    void readerStripsPromptNulAndLineEnds();
    void accountChangeSendsUserNameAtOnce();
    void failedAttemptRunsDisconnectionBeforeNextTarget_data();
    void failedAttemptRunsDisconnectionBeforeNextTarget();
    void biampBannerMovesToBiamp_data();
    void biampBannerMovesToBiamp();
    void destroyedBeforeBannerActionRunsNothing();
    void tooManySessionsDropsAndRetriesSameTarget();
    void socketDisconnectDropsTelnetLink();
    void beamformingTcpTarget();
    void reportSharingAReadWithOtherLinesIsParsed_data();
    void reportSharingAReadWithOtherLinesIsParsed();

private:
    SocketTcpConnect *addGroup(const PTZDevice &d, bool consoleOn = false);
    ClearoneHandler *telnetHandler(SocketTcpConnect *engine);

    // Held jointly with the engine, so a test can still read or clear the attempts it recorded
    // while the engine is running.
    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<MainWindowStandIn> window;
};

// Runs before each data row as well as before each plain test, so no row sees the records or
// endpoints of the one before.
void TestClearoneEngine::init()
{
    seam = std::make_shared<TestMicSeam>();
    // Default times for every test. A test that needs others calls setTimes again before addGroup.
    seam->setTimes(200, 300, 5000);
    window.reset(new MainWindowStandIn);
}

// The window goes first, so the seam is still there while the window and whatever it holds are
// torn down.
void TestClearoneEngine::cleanup()
{
    window.reset();
    seam.reset();
}

// consoleOn has to be true for tests that wait for handleMicConsoleLog records.
SocketTcpConnect *TestClearoneEngine::addGroup(const PTZDevice &d, bool consoleOn)
{
    window->setDevices({d});
    auto *engine = new SocketTcpConnect;
    // The seam must be set before connectGroup makes the first attempt, otherwise that attempt
    // would not use the endpoint chosen by the test.
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(static_cast<int>(d.did), engine, consoleOn);
    return engine;
}

// Returns null when the engine has no handler for this target or one of another type. QVERIFY
// cannot stand here, because it returns without a value on failure, so the check is left to the
// caller.
ClearoneHandler *TestClearoneEngine::telnetHandler(SocketTcpConnect *engine)
{
    auto *handler = qobject_cast<ClearoneHandler *>(
        engine->handlerFor(MicBrandInfo::of(QString::fromLatin1(MicBrandInfo::kClearone), 2)));
    if (handler) {
        ClearoneHandler::Times times;
        // Label query k goes out after k times this spacing, so with 5 ms the tenth is due after 9
        // x 5 = 45 ms. The other times keep their defaults.
        times.unitQuerySpacingMs = 5;
        handler->setTimes(times);
    }
    return handler;
}

void TestClearoneEngine::telnetLogInAndOnline()
{
    FakeClearOneTelnet fake;
    fake.setUnits(FakeClearOneTelnet::tenUnits(2));
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone Converge Pro 2")));
    ClearoneHandler *handler = telnetHandler(engine);
    QVERIFY(handler);
    SignalRecorder recorder(handler);

    window->connectGroup(kDid);
    // The subscriptions follow the ten label queries, so once the second one is in, log-in, model
    // and labels are done and the checks below see a settled state.
    QVERIFY(fake.waitForLine(QStringLiteral("BEAM * 30 1"), 2));
    QCOMPARE(engine->getCurrentHandler(), handler);
    // Status 2 is reached before the window calls the group online. The tests of a dropped or
    // failed link expect 3.
    QCOMPARE(engine->getSocketStatus(), 2);
    QCOMPARE(handler->getModelName(), QStringLiteral("CONVERGE_PRO_2_128"));
    // Identified but not online until the first beam report.
    QVERIFY(!window->isMicOnline(kDid));

    // The telnet client is a child object of the engine; it is looked up here only to get at its
    // socket descriptor.
    auto *telnet = engine->findChild<QTelnet *>();
    QVERIFY(telnet);
    TcpKeepAlive::Values values;
    // Reads the options back from the socket itself, so the test proves that they took effect and
    // not just that they were requested.
    QVERIFY(TcpKeepAlive::read(telnet->socketDescriptor(), &values));
    QCOMPARE(values.enabled, 1);
    QCOMPARE(values.idleSeconds, 3);
    QCOMPARE(values.intervalSeconds, 3);
    // With these values a silent peer is given up after about 3 + 5 x 3 = 18 seconds.
    QCOMPARE(values.probeCount, 5);

    // The first beam report is what turns the group online; it also has to give exactly one
    // "ready".
    fake.sendBeamChannels({2});
    QTRY_VERIFY(window->isMicOnline(kDid));
    QCOMPARE(recorder.count(QStringLiteral("ready")), 1);
    QVERIFY(recorder.events.contains(QStringLiteral("state:2:2")));

    // The device closes the link: offline, handler stopped, retried.
    fake.closeConnections();
    QTRY_VERIFY(!window->isMicOnline(kDid));
    QVERIFY(!handler->isPolling());
    QVERIFY(fake.waitForConnections(2));
}

void TestClearoneEngine::readerStripsPromptNulAndLineEnds()
{
    FakeClearOneTelnet fake;
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone")), true);
    QVERIFY(telnetHandler(engine));
    window->connectGroup(kDid);
    // The last of the ten label queries marks the end of the start-up traffic. Its answer may
    // still arrive after the records are cleared, so the checks below look for an entry instead of
    // comparing the whole list.
    QVERIFY(fake.waitForLine(QStringLiteral("EP BMA360 110 LEVEL LABEL")));
    window->clearRecords();

    fake.send(QByteArray("=> ONE\r\n"));
    // contains() on a list wants an equal entry, so this fails if the carriage return or the
    // prompt is left in the text.
    QTRY_VERIFY(consoleTexts(*window).contains(QStringLiteral("Received mic data = ONE")));
    // The NUL is added as its own array because a plain literal would end there. After a carriage
    // return it is telnet's padding, and the doubled 0xff is telnet's escape for a single data
    // byte 0xff, so "TW", one 0xff and "O" must remain.
    fake.send(QByteArray("T\r", 2) + QByteArray(1, '\0') + QByteArray("W\xff\xffO\r\n=> "));
    // The expected byte goes through the local 8-bit conversion too, so the comparison holds
    // whatever the locale makes of 0xff.
    const QString second = QStringLiteral("Received mic data = TW") + QString::fromLocal8Bit("\xff")
                           + QStringLiteral("O");
    QTRY_VERIFY(consoleTexts(*window).contains(second));
    for (const QString &text : consoleTexts(*window)) {
        QVERIFY2(!text.contains(QLatin1Char('\n')) && !text.contains(QStringLiteral("=> "))
                     && !text.contains(QChar(0)),
                 qPrintable(text));
    }
}

// Starts with a wrong password, waits for the refusal, then changes the account on the open
// connection.
void TestClearoneEngine::accountChangeSendsUserNameAtOnce()
{
    FakeClearOneTelnet fake;
    fake.setAccount(QStringLiteral("admin"), QStringLiteral("right"));
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone"), QStringLiteral("admin"),
                                               QStringLiteral("wrong")));
    ClearoneHandler *handler = telnetHandler(engine);
    QVERIFY(handler);
    window->connectGroup(kDid);
    QVERIFY(window->waitFor(QStringLiteral("micAccountNg"), 1));
    QCOMPARE(fake.refusedLogins(), 1);

    // The user types the right account: the user name goes out at once, the
    // password at the next prompt.
    engine->setMicAccount(QStringLiteral("ad\nmin"), QStringLiteral("right"));
    // Checked without running the event loop in between, which shows that the name is sent inside
    // setMicAccount. The handler keeps the name as typed, line feed included.
    QCOMPARE(handler->getSentUserName(), QStringLiteral("ad\nmin"));
    // The first "admin" belongs to the refused log-in, so the second is waited for. It arrives as
    // one line; a line feed sent along would have split it into "ad" and "min".
    QVERIFY(fake.waitForLine(QStringLiteral("admin"), 2));
    QVERIFY(fake.waitForLine(QStringLiteral("BOX * UNIT MODEL")));
    QVERIFY(fake.isLoggedIn());
    // The exact order shows that the old password is not sent again after the change.
    QCOMPARE(fake.lineTexts().mid(0, 5), (QStringList{QStringLiteral("admin"), QStringLiteral("wrong"), QStringLiteral("admin"),
                                            QStringLiteral("right"), QStringLiteral("BOX * UNIT MODEL")}));
    // Still one: the second log-in must not raise another refusal.
    QCOMPARE(window->count(QStringLiteral("micAccountNg")), 1);
}

void TestClearoneEngine::failedAttemptRunsDisconnectionBeforeNextTarget_data()
{
    QTest::addColumn<bool>("blackHole");
    QTest::newRow("refused") << false;
    QTest::newRow("no answer within the wait") << true;
}

// Both kinds of failure must end alike: offline is reported first, and only then does the engine
// move on to the TCP target.
void TestClearoneEngine::failedAttemptRunsDisconnectionBeforeNextTarget()
{
    QFETCH(bool, blackHole);
    std::unique_ptr<BlackHoleListener> hole;
    // Nobody listens on this port, so the attempt is refused at once. The black hole row replaces
    // it with a port that leaves the attempt unanswered.
    quint16 port = TestMicSeam::closedPort();
    if (blackHole) {
        hole.reset(new BlackHoleListener);
        QVERIFY(hole->isReady());
        port = hole->port();
    }
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), port);
    seam->setTimes(5000, 150, 5000);
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone")));
    QList<MicBrandInfo> targetsAtOffline;
    // The direct connection runs the lambda during the emission, while the engine still holds the
    // target that failed. A queued call would read the target after the switch.
    connect(engine, &SocketTcpConnect::connectSocketState, this,
            [&targetsAtOffline, engine](int, bool online) {
                if (!online)
                    targetsAtOffline.append(engine->getMicBrandInfo());
            }, Qt::DirectConnection);

    window->connectGroup(kDid);
    QTRY_VERIFY(engine->getMicBrandInfo().isClearoneTcp());
    // The disconnection handling ran once, while the target was still telnet.
    QCOMPARE(targetsAtOffline.size(), 1);
    QVERIFY(targetsAtOffline.first().isClearoneTelnet());
    QCOMPARE(engine->getSocketStatus(), 3);
    QVERIFY(!engine->getCurrentHandler());
}

void TestClearoneEngine::biampBannerMovesToBiamp_data()
{
    // Stored as int and cast back in the test, so the column needs no meta-type for the enum.
    QTest::addColumn<int>("banner");
    QTest::newRow("Tesira banner") << int(FakeClearOneTelnet::Banner::Tesira);
    QTest::newRow("login prompt") << int(FakeClearOneTelnet::Banner::LoginColon);
}

void TestClearoneEngine::biampBannerMovesToBiamp()
{
    QFETCH(int, banner);
    FakeClearOneTelnet fake;
    fake.setBanner(static_cast<FakeClearOneTelnet::Banner>(banner));
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    seam->setTimes(400, 300, 5000);
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone")), true);
    QVERIFY(telnetHandler(engine));

    window->connectGroup(kDid);
    // The console record shows that the banner has reached the engine; the change of target comes
    // later, by a delayed action.
    QVERIFY(window->waitFor(QStringLiteral("handleMicConsoleLog"), 1));
    QTRY_VERIFY(engine->getMicBrandInfo().isBiamp());
    // The banner went out when the connection opened, before it was parsed;
    // timers never fire early by more than their coarse margin.
    const qint64 bannerAt = fake.events().first().atMs;
    QVERIFY(FakeClearOneTelnet::clockMs() - bannerAt >= 95);
    // The telnet link must be closed as well, not merely left behind when the target changes.
    QTRY_COMPARE(fake.openConnectionCount(), 0);
    QVERIFY(!engine->getCurrentHandler());
    // The next attempt goes to the Biamp target.
    seam->clearLookups();
    // The lookups were just cleared, so the first entry is the attempt after the switch and not
    // the telnet attempt that met the banner.
    QTRY_VERIFY(!seam->attemptedTargets().isEmpty());
    QVERIFY(seam->attemptedTargets().first().isBiamp());
}

void TestClearoneEngine::destroyedBeforeBannerActionRunsNothing()
{
    FakeClearOneTelnet fake;
    fake.setBanner(FakeClearOneTelnet::Banner::Tesira);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone")), true);
    QVERIFY(telnetHandler(engine));
    window->connectGroup(kDid);
    QVERIFY(window->waitFor(QStringLiteral("handleMicConsoleLog"), 1));
    // Closing the group reports it offline once; after that the delayed
    // action of the banner finds no engine and nothing more happens.
    window->deleteGroup(kDid);
    // Delivers whatever closing the group has queued. Left over, it would turn up as a record in
    // the quiet period below and fail the test.
    QCoreApplication::processEvents();
    QCOMPARE(window->count(QStringLiteral("handleMicSocketStateChanged")), 1);
    window->clearRecords();
    // The action is due about 100 ms after the banner, so 250 ms gives it time to show itself if
    // it still ran.
    QTest::qWait(250);
    QCOMPARE(window->records().size(), 0);
}

void TestClearoneEngine::tooManySessionsDropsAndRetriesSameTarget()
{
    FakeClearOneTelnet fake;
    fake.setBanner(FakeClearOneTelnet::Banner::TooManySessions);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    seam->setTimes(300, 300, 5000);
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone")), true);
    QVERIFY(telnetHandler(engine));

    window->connectGroup(kDid);
    QVERIFY(window->waitFor(QStringLiteral("handleMicConsoleLog"), 1));
    QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 5000);
    const qint64 bannerAt = fake.events().first().atMs;
    // 950 is one second less the 5 percent by which a coarse timer may fire early.
    QVERIFY(FakeClearOneTelnet::clockMs() - bannerAt >= 950);
    // Unlike the Biamp banners, this one must leave the target on telnet.
    QVERIFY(engine->getMicBrandInfo().isClearoneTelnet());
    QVERIFY(!window->isMicOnline(kDid));
    // The same device is tried again.
    QVERIFY(fake.waitForConnections(2, 3000));
    QVERIFY(engine->getMicBrandInfo().isClearoneTelnet());
}

void TestClearoneEngine::socketDisconnectDropsTelnetLink()
{
    FakeClearOneTelnet fake;
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone")));
    ClearoneHandler *handler = telnetHandler(engine);
    QVERIFY(handler);
    int offline = 0;
    connect(engine, &SocketTcpConnect::connectSocketState, this, [&offline](int, bool online) {
        if (!online)
            ++offline;
    });
    window->connectGroup(kDid);
    // Waits until the handler has subscribed, so that the isPolling check at the end says
    // something about the disconnect.
    QVERIFY(fake.waitForLine(QStringLiteral("BEAM * 30 1")));
    engine->setLinkState(QStringLiteral("false"));
    engine->socketDisconnect();
    QTRY_COMPARE(engine->getSocketStatus(), 3);
    QTRY_COMPARE(fake.openConnectionCount(), 0);
    // Leaves time for a second offline report, which the exact count below would catch.
    QTest::qWait(100);
    QCOMPARE(offline, 1);
    QVERIFY(!engine->getCurrentHandler());
    QVERIFY(!handler->isPolling());
}

void TestClearoneEngine::beamformingTcpTarget()
{
    FakeClearOneTcp fake;
    // Channel 6 is the seventh digit from the right: 000001000000.
    fake.setBeamBits(FakeClearOneTcp::bitsFor({6}));
    // The cut after 14 bytes falls inside the digits: "BEAMREPORT 000" comes first, "001000000"
    // follows.
    fake.setReplyCuts({14}, 20);
    QVERIFY(fake.listen());
    // Number 0 selects the TCP target, where the telnet tests pass 2.
    seam->setEndpoint(QStringLiteral("Clearone"), 0, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(QStringLiteral("Clearone BMA360D")));
    auto *handler = qobject_cast<ClearoneTcpHandler *>(
        engine->handlerFor(MicBrandInfo::of(QString::fromLatin1(MicBrandInfo::kClearone), 0)));
    QVERIFY(handler);
    handler->setPollInterval(50);
    SignalRecorder recorder(handler);

    window->connectGroup(kDid);
    QVERIFY(window->waitFor(QStringLiteral("micModelReady"), 1));
    QVERIFY(window->isMicOnline(kDid));
    // The engine puts the brand in front of the name; the handler alone holds just
    // "BMA360D-Room1".
    QCOMPARE(window->recordsNamed(QStringLiteral("micModelReady")).first().args.first().toString(),
             QStringLiteral("Clearone BMA360D-Room1"));
    QVERIFY(fake.waitForCommand(QStringLiteral("BEAMREPORT"), 3));
    QTRY_VERIFY(recorder.count(QStringLiteral("state:6:2")) >= 2);
    // Every report came in two reads and was parsed once, whole.
    QCOMPARE(recorder.count(QStringLiteral("state:6:1")), 0);
    // Each parsed report gives one "same" event, whatever its flag. Equal counts mean that no
    // report was parsed without channel 6 on; a piece parsed alone would break the balance.
    QCOMPARE(recorder.count(QStringLiteral("same:0")) + recorder.count(QStringLiteral("same:1")),
             recorder.count(QStringLiteral("state:6:2")));
}

void TestClearoneEngine::reportSharingAReadWithOtherLinesIsParsed_data()
{
    // One write of the device whose beam report starts a talker on the
    // second unit's second beam (channel index 13).
    const QByteArray report = "BEAMREPORT * 30 1 101 A 000000000000 102 A 000000000010";
    // Ends a line and shows the prompt again, as between two answers, so the rows differ only in
    // what shares the read.
    const QByteArray prompt = "\r\n=> ";
    const QByteArray echo = "BEAM * 30 1";
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("report alone") << report + prompt;
    QTest::newRow("report, then the poll's echo") << report + prompt + echo + prompt;
    QTest::newRow("the poll's echo, then report") << echo + prompt + report + prompt;
    QTest::newRow("level label, then report")
        << QByteArray("EP BMA360 101 LEVEL LABEL Front") + prompt + report + prompt;
    // The second report changes nothing, so this row still expects a single preset.
    QTest::newRow("report twice") << report + prompt + report + prompt;
}

void TestClearoneEngine::reportSharingAReadWithOtherLinesIsParsed()
{
    QFETCH(QByteArray, read);
    FakeClearOneTelnet fake;
    fake.setUnits(FakeClearOneTelnet::tenUnits(2));
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());
    // Built here because device() passes 12 as the last argument, while the talker in this test is
    // on channel index 13.
    PTZDevice d = TestGroupRecord::make(kDid, QStringLiteral("Clearone Converge Pro 2"),
                                        QStringLiteral("127.0.0.1"), 24);
    d.goPresetTime = QStringLiteral("300");
    SocketTcpConnect *engine = addGroup(d);
    QVERIFY(telnetHandler(engine));
    engine->setCameraLoginState(true);
    window->connectGroup(kDid);
    QVERIFY(fake.waitForLine(QStringLiteral("BEAM * 30 1"), 2));
    // A report with no beam on brings the group online first, so the read under test holds the
    // first talker.
    fake.sendBeamChannels({}, 2);
    QTRY_VERIFY(window->isMicOnline(kDid));

    // One send call for the whole text, so that its lines can arrive in the same read.
    fake.send(read);
    QVERIFY(window->waitFor(QStringLiteral("setPreset"), 1, 3000));
    const QList<MainWindowStandIn::Record> presets = window->recordsNamed(QStringLiteral("setPreset"));
    QCOMPARE(presets.size(), 1);
    // Unit 101 covers indexes 0 to 11. In unit 102 the mask 000000000010 sets the second digit
    // from the right, index 1, which gives 12 + 1 = 13.
    QCOMPARE(presets.first().args.value(2).toInt(), 13);
}

// Runs on QCoreApplication: sockets and timers get their event loop, and no display is needed.
QTEST_GUILESS_MAIN(TestClearoneEngine)
#include "tst_clearone_engine.moc"
