// The shared fakes: fake microphone servers, the black-hole listener and
// the main window stand-in.

#include "BlackHoleListener.h"
#include "FakeMicServer.h"
#include "MainWindowStandIn.h"
#include "MicTestSupport.h"
#include "TestCertificate.h"
#include "foundation/Util.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebSocket>
#include <QtTest>

using namespace MicTest;

class Poller : public QObject
{
    Q_OBJECT
public:
    int starts = 0;
public slots:
    void noResponseTimerStart() { ++starts; }
};

// There is no init or cleanup, because each test makes its own fakes, clients and windows. The
// Bosch login records are reached through static functions of Util and not through a window, so
// the test that adds them also has to remove them.
class TestMicKit : public QObject
{
    Q_OBJECT

private slots:
    void tcpRecordsAndAnswersScript();
    void repliesSplitAndGlued();
    void refuseAndResume();
    void stallAcceptsButNeverAnswers();
    void onlyLoopback();
    void blackHoleGivesNoAnswer();
    void udpRoundTrip();
    void webSocketRoundTrip_data();
    void webSocketRoundTrip();
    void webSocketStallNeverConnects();
    void standInAnswersPresetAndCameraState();
    void standInFindsBoschTakeOver();
};

void TestMicKit::tcpRecordsAndAnswersScript()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    fake.setGreeting("WELCOME\r\n");
    fake.addReply("GET MODEL", "REP MODEL MXA920\r\n");
    QTcpSocket client;
    client.connectToHost(fake.address(), fake.port());
    QVERIFY(client.waitForConnected(2000));
    QVERIFY(fake.waitForConnections(1));
    // "WELCOME\r\n" is 9 bytes long; waiting for all of them keeps readAll from returning just a
    // part.
    QTRY_VERIFY(client.bytesAvailable() >= 9);
    QCOMPARE(client.readAll(), QByteArray("WELCOME\r\n"));
    const qint64 before = FakeMicServer::clockMs();
    // The request is cut in the middle of the scripted pattern, so a reply comes only if the fake
    // matches across separate reads.
    client.write("< GET MOD");
    client.flush();
    // Waits until the first part has been read on its own. Otherwise TCP could join both writes,
    // and received() would hold one entry instead of two.
    QVERIFY(fake.waitForReceived("GET MOD"));
    client.write("EL >\r\n");
    QVERIFY(fake.waitForReceived("GET MODEL >\r\n"));
    QTRY_VERIFY(client.canReadLine());
    QCOMPARE(client.readLine(), QByteArray("REP MODEL MXA920\r\n"));
    QCOMPARE(fake.received().size(), 2);
    QVERIFY(fake.received().first().atMs >= before);
    // received() keeps the two reads apart, while receivedBytes(0) joins what came over the first
    // connection.
    QCOMPARE(fake.receivedBytes(0), QByteArray("< GET MODEL >\r\n"));
    client.disconnectFromHost();
    QTRY_COMPARE(fake.openConnectionCount(), 0);
    QCOMPARE(fake.events().size(), 2);
}

void TestMicKit::repliesSplitAndGlued()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    QTcpSocket client;
    QList<QByteArray> reads;
    // Each readyRead adds one entry, so the list shows the pieces as the client saw them and not
    // only the joined text.
    connect(&client, &QTcpSocket::readyRead, this, [&]() { reads.append(client.readAll()); });
    client.connectToHost(fake.address(), fake.port());
    QVERIFY(client.waitForConnected(2000));
    QVERIFY(fake.waitForConnections(1));

    // The cuts are offsets into the text: 2 and 3 turn ABCDEF into AB, C and DEF. The pause of 80
    // ms keeps the pieces from being read as one.
    fake.sendSplit("ABCDEF", {2, 3}, 80);
    QTRY_COMPARE(reads.size(), 3);
    QCOMPARE(reads, (QList<QByteArray>{"AB", "C", "DEF"}));
    reads.clear();
    fake.sendGlued({"one\r\n", "two\r\n"});
    QTRY_COMPARE(reads.size(), 1);
    QCOMPARE(reads.first(), QByteArray("one\r\ntwo\r\n"));
    reads.clear();
    // The same cutting applied to scripted replies: xy with a cut at 1 arrives as x and then y.
    fake.setReplyCuts({1}, 80);
    fake.addReply("?", "xy");
    client.write("?");
    QTRY_COMPARE(reads.size(), 2);
    QCOMPARE(reads, (QList<QByteArray>{"x", "y"}));
}

void TestMicKit::refuseAndResume()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    // Noted before the fake starts to refuse, because the client has to find it on the same port
    // once it accepts again.
    const quint16 port = fake.port();
    fake.setBehaviour(FakeMicServer::Behaviour::Refuse);
    QTcpSocket client;
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    QVERIFY(!client.waitForConnected(2000));
    QCOMPARE(client.error(), QAbstractSocket::ConnectionRefusedError);
    fake.setBehaviour(FakeMicServer::Behaviour::Accept);
    QCOMPARE(fake.port(), port);
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    QVERIFY(client.waitForConnected(2000));
    QVERIFY(fake.waitForConnections(1));
}

// A stalling fake still takes the connection and records what comes in, but sends neither its
// greeting nor its scripted reply.
void TestMicKit::stallAcceptsButNeverAnswers()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    fake.setBehaviour(FakeMicServer::Behaviour::Stall);
    fake.setGreeting("HELLO");
    fake.addReply("x", "y");
    QVERIFY(fake.listen());
    QTcpSocket client;
    client.connectToHost(fake.address(), fake.port());
    QVERIFY(client.waitForConnected(2000));
    client.write("x");
    QVERIFY(fake.waitForReceived("x"));
    // Gives a wrongly sent answer time to arrive; without the pause the check for no bytes would
    // pass too early.
    spin(150);
    QCOMPARE(client.bytesAvailable(), 0);
}

void TestMicKit::onlyLoopback()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    // Has to come before the call that prints the warning. QtTest also fails the test if the
    // announced message never appears.
    QTest::ignoreMessage(QtWarningMsg, "FakeMicServer: only loopback addresses are used");
    QVERIFY(!fake.listen(QHostAddress(QHostAddress::AnyIPv4)));
    BlackHoleListener hole(QHostAddress(QHostAddress::AnyIPv4));
    QVERIFY(!hole.isReady());
}

void TestMicKit::blackHoleGivesNoAnswer()
{
    BlackHoleListener hole;
    QVERIFY(hole.isReady());
    QVERIFY(hole.fillerCount() >= 1);
    QTcpSocket client;
    bool answered = false;
    // Success and error both set the flag, so a refusal counts as an answer too; the attempt must
    // simply hang.
    connect(&client, &QTcpSocket::connected, this, [&]() { answered = true; });
    // QOverload picks the signal, since in Qt 5 error is also the name of a getter.
    connect(&client, QOverload<QAbstractSocket::SocketError>::of(&QAbstractSocket::error), this,
            [&]() { answered = true; });
    client.connectToHost(hole.address(), hole.port());
    spin(400);
    QVERIFY(!answered);
    QCOMPARE(client.state(), QAbstractSocket::ConnectingState);
    // The flag is destroyed before the client, as locals go in reverse order, so the pending
    // attempt is ended while the flag still exists.
    client.abort();
}

void TestMicKit::udpRoundTrip()
{
    FakeMicServer fake(FakeMicServer::Transport::Udp);
    QVERIFY(fake.listen());
    fake.addReply("ping", "pong");
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    client.writeDatagram("ping", fake.address(), fake.port());
    QTRY_VERIFY(client.hasPendingDatagrams());
    QCOMPARE(client.receiveDatagram().data(), QByteArray("pong"));
    QCOMPARE(fake.events().first().peerPort, client.localPort());
    // The call names no receiver: the fake knows the client from its ping. A cut at 1 sends abc as
    // two datagrams, a and bc.
    fake.sendSplit("abc", {1}, 30);
    QTRY_VERIFY(client.hasPendingDatagrams());
    QCOMPARE(client.receiveDatagram().data(), QByteArray("a"));
    QTRY_VERIFY(client.hasPendingDatagrams());
    QCOMPARE(client.receiveDatagram().data(), QByteArray("bc"));
}

void TestMicKit::webSocketRoundTrip_data()
{
    QTest::addColumn<bool>("secure");
    QTest::newRow("ws") << false;
    QTest::newRow("wss") << true;
}

void TestMicKit::webSocketRoundTrip()
{
    QFETCH(bool, secure);
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    if (secure)
        fake.setTls(TestCertificate::create().serverConfiguration());
    fake.setGreeting("{\"hello\":1}");
    fake.addReply("ping", "pong");
    QVERIFY(fake.listen());
    QWebSocket client;
    QStringList messages;
    connect(&client, &QWebSocket::textMessageReceived, this, [&](const QString &m) { messages.append(m); });
    // The fake's certificate is made for the test and unknown to the client, so without this the
    // wss row would never connect.
    connect(&client, &QWebSocket::sslErrors, this, [&]() { client.ignoreSslErrors(); });
    QUrl url;
    url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(fake.port());
    url.setPath(QStringLiteral("/api"));
    client.open(url);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, 5000);
    QTRY_COMPARE(messages.size(), 1);
    client.sendTextMessage(QStringLiteral("ping"));
    QTRY_COMPARE(messages.size(), 2);
    QCOMPARE(messages.last(), QStringLiteral("pong"));
    // The upgrade request is kept apart from the messages: receivedBytes(0) holds just the payload
    // "ping".
    QVERIFY(fake.handshake(0).startsWith("GET /api HTTP/1.1"));
    QCOMPARE(fake.receivedBytes(0), QByteArray("ping"));
    fake.closeConnections();
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
}

void TestMicKit::webSocketStallNeverConnects()
{
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    fake.setBehaviour(FakeMicServer::Behaviour::Stall);
    QVERIFY(fake.listen());
    QWebSocket client;
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(fake.port())));
    // The header shows that the upgrade request has arrived, so the check below cannot pass merely
    // because the client had not begun.
    QVERIFY(fake.waitForReceived("Sec-WebSocket-Key"));
    spin(200);
    QVERIFY(client.state() != QAbstractSocket::ConnectedState);
    client.abort();
}

void TestMicKit::standInAnswersPresetAndCameraState()
{
    MainWindowStandIn window;
    PTZDevice linked = device(51, QStringLiteral("Shure"));
    // Channels count from 1, so this one is the first entry of the list the engine gets later.
    linked.setChannel(1, QStringLiteral("4#2"));
    PTZDevice unlinked = device(52, QStringLiteral("Shure"));
    unlinked.linkState = QStringLiteral("false");
    window.setDevices({linked, unlinked});
    auto *engine = new SocketTcpConnect;
    window.initDeviceSocket(51, engine);
    auto *other = new SocketTcpConnect;
    window.initDeviceSocket(52, other);
    QCOMPARE(window.engine(51), engine);

    QVERIFY(engine->getChList().isEmpty());
    window.prepareSetPreset(51);
    // prepareSetPreset hands the engine the device's whole list, 128 entries, although only one
    // channel was set here.
    QCOMPARE(engine->getChList().size(), 128);
    QCOMPARE(engine->getChList().first(), QStringLiteral("4#2"));
    QCOMPARE(window.count(QStringLiteral("prepareSetPreset"), 51), 1);

    Poller poller51;
    Poller poller52;
    window.setCameraPoller(51, &poller51);
    window.setCameraPoller(52, &poller52);
    window.handleCameraAlive(51, true, false, false);
    // The same report as for camera 51, but this device's linkState is "false", so its poller must
    // not be started.
    window.handleCameraAlive(52, true, false, false);
    QCOMPARE(poller51.starts, 1);
    QCOMPARE(poller52.starts, 0);

    // Engine reports arrive queued and are recorded.
    engine->setLinkState(QStringLiteral("false"));
    engine->socketDisconnect(); // Shure, not connected: nothing
    engine->initFocusState();
    QVERIFY(window.waitFor(QStringLiteral("configAudioIndicatorHide"), 8, 2000, 51));
    QCOMPARE(window.recordsNamed(QStringLiteral("configChannelLabelUnfocus"), 51).size() >= 8, true);
}

// Two groups share one Bosch address, and 61 holds the login record. When 61 gives it up, the
// record passes to 62 only if that group is online; the test runs both cases.
void TestMicKit::standInFindsBoschTakeOver()
{
    MainWindowStandIn window;
    PTZDevice owner = device(61, QStringLiteral("Bosch CCS"), QStringLiteral("127.0.0.5"));
    PTZDevice heir = device(62, QStringLiteral("Bosch CCS"), QStringLiteral("127.0.0.5"));
    heir.micUsername = QStringLiteral("camvox");
    heir.micPassword = QStringLiteral("pw");
    window.setDevices({owner, heir});
    window.initDeviceSocket(61, new SocketTcpConnect);
    window.initDeviceSocket(62, new SocketTcpConnect);
    QVERIFY(window.engine(62)->isBosch());

    Util::addBoschLogging(61, QStringLiteral("127.0.0.5"), QStringLiteral("camvox"), QStringLiteral("pw"));
    // Not online yet: nobody takes over, the record goes.
    window.findTakeOverBosch(61);
    // A deviceId of 0 shows that no record is left for 61.
    QCOMPARE(Util::getBoschLogging(61, QString(), QString(), QString()).deviceId, 0);

    Util::addBoschLogging(61, QStringLiteral("127.0.0.5"), QStringLiteral("camvox"), QStringLiteral("pw"));
    // Puts 62 online by a state report alone, with no real link. This is all that differs from the
    // first round, and now the record must pass to 62.
    window.handleMicSocketStateChanged(62, true);
    window.findTakeOverBosch(61);
    QCOMPARE(Util::getBoschLogging(62, QString(), QString(), QString()).deviceId, 62);
    Util::removeBoschLogging(62, QString(), QString(), QString());
}

QTEST_GUILESS_MAIN(TestMicKit)
#include "tst_mic_kit.moc"
