// Handler wiring: reports reach the engine once per selection, only while
// the handler is current, and only the signals of its target's row.

#include "FakeMicServer.h"
#include "MicTestSupport.h"
#include "mic/MicHandlerWiring.h"

#include <QSignalSpy>
#include <QtTest>

using namespace MicTest;

namespace {

// A Qt message handler is a plain function without context, so the count has to live at file
// level. A test sets it to zero before installing the handler.
int closedLines = 0;

// While installed, this takes the place of the current message handler: a line with the wanted
// text raises the count, and other messages are dropped without being printed.
void countClosedLines(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QStringLiteral("SocketTcpConnect webSocketClosed")))
        ++closedLines;
}

// Counts calls by the value of one argument, so calls that carry another value do not disturb the
// result. The index must exist in the recorded calls, since at() does no fallback.
int countWith(const QSignalSpy &spy, int argument, const QVariant &value)
{
    int n = 0;
    for (const QList<QVariant> &call : spy) {
        if (call.at(argument) == value)
            ++n;
    }
    return n;
}

} // namespace

class TestMicWiring : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nurevaSelectedTenTimesReportsOnce();
    void shureReconnectedReportsOnce();
    void droppedHandlerReachesNothing();
    void rowDecidesWhatIsConnected();
    void wiringTableIsSymmetric();
    void connectWhileUpDropsTheLinkOnce();

private:
    SocketTcpConnect *makeEngine(int did, const QString &brandText);

    std::unique_ptr<StandInScope> standIns;
    std::shared_ptr<TestMicSeam> seam;
    // Owns the engines that makeEngine() hands out; cleanup() deletes them, so a test must not
    // delete one itself.
    QList<SocketTcpConnect *> engines;
};

void TestMicWiring::init()
{
    // Created before the first engine and released after the last one is deleted, so the scope
    // covers the whole life of the engines.
    standIns.reset(new StandInScope);
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(150, 300, 5000);
}

void TestMicWiring::cleanup()
{
    qDeleteAll(engines);
    engines.clear();
    // Puts Qt's default handler back in case a failed check skipped the reset in the test itself;
    // otherwise the counting handler would swallow the messages of later tests.
    qInstallMessageHandler(nullptr);
    seam.reset();
    standIns.reset();
}

// Builds an engine that is ready for socketConnect() but not yet connected. The same id goes into
// the socket data and into the one-entry device list, so both describe the same device.
SocketTcpConnect *TestMicWiring::makeEngine(int did, const QString &brandText)
{
    auto *engine = new SocketTcpConnect;
    engines.append(engine);
    engine->setConnectionSeam(seam);
    engine->initSocketInfo(did, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(), QString(),
                           QStringLiteral("8"));
    engine->setBrand(brandText);
    engine->setDeviceList({device(static_cast<quint32>(did), brandText)});
    return engine;
}

// Nine full select and deselect rounds come before the tenth selection, which stays up. If a
// deselection left its connections behind, one emission at the end would be reported several times
// instead of once.
void TestMicWiring::nurevaSelectedTenTimesReportsOnce()
{
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Nureva"), -1, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = makeEngine(41, QStringLiteral("Nureva"));
    StandInMicHandler *nureva = standIn(engine, QStringLiteral("Nureva"), -1);

    for (int round = 0; round < 10; ++round) {
        engine->socketConnect();
        // The connection is made through the event loop, so the check keeps processing events
        // until the status is 2 or three seconds have passed.
        QTRY_COMPARE_WITH_TIMEOUT(engine->getSocketStatus(), 2, 3000);
        QCOMPARE(engine->getCurrentHandler(), nureva);
        // The last round keeps its link, because the emissions below need a current handler. That
        // gives ten starts but only nine stops.
        if (round < 9) {
            engine->socketDisconnect();
            QVERIFY(!engine->getCurrentHandler());
        }
    }
    QCOMPARE(nureva->startCount, 10);
    QCOMPARE(nureva->stopCount, 9);

    // The spies are created after the rounds, so whatever the engine reported while connecting is
    // not counted.
    QSignalSpy muteAll(engine, &SocketTcpConnect::emitMuteAll);
    QSignalSpy console(engine, &SocketTcpConnect::emitOutputConsoleLog);
    QSignalSpy online(engine, &SocketTcpConnect::connectSocketState);
    QSignalSpy coordinate(engine, &SocketTcpConnect::emitNurevaCoordinate);
    QSignalSpy model(engine, &SocketTcpConnect::emitMicModelReady);
    QSignalSpy hide(engine, &SocketTcpConnect::emitAudioIndicatorHide);
    closedLines = 0;
    qInstallMessageHandler(countClosedLines);

    emit nureva->emitMuteAll(true);
    emit nureva->emitConsoleLog(QStringLiteral("line"));
    emit nureva->emitNurevaReady();
    emit nureva->emitNurevaCoordinate(1.5f, 2.5f, true);
    emit nureva->emitNurevaOffline();
    emit nureva->emitNurevaNoResponse();
    // emitMicModelReady() has no argument, so the name must be in place before it is emitted. The
    // expected report joins brand and name: "Nureva HDL300".
    nureva->setModelName(QStringLiteral("HDL300"));
    emit nureva->emitMicModelReady();
    emit nureva->triggerInitChannel();
    // Comes between two equal triggers on purpose: the first hides 8 indicators, and after this
    // report the second adds none, so the total stays 8 and not 16.
    emit nureva->emitIsSameChannel(true);
    emit nureva->triggerInitChannel(); // same channel: no reset
    qInstallMessageHandler(nullptr);

    // Only calls with true count here; a call with false would not fail the check.
    QCOMPARE(countWith(muteAll, 0, true), 1);
    QCOMPARE(console.count(), 1);
    QCOMPARE(console.first().at(0).toInt(), 41);
    QCOMPARE(online.count(), 1); // from the ready report; a model report adds none for Nureva
    QCOMPARE(online.first().at(1).toBool(), true);
    QCOMPARE(coordinate.count(), 1);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.first().at(0).toString(), QStringLiteral("Nureva HDL300"));
    QCOMPARE(closedLines, 2); // offline and no-response
    QCOMPARE(hide.count(), 8); // one focus reset over 8 channels
}

// Here the server side ends the link and the engine returns by itself. Three starts and two stops
// show that each loss was handled once, and the single reports below show that no earlier
// connection survived.
void TestMicWiring::shureReconnectedReportsOnce()
{
    FakeMicServer fake(FakeMicServer::Transport::Tcp);
    QVERIFY(fake.listen());
    seam->setEndpoint(QStringLiteral("Shure"), -1, QStringLiteral("127.0.0.1"), fake.port());
    SocketTcpConnect *engine = makeEngine(42, QStringLiteral("Shure"));
    StandInMicHandler *shure = standIn(engine, QStringLiteral("Shure"), -1);
    // Called once only; rounds two and three depend on the engine's own reconnection.
    engine->socketConnect();
    for (int round = 1; round <= 3; ++round) {
        QTRY_VERIFY_WITH_TIMEOUT(engine->getCurrentHandler() == shure, 3000);
        QCOMPARE(shure->startCount, round);
        if (round < 3) {
            fake.closeConnections(); // reconnected by the timer
            // Without this wait the next round could find the old handler still current, pass at
            // once and compare the start count before the reconnection.
            QTRY_VERIFY_WITH_TIMEOUT(!engine->getCurrentHandler(), 3000);
        }
    }
    QCOMPARE(shure->stopCount, 2);

    QSignalSpy autoFocus(engine, &SocketTcpConnect::supportAutoFocus);
    QSignalSpy coordinate(engine, &SocketTcpConnect::sendCoordinate);
    QSignalSpy online(engine, &SocketTcpConnect::connectSocketState);
    emit shure->supportAutoFocus();
    emit shure->sendCoordinate({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("pos"));
    emit shure->emitMicModelReady();
    QCOMPARE(autoFocus.count(), 1);
    QCOMPARE(autoFocus.first().at(1).toBool(), true);
    QCOMPARE(coordinate.count(), 1);
    // The handler's signal carries only the coordinates and a text; the device id 42 is added on
    // the engine's side.
    QCOMPARE(coordinate.first().at(1).toInt(), 42);
    QCOMPARE(online.count(), 1);
}

// After the disconnect the handler object still exists and can still emit, but none of its signals
// may reach the engine. The spies start only then, so a count of zero speaks for late signals
// alone.
void TestMicWiring::droppedHandlerReachesNothing()
{
    SocketTcpConnect *engine = makeEngine(43, QStringLiteral("Bosch CCS"));
    StandInMicHandler *bosch = standIn(engine, QStringLiteral("Bosch"), 3);
    engine->socketConnect();
    QCOMPARE(engine->getCurrentHandler(), bosch);
    QCOMPARE(bosch->getDeviceId(), 43);
    // Handlers never selected keep their initial id.
    QCOMPARE(standIn(engine, QStringLiteral("Shure"), -1)->getDeviceId(), -1);

    engine->setLinkState(QStringLiteral("false"));
    engine->socketDisconnect();
    QVERIFY(!engine->getCurrentHandler());
    QSignalSpy accountNg(engine, &SocketTcpConnect::emitMicAccountNg);
    QSignalSpy takeOver(engine, &SocketTcpConnect::emitFindTakeOverBosch);
    QSignalSpy console(engine, &SocketTcpConnect::emitOutputConsoleLog);
    emit bosch->emitMicAccountNg();
    emit bosch->emitFindTakeOverBosch();
    emit bosch->emitConsoleLog(QStringLiteral("late"));
    emit bosch->emitMicNotFound();
    QCOMPARE(accountNg.count(), 0);
    QCOMPARE(takeOver.count(), 0);
    QCOMPARE(console.count(), 0);
    // A "not found" from the current handler would move the target to Bosch/31416/6; the unchanged
    // text shows that the late one had no effect.
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("Bosch/80/3"));
}

// Emits signals from inside and outside the Bosch row through the same live handler. The two
// accepted ones prove that the link works, so the zero counts are not just the result of a dead
// connection.
void TestMicWiring::rowDecidesWhatIsConnected()
{
    SocketTcpConnect *engine = makeEngine(44, QStringLiteral("Bosch CCS"));
    StandInMicHandler *bosch = standIn(engine, QStringLiteral("Bosch"), 3);
    engine->socketConnect();
    QCOMPARE(engine->getCurrentHandler(), bosch);

    QSignalSpy muteAll(engine, &SocketTcpConnect::emitMuteAll);
    QSignalSpy accountNg(engine, &SocketTcpConnect::emitMicAccountNg);
    QSignalSpy takeOver(engine, &SocketTcpConnect::emitFindTakeOverBosch);
    QSignalSpy online(engine, &SocketTcpConnect::connectSocketState);
    emit bosch->emitMuteAll(true);       // not in the Bosch row
    emit bosch->emitClearoneNoResponse(); // in no row
    emit bosch->emitNurevaReady();       // another brand's row
    emit bosch->emitMicAccountNg();
    emit bosch->emitFindTakeOverBosch();
    QCOMPARE(muteAll.count(), 0);
    QCOMPARE(online.count(), 0);
    QCOMPARE(accountNg.count(), 1);
    QCOMPARE(accountNg.first().at(0).toInt(), 44);
    QCOMPARE(takeOver.count(), 1);

    // "Not found" drops the link and moves to the DICENTIS target.
    emit bosch->emitMicNotFound();
    QCOMPARE(bosch->stopCount, 1);
    QVERIFY(!engine->getCurrentHandler());
    QCOMPARE(engine->getMicBrandInfo().describe(), QStringLiteral("Bosch/31416/6"));
    // The spy was still at zero before "not found", so this single offline report comes from that
    // signal.
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.first().at(1).toBool(), false);
}

// Checks that connect() makes as many connections as signalsFor() lists, and that disconnect()
// with the same target removes the console connection again.
void TestMicWiring::wiringTableIsSymmetric()
{
    const QList<MicBrandInfo> targets = {
        MicBrandInfo::of(QStringLiteral("Shure"), -1), MicBrandInfo::of(QStringLiteral("AudioTechnica"), -1),
        MicBrandInfo::of(QStringLiteral("Nureva"), -1), MicBrandInfo::of(QStringLiteral("Clearone"), 2),
        MicBrandInfo::of(QStringLiteral("Clearone"), 0), MicBrandInfo::of(QStringLiteral("Yamaha"), -1),
        MicBrandInfo::of(QStringLiteral("Sennheiser TCCM"), -1), MicBrandInfo::of(QStringLiteral("Sennheiser"), 0),
        MicBrandInfo::of(QStringLiteral("Sennheiser"), 1), MicBrandInfo::of(QStringLiteral("Biamp"), -1),
        MicBrandInfo::of(QStringLiteral("Bosch"), 6), MicBrandInfo::of(QStringLiteral("Bosch"), 3),
    };
    // Matched to the targets by index, so both lists must keep the same order and length. Each row
    // adds to 4 further connections: Shure gives 4 + 5 = 9, the first Clearone entry 4 + 4 = 8.
    const QList<int> rowSizes = {5, 4, 7, 4, 3, 3, 6, 4, 4, 4, 3, 3};
    SocketTcpConnect engine;
    // One handler and one engine serve all targets, so a console connection left by an earlier row
    // would still show up in a later round.
    StandInMicHandler handler(MicHandlerKind::Shure, nullptr);
    QSignalSpy console(&engine, &SocketTcpConnect::emitOutputConsoleLog);
    for (int i = 0; i < targets.size(); ++i) {
        const int made = MicHandlerWiring::connect(&handler, &engine, targets.at(i));
        QCOMPARE(made, 4 + rowSizes.at(i));
        QCOMPARE(MicHandlerWiring::signalsFor(targets.at(i)).size(), made);
        MicHandlerWiring::disconnect(&handler, &engine, targets.at(i));
        emit handler.emitConsoleLog(QStringLiteral("x"));
        QCOMPARE(console.count(), 0);
    }
}

// A second socketConnect() on a live link must stop the handler once and start it again, not
// connect it on top. With doubled connections the one emission at the end would count 2.
void TestMicWiring::connectWhileUpDropsTheLinkOnce()
{
    SocketTcpConnect *engine = makeEngine(45, QStringLiteral("Bosch CCS"));
    StandInMicHandler *bosch = standIn(engine, QStringLiteral("Bosch"), 3);
    engine->socketConnect();
    QCOMPARE(engine->getCurrentHandler(), bosch);
    QSignalSpy accountNg(engine, &SocketTcpConnect::emitMicAccountNg);
    engine->socketConnect();
    QCOMPARE(bosch->stopCount, 1);
    QCOMPARE(bosch->startCount, 2);
    QCOMPARE(engine->getCurrentHandler(), bosch);
    emit bosch->emitMicAccountNg();
    QCOMPARE(accountNg.count(), 1);
}

QTEST_GUILESS_MAIN(TestMicWiring)
#include "tst_mic_wiring.moc"
