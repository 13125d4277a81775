// Automatic brand detection with the real handlers against the fakes:
// groups with an empty brand text, each at a microphone address of its own
// where one brand's fake runs and every other target refuses at once (the
// EW-DX target, which has nothing to refuse, gets no identity answer). Each
// group must settle on its brand's target, make that brand's handler
// current, come online, and then stay there.

#include "DetectionPeer.h"
#include "FakeMicServer.h"
#include "MainWindowStandIn.h"
#include "MicLogCapture.h"
#include "foundation/PTZDevice.h"
#include "TestGroupRecord.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "foundation/Util.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/SocketTcpConnect.h"
#include "net/SshKnownHosts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Short engine times: the whole cycle of twelve targets takes a few seconds.
constexpr int kInterval = 150;
constexpr int kConnectWait = 300;
// The EW-DX identity wait; the handler asks every DetectionPeer::kTcc2PollMs.
constexpr int kUdpIdentity = 400;
// Generous limits for QTRY: a slow machine must not fail the test.
constexpr int kFindMs = 30000;

// Documentation addresses: never dialled, the seam maps their targets to
// fakes on 127.0.0.1.
const QString kAddressA = QStringLiteral("192.0.2.11");
const QString kAddressB = QStringLiteral("192.0.2.12");
const QString kAddressC = QStringLiteral("192.0.2.13");
const QString kAddressD = QStringLiteral("192.0.2.14");

using Brand = DetectionPeer::Brand;

PTZDevice group(quint32 did, const QString &micIp, const QString &user = QString(),
                const QString &password = QString())
{
    PTZDevice d = TestGroupRecord::make(did, QString(), micIp); // empty brand: automatic detection
    d.micUsername = user;
    d.micPassword = password;
    return d;
}

// The targets in turn. A reconnection tick that comes while an attempt is
// still under way (a slow SSH or WebSocket set-up) tries the same target
// again, so repeats in a row count once.
QStringList targetsInTurn(const QList<MicBrandInfo> &targets)
{
    QStringList list;
    for (const MicBrandInfo &target : targets) {
        const QString text = target.describe();
        if (list.isEmpty() || list.last() != text)
            list.append(text);
    }
    return list;
}

// The automatic cycle from its start up to and including the brand.
QStringList cycleUpTo(Brand brand)
{
    QStringList list;
    for (Brand step : DetectionPeer::cycleOrder()) {
        list.append(DetectionPeer::targetOf(step).describe());
        if (step == brand)
            break;
    }
    return list;
}

int offlineReports(const MainWindowStandIn &window, int did)
{
    int count = 0;
    for (const MainWindowStandIn::Record &r : window.recordsNamed(QStringLiteral("handleMicSocketStateChanged"), did)) {
        if (!r.args.value(0).toBool())
            ++count;
    }
    return count;
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

class TestDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void twoGroupsSettleOnTheirOwnBrand();
    void biampIsFoundPastTheUdpTarget();
    void eachBrandTargetIsFoundAndKept_data();
    void eachBrandTargetIsFoundAndKept();
    void noBrandAnywhereKeepsCycling();

private:
    // A fresh seam: made after the fakes listen, so its refusing port is
    // one nothing took since.
    void makeSeam();
    SocketTcpConnect *addGroup(const PTZDevice &d);
    // The group settled on the peer's target with the brand's handler, is
    // online, and its handler talked to the fake.
    void verifyFound(int did, const QString &micIp, DetectionPeer &peer);
    // No further attempt, target, handler and online state unchanged for
    // several reconnection intervals.
    void verifyKept(int did, const QString &micIp, const DetectionPeer &peer);

    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<MainWindowStandIn> window;
    QList<int> groupIds;
};

void TestDetection::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    MicLogCapture::instance();
}

void TestDetection::init()
{
    // Trust on first use of the fake Tesira's host key, every run afresh.
    QFile::remove(SshKnownHosts().filePath());
    MicLogCapture::instance().clear();
    window.reset(new MainWindowStandIn);
    groupIds.clear();
}

void TestDetection::cleanup()
{
    QList<QPair<QString, QString>> accounts;
    for (int did : qAsConst(groupIds)) {
        if (SocketTcpConnect *engine = window->engine(did))
            accounts.append({engine->getMicUsername(), engine->getMicPassword()});
    }
    window.reset();
    seam.reset();
    // The Bosch REST group's log-in record, in case the handler kept it.
    for (int i = 0; i < accounts.size(); ++i)
        Util::removeBoschLogging(groupIds.at(i), QStringLiteral("127.0.0.1"), accounts.at(i).first,
                                 accounts.at(i).second);
}

void TestDetection::makeSeam()
{
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(kInterval, kConnectWait, kUdpIdentity);
}

SocketTcpConnect *TestDetection::addGroup(const PTZDevice &d)
{
    QList<PTZDevice> list = window->devices();
    list.append(d);
    window->setDevices(list);
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    DetectionPeer::prepare(engine);
    window->initDeviceSocket(static_cast<int>(d.did), engine);
    groupIds.append(static_cast<int>(d.did));
    return engine;
}

void TestDetection::verifyFound(int did, const QString &micIp, DetectionPeer &peer)
{
    SocketTcpConnect *engine = window->engine(did);
    QVERIFY(engine);
    QVERIFY(engine->getAutoDetectBrand());
    QTRY_VERIFY_WITH_TIMEOUT((peer.nudge(), window->isMicOnline(did)), kFindMs);
    QCOMPARE(engine->getMicBrandInfo().describe(), peer.target().describe());
    QVERIFY2(peer.isBrandHandler(engine->getCurrentHandler()),
             engine->getCurrentHandler() ? engine->getCurrentHandler()->metaObject()->className() : "none");
    QCOMPARE(engine->getSocketStatus(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(peer.heardHandler(), kFindMs);
    // Every target before it was tried once, in the cycle's order, and
    // nothing after it.
    const QStringList attempted = targetsInTurn(seam->attemptedTargets(micIp));
    QVERIFY2(attempted == cycleUpTo(peer.brand()), qPrintable(attempted.join(QLatin1String(", "))));
}

void TestDetection::verifyKept(int did, const QString &micIp, const DetectionPeer &peer)
{
    SocketTcpConnect *engine = window->engine(did);
    QVERIFY(engine);
    GetMicObjectHandler *handler = engine->getCurrentHandler();
    const int attempts = seam->attemptedTargets(micIp).size();
    const int offline = offlineReports(*window, did);
    spin(kInterval * 8);
    QCOMPARE(seam->attemptedTargets(micIp).size(), attempts);
    QCOMPARE(engine->getMicBrandInfo().describe(), peer.target().describe());
    QCOMPARE(engine->getCurrentHandler(), handler);
    QCOMPARE(engine->getSocketStatus(), 2);
    QVERIFY(window->isMicOnline(did));
    QCOMPARE(offlineReports(*window, did), offline);
}

void TestDetection::twoGroupsSettleOnTheirOwnBrand()
{
    DetectionPeer clearone(Brand::ClearoneTcp);
    DetectionPeer yamaha(Brand::Yamaha);
    QVERIFY(clearone.start());
    QVERIFY(yamaha.start());
    makeSeam();
    seam->setEndpointFor(kAddressA, QStringLiteral("Clearone"), 0, clearone.port());
    seam->setEndpointFor(kAddressB, QStringLiteral("Yamaha"), -1, yamaha.port());

    addGroup(group(41, kAddressA));
    addGroup(group(42, kAddressB));
    window->connectGroup(41);
    window->connectGroup(42);

    verifyFound(41, kAddressA, clearone);
    verifyFound(42, kAddressB, yamaha);
    if (QTest::currentTestFailed())
        return;
    // Each fake met only its own group's handler.
    QCOMPARE(clearone.connectionCount(), 1);
    QCOMPARE(yamaha.connectionCount(), 1);
    QCOMPARE(window->recordsNamed(QStringLiteral("micModelReady"), 41).first().args.first().toString(),
             QStringLiteral("Clearone BMA360D-Room1"));
    QCOMPARE(window->recordsNamed(QStringLiteral("micModelReady"), 42).first().args.first().toString(),
             QStringLiteral("Yamaha RM-CG"));

    verifyKept(41, kAddressA, clearone);
    verifyKept(42, kAddressB, yamaha);
    QCOMPARE(clearone.connectionCount(), 1);
    QCOMPARE(yamaha.connectionCount(), 1);
}

void TestDetection::biampIsFoundPastTheUdpTarget()
{
    DetectionPeer biamp(Brand::Biamp);
    QVERIFY(biamp.start());
    // The EW-DX target has no refusal: a receiver that never answers.
    FakeMicServer silent(FakeMicServer::Transport::Udp);
    silent.setBehaviour(FakeMicServer::Behaviour::Stall);
    QVERIFY(silent.listen());
    makeSeam();
    seam->setEndpointFor(kAddressC, QStringLiteral("Biamp"), -1, biamp.port());
    seam->setEndpointFor(kAddressC, QStringLiteral("Sennheiser"), 1, silent.port());

    addGroup(group(43, kAddressC, biamp.user(), biamp.password()));
    window->connectGroup(43);
    verifyFound(43, kAddressC, biamp);
    if (QTest::currentTestFailed())
        return;

    // The UDP target was really tried: its handler asked the receiver who
    // it is, got no answer and was left by the identity time-out.
    QVERIFY(silent.receivedBytes().contains("identity"));
    const QString timeoutLine =
        QStringLiteral("udpIdentityTimeout .. no identity answer .. micBrandName=Sennheiser, port=45, deviceId=43");
    QVERIFY2(MicLogCapture::instance().count(timeoutLine) == 1, qPrintable(MicLogCapture::instance().dump()));
    const QList<TestMicSeam::Lookup> lookups = seam->lookups();
    int udp = -1;
    int next = -1;
    for (int i = 0; i < lookups.size(); ++i) {
        if (lookups.at(i).target.isSennheiserUdp())
            udp = i;
        else if (udp >= 0 && next < 0)
            next = i;
    }
    QVERIFY(udp >= 0 && next > udp);
    QVERIFY(lookups.at(next).target.isBiamp());
    // Left after the identity wait, not before (plus one reconnection
    // interval until the next attempt).
    QVERIFY2(lookups.at(next).atMs - lookups.at(udp).atMs >= kUdpIdentity,
             qPrintable(QString::number(lookups.at(next).atMs - lookups.at(udp).atMs)));

    verifyKept(43, kAddressC, biamp);
    QCOMPARE(biamp.connectionCount(), 1);
}

void TestDetection::eachBrandTargetIsFoundAndKept_data()
{
    QTest::addColumn<int>("brand");
    QTest::newRow("shure") << int(Brand::Shure);
    QTest::newRow("audio-technica") << int(Brand::AudioTechnica);
    QTest::newRow("nureva") << int(Brand::Nureva);
    QTest::newRow("clearone telnet") << int(Brand::ClearoneTelnet);
    QTest::newRow("sennheiser tccm") << int(Brand::SennheiserTccm);
    QTest::newRow("sennheiser tcc2 tcp") << int(Brand::SennheiserTcp);
    QTest::newRow("sennheiser ew-dx udp") << int(Brand::SennheiserUdp);
    QTest::newRow("bosch dicentis") << int(Brand::BoschDicentis);
    QTest::newRow("bosch rest") << int(Brand::BoschRest);
}

void TestDetection::eachBrandTargetIsFoundAndKept()
{
    QFETCH(int, brand);
    DetectionPeer peer(static_cast<Brand>(brand));
    QVERIFY(peer.start());
    makeSeam();
    const MicBrandInfo target = peer.target();
    seam->setEndpointFor(kAddressD, target.micBrandName, target.variant, peer.port());

    const int did = 50 + brand;
    addGroup(group(static_cast<quint32>(did), kAddressD, peer.user(), peer.password()));
    window->connectGroup(did);
    verifyFound(did, kAddressD, peer);
    if (QTest::currentTestFailed())
        return;
    verifyKept(did, kAddressD, peer);
}

void TestDetection::noBrandAnywhereKeepsCycling()
{
    // Every target refuses, the EW-DX target never answers: each handler
    // that does its own requests must report "not found", so the cycle runs
    // through all targets and starts again, and the group never goes online.
    makeSeam();
    const QString address = QStringLiteral("192.0.2.15");
    seam->addMicAddress(address);
    addGroup(group(44, address));
    window->connectGroup(44);

    QStringList expected = cycleUpTo(Brand::BoschRest);
    expected.append(DetectionPeer::targetOf(Brand::Shure).describe());
    expected.append(DetectionPeer::targetOf(Brand::AudioTechnica).describe());
    QTRY_VERIFY_WITH_TIMEOUT(targetsInTurn(seam->attemptedTargets(address)).size() >= expected.size(), kFindMs);
    const QStringList attempted = targetsInTurn(seam->attemptedTargets(address)).mid(0, expected.size());
    QVERIFY2(attempted == expected, qPrintable(attempted.join(QLatin1String(", "))));
    QVERIFY(!window->isMicOnline(44));
    for (const MainWindowStandIn::Record &r : window->recordsNamed(QStringLiteral("handleMicSocketStateChanged"), 44))
        QVERIFY(!r.args.value(0).toBool());
}

QTEST_GUILESS_MAIN(TestDetection)
#include "tst_detection_brands.moc"
