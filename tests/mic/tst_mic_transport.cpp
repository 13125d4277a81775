// Transports of the microphone engine against fake microphones on loopback:
// attempts without blocking, connection and disconnection handling, readers,
// keep-alive, WebSocket paths and the account rules.

#include "BlackHoleListener.h"
#include "foundation/ConfiguredSecrets.h"
#include "FakeMicServer.h"
#include "MainWindowStandIn.h"
#include "MicTestSupport.h"
#include "platform/PlatformPaths.h"
#include "TestCertificate.h"
#include "TestEnvironment.h"
#include "mic/TcpKeepAlive.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QWebSocket>
#include <QtTest>

using namespace MicTest;

namespace {

// Kept at namespace scope because a Qt message handler is a plain function and cannot carry a
// pointer to the running test.
QStringList capturedDebug;

// Keeps debug and info messages and drops the other types. Nothing is passed on to the default
// handler, so it should stay installed only around the code being watched.
void captureMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        capturedDebug.append(message);
}

} // namespace

class TestMicTransport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tcpAttemptDoesNotBlockAndKeepsEventOrder();
    void closeMakesOfflineWithOneStopAndReconnects();
    void linkStateFalseStopsRetries();
    void blackHoleAttemptTimesOutOnce();
    void socketDisconnectAbortsPendingAttempt();
    void linesBecomeSeparateTexts();
    void keepAliveValues();
    void udpSenderFilter();
    void nurevaWebSocket();
    void destroyDuringWebSocketAttemptEmitsNothing();
    void dicentisRequestAndTimerInterval();
    void boschHttpDefaultAccount();
    void accountRestartsHttpHandlers_data();
    void accountRestartsHttpHandlers();
    void invalidAddressIsNeverDialled_data();
    void invalidAddressIsNeverDialled();
    void settingsSwitches_data();
    void settingsSwitches();

private:
    SocketTcpConnect *addGroup(const PTZDevice &d);

    std::unique_ptr<StandInScope> standIns;
    // A shared pointer, because every engine a test creates is given the same object.
    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<MainWindowStandIn> window;
};

// Qt Test calls this before every test function and every data row, so no endpoint, time limit or
// device carries over from one run to the next.
void TestMicTransport::init()
{
    standIns.reset(new StandInScope);
    seam = std::make_shared<TestMicSeam>();
    window.reset(new MainWindowStandIn);
}

void TestMicTransport::cleanup()
{
    window.reset();
    seam.reset();
    standIns.reset();
    // A failed check leaves the test function at once and can skip its own reset of the handler;
    // this call restores the default in that case too.
    qInstallMessageHandler(nullptr);
    // Switches written by settingsSwitches() would otherwise still be on disk for the next engine
    // that is created.
    QFile::remove(PlatformPaths::settingsFile());
}

// Registers a device and its engine with the window and returns the engine for further checks. The
// tests do not delete the engine they get from here.
SocketTcpConnect *TestMicTransport::addGroup(const PTZDevice &d)
{
    // setDevices() receives the whole list, so the current devices are copied first; a test with
    // two groups keeps the earlier one.
    QList<PTZDevice> list = window->devices();
    list.append(d);
    window->setDevices(list);
    auto *engine = new SocketTcpConnect;
    // Set before the window gets the engine and before any attempt, so that the first lookup
    // already yields the test's endpoint.
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(static_cast<int>(d.did), engine);
    return engine;
}

void TestMicTransport::tcpAttemptDoesNotBlockAndKeepsEventOrder()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Shure"), -1, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(11, QStringLiteral("Shure MXA920")));
    StandInMicHandler *shure = standIn(engine, QStringLiteral("Shure"), -1);

    QStringList order;
    QObject scope; // the connections below end with this test
    connect(engine, &SocketTcpConnect::emitAudioIndicatorHide, &scope, [&order](int channel) {
        // The signal carries a channel number. Recording channel 0 alone leaves one entry per
        // reset instead of one for each channel.
        if (channel == 0)
            order.append(QStringLiteral("focus reset"));
    });
    connect(shure, &StandInMicHandler::started, &scope, [&order]() { order.append(QStringLiteral("start")); });
    // Drops whatever was emitted during setup, so the order checked later contains only events of
    // this connection.
    order.clear();

    window->connectGroup(11);
    // The attempt is under way; nothing was waited for.
    QCOMPARE(engine->getSocketStatus(), 1);
    QVERIFY(!engine->getCurrentHandler());

    QTRY_COMPARE_WITH_TIMEOUT(engine->getSocketStatus(), 2, 3000);
    QCOMPARE(engine->getCurrentHandler(), shure);
    // The indicators must be reset before the handler starts. The other way round, the reset could
    // wipe what the starting handler had just shown.
    QCOMPARE(order, (QStringList{QStringLiteral("focus reset"), QStringLiteral("start")}));
    QCOMPARE(shure->startCount, 1);
    QCOMPARE(shure->getDeviceId(), 11);
    QCOMPARE(shure->getMicIP(), QStringLiteral("127.0.0.1"));
    QCOMPARE(shure->getEndpointPort(), int(fake.port()));
    // The channel list handed over right after socketConnect() reached the
    // handler that was selected later.
    QCOMPARE(shure->getChList().size(), 128);
    // Entries hold the channel index plus one before '#', so index 2 reads "3#0".
    QCOMPARE(shure->getChList().at(2), QStringLiteral("3#0"));
    QCOMPARE(shure->getBrandName(), QStringLiteral("Shure"));

    // Connected, but not online until the handler identifies the device.
    spin(50);
    QCOMPARE(window->count(QStringLiteral("handleMicSocketStateChanged")), 0);
    // The model has to be set before the signal is emitted, because the window is expected to
    // receive brand and model as one text, "Shure MXA920".
    shure->setModelName(QStringLiteral("MXA920"));
    emit shure->emitMicModelReady();
    QVERIFY(window->waitFor(QStringLiteral("micModelReady"), 1));
    QVERIFY(window->isMicOnline(11));
    QCOMPARE(window->recordsNamed(QStringLiteral("micModelReady")).first().args.first().toString(),
             QStringLiteral("Shure MXA920"));
}

void TestMicTransport::closeMakesOfflineWithOneStopAndReconnects()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    // The greeting is the first text the handler gets, and setIdentifyOnText() below makes that
    // text identify the device. The group therefore comes online without further steps, also after
    // the reconnection.
    fake.setGreeting("hello\r\n");
    seam->setEndpoint(QStringLiteral("Shure"), -1, QStringLiteral("127.0.0.1"), fake.port());
    seam->setTimes(3000, 300, 5000); // the production reconnection interval
    SocketTcpConnect *engine = addGroup(device(12, QStringLiteral("Shure")));
    StandInMicHandler *shure = standIn(engine, QStringLiteral("Shure"), -1);
    shure->setIdentifyOnText(QStringLiteral("MXA910"));

    window->connectGroup(12);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(12), 3000);
    QCOMPARE(fake.connectionCount(), 1);

    // The microphone goes away and comes back a moment later.
    fake.setBehaviour(FakeMicServer::Behaviour::Refuse);
    fake.closeConnections();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMicOnline(12), 3000);
    // Taken only once the window has noticed the loss, so the measured gap can be a little shorter
    // than the 3000 ms interval. The limit of 2500 ms below allows for that.
    const qint64 droppedAt = FakeMicServer::clockMs();
    QCOMPARE(engine->getSocketStatus(), 3);
    // Gives a second disconnection event time to arrive; the handler must still have been stopped
    // exactly once.
    spin(300);
    QCOMPARE(shure->stopCount, 1);
    QVERIFY(!engine->getCurrentHandler());
    fake.setBehaviour(FakeMicServer::Behaviour::Accept);

    QVERIFY(fake.waitForConnections(2, 5000));
    QVERIFY(fake.connectionTimes().at(1) - droppedAt >= 2500);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(12), 3000);
    // Two starts against one stop: the reconnection starts the same handler again without stopping
    // it a second time.
    QCOMPARE(shure->startCount, 2);
    QCOMPARE(shure->stopCount, 1);
}

void TestMicTransport::linkStateFalseStopsRetries()
{
    seam->setTimes(100, 300, 5000);
    SocketTcpConnect *engine = addGroup(device(13, QStringLiteral("Shure")));
    // Found by object name, so renaming the timer in the engine makes this test fail.
    auto *reconnectTimer = engine->findChild<QTimer *>(QStringLiteral("reconnectTimer"));
    QVERIFY(reconnectTimer);

    window->connectGroup(13); // refused: nothing listens on the default port
    // A second lookup proves that the retry loop is running; without it, the later standstill
    // would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(seam->lookups().size() >= 2, 2000);
    engine->setLinkState(QStringLiteral("false"));
    // Longer than the 100 ms interval, so an attempt already under way can finish before the count
    // is taken.
    spin(150);
    const int attempts = seam->lookups().size();
    // About five intervals of 100 ms would fit in here, so a timer that was still running would
    // raise the count.
    spin(500);
    QCOMPARE(seam->lookups().size(), attempts);
    QVERIFY(!reconnectTimer->isActive());
}

void TestMicTransport::blackHoleAttemptTimesOutOnce()
{
    BlackHoleListener hole;
    QVERIFY(hole.isReady());
    // The default endpoint serves targets without an entry of their own, so whichever brand the
    // automatic cycle selects ends up at the silent listener.
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), hole.port());
    // The attempt may last 200 ms while the next one is 5000 ms away. Everything this test
    // observes therefore belongs to a single attempt.
    seam->setTimes(5000, 200, 5000);
    SocketTcpConnect *engine = addGroup(device(14, QString())); // automatic detection

    QSignalSpy state(engine, &SocketTcpConnect::connectSocketState);
    engine->socketConnect();
    QCOMPARE(engine->getSocketStatus(), 1);
    // Half of the 200 ms limit: the attempt is still pending and must not have reported anything.
    spin(100);
    QCOMPARE(state.count(), 0);
    // After the wait: the disconnection handling ran, then the cycle moved on
    // exactly one step.
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 1, 2000);
    QCOMPARE(state.first().at(1).toBool(), false);
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("AudioTechnica/17300/-1"));
    QCOMPARE(engine->getTcpSocket()->state(), QAbstractSocket::UnconnectedState);
    // Twice the attempt limit again, to catch a second time-out that would move the cycle past
    // AudioTechnica.
    spin(400);
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("AudioTechnica/17300/-1"));
    // The cycle has moved to the next target, but that target is not looked up until the
    // reconnection interval has passed.
    QCOMPARE(seam->lookups().size(), 1);
}

void TestMicTransport::socketDisconnectAbortsPendingAttempt()
{
    BlackHoleListener hole;
    QVERIFY(hole.isReady());
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), hole.port());
    seam->setTimes(5000, 200, 5000);
    SocketTcpConnect *engine = addGroup(device(15, QString()));
    QSignalSpy state(engine, &SocketTcpConnect::connectSocketState);

    engine->socketConnect();
    // The link state goes to false before the disconnection, so closing the socket cannot schedule
    // a new attempt.
    engine->setLinkState(QStringLiteral("false"));
    engine->socketDisconnect();
    // Well past the 200 ms limit, so a time-out left armed by the dropped attempt would have fired
    // by now.
    spin(500);
    // The attempt was dropped: no time-out handling, no step in the cycle.
    QCOMPARE(state.count(), 0);
    // Still the first target of automatic detection; a time-out would have moved it to
    // AudioTechnica, as in the test above.
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("Shure/2202/-1"));
    QCOMPARE(engine->getTcpSocket()->state(), QAbstractSocket::UnconnectedState);
}

void TestMicTransport::linesBecomeSeparateTexts()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Shure"), -1, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(16, QStringLiteral("Shure")));
    StandInMicHandler *shure = standIn(engine, QStringLiteral("Shure"), -1);
    window->connectGroup(16);
    QTRY_COMPARE_WITH_TIMEOUT(engine->getSocketStatus(), 2, 3000);
    QVERIFY(fake.waitForConnections(1));

    // Two lines that arrive together are delivered as two texts, each with its line ending kept.
    fake.sendGlued({"< REP 1 >\r\n", "< REP 2 >\r\n"});
    QTRY_COMPARE_WITH_TIMEOUT(shure->texts.size(), 2, 3000);
    QCOMPARE(shure->texts, (QStringList{QStringLiteral("< REP 1 >\r\n"), QStringLiteral("< REP 2 >\r\n")}));

    shure->texts.clear();
    // An unfinished line is handed over as it is, without waiting for its end.
    fake.send("< PART");
    QTRY_COMPARE_WITH_TIMEOUT(shure->texts.size(), 1, 3000);
    QCOMPARE(shure->texts.first(), QStringLiteral("< PART"));

    shure->texts.clear();
    // The first byte is sent alone and the rest 60 ms later. "a" is delivered at once, then
    // "b\r\n" and "cd\r\n". The reader does not join pieces, so a handler that needs whole lines
    // has to collect them itself.
    fake.sendSplit("ab\r\ncd\r\n", {1}, 60);
    QTRY_COMPARE_WITH_TIMEOUT(shure->texts.size(), 3, 3000);
    QCOMPARE(shure->texts, (QStringList{QStringLiteral("a"), QStringLiteral("b\r\n"), QStringLiteral("cd\r\n")}));

    shure->texts.clear();
    // The length of 5 is given explicitly because the zero byte would otherwise end the literal.
    // The delivered text stops at that byte, so "y" and the line ending do not reach the handler.
    fake.send(QByteArray("x\0y\r\n", 5));
    QTRY_COMPARE_WITH_TIMEOUT(shure->texts.size(), 1, 3000);
    QCOMPARE(shure->texts.first(), QStringLiteral("x"));
}

void TestMicTransport::keepAliveValues()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Yamaha"), -1, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(17, QStringLiteral("Yamaha")));
    window->connectGroup(17);
    QTRY_COMPARE_WITH_TIMEOUT(engine->getSocketStatus(), 2, 3000);

    TcpKeepAlive::Values values;
    // Reads the options back from the socket descriptor, which shows what is in force rather than
    // what the engine asked for.
    QVERIFY(TcpKeepAlive::read(engine->getTcpSocket()->socketDescriptor(), &values));
    QCOMPARE(values.enabled, 1);
    // With these values a silent peer is given up after about 3 + 5 * 3 = 18 seconds.
    QCOMPARE(values.idleSeconds, 3);
    QCOMPARE(values.intervalSeconds, 3);
    QCOMPARE(values.probeCount, 5);

    // A fresh socket has the system's values until the shim sets them.
    QTcpSocket plain;
    plain.connectToHost(QHostAddress(QHostAddress::LocalHost), fake.port());
    QVERIFY(plain.waitForConnected(2000));
    QVERIFY(TcpKeepAlive::read(plain.socketDescriptor(), &values));
    // Keep-alive is off on a new socket, so the values read from the engine's socket above must
    // have been set by the engine.
    QCOMPARE(values.enabled, 0);
    QVERIFY(TcpKeepAlive::apply(plain.socketDescriptor()));
    QVERIFY(TcpKeepAlive::read(plain.socketDescriptor(), &values));
    QCOMPARE(values.enabled, 1);
    QCOMPARE(values.idleSeconds, 3);
    // A closed socket has the descriptor -1; the call must report failure for it.
    QVERIFY(!TcpKeepAlive::apply(-1));
}

void TestMicTransport::udpSenderFilter()
{
    FakeMicServer fake(FakeMicServer::Transport::Udp);
    QVERIFY(fake.listen());
    FakeMicServer stranger(FakeMicServer::Transport::Udp);
    // A second loopback address makes the stranger differ by sender address, which is what the
    // filter compares. With the same address, only the port would differ.
    QVERIFY(stranger.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
    seam->setEndpoint(QStringLiteral("Sennheiser"), 1, QStringLiteral("127.0.0.1"), fake.port());
    seam->setSenderAddress(QStringLiteral("127.0.0.1"));
    SocketTcpConnect *engine = addGroup(device(18, QStringLiteral("Sennheiser EWDXEM")));
    StandInMicHandler *tcc2 = standIn(engine, QStringLiteral("Sennheiser"), 1);
    // UDP has no connection to trigger a greeting, so the handler writes first, and the fake
    // answers whatever contains "identity".
    tcc2->setWriteOnStart("{\"device\":{\"identity\":null}}\r\n");
    fake.addReply("identity", "{\"device\":{\"identity\":{\"product\":\"EW-DX EM 2\"}}}\r\n");
    tcc2->setIdentifyOnText(QStringLiteral("EW-DX EM 2"));

    window->connectGroup(18);
    // Read straight after connectGroup() without running the event loop: binding completes inside
    // the call, unlike a TCP connection.
    QCOMPARE(engine->getSocketStatus(), 2); // the bind succeeded at once
    QCOMPARE(engine->getCurrentHandler(), tcc2);
    QVERIFY(!tcc2->getTcpSocket());
    QVERIFY(fake.waitForReceived("identity"));
    QTRY_COMPARE_WITH_TIMEOUT(tcc2->texts.size(), 1, 3000);
    QVERIFY(tcc2->texts.first().contains(QStringLiteral("EW-DX EM 2")));
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(18), 3000);

    const quint16 enginePort = engine->getUdpSocket()->localPort();
    // The foreign datagram goes first. If it got through, it would be the second text or raise the
    // count to three, and one of the checks below would fail.
    stranger.sendDatagramTo("{\"forged\":1}\r\n", QHostAddress(QHostAddress::LocalHost), enginePort);
    fake.sendDatagramTo("{\"real\":1}\r\n", QHostAddress(QHostAddress::LocalHost), enginePort);
    QTRY_COMPARE_WITH_TIMEOUT(tcc2->texts.size(), 2, 3000);
    // Two texts have been reached; the extra wait catches a foreign datagram that was merely
    // delivered late.
    spin(100);
    QCOMPARE(tcc2->texts.size(), 2);
    QCOMPARE(tcc2->texts.last(), QStringLiteral("{\"real\":1}\r\n"));

    // Closing the link stops the handler although a bound socket reports no
    // disconnection of its own.
    engine->socketDisconnect();
    QCOMPARE(tcc2->stopCount, 1);
    QCOMPARE(engine->getSocketStatus(), 3);
}

void TestMicTransport::nurevaWebSocket()
{
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Nureva"), -1, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = addGroup(device(19, QStringLiteral("Nureva")));
    StandInMicHandler *nureva = standIn(engine, QStringLiteral("Nureva"), -1);
    nureva->setWriteOnStart("{\"subscribe\":true}");

    window->connectGroup(19);
    QCOMPARE(engine->getSocketStatus(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(engine->getSocketStatus(), 2, 3000);
    QCOMPARE(engine->getCurrentHandler(), nureva);
    QCOMPARE(nureva->getWebSocket(), engine->getWebSocket());
    // Nureva is requested at the root path, in contrast to the DICENTIS target with its own path.
    QVERIFY(fake.handshake(0).startsWith("GET / HTTP/1.1"));
    QVERIFY(fake.waitForReceived("{\"subscribe\":true}"));
    fake.send("{\"audio\":1}");
    QTRY_COMPARE_WITH_TIMEOUT(nureva->texts.size(), 1, 3000);
    QCOMPARE(nureva->texts.first(), QStringLiteral("{\"audio\":1}"));

    // The Nureva handler reports readiness through a signal of its own, not through
    // emitMicModelReady, and this has to bring the group online as well.
    emit nureva->emitNurevaReady();
    QVERIFY(window->waitFor(QStringLiteral("handleMicSocketStateChanged"), 1));
    QVERIFY(window->isMicOnline(19));

    // A WebSocket the device closes (close frame 1000, no error) has ended:
    // the group goes offline once and the same target is dialled again.
    fake.closeConnections();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMicOnline(19), 3000);
    QCOMPARE(nureva->stopCount, 1);
    QCOMPARE(engine->getSocketStatus(), 3);
    // The target must not advance after a loss: the brand was set explicitly, so the redial goes
    // to Nureva again.
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("Nureva/8931/-1"));
    QTRY_COMPARE_WITH_TIMEOUT(fake.connectionCount(), 2, 5000);
}

void TestMicTransport::destroyDuringWebSocketAttemptEmitsNothing()
{
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    // The fake takes the TCP connection but leaves the upgrade unanswered, which keeps the attempt
    // pending until the engine is destroyed.
    fake.setBehaviour(FakeMicServer::Behaviour::Stall);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Nureva"), -1, QStringLiteral("127.0.0.1"), fake.port());

    // Created without the window, because this test deletes the engine itself in the middle of the
    // attempt.
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    engine->initSocketInfo(20, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(), QString(),
                           QStringLiteral("8"));
    engine->setBrand(QStringLiteral("Nureva"));
    int emitted = 0;
    const QMetaObject *meta = engine->metaObject();
    QList<QSignalSpy *> spies;
    // Starting at the class's own method offset leaves out the signals of QObject, above all
    // destroyed(), which deletion rightly emits.
    for (int i = SocketTcpConnect::staticMetaObject.methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            spies.append(new QSignalSpy(engine, method));
    }
    // Guards against a loop that found too few signals; with no spies the comparison at the end
    // would pass trivially.
    QVERIFY(spies.size() >= 19);

    engine->socketConnect();
    QVERIFY(fake.waitForConnections(1));
    // The upgrade request has arrived, so the deletion below hits the handshake itself and not an
    // earlier stage.
    QVERIFY(fake.waitForReceived("Upgrade: websocket"));
    for (QSignalSpy *spy : spies)
        emitted += spy->count();

    delete engine;
    spin(1500); // longer than the WebSocket time-out
    // The spies are separate objects and keep their records after the sender has gone, so the
    // counts can still be read. Equal sums mean that neither the destructor nor a late timer
    // emitted anything.
    int after = 0;
    for (QSignalSpy *spy : spies)
        after += spy->count();
    QCOMPARE(after, emitted);
    // The fake must also see its connection end, otherwise the deleted engine would have left a
    // socket open.
    QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 2000);
    qDeleteAll(spies);
}

void TestMicTransport::dicentisRequestAndTimerInterval()
{
    const TestCertificate certificate = TestCertificate::create();
    QVERIFY(certificate.isValid());
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    // This target is reached over TLS, so the fake needs a server certificate before it starts to
    // listen.
    fake.setTls(certificate.serverConfiguration());
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Bosch"), 6, QStringLiteral("127.0.0.1"), fake.port());
    PTZDevice d = device(21, QStringLiteral("Bosch DICENTIS"));
    // Set without a user name, to show that a password on its own is replaced together with the
    // missing name.
    d.micPassword = QStringLiteral("kept-secret");
    SocketTcpConnect *engine = addGroup(d);
    StandInMicHandler *wss = standIn(engine, QStringLiteral("Bosch"), 6);
    auto *webSocketTimer = engine->findChild<QTimer *>(QStringLiteral("webSocketTimer"));
    QVERIFY(webSocketTimer);
    QCOMPARE(webSocketTimer->interval(), 1000);

    window->connectGroup(21);
    // The attempt itself raises the interval from 1000 to 2000 ms, already before the connection
    // is established.
    QCOMPARE(webSocketTimer->interval(), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->getSocketStatus(), 2, 5000);
    // The recorded request shows the path, the user agent and the subprotocol exactly as they were
    // sent.
    const QByteArray request = fake.handshake(0);
    QVERIFY2(request.startsWith("GET /Dicentis/API HTTP/1.1"), request.constData());
    QVERIFY(request.contains("User-Agent: FK400N"));
    QVERIFY(request.contains("Sec-WebSocket-Protocol: DICENTIS_1_0"));
    QCOMPARE(engine->getCurrentHandler(), wss);
    QCOMPARE(wss->getWebSocket(), engine->getWebSocket());
    // Empty user name: the default account, whatever the password was.
    QCOMPARE(wss->account(), QStringLiteral("camvox"));
    QCOMPARE(wss->password(), ConfiguredSecrets::defaultBoschPassword());
    // The default name is stored in the engine too, so engine and handler report the same account.
    QCOMPARE(engine->getMicUsername(), QStringLiteral("camvox"));
    QCOMPARE(wss->startCount, 1);

    // The interval set by the DICENTIS attempt stays for later attempts.
    engine->setLinkState(QStringLiteral("false"));
    engine->socketDisconnect();
    QCOMPARE(wss->stopCount, 1);
    engine->setBrand(QStringLiteral("Nureva"));
    engine->setLinkState(QStringLiteral("true"));
    engine->socketConnect();
    // An active timer shows that a new WebSocket attempt is running, so the interval read next is
    // the one it uses.
    QVERIFY(webSocketTimer->isActive());
    QCOMPARE(webSocketTimer->interval(), 2000);
}

void TestMicTransport::boschHttpDefaultAccount()
{
    SocketTcpConnect *engine = addGroup(device(22, QStringLiteral("Bosch CCS 1000 D")));
    StandInMicHandler *bosch = standIn(engine, QStringLiteral("Bosch"), 3);
    window->connectGroup(22);
    // The HTTP target counts as connected inside the call; no fake server is set up, and none is
    // needed to select and start its handler.
    QCOMPARE(engine->getSocketStatus(), 2);
    QCOMPARE(engine->getCurrentHandler(), bosch);
    QVERIFY(engine->isBosch());
    QCOMPARE(bosch->account(), QStringLiteral("camvox"));
    QCOMPARE(bosch->password(), ConfiguredSecrets::defaultBoschPassword());
    QCOMPARE(engine->getMicPassword(), ConfiguredSecrets::defaultBoschPassword());

    // A user name of its own keeps its own (empty) password rule separately.
    PTZDevice other = device(23, QStringLiteral("Bosch CCS"));
    other.micUsername = QStringLiteral("operator");
    SocketTcpConnect *second = addGroup(other);
    window->connectGroup(23);
    StandInMicHandler *secondBosch = standIn(second, QStringLiteral("Bosch"), 3);
    QCOMPARE(secondBosch->account(), QStringLiteral("operator"));
    // The user name is given, yet the empty password is still filled with the default one. The
    // name stays "operator".
    QCOMPARE(secondBosch->password(), ConfiguredSecrets::defaultBoschPassword());
}

void TestMicTransport::accountRestartsHttpHandlers_data()
{
    QTest::addColumn<QString>("brandText");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("variant");
    QTest::newRow("tccm") << "Sennheiser TCCM" << "Sennheiser TCCM" << -1;
    QTest::newRow("bosch http") << "Bosch CCS" << "Bosch" << 3;
}

// New credentials reach a running handler only through another start, so the start count has to go
// from 1 to 2. Both HTTP targets in the table follow this rule.
void TestMicTransport::accountRestartsHttpHandlers()
{
    QFETCH(QString, brandText);
    QFETCH(QString, key);
    QFETCH(int, variant);
    SocketTcpConnect *engine = addGroup(device(24, brandText));
    StandInMicHandler *handler = standIn(engine, key, variant);
    window->connectGroup(24);
    QCOMPARE(engine->getCurrentHandler(), handler);
    QCOMPARE(handler->startCount, 1);
    engine->setMicAccount(QStringLiteral("admin"), QStringLiteral("pw"));
    QCOMPARE(handler->account(), QStringLiteral("admin"));
    QCOMPARE(handler->password(), QStringLiteral("pw"));
    QCOMPARE(handler->startCount, 2);
}

void TestMicTransport::invalidAddressIsNeverDialled_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("brandText");
    QTest::newRow("path in ws url") << "127.0.0.1:80/evil" << "Nureva";
    QTest::newRow("host name") << "mic.example" << "Nureva";
    QTest::newRow("empty") << "" << "Shure";
    // Well-formed as an address, but it names no particular host, so a check of the syntax alone
    // would let it through.
    QTest::newRow("any address") << "0.0.0.0" << "Shure";
    // Some address parsers accept fewer than four parts and fill in the rest, which would turn
    // this into a different, dialable address.
    QTest::newRow("short form") << "1.2.3" << "Sennheiser TCCM";
    // Leading zeros are read as octal by some parsers and as decimal by others, so the same text
    // could mean different hosts.
    QTest::newRow("leading zeros") << "127.000.000.001" << "Bosch CCS";
}

void TestMicTransport::invalidAddressIsNeverDialled()
{
    QFETCH(QString, address);
    QFETCH(QString, brandText);
    FakeMicServer ws(FakeMicServer::Transport::WebSocket);
    QVERIFY(ws.listen());
    FakeMicServer tcp(FakeMicServer::Transport::Tcp);
    QVERIFY(tcp.listen());
    // Both fakes are listening, and the seam leads to them, so an attempt that slipped past the
    // address check would be counted as a connection.
    seam->setEndpoint(QStringLiteral("Nureva"), -1, QStringLiteral("127.0.0.1"), ws.port());
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), tcp.port());
    seam->setTimes(100, 300, 5000);
    SocketTcpConnect *engine = addGroup(device(25, brandText, address));
    window->connectGroup(25);
    // Three lookups prove that the engine kept trying, so the zero connections below do not come
    // from an idle engine.
    QTRY_VERIFY_WITH_TIMEOUT(seam->lookups().size() >= 3, 3000);
    QCOMPARE(ws.connectionCount(), 0);
    QCOMPARE(tcp.connectionCount(), 0);
    QVERIFY(!engine->getCurrentHandler());
    QCOMPARE(engine->getWebSocket()->state(), QAbstractSocket::UnconnectedState);
    // An empty URL shows that the WebSocket was never even asked to open, not merely that opening
    // failed.
    QVERIFY(engine->getWebSocket()->requestUrl().isEmpty());
    // The status stays at 1 because the engine goes on retrying; the address may be corrected
    // later.
    QCOMPARE(engine->getSocketStatus(), 1);
}

void TestMicTransport::settingsSwitches_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("attempts logged") << true;
    QTest::newRow("attempts on debug output") << false;
}

void TestMicTransport::settingsSwitches()
{
    QFETCH(bool, retry);
    // The test writes to the settings file and cleanup() deletes it, so it must not run against a
    // user's real folder.
    QVERIFY(TestEnvironment::isIsolated());
    QDir().mkpath(PlatformPaths::productFolder());
    {
        // The inner block ends the life of this object, which writes the values to disk before the
        // engine below is created and reads them.
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("KeepMicCommand/Bosch"), 1);
        settings.setValue(QStringLiteral("KeepMicCommand/Yamaha"), 2); // only 1 switches on
        settings.setValue(QStringLiteral("KeepMicCommand/RetryConnection"), retry ? 1 : 0);
        settings.setValue(QStringLiteral("enableCoordinates"), 1);
    }
    SocketTcpConnect engine;
    engine.setConnectionSeam(seam);
    auto *shure = standIn(&engine, QStringLiteral("Shure"), -1);
    auto *bosch = standIn(&engine, QStringLiteral("Bosch"), 3);
    auto *wss = standIn(&engine, QStringLiteral("Bosch"), 6);
    // No KeepMicCommand entry is written for Shure, so enableCoordinates alone must have switched
    // this on.
    QVERIFY(shure->keepShure()); // through enableCoordinates
    QVERIFY(bosch->keepBosch());
    QVERIFY(wss->keepBosch());
    // Every handler gets all nine switches and reads its own.
    QVERIFY(shure->keepBosch());
    QVERIFY(bosch->keepShure());
    QVERIFY(!bosch->keepYamaha()); // only the value 1 switches a log on

    capturedDebug.clear();
    qInstallMessageHandler(captureMessages);
    engine.initSocketInfo(26, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(), QString(),
                          QStringLiteral("8"));
    // The empty brand turns automatic detection on; only then does the refused attempt move on to
    // AudioTechnica and produce the message searched for.
    engine.setBrand(QString());
    engine.socketConnect(); // refused
    QTRY_VERIFY_WITH_TIMEOUT(engine.getMicBrandInfo().isAudioTechnica(), 2000);
    // Removed before the checks, so that later output goes to the default handler again.
    qInstallMessageHandler(nullptr);
    bool onDebug = false;
    for (const QString &line : qAsConst(capturedDebug))
        onDebug = onDebug || line.contains(QStringLiteral("connectToNextBrand .. will try next micBrandName=AudioTechnica port=17300"));
    // With RetryConnection at 1 the line must be absent from the debug output, and with 0 it must
    // appear there.
    QCOMPARE(onDebug, !retry);
}

// The QCoreApplication created here provides the event loop that the sockets and timers of these
// tests depend on.
QTEST_GUILESS_MAIN(TestMicTransport)
#include "tst_mic_transport.moc"
