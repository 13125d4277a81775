// The brand cycles of the connection engine, attempt by attempt, against
// refusing, silent and stalling fakes with stand-in handlers (the stand-ins
// of the HTTP, HTTPS and DICENTIS targets report "not found").

#include "BlackHoleListener.h"
#include "FakeMicServer.h"
#include "MainWindowStandIn.h"
#include "MicTestSupport.h"

#include <QTimer>
#include <QtTest>

using namespace MicTest;

namespace {

constexpr int kInterval = 200;

// The texts have the form brand/port/variant, as in "Clearone/23/2", so that whole sequences can
// be compared and printed when a test fails.
QStringList describe(const QList<MicBrandInfo> &targets)
{
    QStringList list;
    for (const MicBrandInfo &target : targets)
        list.append(target.describe());
    return list;
}

// The targets in turn. A reconnection tick that comes while an attempt is
// still under way restarts that attempt (a slow machine can make a refused
// WebSocket attempt outlast the short test interval), so repeats of the same
// target in a row count once; the order must not skip or reorder anything.
QStringList targetsInTurn(const QList<MicBrandInfo> &targets)
{
    QStringList list;
    for (const QString &target : describe(targets)) {
        // Only the last entry kept is compared: A, A, B, A becomes A, B, A, so a return to an
        // earlier target still counts.
        if (list.isEmpty() || list.last() != target)
            list.append(target);
    }
    return list;
}

} // namespace

class TestMicCycles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void productionTimes();
    void automaticCycle();
    void brandCycle_data();
    void brandCycle();
    void oneAttemptPerIntervalPlusWait();
    void webSocketStallTimesOutAndMovesOn();
    void udpIdentityKeepsTarget();

private:
    SocketTcpConnect *addGroup(const PTZDevice &d);
    void reportNotFound(SocketTcpConnect *engine);

    // Made first and reset last, so it is in place for the whole life of the window.
    std::unique_ptr<StandInScope> standIns;
    // Handed to every engine that addGroup makes, while the test keeps its own pointer to set
    // endpoints and read the lookups as the engine runs.
    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<MainWindowStandIn> window;
};

void TestMicCycles::init()
{
    standIns.reset(new StandInScope);
    seam = std::make_shared<TestMicSeam>();
    // Retry interval, connect wait and UDP identity time-out: 200, 300 and 150 ms, against 3000,
    // 300 and 5000 ms in production.
    seam->setTimes(kInterval, 300, 150);
    window.reset(new MainWindowStandIn);
}

void TestMicCycles::cleanup()
{
    window.reset();
    seam.reset();
    standIns.reset();
}

SocketTcpConnect *TestMicCycles::addGroup(const PTZDevice &d)
{
    // The list is read, extended and set again, so that groups added earlier stay.
    QList<PTZDevice> list = window->devices();
    list.append(d);
    window->setDevices(list);
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(static_cast<int>(d.did), engine);
    reportNotFound(engine);
    return engine;
}

void TestMicCycles::reportNotFound(SocketTcpConnect *engine)
{
    standIn(engine, QStringLiteral("Sennheiser TCCM"), -1)->setReportNotFoundOnStart(true);
    standIn(engine, QStringLiteral("Bosch"), 3)->setReportNotFoundOnStart(true);
    standIn(engine, QStringLiteral("Bosch"), 6)->setReportNotFoundOnStart(true);
}

// Pins the production values, first in the seam and then in the timers of an engine that was given
// no seam. The other tests here shorten the times and would not notice a change.
void TestMicCycles::productionTimes()
{
    const MicConnectionSeam &production = MicConnectionSeam::production();
    QCOMPARE(production.reconnectIntervalMs(), 3000);
    QCOMPARE(production.connectWaitMs(), 300);
    QCOMPARE(production.udpIdentityTimeoutMs(), 5000);
    QCOMPARE(int(production.ewdxLocalPort()), 43565);
    const MicConnectionSeam::Endpoint endpoint =
        production.endpointFor(MicBrandInfo::of(QStringLiteral("Yamaha"), -1), QStringLiteral("10.1.2.3"));
    QCOMPARE(endpoint.host, QStringLiteral("10.1.2.3"));
    QCOMPARE(endpoint.port, 49280);
    QCOMPARE(production.senderAddress(QStringLiteral("10.1.2.3")), QStringLiteral("10.1.2.3"));

    SocketTcpConnect engine;
    QCOMPARE(engine.findChild<QTimer *>(QStringLiteral("reconnectTimer"))->interval(), 3000);
    QVERIFY(!engine.findChild<QTimer *>(QStringLiteral("reconnectTimer"))->isSingleShot());
    QCOMPARE(engine.findChild<QTimer *>(QStringLiteral("udpIdentityTimer"))->interval(), 5000);
}

// An empty brand text makes the engine go through the targets of all makers. Thirteen entries are
// awaited: twelve different targets, then Shure again, which shows that the cycle wraps round.
void TestMicCycles::automaticCycle()
{
    SocketTcpConnect *engine = addGroup(device(31, QString()));
    window->connectGroup(31);
    QTRY_VERIFY_WITH_TIMEOUT(targetsInTurn(seam->attemptedTargets()).size() >= 13, 15000);

    const QStringList expected = {
        "Shure/2202/-1", "AudioTechnica/17300/-1", "Nureva/8931/-1", "Clearone/23/2",
        "Clearone/3603/0", "Yamaha/49280/-1", "Sennheiser TCCM/443/-1", "Sennheiser/45/0",
        "Sennheiser/45/1", "Biamp/22/-1", "Bosch/31416/6", "Bosch/80/3", "Shure/2202/-1",
    };
    // Holds every lookup, restarts of the same target included, so the spacing check covers those
    // too: each gap must be at least 200 * 9 / 10 = 180 ms, which leaves some room for timer
    // jitter.
    const QList<TestMicSeam::Lookup> lookups = seam->lookups();
    const QStringList attempted = targetsInTurn(seam->attemptedTargets()).mid(0, 13);
    QVERIFY2(attempted == expected, qPrintable(attempted.join(QLatin1String(", "))));
    // No tight loop: each attempt waits a full interval after the last one ended.
    for (int i = 1; i < lookups.size(); ++i)
        QVERIFY2(lookups.at(i).atMs - lookups.at(i - 1).atMs >= kInterval * 9 / 10,
                 qPrintable(QStringLiteral("attempt %1 came too early").arg(i)));
    // The stand-ins that reported "not found" were started and stopped once each.
    QCOMPARE(standIn(engine, QStringLiteral("Sennheiser TCCM"), -1)->stopCount, 1);
    QCOMPARE(standIn(engine, QStringLiteral("Bosch"), 3)->stopCount, 1);
    QCOMPARE(standIn(engine, QStringLiteral("Sennheiser"), 1)->stopCount, 1); // no identity: not found
}

// Each sequence is long enough to show its first target coming round again.
void TestMicCycles::brandCycle_data()
{
    QTest::addColumn<QString>("brandText");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("sennheiser tccm") << "Sennheiser TCCM"
        << QStringList{"Sennheiser TCCM/443/-1", "Sennheiser/45/1", "Sennheiser/45/0", "Sennheiser TCCM/443/-1"};
    QTest::newRow("sennheiser ewdx") << "sennheiser ewdxem"
        << QStringList{"Sennheiser/45/1", "Sennheiser/45/0", "Sennheiser TCCM/443/-1", "Sennheiser/45/1"};
    QTest::newRow("bosch") << "Bosch DICENTIS"
        << QStringList{"Bosch/31416/6", "Bosch/80/3", "Bosch/31416/6", "Bosch/80/3"};
    QTest::newRow("clearone") << "Clearone Converge"
        << QStringList{"Clearone/23/2", "Clearone/3603/0", "Clearone/23/2", "Clearone/3603/0"};
    QTest::newRow("shure") << "Shure" << QStringList{"Shure/2202/-1", "Shure/2202/-1", "Shure/2202/-1"};
    QTest::newRow("nureva") << "Nureva" << QStringList{"Nureva/8931/-1", "Nureva/8931/-1", "Nureva/8931/-1"};
}

void TestMicCycles::brandCycle()
{
    QFETCH(QString, brandText);
    QFETCH(QStringList, expected);
    addGroup(device(32, brandText));
    window->connectGroup(32);
    // True if all entries name one target: 3 of 3 for Shure, but 2 of 4 for Bosch. Folding repeats
    // would leave such a row with one entry forever, so its raw lookups are counted instead.
    if (expected.count(expected.first()) == expected.size()) {
        // A target tried again and again.
        QTRY_VERIFY_WITH_TIMEOUT(seam->lookups().size() >= expected.size(), 10000);
        QCOMPARE(describe(seam->attemptedTargets()).mid(0, expected.size()), expected);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(targetsInTurn(seam->attemptedTargets()).size() >= expected.size(), 15000);
    QCOMPARE(targetsInTurn(seam->attemptedTargets()).mid(0, expected.size()), expected);
}

// With a peer that gives no answer, an attempt lasts for the whole connect wait and the interval
// follows it, so lookups come about 300 + 200 = 500 ms apart. Gaps are checked against 450 ms;
// 1600 ms elapsed would allow at most 1 + 3 = 4 lookups.
void TestMicCycles::oneAttemptPerIntervalPlusWait()
{
    BlackHoleListener hole;
    QVERIFY(hole.isReady());
    seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), hole.port());
    const int interval = 300;
    const int wait = 200;
    seam->setTimes(interval, wait, 5000);
    addGroup(device(33, QStringLiteral("Shure")));
    const qint64 start = FakeMicServer::clockMs();
    window->connectGroup(33);
    QTRY_VERIFY_WITH_TIMEOUT(seam->lookups().size() >= 4, 5000);
    const qint64 elapsed = FakeMicServer::clockMs() - start;
    const QList<TestMicSeam::Lookup> lookups = seam->lookups();
    for (int i = 1; i < lookups.size(); ++i)
        QVERIFY(lookups.at(i).atMs - lookups.at(i - 1).atMs >= (interval + wait) * 9 / 10);
    // Never more attempts than the elapsed time allows.
    QVERIFY(lookups.size() <= 1 + elapsed / ((interval + wait) * 9 / 10));
    // When the fourth lookup is made, three attempts have already ended, and each end must have
    // been reported.
    QCOMPARE(window->count(QStringLiteral("handleMicSocketStateChanged")) >= 3, true);
}

void TestMicCycles::webSocketStallTimesOutAndMovesOn()
{
    FakeMicServer stalled(FakeMicServer::Transport::WebSocket);
    stalled.setBehaviour(FakeMicServer::Behaviour::Stall);
    QVERIFY(stalled.listen());
    seam->setEndpoint(QStringLiteral("Nureva"), -1, QStringLiteral("127.0.0.1"), stalled.port());
    // Longer than the WebSocket time-out, so no tick restarts the attempt.
    seam->setTimes(1200, 300, 5000);
    addGroup(device(34, QStringLiteral("Nureva")));
    window->connectGroup(34);
    QVERIFY(stalled.waitForConnections(1, 3000));
    // The handshake is never answered: after 1000 ms the attempt is aborted,
    // the group reported offline, and one interval later the next attempt
    // comes (counted at the fake).
    QVERIFY(window->waitFor(QStringLiteral("handleMicSocketStateChanged"), 1, 3000));
    // The abort must reach the fake as a closed link. The 1200 ms before the next attempt leave
    // time to see the count at 0.
    QTRY_COMPARE_WITH_TIMEOUT(stalled.openConnectionCount(), 0, 2000);
    QVERIFY(stalled.waitForConnections(2, 4000));
    const QList<qint64> times = stalled.connectionTimes();
    QVERIFY(times.at(1) - times.at(0) >= (1000 + 1200) * 9 / 10);
    // Two connections from exactly two lookups: no attempt was restarted in between.
    QCOMPARE(seam->lookups().size(), 2);
}

void TestMicCycles::udpIdentityKeepsTarget()
{
    FakeMicServer device45(FakeMicServer::Transport::Udp);
    QVERIFY(device45.listen());
    device45.addReply("identity", "{\"device\":{\"identity\":{\"product\":\"EW-DX EM 4\"}}}\r\n");
    seam->setEndpoint(QStringLiteral("Sennheiser"), 1, QStringLiteral("127.0.0.1"), device45.port());
    SocketTcpConnect *engine = addGroup(device(35, QStringLiteral("Sennheiser EWDXEM")));
    StandInMicHandler *tcc2 = standIn(engine, QStringLiteral("Sennheiser"), 1);
    tcc2->setWriteOnStart("{\"device\":{\"identity\":null}}\r\n");
    tcc2->setIdentifyOnText(QStringLiteral("EW-DX EM 4"));
    window->connectGroup(35);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(35), 3000);
    spin(600); // several identity time-outs
    QCOMPARE(engine->getCurrentHandler(), tcc2);
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("Sennheiser/45/1"));
    QCOMPARE(seam->lookups().size(), 1);
    QCOMPARE(tcc2->stopCount, 0);
}

QTEST_GUILESS_MAIN(TestMicCycles)
#include "tst_mic_cycles.moc"
