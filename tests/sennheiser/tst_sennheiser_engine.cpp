// The engine with the real Sennheiser and Nureva handlers against fakes on
// loopback: two EW-DX groups share the local EW-DX endpoint and each sees
// only its own receiver's datagrams; the Nureva coverage coordinates reach
// the main window.

#include "FakeEwDx.h"
#include "FakeMicServer.h"
#include "FakeNureva.h"
#include "FakeSennheiserTcc2.h"
#include "FakeTccm.h"
#include "MainWindowStandIn.h"
#include "foundation/PTZDevice.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "mic/SocketTcpConnect.h"

#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// The did given here is the key for everything that follows: connectGroup(), linkGroup(),
// isMicOnline() and the filter on the window's records.
PTZDevice group(quint32 did, const QString &brandText, const QString &micIp)
{
    return TestGroupRecord::make(did, brandText, micIp);
}

// Port 0 lets the system pick a free port. The probe closes on return, which releases the port for
// the engines to bind.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// The EW-DX message that a transmitter is unmuted, ended by a line break. The number counts from
// 1, while the handler's channels count from 0.
QByteArray txUnmuted(int number)
{
    return QStringLiteral("{\"mates\":{\"tx%1\":{\"mute\":false}}}\r\n").arg(number).toUtf8();
}

} // namespace

// Each test gets a fresh window from init(), registers its groups through addGroup() and then
// connects them. The fakes are locals of the test, so they are gone before cleanup() destroys the
// window; that is why the tests first unlink their groups.
class TestSennheiserEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoEwdxGroupsSeeOnlyTheirOwnDatagrams();
    void nurevaCoverageCoordinates();
    void tcc2FarEndGoesToPresetZero();
    void tccmChangedCertificateMovesOn();

private:
    SocketTcpConnect *addGroup(const PTZDevice &d, const std::shared_ptr<TestMicSeam> &seam);
    std::unique_ptr<MainWindowStandIn> window;
};

void TestSennheiserEngine::init()
{
    window.reset(new MainWindowStandIn);
}

void TestSennheiserEngine::cleanup()
{
    window.reset();
}

// Registers the record with the window, then gives the engine its seam before the window gets the
// engine, so the fake's endpoint is in place by the time connectGroup() is called. The returned
// pointer is for calls and checks; the tests do not delete it.
SocketTcpConnect *TestSennheiserEngine::addGroup(const PTZDevice &d, const std::shared_ptr<TestMicSeam> &seam)
{
    // The list is read, extended and written back, so groups added earlier stay. The second EW-DX
    // group would otherwise replace the first.
    QList<PTZDevice> list = window->devices();
    list.append(d);
    window->setDevices(list);
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(static_cast<int>(d.did), engine);
    return engine;
}

void TestSennheiserEngine::twoEwdxGroupsSeeOnlyTheirOwnDatagrams()
{
    FakeEwDx receiverA;
    FakeEwDx receiverB;
    FakeMicServer stranger(FakeMicServer::Transport::Udp);
    QVERIFY(receiverA.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
    QVERIFY(receiverB.listen(QHostAddress(QStringLiteral("127.0.0.3"))));
    QVERIFY(stranger.listen(QHostAddress(QStringLiteral("127.0.0.4"))));

    const quint16 localPort = freeUdpPort();
    auto seamA = std::make_shared<TestMicSeam>();
    seamA->setEndpoint(QStringLiteral("Sennheiser"), 1, QStringLiteral("127.0.0.2"), receiverA.port());
    seamA->setSenderAddress(QStringLiteral("127.0.0.2"));
    // Both seams name the same local address and port, which is what makes the two engines share
    // an endpoint. They differ in the receiver they talk to.
    seamA->setUdpBind(QHostAddress(QHostAddress::LocalHost), localPort);
    auto seamB = std::make_shared<TestMicSeam>();
    seamB->setEndpoint(QStringLiteral("Sennheiser"), 1, QStringLiteral("127.0.0.3"), receiverB.port());
    seamB->setSenderAddress(QStringLiteral("127.0.0.3"));
    seamB->setUdpBind(QHostAddress(QHostAddress::LocalHost), localPort);

    SocketTcpConnect *engineA = addGroup(group(41, QStringLiteral("Sennheiser EWDXEM"), QStringLiteral("127.0.0.2")), seamA);
    SocketTcpConnect *engineB = addGroup(group(42, QStringLiteral("Sennheiser EWDXEM"), QStringLiteral("127.0.0.3")), seamB);
    window->connectGroup(41);
    window->connectGroup(42);
    // Status 2 is expected as soon as connectGroup() returns, without waiting for an answer.
    // Whether the device answers is checked by isMicOnline() below.
    QCOMPARE(engineA->getSocketStatus(), 2);
    QCOMPARE(engineB->getSocketStatus(), 2);
    QVERIFY(engineA->getUdpSocket());
    // The same socket object, not two sockets bound to one port.
    QCOMPARE(engineA->getUdpSocket(), engineB->getUdpSocket());
    QCOMPARE(engineA->getUdpSocket()->localPort(), localPort);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(41) && window->isMicOnline(42), 8000);
    // Each receiver was asked from the shared port.
    QCOMPARE(receiverA.events().first().peerPort, localPort);
    QCOMPARE(receiverB.events().first().peerPort, localPort);

    // Drops the records of the connection phase, so the counts below cover just the three
    // datagrams that follow.
    window->clearRecords();
    const QHostAddress local(QHostAddress::LocalHost);
    // Sent first, so it has had its chance by the time the real ones are handled. If a group
    // accepted it, that group would show channel 3 as well and its count would be 2.
    stranger.sendDatagramTo(txUnmuted(4), local, localPort);
    receiverA.notifyTxMute(1, false);
    QVERIFY(window->waitFor(QStringLiteral("configAudioIndicatorShow"), 1, 5000, 41));
    receiverB.notifyTxMute(2, false);
    QVERIFY(window->waitFor(QStringLiteral("configAudioIndicatorShow"), 1, 5000, 42));
    // Leaves time for a datagram that was delivered late or to the wrong group before the exact
    // counts are taken.
    QTest::qWait(100);
    const auto shownA = window->recordsNamed(QStringLiteral("configAudioIndicatorShow"), 41);
    const auto shownB = window->recordsNamed(QStringLiteral("configAudioIndicatorShow"), 42);
    QCOMPARE(shownA.size(), 1);
    // Transmitter 1 is channel 0, and below, transmitter 2 is channel 1.
    QCOMPARE(shownA.first().args.value(0).toInt(), 0);
    QCOMPARE(shownB.size(), 1);
    QCOMPARE(shownB.first().args.value(0).toInt(), 1);

    // The next tick subscribes; a closed subscription state subscribes again.
    QTRY_COMPARE_WITH_TIMEOUT(receiverA.subscriptionCount(), 3, 5000);
    receiverA.notifyStateClosed();
    // A round is three subscriptions, so the second one brings the total to 3 + 3 = 6. Receiver B
    // stays at 3, because the closed state came from A and must not restart B's round.
    QTRY_COMPARE_WITH_TIMEOUT(receiverA.subscriptionCount(), 6, 5000);
    QCOMPARE(receiverB.subscriptionCount(), 3);

    // One group closing leaves the other listening.
    engineA->socketDisconnect();
    QCOMPARE(engineA->getSocketStatus(), 3);
    window->clearRecords();
    // The datagram arrives at the shared port after engine A has let go of it, so the socket must
    // still be open for B.
    receiverB.notifyTxMute(3, false);
    QVERIFY(window->waitFor(QStringLiteral("configAudioIndicatorShow"), 1, 5000, 42));

    // The last group closing frees the port.
    window->linkGroup(41, false);
    window->linkGroup(42, false);
    engineB->socketDisconnect();
    // The bind is the proof that the shared socket was released, since both engines had used
    // exactly this address and port.
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), localPort));
}

void TestSennheiserEngine::nurevaCoverageCoordinates()
{
    FakeNureva device;
    QVERIFY(device.listen());
    // The last two values are tenths of what the window gets: 125 becomes 12.5 and -40 becomes
    // -4.0.
    device.setTalker(10, 75, 125, -40);
    auto seam = std::make_shared<TestMicSeam>();
    seam->setEndpoint(QStringLiteral("Nureva"), -1, QStringLiteral("127.0.0.1"), device.port());
    SocketTcpConnect *engine = addGroup(group(43, QStringLiteral("Nureva HDL300"), QStringLiteral("127.0.0.1")), seam);
    engine->setChannelPickup(1, false);
    window->connectGroup(43);
    QVERIFY(window->waitFor(QStringLiteral("nurevaCoordinate"), 1, 8000, 43));
    const auto coordinate = window->recordsNamed(QStringLiteral("nurevaCoordinate"), 43).first();
    QCOMPARE(coordinate.args.value(0).toFloat(), 12.5f);
    QCOMPARE(coordinate.args.value(1).toFloat(), -4.0f);
    QCOMPARE(coordinate.args.value(2).toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(43), 5000);
    // The device information is asked for once, not again with each poll for coordinates.
    QCOMPARE(device.requestCount(QStringLiteral("v1/devices/info")), 1);
    QVERIFY(window->waitFor(QStringLiteral("micModelReady"), 1, 5000, 43));

    // The main window's answer for a coverage area reaches the handler.
    window->clearRecords();
    // The test plays the window's part here and answers with area 2. The number comes back
    // unchanged as channel 2, with no step from 1-based to 0-based as for the EW-DX transmitters.
    engine->micChannelOn(2);
    QVERIFY(window->waitFor(QStringLiteral("configAudioIndicatorShow"), 1, 5000, 43));
    QCOMPARE(window->recordsNamed(QStringLiteral("configAudioIndicatorShow"), 43).first().args.value(0).toInt(), 2);
    window->linkGroup(43, false);
}

void TestSennheiserEngine::tcc2FarEndGoesToPresetZero()
{
    FakeSennheiserTcc2 device;
    QVERIFY(device.listen());
    device.setBeam(QStringLiteral("315"), QStringLiteral("90"));
    device.setPeak(QStringLiteral("-10"));
    auto seam = std::make_shared<TestMicSeam>();
    seam->setEndpoint(QStringLiteral("Sennheiser"), 0, QStringLiteral("127.0.0.1"), device.port());
    PTZDevice d = group(44, QStringLiteral("Sennheiser TCC2"), QStringLiteral("127.0.0.1"));
    // Has to be set before addGroup(), which puts a copy of the record into the window's list. A
    // later change to d would not reach it.
    d.farEndSpeakerTriggerTime = 50;
    SocketTcpConnect *engine = addGroup(d, seam);
    window->connectGroup(44);
    // No camera takes part in this test, so its login state is set by hand.
    engine->setCameraLoginState(true);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(44), 5000);
    QVERIFY(window->waitFor(QStringLiteral("setPreset"), 1, 8000, 44));
    const auto preset = window->recordsNamed(QStringLiteral("setPreset"), 44).first();
    // The call for the far end carries -2 in argument 2 and preset 0 in argument 3. The arguments
    // are read by position, so a change to the parameters of setPreset shifts these checks.
    QCOMPARE(preset.args.value(2).toInt(), -2);
    QCOMPARE(preset.args.value(3).toInt(), 0);
    QCOMPARE(preset.args.value(4).toBool(), false);
    QVERIFY(device.queryCount(QStringLiteral("mute")) >= 1);
    window->linkGroup(44, false);
}

void TestSennheiserEngine::tccmChangedCertificateMovesOn()
{
    FakeTccm device;
    QVERIFY(device.listen());
    auto seam = std::make_shared<TestMicSeam>();
    seam->setEndpoint(QStringLiteral("Sennheiser TCCM"), -1, QStringLiteral("127.0.0.1"), device.port());
    seam->setTimes(200, 300, 600000);
    SocketTcpConnect *engine = addGroup(group(45, QStringLiteral("Sennheiser TCCM"), QStringLiteral("127.0.0.1")), seam);
    window->connectGroup(45);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(45), 5000);
    // The brand and the last number are those of the seam's endpoint above, which shows that the
    // engine settled on the entry that leads to the fake.
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("Sennheiser TCCM/443/-1"));

    // Another certificate on the same address: not this device any more.
    device.changeCertificate();
    // Marks where the requests made after the change of certificate begin.
    const int served = device.requests().size();
    engine->setMicAccount(QStringLiteral("user"), QStringLiteral("secret")); // starts the handler again
    // The engine gives up the TCCM entry and goes on to the Sennheiser entry with index 1, the one
    // the EW-DX seams use.
    QTRY_COMPARE_WITH_TIMEOUT(engine->getMicBrandInfo().describe(), QStringLiteral("Sennheiser/45/1"), 5000);
    QVERIFY(!window->isMicOnline(45));
    // The account was set after the certificate changed, so it must not go to the device that now
    // answers. Requests before the mark are left out.
    for (const FakeCameraRequest &request : device.requests().mid(served))
        QVERIFY(!request.hasHeader("Authorization"));
    window->linkGroup(45, false);
}

QTEST_GUILESS_MAIN(TestSennheiserEngine)
#include "tst_sennheiser_engine.moc"
