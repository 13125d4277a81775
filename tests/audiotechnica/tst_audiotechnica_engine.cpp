// The engine against the fake Audio-Technica system: the start burst, the
// model report, the multicast group the system announces (joined on "lo"),
// and the level data that reaches the handler from the system's address
// only.

#include "FakeAudioTechnica.h"
#include "MainWindowStandIn.h"
#include "MicLogCapture.h"
#include "MicSignalTape.h"
#include "foundation/PTZDevice.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "mic/MulticastReceiver.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/AtHandler.h"

#include <QUdpSocket>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

// Returns the first loopback interface, or an empty list if there is none. Given to the receiver
// as its interface source, it limits the join to one interface, which is why the tests expect a
// joined count of 1.
QList<QNetworkInterface> loopbackOnly()
{
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : all) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            return {iface};
    }
    return {};
}

// Port 0 lets the system pick a free port. The probe closes on return, which leaves the number
// available for the receiver to bind.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

PTZDevice atDevice(quint32 did)
{
    return TestGroupRecord::make(did, QStringLiteral("AudioTechnica ATND1061"));
}

} // namespace

// The tests run the whole chain: the fake answers over TCP and announces a group, the receiver
// joins it, and datagrams from the fake end up as talkers in the handler. Window records and
// handler state are polled because all of this arrives through the event loop.
class TestAtEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startBurstAndModel();
    void levelDataFromTheSystemOnly();
    void badAnnouncementIgnored();
    void dropStopsReception();
    void levelStreamThatStopsEndsTheLink();

private:
    SocketTcpConnect *connectEngine(int did);

    std::unique_ptr<FakeAudioTechnica> fake;
    std::unique_ptr<MainWindowStandIn> window;
    // Shared with the engine, so a test can still change times here before it calls connectEngine.
    std::shared_ptr<TestMicSeam> seam;
};

// Runs before each test. The fake must listen first, because the seam needs its port to redirect
// the brand's endpoint to 127.0.0.1.
void TestAtEngine::init()
{
    fake.reset(new FakeAudioTechnica);
    QVERIFY(fake->listen());
    fake->setMulticast(QStringLiteral("239.255.17.9"), freeUdpPort());
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(200, 300, 5000);
    seam->setEndpoint(QStringLiteral("AudioTechnica"), -1, QStringLiteral("127.0.0.1"), fake->port());
    window.reset(new MainWindowStandIn);
}

// The window goes first, so the fake still exists while the window is being destroyed.
void TestAtEngine::cleanup()
{
    window.reset();
    fake.reset();
}

// Everything is put in place before connectGroup: the seam decides where to dial, and the
// receiver's interface source must be set before an announcement can lead to a join.
SocketTcpConnect *TestAtEngine::connectEngine(int did)
{
    window->setDevices({atDevice(did)});
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(did, engine);
    auto *receiver = engine->findChild<MulticastReceiver *>();
    if (receiver)
        receiver->setInterfaceSource(&loopbackOnly);
    window->connectGroup(did);
    return engine;
}

// All eight commands are expected, including the two permission questions, because the model is
// not known yet. The list checks their order, and the raw bytes check the separators that the list
// does not show.
void TestAtEngine::startBurstAndModel()
{
    SocketTcpConnect *engine = connectEngine(61);
    QVERIFY(fake->waitForCommands(8));
    QCOMPARE(fake->commands(),
             (QStringList{QStringLiteral("s_camera_control_interval S 0000 00 NC 1000 "),
                          QStringLiteral("g_permission O 0000 00 NC "), QStringLiteral("gperm O 0000 00 NC "),
                          QStringLiteral("g_mute O 0000 00 NC "), QStringLiteral("gdust O 0000 00 NC  "),
                          QStringLiteral("gconf O 0000 00 NC "), QStringLiteral("g_network O 0000 00 NC "),
                          QStringLiteral("gnetw O 0000 00 NC ")}));
    // The raw bytes: every command ended by a carriage return only.
    QVERIFY(fake->receivedBytes().startsWith("s_camera_control_interval S 0000 00 NC 1000 \rg_permission O"));
    QVERIFY(window->waitFor(QStringLiteral("micModelReady"), 1, 5000, 61));
    QCOMPARE(window->recordsNamed(QStringLiteral("micModelReady"), 61).first().args.first().toString(),
             QStringLiteral("AudioTechnica ATND1061"));
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(61), 5000);
    auto *receiver = engine->findChild<MulticastReceiver *>();
    QVERIFY(receiver);
    QTRY_VERIFY_WITH_TIMEOUT(receiver->isReceiving(), 5000);
    QCOMPARE(receiver->groupAddress(), QHostAddress(fake->multicastGroup()));
    QCOMPARE(receiver->joinedCount(), 1);
}

void TestAtEngine::levelDataFromTheSystemOnly()
{
    SocketTcpConnect *engine = connectEngine(62);
    auto *receiver = engine->findChild<MulticastReceiver *>();
    // A datagram sent before the group is joined would be lost, so sending waits for reception.
    QTRY_VERIFY_WITH_TIMEOUT(receiver->isReceiving(), 5000);
    auto *handler = qobject_cast<AtHandler *>(engine->getCurrentHandler());
    QVERIFY(handler);
    MicSignalTape tape(handler);

    QVERIFY(fake->sendMulticast(FakeAudioTechnica::talkNotice(true, 5, 6).toLocal8Bit(), QStringLiteral("127.0.0.2")));
    QByteArray own = FakeAudioTechnica::talkNotice(true, 2, 3).toLocal8Bit();
    // The NUL and the text behind it travel in the same datagram. The notice before the NUL must
    // still be understood.
    own.append('\0').append("ignored after the NUL");
    QVERIFY(fake->sendMulticast(own));
    QVERIFY(fake->sendMulticast(FakeAudioTechnica::talkNotice(true, 4, 8).toLocal8Bit()));
    QTRY_COMPARE_WITH_TIMEOUT(handler->getTalkingChannels().size(), 2, 5000);
    QCOMPARE(handler->getTalkingChannels(), (QList<int>{2, 7}));
    QVERIFY(tape.entries.contains(QStringLiteral("sig 2 on")));
    QVERIFY(!tape.entries.contains(QStringLiteral("sig 5 on")));
    QVERIFY(window->waitFor(QStringLiteral("configAudioIndicatorShow"), 1, 5000, 62));
    QCOMPARE(window->recordsNamed(QStringLiteral("configAudioIndicatorShow"), 62).first().args.first().toInt(), 2);

    // 51 level reports with microphone 2 silent (and 4 loud) release
    // the talker on microphone 2 only.
    for (int i = 0; i < AtHandler::kSilentReportsToRelease; ++i)
        QVERIFY(fake->sendMulticast(FakeAudioTechnica::levelMonitor(4, 7).toLocal8Bit()));
    // Channel 7 belongs to microphone 4, which every report shows as loud, so it has to survive
    // the release of channel 2.
    QTRY_COMPARE_WITH_TIMEOUT(handler->getTalkingChannels(), QList<int>{7}, 5000);
}

// Replaces the group from init with an IPv6 one before connecting. The announcement is refused and
// logged once, yet the link stays up, as the handler that still exists shows.
void TestAtEngine::badAnnouncementIgnored()
{
    MicLogCapture capture;
    fake->setMulticast(QStringLiteral("ff02::1"), 17000);
    SocketTcpConnect *engine = connectEngine(63);
    QTRY_VERIFY_WITH_TIMEOUT(capture.count(QStringLiteral("announced group ignored")) == 1, 5000);
    QVERIFY(!engine->findChild<MulticastReceiver *>()->isReceiving());
    QVERIFY(engine->getCurrentHandler());
}

// Losing the TCP link must also end the multicast side: when the handler is gone, the receiver has
// already stopped.
void TestAtEngine::dropStopsReception()
{
    SocketTcpConnect *engine = connectEngine(64);
    auto *receiver = engine->findChild<MulticastReceiver *>();
    QTRY_VERIFY_WITH_TIMEOUT(receiver->isReceiving(), 5000);
    fake->closeConnections();
    QTRY_VERIFY_WITH_TIMEOUT(!engine->getCurrentHandler(), 5000);
    QVERIFY(!receiver->isReceiving());
}

void TestAtEngine::levelStreamThatStopsEndsTheLink()
{
    // Once level data flows, a stream that stops is an ended link: offline
    // after the liveness floor (shortened), then dialled and online again.
    seam->setLivenessTimes(600, 5000);
    SocketTcpConnect *engine = connectEngine(65);
    auto *receiver = engine->findChild<MulticastReceiver *>();
    QTRY_VERIFY_WITH_TIMEOUT(receiver->isReceiving(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(65), 5000);
    // Without any stream yet, a quiet system stays up.
    QTest::qWait(900);
    QVERIFY(window->isMicOnline(65));

    // Ten reports 100 ms apart last about a second, longer than the floor, while each gap stays
    // well below it. The link must therefore remain online.
    for (int i = 0; i < 10; ++i) {
        QVERIFY(fake->sendMulticast(FakeAudioTechnica::levelMonitor(4, 7).toLocal8Bit()));
        QTest::qWait(100);
    }
    QVERIFY(window->isMicOnline(65));
    QElapsedTimer stopped;
    stopped.start();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMicOnline(65), 3000);
    // The loop waited about 100 ms after its last report before the timer started, so a 600 ms
    // floor can show up here as roughly 500 ms.
    QVERIFY2(stopped.elapsed() >= 500, qPrintable(QString::number(stopped.elapsed())));
    QVERIFY(!receiver->isReceiving());
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(65), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(receiver->isReceiving(), 5000);
}

QTEST_GUILESS_MAIN(TestAtEngine)
#include "tst_audiotechnica_engine.moc"
