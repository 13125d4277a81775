// Both ClearOne handlers against the fakes (fakes/), over real
// sockets on loopback: the telnet log-in with its negotiation, model, label
// queries, beam subscriptions and beam reports; a refused account; and the
// beamforming TCP API with its poll, mute and split reports.

#include "ClearoneTestSupport.h"
#include "foundation/ConfiguredSecrets.h"
#include "FakeClearOneTcp.h"
#include "FakeClearOneTelnet.h"
#include "mic/QTelnet.h"
#include "mic/handlers/ClearoneHandler.h"
#include "mic/handlers/ClearoneTcpHandler.h"

#include <QtTest>

using namespace ClearoneTest;

namespace {

// Joins a handler to a fake device through a TelnetHandlerLink or TcpHandlerLink, with no engine
// between them, and compares what the fake received with what the handler reported. In the telnet
// tests connecting is enough, as the device's prompts drive the log-in; the TCP tests must also
// call startMicSignal to begin polling. Each test declares the fake first, then the handler, then
// the link, so the link is torn down before the two ends it joins. The helpers here build expected
// values: b turns integers into raw bytes, zero included, which a string literal would cut short.
QByteArray b(std::initializer_list<int> list)
{
    QByteArray bytes;
    for (int v : list)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// The ids run from 101 to 110 whatever units the device has; the test with nine units still gets a
// query for 110.
QStringList labelQueries()
{
    QStringList list;
    for (int id = 101; id <= 110; ++id)
        list.append(QStringLiteral("EP BMA360 %1 LEVEL LABEL").arg(id));
    return list;
}

// The default of 30 s for the refusal after stack discovery is far beyond the length of these
// tests, so it only comes into play where a test passes a shorter one. The 5 ms spacing puts the
// tenth label query at about 45 ms.
ClearoneHandler::Times shortTimes(int spacingMs = 5, int ngMs = 30000)
{
    ClearoneHandler::Times times;
    times.unitQuerySpacingMs = spacingMs;
    times.stackDiscoveryAccountNgMs = ngMs;
    return times;
}

} // namespace

// Has no members: every slot builds its own fake, handler and link on the stack, so nothing is
// carried from one test to the next.
class TestClearoneFake : public QObject
{
    Q_OBJECT

private slots:
    void logInWithDefaultsAndBeamReports();
    void labelQueriesFollowTheirSchedule();
    void configuredAccountIsUsed();
    void refusedAccountIsReported();
    void refusalAfterStackDiscoveryComesLater();
    void nineUnitsNeverSubscribe();
    void tcpNamePollAndBeams();
    void tcpMutedPollsOnlyMute();
    void tcpSplitReportsAreParsedOnce();
};

// Follows one session from the first prompt to beam reports for one unit and then for two.
void TestClearoneFake::logInWithDefaultsAndBeamReports()
{
    FakeClearOneTelnet fake;
    fake.setUnits(FakeClearOneTelnet::tenUnits(3));
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    handler.setTimes(shortTimes());
    // No channel has a preset here, and the reports below must still cover every channel.
    handler.setChList(channelList({}));
    SignalRecorder recorder(&handler);
    // With an empty account the handler falls back to its default user name and password, which
    // the first two lines confirm.
    TelnetHandlerLink link(&handler, QString(), QString());
    QVERIFY(link.connectTo(fake.port()));

    // tenUnits(3) leads to three subscriptions, and the third is the last line of the start-up, so
    // the line list is complete from here on.
    QVERIFY(fake.waitForLine(QStringLiteral("BEAM * 30 1"), 3));
    QVERIFY(fake.isLoggedIn());
    const QStringList lines = fake.lineTexts();
    QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("clearone"), ConfiguredSecrets::defaultClearOnePassword(),
                                           QStringLiteral("BOX * UNIT MODEL")}));
    // Each query has its own timer, yet they must arrive in ascending order of id.
    QCOMPARE(lines.mid(3, 10), labelQueries());
    // mid(13) takes everything after the 3 log-in and model lines and the 10 queries, so any extra
    // line would fail the comparison too.
    QCOMPARE(lines.mid(13), (QStringList{QStringLiteral("BEAM * 30 1"), QStringLiteral("BEAM * 30 1"),
                                         QStringLiteral("BEAM * 30 1")}));
    QCOMPARE(handler.getModelName(), QStringLiteral("CONVERGE_PRO_2_128"));
    QCOMPARE(recorder.count(QStringLiteral("model")), 1);
    // All ten units are listed, although only three subscriptions went out.
    QCOMPARE(handler.getBnnList().size(), 10);

    // The negotiation answers: terminal type and echo accepted, option 3
    // refused, window size agreed without a subnegotiation.
    QCOMPARE(fake.negotiationReceived(),
             b({255, 251, 24, 255, 253, 1, 255, 254, 3, 255, 251, 31, 255, 250, 24, 0})
                 + QByteArray("PelonkaTerminal") + b({255, 240}));

    // Drops the start-up events, so the report can be compared as a whole list.
    recorder.clear();
    fake.sendBeamChannels({2});
    QTRY_COMPARE(recorder.count(QStringLiteral("ready")), 1);
    QStringList expected{QStringLiteral("same:0")};
    // Fixes the order as well as the content: "same" comes first, then state and signal channel by
    // channel. Channel 2 gives "state:2:2" and "signal:2:1", each other channel "state:n:1" and
    // "signal:n:0".
    for (int channel = 0; channel < 12; ++channel) {
        const bool on = channel == 2;
        expected << QStringLiteral("state:%1:%2").arg(channel).arg(on ? 2 : 1)
                 << QStringLiteral("signal:%1:%2").arg(channel).arg(on ? 1 : 0);
    }
    QCOMPARE(recorder.channelEvents(), expected);

    // Two units: channel 14 is beam 2 of the second unit.
    recorder.clear();
    fake.sendBeamChannels({14}, 2);
    QTRY_VERIFY(recorder.events.contains(QStringLiteral("state:14:2")));
    // "ready" belongs to the first report of a session and must not come again.
    QCOMPARE(recorder.count(QStringLiteral("ready")), 0);
    // One "same" plus a state and a signal for each of 24 channels makes 49 events.
    QCOMPARE(recorder.channelEvents().size(), 1 + 2 * 24);
}

void TestClearoneFake::labelQueriesFollowTheirSchedule()
{
    FakeClearOneTelnet fake;
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    // A spacing of 100 ms is wide enough for the gaps to stand out from the timers' own
    // inaccuracy.
    handler.setTimes(shortTimes(100));
    TelnetHandlerLink link(&handler, QString(), QString());
    QVERIFY(link.connectTo(fake.port()));
    QVERIFY(fake.waitForLine(QStringLiteral("EP BMA360 110 LEVEL LABEL")));
    // Measured from the model query: its answer starts the ten timers.
    qint64 modelQueryAt = -1;
    QList<qint64> times;
    // Uses the times at which the fake received the lines, so the measurement doesn't depend on
    // when this test gets to run.
    for (const FakeClearOneTelnet::Line &line : fake.lines()) {
        if (line.text == QLatin1String("BOX * UNIT MODEL"))
            modelQueryAt = line.atMs;
        if (line.text.startsWith(QLatin1String("EP BMA360")))
            times.append(line.atMs);
    }
    QVERIFY(modelQueryAt >= 0);
    // The last index is 9, so the loop below wants at least 9 x 95 - 5 = 850 ms where 900 ms is
    // nominal. The extra 5 ms covers rounding for the first query, which has no wait.
    QCOMPARE(times.size(), 10);
    // Query k waits k x 100 ms; timers never fire early by more than their
    // coarse margin (5 %).
    for (int k = 0; k < times.size(); ++k)
        QVERIFY2(times.at(k) - modelQueryAt >= k * 95 - 5, qPrintable(QString::number(times.at(k) - modelQueryAt)));
    QCOMPARE(fake.countLines(QStringLiteral("BEAM * 30 1")), 10);
}

// The password contains a space, so the test also shows that it is sent whole, as one line.
void TestClearoneFake::configuredAccountIsUsed()
{
    FakeClearOneTelnet fake;
    fake.setAccount(QStringLiteral("operator"), QStringLiteral("pa ss"));
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    handler.setTimes(shortTimes());
    TelnetHandlerLink link(&handler, QStringLiteral("operator"), QStringLiteral("pa ss"));
    QVERIFY(link.connectTo(fake.port()));
    QVERIFY(fake.waitForLine(QStringLiteral("BOX * UNIT MODEL")));
    QCOMPARE(fake.lineTexts().mid(0, 2), (QStringList{QStringLiteral("operator"), QStringLiteral("pa ss")}));
    // The configured account works at the first try; the defaults are not tried before it.
    QCOMPARE(fake.refusedLogins(), 0);
}

// Without stack discovery text before the repeated prompt, the refusal is reported without the
// long wait.
void TestClearoneFake::refusedAccountIsReported()
{
    FakeClearOneTelnet fake;
    fake.setAccount(QStringLiteral("admin"), QStringLiteral("right"));
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    SignalRecorder recorder(&handler);
    TelnetHandlerLink link(&handler, QStringLiteral("admin"), QStringLiteral("wrong"));
    QVERIFY(link.connectTo(fake.port()));
    QTRY_COMPARE(recorder.count(QStringLiteral("ng")), 1);
    QCOMPARE(fake.refusedLogins(), 1);
    // After the refusal the handler sends nothing more, although the device is showing its user
    // name prompt again.
    QCOMPARE(fake.lineTexts(), (QStringList{QStringLiteral("admin"), QStringLiteral("wrong")}));
    QVERIFY(!fake.isLoggedIn());
}

void TestClearoneFake::refusalAfterStackDiscoveryComesLater()
{
    FakeClearOneTelnet fake;
    fake.setAccount(QStringLiteral("admin"), QStringLiteral("right"));
    // Makes the fake send its stack discovery text before it repeats the prompt, which is what
    // puts off the refusal.
    fake.setStackDiscoveryOnFailure(true);
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    // The delayed refusal waits long enough that a loaded machine still sees
    // the state before it.
    handler.setTimes(shortTimes(5, 3000));
    SignalRecorder recorder(&handler);
    TelnetHandlerLink link(&handler, QStringLiteral("admin"), QStringLiteral("wrong"));
    QVERIFY(link.connectTo(fake.port()));
    // The repeated prompt came after the stack discovery text ...
    QTRY_COMPARE(link.texts.filter(QStringLiteral("Username")).size(), 2);
    // The flag stays set while the refusal is pending and is cleared by the time it has been
    // reported.
    QVERIFY(handler.getStackDiscoverySeen());
    // ... so the refusal follows later, once.
    QCOMPARE(recorder.count(QStringLiteral("ng")), 0);
    // The refusal is due after 3 s; the 10 s limit leaves room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count(QStringLiteral("ng")), 1, 10000);
    QVERIFY(!handler.getStackDiscoverySeen());
    // Nothing was sent during the wait: the log-in was not tried again on the repeated prompt.
    QCOMPARE(fake.lineTexts(), (QStringList{QStringLiteral("admin"), QStringLiteral("wrong")}));
}

void TestClearoneFake::nineUnitsNeverSubscribe()
{
    FakeClearOneTelnet fake;
    // One unit is removed from a list of ten, so unit 110 is unknown to the device while the
    // handler still asks for it.
    QList<FakeClearOneTelnet::Unit> units = FakeClearOneTelnet::tenUnits(9);
    units.removeLast();
    fake.setUnits(units);
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    handler.setTimes(shortTimes());
    TelnetHandlerLink link(&handler, QString(), QString());
    QVERIFY(link.connectTo(fake.port()));
    QVERIFY(fake.waitForLine(QStringLiteral("EP BMA360 110 LEVEL LABEL")));
    // The answer to the last query is an error text; once it is in, the
    // handler has seen every answer.
    QTRY_VERIFY(link.texts.join(QString()).contains(QStringLiteral("unknown unit 110")));
    // Nine entries, where the test with ten units reaches ten and subscribes. An incomplete list
    // must lead to no subscription and no polling.
    QCOMPARE(handler.getBnnList().size(), 9);
    QCOMPARE(fake.countLines(QStringLiteral("BEAM * 30 1")), 0);
    QVERIFY(!handler.isPolling());
}

void TestClearoneFake::tcpNamePollAndBeams()
{
    FakeClearOneTcp fake;
    fake.setBeamBits(FakeClearOneTcp::bitsFor({3}));
    QVERIFY(fake.listen());
    ClearoneTcpHandler handler;
    handler.setPollInterval(20);
    SignalRecorder recorder(&handler);
    TcpHandlerLink link(&handler);
    QVERIFY(link.connectTo(fake.port()));
    // Called after connectTo, because it starts sending at once, with the name query first.
    handler.startMicSignal();
    QVERIFY(fake.waitForCommand(QStringLiteral("NAME")));
    QTRY_COMPARE(handler.getModelName(), QStringLiteral("BMA360D-Room1"));
    // The second mute query belongs to tick 6, so by then the earlier ticks compared below have
    // run.
    QVERIFY(fake.waitForCommand(QStringLiteral("MUTE 1 V"), 2));
    QTRY_VERIFY(recorder.events.contains(QStringLiteral("state:3:2")));
    // Ticks 1..6: beam, beam, mute + beam, beam, beam, mute + beam.
    const QStringList commands = fake.commandTexts().mid(1, 8);
    QCOMPARE(commands, (QStringList{"BEAMREPORT", "BEAMREPORT", "MUTE 1 V", "BEAMREPORT", "BEAMREPORT",
                                    "BEAMREPORT", "MUTE 1 V", "BEAMREPORT"}));

    // The beam moves: 3 goes off before 5 comes on.
    fake.setBeamBits(FakeClearOneTcp::bitsFor({5}));
    QTRY_VERIFY(recorder.events.contains(QStringLiteral("state:5:2")));
    // The events were never cleared, so this compares positions over the whole run. lastIndexOf
    // gives -1 when channel 3 was never reported off, and the next check rejects that.
    const int off3 = recorder.events.lastIndexOf(QStringLiteral("state:3:1"));
    QVERIFY(off3 >= 0 && off3 < recorder.events.indexOf(QStringLiteral("state:5:2")));

    // Two beams: silence.
    fake.setBeamBits(FakeClearOneTcp::bitsFor({5, 7}));
    QTRY_VERIFY(recorder.events.contains(QStringLiteral("state:5:1")));
}

// While the device is muted the handler must leave out the beam query but go on asking for the
// mute state.
void TestClearoneFake::tcpMutedPollsOnlyMute()
{
    FakeClearOneTcp fake;
    fake.setMuted(true);
    fake.setEcho(true);
    QVERIFY(fake.listen());
    ClearoneTcpHandler handler;
    handler.setPollInterval(20);
    SignalRecorder recorder(&handler);
    TcpHandlerLink link(&handler);
    QVERIFY(link.connectTo(fake.port()));
    handler.startMicSignal();
    QTRY_VERIFY(recorder.events.contains(QStringLiteral("mute:1")));
    // Remembers how many commands came before the mute was known; those still include the name and
    // maybe beam queries.
    const int seen = fake.commands().size();
    // Three more than the current count, so at least three further mute polls are looked at.
    QVERIFY(fake.waitForCommand(QStringLiteral("MUTE 1 V"), fake.countCommands(QStringLiteral("MUTE 1 V")) + 3));
    // In an unmuted poll a beam query goes out on every tick, so a single one in this stretch
    // would show that the mute was ignored.
    for (const QString &command : fake.commandTexts().mid(seen))
        QCOMPARE(command, QStringLiteral("MUTE 1 V"));
    fake.setMuted(false);
    // Works only because the mute query goes on while muted; without it the handler would never
    // learn of the change.
    QTRY_VERIFY(recorder.events.contains(QStringLiteral("mute:0")));
    QVERIFY(fake.waitForCommand(QStringLiteral("BEAMREPORT"), fake.countCommands(QStringLiteral("BEAMREPORT")) + 1));
    // The device answered "muted" several times, but only the change is reported.
    QCOMPARE(recorder.count(QStringLiteral("mute:1")), 1);
}

void TestClearoneFake::tcpSplitReportsAreParsedOnce()
{
    FakeClearOneTcp fake;
    fake.setName(QStringLiteral("Array"));
    fake.setBeamBits(FakeClearOneTcp::bitsFor({4}));
    // "BEAMREPORT 0000000" | "10000\r\n": without joining, the first piece
    // would be read as no beam and the second as channel 4 of a short text.
    fake.setReplyCuts({18}, 15);
    QVERIFY(fake.listen());
    ClearoneTcpHandler handler;
    handler.setPollInterval(60);
    SignalRecorder recorder(&handler);
    TcpHandlerLink link(&handler);
    QVERIFY(link.connectTo(fake.port()));
    handler.startMicSignal();
    QVERIFY(fake.waitForCommand(QStringLiteral("BEAMREPORT"), 3));
    QTRY_VERIFY(recorder.count(QStringLiteral("state:4:2")) >= 3);
    // Polling stops before the counts are compared, so that no new report begins between two of
    // them.
    handler.stopMicSignal();
    // Lets an answer that is already under way arrive and be parsed.
    QTest::qWait(50);
    // Each report came in two pieces and gave one report.
    QVERIFY(link.texts.size() >= 6);
    // Each whole report gives one "same:0" and one "state:4:2". A piece parsed by itself would add
    // a "same" without its partner.
    QCOMPARE(recorder.count(QStringLiteral("same:0")), recorder.count(QStringLiteral("state:4:2")));
    // The first piece holds only zeros, so reading it alone would have reported channel 4 as off.
    QCOMPARE(recorder.count(QStringLiteral("state:4:1")), 0);
}

// The sockets and timers need an application object with an event loop, but no display.
QTEST_GUILESS_MAIN(TestClearoneFake)
#include "tst_clearone_fake.moc"
