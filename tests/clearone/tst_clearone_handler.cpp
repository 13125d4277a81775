// The ClearOne telnet handler driven with texts: log-in prompts and the
// account rules, unit model, level-label queries and the unit rule, beam
// reports turned into channel reports in their order, and stop.

#include "ClearoneTestSupport.h"
#include "foundation/ConfiguredSecrets.h"
#include "mic/QTelnet.h"
#include "mic/handlers/ClearoneHandler.h"

#include <QtTest>

using ClearoneTest::SignalRecorder;
using ClearoneTest::TelnetPair;

namespace {

// Each text takes two steps: the trigger hands it to the handler, then the parse call works on it.
// The parse call goes through the base type, so its name and access are resolved against
// GetMicObjectHandler. The tests then read the outcome from the recorder, the handler's getters or
// the bytes that reached the telnet pair.
void feed(ClearoneHandler *handler, const QString &text)
{
    handler->triggerToParserMicReplyData(text);
    static_cast<GetMicObjectHandler *>(handler)->parserMicReplyData();
}

// The two reports of one channel.
QStringList report(int channel, bool on)
{
    // State and signal use different codes, and state comes first here: report(2, true) gives
    // state:2:2 and signal:2:1, while report(2, false) gives state:2:1 and signal:2:0.
    return {QStringLiteral("state:%1:%2").arg(channel).arg(on ? 2 : 1),
            QStringLiteral("signal:%1:%2").arg(channel).arg(on ? 1 : 0)};
}

// Off reports for the channels from..to, skipping those listed.
QStringList offs(int from, int to, const QList<int> &skip = {})
{
    // Both ends are included: offs(3, 11, {5}) covers channels 3, 4 and 6 to 11, which is eight
    // channels and sixteen texts. An empty range such as from 3 to 2 gives an empty list.
    QStringList list;
    for (int channel = from; channel <= to; ++channel) {
        if (!skip.contains(channel))
            list += report(channel, false);
    }
    return list;
}

// Used as the preset list, this gives a preset to channels 0 to 127, the range that the handler
// reports.
QList<int> allChannels()
{
    QList<int> list;
    for (int i = 0; i < 128; ++i)
        list.append(i);
    return list;
}

// Four leading fields are followed by three for each unit: its number from 101 on, the letter A
// and its bits. One unit therefore gives exactly seven fields, the fewest the handler accepts.
QString beamText(const QStringList &fields12)
{
    QString text = QStringLiteral("BEAMREPORT * 30 1");
    for (int u = 0; u < fields12.size(); ++u)
        text += QStringLiteral(" %1 A %2").arg(101 + u).arg(fields12.at(u));
    return text;
}

// A handler on a live telnet pair, with short times.
struct Fixture
{
    // The order of these members matters. The recorder's initialiser takes the address of the
    // handler, so the handler must be built first. Destruction runs the other way: the recorder
    // goes first, then the handler, and last the pair whose client socket the handler was given.
    TelnetPair pair;
    ClearoneHandler handler;
    SignalRecorder recorder{&handler};

    // The long default times keep repeated beam commands and delayed refusals out of tests that
    // compare exact bytes, and the short spacing lets the ten label queries go out quickly. The
    // result is returned as a bool because QVERIFY leaves with a plain return and cannot be used
    // in a function that has a value; callers wrap the call in QVERIFY instead.
    bool open(int pollMs = 30000, int ngMs = 30000, int spacingMs = 5)
    {
        if (!pair.open())
            return false;
        ClearoneHandler::Times times;
        times.pollMs = pollMs;
        times.stackDiscoveryAccountNgMs = ngMs;
        times.unitQuerySpacingMs = spacingMs;
        handler.setTimes(times);
        handler.setTelnetSocket(pair.client());
        handler.setDeviceId(7);
        return true;
    }
    // Reading takes the bytes away: a second call returns what was written since the first. Tests
    // rely on this when they expect an empty result after an earlier read.
    QByteArray sent() { return pair.clientOutput(); }
    // The empty text stands for the bare prompt after a successful log-in. It must come last,
    // since the handler takes it as acceptance only when both the name and the password have been
    // sent.
    void logIn()
    {
        feed(&handler, QStringLiteral("Username: "));
        feed(&handler, QStringLiteral("Password: "));
        feed(&handler, QString());
    }
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row. The names and types in QFETCH must match those in addColumn. Tests that look at
// bytes on the wire use Fixture, while the beam report tests need no socket and build a bare
// handler.
class TestClearoneHandler : public QObject
{
    Q_OBJECT

private slots:
    void constructionValues();
    void userNamePrompt_data();
    void userNamePrompt();
    void passwordPrompt_data();
    void passwordPrompt();
    void repeatedUserNamePromptRefusesAccount();
    void stackDiscoveryDelaysRefusal();
    void accountAccepted();
    void emptyTextWithoutLogInDoesNothing();
    void unitModel_data();
    void unitModel();
    void secondModelReplyStartsAnotherBatch();
    void unitRule_data();
    void unitRule();
    void beamCommandRepeats();
    void beamReport_data();
    void beamReport();
    void readyOnceUntilStop();
    void channelsBeyond127AreNotReported();
    void stopKeepsUnitsAndModel();
    void consoleLineMasksAccount();
};

void TestClearoneHandler::constructionValues()
{
    ClearoneHandler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("Clearone"));
    QCOMPARE(handler.getEndpointPort(), 23);
    QCOMPARE(handler.times().pollMs, 30000);
    QCOMPARE(handler.times().stackDiscoveryAccountNgMs, 30000);
    QCOMPARE(handler.times().unitQuerySpacingMs, 100);
    // The constants end in a bare line feed, whereas the tests of sent bytes expect CR LF, so the
    // line end is changed on the way out.
    QCOMPARE(handler.requestBeamReportCmd, QStringLiteral("BEAM * 30 1\n"));
    QCOMPARE(handler.requestDspModelNameCmd, QStringLiteral("BOX * UNIT MODEL\n"));
    QCOMPARE(handler.reverseString(QStringLiteral("abc")), QStringLiteral("cba"));
    QVERIFY(!handler.isPolling());
}

void TestClearoneHandler::userNamePrompt_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("sentUser");

    QTest::newRow("empty account uses clearone") << QString() << QByteArray("clearone\r\n") << QStringLiteral("clearone");
    QTest::newRow("configured name") << QStringLiteral("admin") << QByteArray("admin\r\n") << QStringLiteral("admin");
    // The wire text and the remembered name differ here: line ends are dropped for sending, but
    // getSentUserName still returns the text as it was configured. That is why the table has two
    // columns.
    QTest::newRow("CR LF removed") << QStringLiteral("ad\r\nmin") << QByteArray("admin\r\n")
                                   << QStringLiteral("ad\r\nmin");
    QTest::newRow("NUL removed") << (QStringLiteral("ad") + QChar(0) + QStringLiteral("min"))
                                 << QByteArray("admin\r\n") << (QStringLiteral("ad") + QChar(0) + QStringLiteral("min"));
    // With the line feed gone, the rest stays on the same line, so the device receives one long
    // user name and not a second line holding a command.
    QTest::newRow("no command injection") << QStringLiteral("x\nBOX * UNIT MODEL")
                                          << QByteArray("xBOX * UNIT MODEL\r\n")
                                          << QStringLiteral("x\nBOX * UNIT MODEL");
}

void TestClearoneHandler::userNamePrompt()
{
    QFETCH(QString, user);
    QFETCH(QByteArray, wire);
    QFETCH(QString, sentUser);

    Fixture f;
    QVERIFY(f.open());
    f.handler.setMicAccount(user, QStringLiteral("pw"));
    // The prompt stands behind a banner and a carriage return, so it has to be found inside the
    // text and not just as the whole of it.
    feed(&f.handler, QStringLiteral("ClearOne Converge Pro 2\rUsername: "));
    QCOMPARE(f.sent(), wire);
    QCOMPARE(f.handler.getSentUserName(), sentUser);
    QVERIFY(f.recorder.events.isEmpty());
}

void TestClearoneHandler::passwordPrompt_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("empty password uses the configured default")
        << QString() << (ConfiguredSecrets::defaultClearOnePassword().toUtf8() + "\r\n");
    QTest::newRow("configured password") << QStringLiteral("s3cret") << QByteArray("s3cret\r\n");
    QTest::newRow("line end removed") << QStringLiteral("pw\nBEAM * 30 1") << QByteArray("pwBEAM * 30 1\r\n");
}

void TestClearoneHandler::passwordPrompt()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, wire);

    Fixture f;
    QVERIFY(f.open());
    f.handler.setMicAccount(QStringLiteral("admin"), password);
    // No user-name prompt came before this one: the password is sent on its own prompt, whatever
    // the state of the name.
    feed(&f.handler, QStringLiteral("Password: "));
    QCOMPARE(f.sent(), wire);
    // A repeated password prompt is answered again.
    feed(&f.handler, QStringLiteral("Password: "));
    QCOMPARE(f.sent(), wire);
    QVERIFY(!f.handler.getSentPassword().isEmpty());
}

void TestClearoneHandler::repeatedUserNamePromptRefusesAccount()
{
    Fixture f;
    QVERIFY(f.open());
    f.handler.setMicAccount(QStringLiteral("admin"), QStringLiteral("wrong"));
    feed(&f.handler, QStringLiteral("Username: "));
    feed(&f.handler, QStringLiteral("Password: "));
    QCOMPARE(f.sent(), QByteArray("admin\r\nwrong\r\n"));
    // A user name is already remembered from the first prompt, so being asked again means the
    // account was refused. The handler reports ng and sends nothing, leaving the same account from
    // being tried in a loop.
    feed(&f.handler, QStringLiteral("Login incorrect\rUsername: "));
    QCOMPARE(f.recorder.events, QStringList{QStringLiteral("ng")});
    QCOMPARE(f.sent(), QByteArray());
}

void TestClearoneHandler::stackDiscoveryDelaysRefusal()
{
    Fixture f;
    // Only the refusal delay is shortened, to 150 ms; the poll time stays at 30 seconds.
    QVERIFY(f.open(30000, 150));
    feed(&f.handler, QStringLiteral("Username: "));
    feed(&f.handler, QStringLiteral("Password: "));
    feed(&f.handler, QStringLiteral("STACK DISCOVERY ID 17"));
    QVERIFY(f.handler.getStackDiscoverySeen());
    feed(&f.handler, QStringLiteral("Username: "));
    feed(&f.handler, QStringLiteral("Username: "));
    // Both prompts have arrived but their refusals are still waiting. Each prompt starts its own
    // delayed refusal, so the count goes from 0 to 2 and does not stop at 1.
    QCOMPARE(f.recorder.count(QStringLiteral("ng")), 0);
    QTRY_COMPARE(f.recorder.count(QStringLiteral("ng")), 2);
    QVERIFY(!f.handler.getStackDiscoverySeen());
    // Without the stack discovery text the refusal comes at once.
    feed(&f.handler, QStringLiteral("Username: "));
    QCOMPARE(f.recorder.count(QStringLiteral("ng")), 3);
}

void TestClearoneHandler::accountAccepted()
{
    Fixture f;
    QVERIFY(f.open());
    f.logIn();
    // Nothing was read in between, so this is the whole exchange in order: name, password, then
    // the model query that the acceptance sends.
    QCOMPARE(f.sent(), QByteArray("clearone\r\n") + ConfiguredSecrets::defaultClearOnePassword().toUtf8()
                           + "\r\nBOX * UNIT MODEL\r\n");
    // Acceptance also clears the remembered name and password. With them gone, the next empty text
    // finds no log-in under way, and a later user-name prompt is not mistaken for a refusal.
    QVERIFY(f.handler.getSentUserName().isEmpty());
    QVERIFY(f.handler.getSentPassword().isEmpty());
    // A further bare prompt is no second acceptance.
    feed(&f.handler, QString());
    QCOMPARE(f.sent(), QByteArray());
}

void TestClearoneHandler::emptyTextWithoutLogInDoesNothing()
{
    Fixture f;
    QVERIFY(f.open());
    feed(&f.handler, QString());
    feed(&f.handler, QStringLiteral("Username: "));
    feed(&f.handler, QString());
    // Just the name was sent before the second empty text, so it is no acceptance and no model
    // query follows.
    QCOMPARE(f.sent(), QByteArray("clearone\r\n"));
    QVERIFY(f.recorder.events.isEmpty());
}

void TestClearoneHandler::unitModel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("model");

    QTest::newRow("model after the key") << QStringLiteral("BOX 30 UNIT MODEL CONVERGE_PRO_2") << QStringLiteral("CONVERGE_PRO_2");
    // A reply without a model still counts as a reply: the name becomes the text NULL, not an
    // empty string, and the model signal is emitted as usual.
    QTest::newRow("nothing after the key") << QStringLiteral("BOX 30 UNIT MODEL") << QStringLiteral("NULL");
    // The second key ends the first value, and the blank in front of it is kept, hence the
    // trailing blank in the expected name.
    QTest::newRow("up to the next key") << QStringLiteral("UNIT MODEL A UNIT MODEL B") << QStringLiteral("A ");
    QTest::newRow("blanks kept") << QStringLiteral("BOX * UNIT MODEL CONVERGE PRO 2 128") << QStringLiteral("CONVERGE PRO 2 128");
}

void TestClearoneHandler::unitModel()
{
    QFETCH(QString, text);
    QFETCH(QString, model);

    Fixture f;
    QVERIFY(f.open());
    feed(&f.handler, text);
    QCOMPARE(f.handler.getModelName(), model);
    QCOMPARE(f.recorder.events, QStringList{QStringLiteral("model")});
}

void TestClearoneHandler::secondModelReplyStartsAnotherBatch()
{
    Fixture f;
    QVERIFY(f.open());
    QByteArray expected;
    // One query for each of the units 101 to 110, in that order. A line is 27 bytes long with its
    // CR LF, so a batch is 270 bytes.
    for (int id = 101; id <= 110; ++id)
        expected += "EP BMA360 " + QByteArray::number(id) + " LEVEL LABEL\r\n";

    feed(&f.handler, QStringLiteral("BOX 30 UNIT MODEL M1"));
    // No query goes out before the event loop runs the unit timers.
    QCOMPARE(f.sent(), QByteArray());
    QVERIFY(f.pair.waitReceived(expected.size()));
    QCOMPARE(f.sent(), expected);

    // The first batch has been read completely, so the bytes that follow belong to this reply. It
    // leaves the name at M1 and emits no second model signal, yet it does query the ten units
    // again.
    feed(&f.handler, QStringLiteral("BOX 30 UNIT MODEL M2"));
    QCOMPARE(f.handler.getModelName(), QStringLiteral("M1"));
    QCOMPARE(f.recorder.count(QStringLiteral("model")), 1);
    QVERIFY(f.pair.waitReceived(expected.size()));
    QCOMPARE(f.sent(), expected);
}

void TestClearoneHandler::unitRule_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("beamCommands");
    QTest::addColumn<int>("units");

    // Units are numbered from 101, and the first labelled ones carry a label; the others end in a
    // blank after LEVEL LABEL. So answers(10, 3) labels 101 to 103 and leaves 104 to 110 without
    // one.
    auto answers = [](int count, int labelled) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral("EP BMA360 %1 LEVEL LABEL %2")
                            .arg(101 + i)
                            .arg(i < labelled ? QStringLiteral("Beam%1").arg(i) : QString()));
        return list;
    };
    QTest::newRow("nine units: no beam command") << answers(9, 9) << 0 << 9;
    // The tenth unit releases the commands, and one goes out for each labelled unit. Here the
    // three labels arrive first but nothing may be sent until 110 has answered; with nine units
    // nothing is sent at all.
    QTest::newRow("ten units, three labelled") << answers(10, 3) << 3 << 10;
    QTest::newRow("ten units, all labelled") << answers(10, 10) << 10 << 10;
    QTest::newRow("ten units, none labelled") << answers(10, 0) << 0 << 10;
    QStringList withDuplicate = answers(9, 9);
    // Unit 101 answers again as the tenth text. The rule counts different units, not answers, so
    // the list stays at nine and no command goes out.
    withDuplicate.append(withDuplicate.first());
    QTest::newRow("a repeated unit is listed once") << withDuplicate << 0 << 9;
    QStringList glued = answers(10, 2);
    const QString last = glued.takeLast();
    // The answers of 109 and 110 now follow each other in one text with no line end between them.
    // Nine texts must still give ten units. The last answer has to be taken off the list before it
    // is appended to the one that is now last.
    glued.last() += last;
    QTest::newRow("two answers in one text") << glued << 2 << 10;
    // The word LABEL is missing, so unit 110 is not listed and the list does not reach ten.
    QTest::newRow("answer with fewer than four fields") << (answers(9, 9) << QStringLiteral("EP BMA360 110 LEVEL"))
                                                        << 0 << 9;
}

void TestClearoneHandler::unitRule()
{
    QFETCH(QStringList, answers);
    QFETCH(int, beamCommands);
    QFETCH(int, units);

    Fixture f;
    QVERIFY(f.open());
    for (const QString &answer : qAsConst(answers))
        feed(&f.handler, answer);
    QCOMPARE(f.handler.getBnnList().size(), units);
    QCOMPARE(f.sent(), QByteArray("BEAM * 30 1\r\n").repeated(beamCommands));
    // Repeating starts only if at least one beam command went out. Ten units without a label fill
    // the list but leave polling off.
    QCOMPARE(f.handler.isPolling(), beamCommands > 0);
}

void TestClearoneHandler::beamCommandRepeats()
{
    Fixture f;
    QVERIFY(f.open(20));
    f.handler.startMicSignal();
    // One command is 13 bytes including CR LF, so this waits for four of them at 20 ms each. More
    // may have arrived by the time they are read, which is why the next check looks at the start
    // and not at the whole text.
    QVERIFY(f.pair.waitReceived(4 * 13));
    QVERIFY(f.sent().startsWith("BEAM * 30 1\r\nBEAM * 30 1\r\nBEAM * 30 1\r\nBEAM * 30 1\r\n"));
    f.handler.stopMicSignal();
    QVERIFY(!f.handler.isPolling());
}

void TestClearoneHandler::beamReport_data()
{
    QTest::addColumn<QList<int>>("presets");
    QTest::addColumn<int>("focused");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Bits count from the right, beginning at 0, so the 1 in third place from the right is channel
    // 2.
    const QString ch2 = beamText({QStringLiteral("000000000100")});
    const QString none = beamText({QStringLiteral("000000000000")});

    // The text begins with the same report, which is 0 because no focused channel is talking. With
    // no preset to move a channel forward, the reports then follow in channel order.
    QTest::newRow("one beam, nothing focused, no presets")
        << QList<int>{} << -1 << false << ch2
        << (QStringList{QStringLiteral("same:0")} + offs(0, 1) + report(2, true) + offs(3, 11));
    // The focused channel 5 comes first, then channel 0 as the lowest channel with a preset, then
    // the rest in order. Channels already reported are left out of the rest, so none appears
    // twice.
    QTest::newRow("focused with preset and bit 0 goes off first")
        << allChannels() << 5 << false << ch2
        << (QStringList{QStringLiteral("same:0")} + report(5, false) + report(0, false) + offs(1, 1)
            + report(2, true) + offs(3, 11, {5}));
    // Bit 2 is set, yet channel 2 is reported off: it is focused but has no preset, while channel
    // 3 has one. Channel 3 follows as the lowest preset channel, and same stays 0.
    QTest::newRow("focused without preset while another has one")
        << QList<int>{3} << 2 << false << ch2
        << (QStringList{QStringLiteral("same:0")} + report(2, false) + report(3, false) + offs(0, 1)
            + offs(4, 11));
    QTest::newRow("focused and talking stays the same channel")
        << allChannels() << 2 << false << ch2
        << (QStringList{QStringLiteral("same:1")} + report(2, true) + report(0, false) + offs(1, 1)
            + offs(3, 11));
    // Just the lowest preset channel moves to the front. Channel 9 also has a preset but keeps its
    // place among the others.
    QTest::newRow("lowest preset channel comes first")
        << QList<int>{7, 9} << -1 << false << beamText({QStringLiteral("000010000000")})
        << (QStringList{QStringLiteral("same:0")} + report(7, true) + offs(0, 6) + offs(8, 11));
    // A muted channel whose bit is set is left out altogether, neither on nor off. Channels with a
    // clear bit still get their off reports.
    QTest::newRow("muted: on bits give nothing")
        << QList<int>{} << -1 << true << ch2
        << (QStringList{QStringLiteral("same:0")} + offs(0, 1) + offs(3, 11));
    QTest::newRow("muted: focused on bit gives nothing")
        << allChannels() << 2 << true << ch2 << (report(0, false) + offs(1, 1) + offs(3, 11));
    // Channel 20 has no bit in a report of one unit. It is treated as silent and switched off
    // first, before the twelve channels that do have bits.
    QTest::newRow("focused beyond the bits goes off")
        << allChannels() << 20 << false << none
        << (QStringList{QStringLiteral("same:0")} + report(20, false) + report(0, false) + offs(1, 11));
    QTest::newRow("fewer than seven fields: nothing")
        << allChannels() << -1 << false << QStringLiteral("BEAMREPORT * 30 1 101 A") << QStringList{};
    // The middle field has eleven characters and takes up no channel numbers, so the third unit
    // covers channels 12 to 23 and not 24 to 35. Its leftmost bit is therefore 12 + 11 = 23.
    QTest::newRow("a field of another length is skipped")
        << QList<int>{} << -1 << false
        << beamText({QStringLiteral("000000000001"), QStringLiteral("00000000001"), QStringLiteral("100000000000")})
        << (QStringList{QStringLiteral("same:0")} + report(0, true) + offs(1, 11) + offs(12, 22)
            + report(23, true));
    // Seven fields are enough to accept the report, but the four-character field gives no bits,
    // which leaves the focused channel as the one thing to report.
    QTest::newRow("no 12-character field: focus report only")
        << allChannels() << 3 << false << QStringLiteral("BEAMREPORT * 30 1 101 A 0101")
        << QStringList{QStringLiteral("same:0"), QStringLiteral("state:3:1"), QStringLiteral("signal:3:0")};
}

void TestClearoneHandler::beamReport()
{
    QFETCH(QList<int>, presets);
    QFETCH(int, focused);
    QFETCH(bool, muted);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    ClearoneHandler handler;
    SignalRecorder recorder(&handler);
    handler.setChList(ClearoneTest::channelList(presets));
    handler.setFocusedChannel(focused);
    handler.setAllMuted(muted);
    feed(&handler, text);
    // A first report also emits ready, which channelEvents leaves out; readyOnceUntilStop checks
    // that signal separately.
    QCOMPARE(recorder.channelEvents(), expected);
}

void TestClearoneHandler::readyOnceUntilStop()
{
    ClearoneHandler handler;
    SignalRecorder recorder(&handler);
    const QString report = beamText({QStringLiteral("000000000000")});
    feed(&handler, report);
    feed(&handler, report);
    QCOMPARE(recorder.count(QStringLiteral("ready")), 1);
    // Ready must come before the channel reports of the same text, so a receiver knows the device
    // is up when the first channel arrives.
    QVERIFY(recorder.events.indexOf(QStringLiteral("ready")) < recorder.events.indexOf(QStringLiteral("same:0")));
    handler.stopMicSignal();
    QVERIFY(!handler.getIsClearoneReady());
    feed(&handler, report);
    QCOMPARE(recorder.count(QStringLiteral("ready")), 2);
    // A report too short to use is no ready report.
    handler.stopMicSignal();
    feed(&handler, QStringLiteral("BEAMREPORT 1 2"));
    QCOMPARE(recorder.count(QStringLiteral("ready")), 2);
}

void TestClearoneHandler::channelsBeyond127AreNotReported()
{
    ClearoneHandler handler;
    SignalRecorder recorder(&handler);
    handler.setChList(ClearoneTest::channelList(allChannels()));
    handler.setFocusedChannel(-1);
    QStringList units;
    // Twelve units of twelve bits give channels 0 to 143. The limit falls inside the eleventh
    // unit, which covers 120 to 131, so the cut has to be made by channel and not by unit.
    for (int u = 0; u < 12; ++u)
        units.append(QStringLiteral("111111111111"));
    feed(&handler, beamText(units));
    int highest = -1;
    for (const QString &event : qAsConst(recorder.events)) {
        const QStringList parts = event.split(QLatin1Char(':'));
        // State and signal events have three parts, with the channel in the middle; same has two
        // and is passed over.
        if (parts.size() == 3)
            highest = qMax(highest, parts.at(1).toInt());
    }
    QCOMPARE(highest, 127);
    QCOMPARE(recorder.count(QStringLiteral("state:127:2")), 1);
}

void TestClearoneHandler::stopKeepsUnitsAndModel()
{
    Fixture f;
    QVERIFY(f.open());
    feed(&f.handler, QStringLiteral("Username: "));
    feed(&f.handler, QStringLiteral("BOX 30 UNIT MODEL M1"));
    feed(&f.handler, QStringLiteral("EP BMA360 101 LEVEL LABEL A"));
    f.handler.startMicSignal();
    QVERIFY(f.handler.isPolling());
    f.handler.stopMicSignal();
    QVERIFY(!f.handler.isPolling());
    // Stop forgets the log-in but not what the device has told. Because the name is empty again,
    // the next user-name prompt begins a new log-in and is not taken as a refusal.
    QVERIFY(f.handler.getSentUserName().isEmpty());
    QCOMPARE(f.handler.getModelName(), QStringLiteral("M1"));
    QCOMPARE(f.handler.getBnnList(), QStringList{QStringLiteral("101")});
    // The unit list is emptied at the next user-name prompt.
    feed(&f.handler, QStringLiteral("Username: "));
    QVERIFY(f.handler.getBnnList().isEmpty());
}

void TestClearoneHandler::consoleLineMasksAccount()
{
    ClearoneHandler handler;
    SignalRecorder recorder(&handler);
    handler.setConsoleLogEnabled(true);
    handler.setMicAccount(QStringLiteral("SentinelUser"), QStringLiteral("SentinelPw"));
    feed(&handler, QStringLiteral("echo SentinelUser SentinelPw"));
    // Name and password are each replaced by six asterisks whatever their length, and the rest of
    // the line stays readable.
    QCOMPARE(recorder.events, QStringList{QStringLiteral("console:Received mic data = echo ****** ******")});
}

// The timers and sockets need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestClearoneHandler)
#include "tst_clearone_handler.moc"
