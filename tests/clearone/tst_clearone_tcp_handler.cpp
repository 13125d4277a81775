// The ClearOne beamforming TCP handler driven with lines: beam bits to
// channel, the beam and silence rules, the mute rule and the poll ticks, the
// name rule, and a report split across two texts.

#include "ClearoneTestSupport.h"
#include "mic/handlers/ClearoneTcpHandler.h"

#include <QBuffer>
#include <QtTest>

using ClearoneTest::SignalRecorder;

namespace {

// The text need not be a whole line. What has no line end yet is kept by the handler and joined to
// the next text, so one call may report nothing and the following one complete the report.
void feed(ClearoneTcpHandler *handler, const QString &text)
{
    handler->triggerToParserMicReplyData(text);
    handler->parserMicReplyData();
}

// The line end is part of the text, so the handler parses the report at once and does not hold it
// back. The number of bits is left to the caller.
QString beam(const QString &bits)
{
    return QStringLiteral("BEAMREPORT %1\r\n").arg(bits);
}

// A handler writing into a buffer.
struct Fixture
{
    // The handler writes into the buffer and the recorder listens to the handler, so they are
    // declared in this order and destroyed in reverse.
    QBuffer wire;
    ClearoneTcpHandler handler;
    SignalRecorder recorder{&handler};

    Fixture()
    {
        // The buffer has to be open for writing before the handler gets it, since a closed device
        // takes no bytes.
        wire.open(QIODevice::WriteOnly);
        handler.setTcpSocket(&wire);
    }
    QByteArray sent()
    {
        // The bytes are copied before the buffer is emptied. Going back to position 0 is needed
        // too: otherwise the next command would be written at the old offset, behind a gap.
        const QByteArray bytes = wire.data();
        wire.buffer().clear();
        wire.seek(0);
        return bytes;
    }
};

} // namespace

class TestClearoneTcpHandler : public QObject
{
    Q_OBJECT

private slots:
    void constructionValues();
    void convertBeamToChannel_data();
    void convertBeamToChannel();
    void beamSequence_data();
    void beamSequence();
    void silenceSwitchesFocusedChannelOff();
    void muteRule();
    void pollTicks_data();
    void pollTicks();
    void nameRule_data();
    void nameRule();
    void startWithKnownNameSendsNothing();
    void ignoredLines_data();
    void ignoredLines();
    void splitReportParsedOnceWhole();
    void overlongPartialTextIsDropped();
    void stopEmptiesPartialTextAndState();
};

void TestClearoneTcpHandler::constructionValues()
{
    ClearoneTcpHandler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("Clearone"));
    QCOMPARE(handler.getEndpointPort(), 3603);
    // Minus one stands for no channel, both here and as the result of convertBeamToChannel.
    QCOMPARE(handler.getCurrentChannel(), -1);
    QCOMPARE(handler.getLastChannel(), -1);
    QVERIFY(!handler.isPolling());
}

void TestClearoneTcpHandler::convertBeamToChannel_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("channel");

    // The channel is the distance of the 1 from the right end: it is the tenth of twelve
    // characters, so two follow it and the channel is 2.
    QTest::newRow("third from the right") << beam(QStringLiteral("000000000100")) << 2;
    QTest::newRow("leftmost") << beam(QStringLiteral("100000000000")) << 11;
    QTest::newRow("rightmost") << beam(QStringLiteral("000000000001")) << 0;
    QTest::newRow("no beam") << beam(QStringLiteral("000000000000")) << -1;
    // Two set bits name no single channel, so the result is the same as for none.
    QTest::newRow("two beams") << beam(QStringLiteral("000100000100")) << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("another line") << QStringLiteral("MUTE 1 V 0\r\n") << -1;
    // Neither a width of twelve nor a line end is required: in 010 one character follows the 1,
    // which gives channel 1.
    QTest::newRow("without line end") << QStringLiteral("BEAMREPORT 010") << 1;
    // The 1 is followed by 130 zeros, which would be channel 130. Channels above 127 give -1,
    // while the row below with 127 zeros is still accepted.
    QTest::newRow("beyond channel 127") << beam(QStringLiteral("1") + QString(130, QLatin1Char('0'))) << -1;
    QTest::newRow("channel 127") << beam(QStringLiteral("1") + QString(127, QLatin1Char('0'))) << 127;
}

void TestClearoneTcpHandler::convertBeamToChannel()
{
    QFETCH(QString, line);
    QFETCH(int, channel);
    ClearoneTcpHandler handler;
    QCOMPARE(handler.convertBeamToChannel(line), channel);
}

void TestClearoneTcpHandler::beamSequence_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("focused");
    QTest::addColumn<QStringList>("expected");

    const QString c2 = beam(QStringLiteral("000000000100"));
    const QString c3 = beam(QStringLiteral("000000001000"));
    const QString c5 = beam(QStringLiteral("000000100000"));
    const QString two = beam(QStringLiteral("000000101000"));
    const QString none = beam(QStringLiteral("000000000000"));

    // This handler reports signal before state, the other way round from the telnet handler, so
    // the expected lists cannot be shared.
    QTest::newRow("one beam on") << QStringList{c2} << -1
                                 << QStringList{"same:0", "signal:2:1", "state:2:2"};
    QTest::newRow("focused beam is the same channel") << QStringList{c2} << 2
                                                      << QStringList{"same:1", "signal:2:1", "state:2:2"};
    // A repeated beam is reported on again each time, with no off report in between.
    QTest::newRow("same beam repeats without off") << QStringList{c2, c2} << -1
                                                   << QStringList{"same:0", "signal:2:1", "state:2:2",
                                                                  "same:0", "signal:2:1", "state:2:2"};
    // The old channel goes off before the new one comes on, so the two are not on together.
    QTest::newRow("beam moves from 3 to 5") << QStringList{c3, c5} << -1
                                            << QStringList{"same:0", "signal:3:1", "state:3:2", "same:0",
                                                           "signal:3:0", "state:3:1", "signal:5:1", "state:5:2"};
    // Channels 3 and 5 are both set, which counts as silence: channel 3 goes off and channel 5
    // does not come on.
    QTest::newRow("two beams: silence") << QStringList{c3, two} << -1
                                        << QStringList{"same:0", "signal:3:1", "state:3:2", "same:0",
                                                       "signal:3:0", "state:3:1"};
    QTest::newRow("no beam: silence") << QStringList{c3, none} << -1
                                      << QStringList{"same:0", "signal:3:1", "state:3:2", "same:0",
                                                     "signal:3:0", "state:3:1"};
    QTest::newRow("silence with nothing on") << QStringList{none} << -1 << QStringList{"same:0"};
}

void TestClearoneTcpHandler::beamSequence()
{
    QFETCH(QStringList, lines);
    QFETCH(int, focused);
    QFETCH(QStringList, expected);

    Fixture f;
    f.handler.setFocusedChannel(focused);
    for (const QString &line : qAsConst(lines))
        feed(&f.handler, line);
    QCOMPARE(f.recorder.channelEvents(), expected);
}

void TestClearoneTcpHandler::silenceSwitchesFocusedChannelOff()
{
    Fixture f;
    feed(&f.handler, beam(QStringLiteral("000000001000")));
    // The focus moves to 7 while 3 is the channel that is on. Silence then has two channels to
    // switch off, the last one on first and the focused one after it.
    f.handler.setFocusedChannel(7);
    f.recorder.clear();
    feed(&f.handler, beam(QStringLiteral("000000000000")));
    QCOMPARE(f.recorder.channelEvents(),
             (QStringList{"same:0", "signal:3:0", "state:3:1", "signal:7:0", "state:7:1"}));
    QCOMPARE(f.handler.getLastChannel(), -1);
    // The focused channel was the one on: reported off once.
    f.recorder.clear();
    // The silence above set the last channel back to -1, so a beam is needed to have channel 3 on
    // again.
    feed(&f.handler, beam(QStringLiteral("000000001000")));
    f.handler.setFocusedChannel(3);
    f.recorder.clear();
    feed(&f.handler, beam(QStringLiteral("000000000000")));
    QCOMPARE(f.recorder.channelEvents(), (QStringList{"same:0", "signal:3:0", "state:3:1"}));
}

void TestClearoneTcpHandler::muteRule()
{
    Fixture f;
    feed(&f.handler, beam(QStringLiteral("000000000100")));
    f.recorder.clear();
    feed(&f.handler, QStringLiteral("MUTE 1 V 1\r\n"));
    // Muting gives no off report for channel 2. The init event takes its place, and the last
    // channel is forgotten, so no late off report follows.
    QCOMPARE(f.recorder.events, (QStringList{"mute:1", "same:0", "init"}));
    QVERIFY(f.handler.getAllMuted());
    QCOMPARE(f.handler.getLastChannel(), -1);
    // Unchanged state: nothing.
    f.recorder.clear();
    feed(&f.handler, QStringLiteral("MUTE 1 V 1\r\n"));
    QVERIFY(f.recorder.events.isEmpty());
    // A beam report while muted: silence rule, no channel on.
    feed(&f.handler, beam(QStringLiteral("000000000100")));
    // The beam names channel 2, but while muted it is handled as silence. Nothing was on any more,
    // so same is all that is reported.
    QCOMPARE(f.recorder.events, QStringList{"same:0"});
    QCOMPARE(f.handler.getCurrentChannel(), -1);
    // Unmuted.
    f.recorder.clear();
    feed(&f.handler, QStringLiteral("MUTE 1 V 0\r\n"));
    // Unmuting brings no channel back by itself; one comes on with the next beam report.
    QCOMPARE(f.recorder.events, QStringList{"mute:0"});
    QVERIFY(!f.handler.getAllMuted());
}

void TestClearoneTcpHandler::pollTicks_data()
{
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray b = "BEAMREPORT\r\n";
    const QByteArray m = "MUTE 1 V\r\n";
    // Six ticks give eight commands. Ticks 3 and 6 send the mute query in front of the beam query,
    // and the other four send the beam query alone.
    QTest::newRow("mute query on ticks 3 and 6") << false << (b + b + m + b + b + b + m + b);
    // While muted, the beam query is left out and the mute query goes out on each tick, so the end
    // of the mute is noticed without waiting for a third tick.
    QTest::newRow("muted: only mute queries") << true << m.repeated(6);
}

void TestClearoneTcpHandler::pollTicks()
{
    QFETCH(bool, muted);
    QFETCH(QByteArray, expected);

    Fixture f;
    f.handler.setAllMuted(muted);
    f.handler.startMicSignal();
    // Starting without a known name sends the name query. It is thrown away here so that the
    // comparison holds just the bytes of the ticks.
    f.sent();
    // The ticks are called by hand. Polling does not start before a name has arrived, so no timer
    // adds to the count.
    for (int tick = 0; tick < 6; ++tick)
        f.handler.sendCheckDeviceStatus();
    QCOMPARE(f.sent(), expected);
    QCOMPARE(f.handler.getPollCount(), 6);
    // Stop starts the count again.
    f.handler.stopMicSignal();
    QCOMPARE(f.handler.getPollCount(), 0);
}

void TestClearoneTcpHandler::nameRule_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("ready");

    QTest::newRow("name") << QStringLiteral("NAME BMA360D-Room1\r\n") << QStringLiteral("BMA360D-Room1") << true;
    // An empty name is no answer: no model signal is emitted and polling stays off.
    QTest::newRow("empty name") << QStringLiteral("NAME \r\n") << QString() << false;
    QTest::newRow("blanks inside kept") << QStringLiteral("NAME Room A\r\n") << QStringLiteral("Room A") << true;
}

void TestClearoneTcpHandler::nameRule()
{
    QFETCH(QString, line);
    QFETCH(QString, model);
    QFETCH(bool, ready);

    Fixture f;
    f.handler.startMicSignal();
    // Start asks for the name first and sends no beam query; the reply is what sets polling going.
    QCOMPARE(f.sent(), QByteArray("NAME\r\n"));
    feed(&f.handler, line);
    QCOMPARE(f.handler.getModelName(), model);
    QCOMPARE(f.recorder.count(QStringLiteral("model")), ready ? 1 : 0);
    QCOMPARE(f.handler.isPolling(), ready);
}

void TestClearoneTcpHandler::startWithKnownNameSendsNothing()
{
    Fixture f;
    // The name arrives before the start. Start then has nothing to ask and goes straight to
    // polling.
    feed(&f.handler, QStringLiteral("NAME Array\r\n"));
    f.sent();
    f.handler.startMicSignal();
    QCOMPARE(f.sent(), QByteArray());
    QVERIFY(f.handler.isPolling());
}

void TestClearoneTcpHandler::ignoredLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty line") << QStringLiteral("\r\n");
    // An echo of the handler's own query has no value behind it, so it must not change the mute
    // state. The same holds for the beam echo below.
    QTest::newRow("mute echo") << QStringLiteral("MUTE 1 V\r\n");
    QTest::newRow("beam echo") << QStringLiteral("BEAMREPORT\r\n");
    // Without the check for error texts, the words after NAME would be taken as the model name.
    QTest::newRow("timeout") << QStringLiteral("NAME Command timeout\r\n");
    QTest::newRow("argument error") << QStringLiteral("MUTE 1 V 1 Argument error\r\n");
    // The bits are valid and would switch channel 2 on, but the error text makes the whole line
    // void.
    QTest::newRow("not recognized") << QStringLiteral("BEAMREPORT 000000000100 Command not recognized\r\n");
    QTest::newRow("other text") << QStringLiteral("HELLO\r\n");
}

void TestClearoneTcpHandler::ignoredLines()
{
    QFETCH(QString, line);
    Fixture f;
    feed(&f.handler, line);
    QVERIFY(f.recorder.events.isEmpty());
    QVERIFY(f.handler.getModelName().isEmpty());
    QVERIFY(!f.handler.getAllMuted());
}

void TestClearoneTcpHandler::splitReportParsedOnceWhole()
{
    Fixture f;
    feed(&f.handler, QStringLiteral("BEAMREP"));
    QVERIFY(f.recorder.events.isEmpty());
    QCOMPARE(f.handler.getPartialText(), QStringLiteral("BEAMREP"));
    feed(&f.handler, QStringLiteral("ORT 000000000100\r\n"));
    QCOMPARE(f.recorder.channelEvents(), (QStringList{"same:0", "signal:2:1", "state:2:2"}));
    QVERIFY(f.handler.getPartialText().isEmpty());
    // Split between the bits: parsed whole, not as channel 0 of a short text.
    f.recorder.clear();
    feed(&f.handler, QStringLiteral("BEAMREPORT 000000"));
    feed(&f.handler, QStringLiteral("100000\r\n"));
    // The joined bits are 000000100000, which is channel 5. Channel 2 goes off first because it
    // was still on from the report before.
    QCOMPARE(f.recorder.channelEvents(),
             (QStringList{"same:0", "signal:2:0", "state:2:1", "signal:5:1", "state:5:2"}));
}

void TestClearoneTcpHandler::overlongPartialTextIsDropped()
{
    Fixture f;
    // The limit itself is still allowed. One more character drops the whole text, including that
    // character, so the line that follows starts from nothing.
    feed(&f.handler, QString(ClearoneTcpHandler::kMaxPartialText, QLatin1Char('0')));
    QCOMPARE(f.handler.getPartialText().size(), ClearoneTcpHandler::kMaxPartialText);
    feed(&f.handler, QStringLiteral("0"));
    QVERIFY(f.handler.getPartialText().isEmpty());
    // The next whole line is parsed on its own.
    feed(&f.handler, beam(QStringLiteral("000000000001")));
    QCOMPARE(f.recorder.channelEvents(), (QStringList{"same:0", "signal:0:1", "state:0:2"}));
}

void TestClearoneTcpHandler::stopEmptiesPartialTextAndState()
{
    Fixture f;
    feed(&f.handler, QStringLiteral("NAME Array\r\n"));
    feed(&f.handler, beam(QStringLiteral("000000000100")));
    feed(&f.handler, QStringLiteral("BEAMREPORT 0000"));
    f.handler.stopMicSignal();
    QVERIFY(f.handler.getPartialText().isEmpty());
    // Stop forgets the name here, unlike the telnet handler, which keeps its model. The next start
    // therefore asks for the name again.
    QVERIFY(f.handler.getModelName().isEmpty());
    QCOMPARE(f.handler.getLastChannel(), -1);
    QVERIFY(!f.handler.isPolling());
    f.recorder.clear();
    // These bits would have completed the report begun before the stop, giving 000000001000 and
    // channel 3. On their own they are an unknown line and are ignored.
    feed(&f.handler, QStringLiteral("00001000\r\n"));
    QVERIFY(f.recorder.events.isEmpty());
}

QTEST_GUILESS_MAIN(TestClearoneTcpHandler)
#include "tst_clearone_tcp_handler.moc"
