// The Yamaha handler driven directly: lines in, reports and commands out.

#include "MicLogCapture.h"
#include "MicSignalTape.h"
#include "mic/handlers/YamahaHandler.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Hands over the text and then runs the parser directly, so its reports are out when feed()
// returns. The parser is called by name, so a renamed slot shows up at run time and not when
// compiling.
void feed(YamahaHandler &handler, const QString &text)
{
    handler.triggerToParserMicReplyData(text);
    QMetaObject::invokeMethod(&handler, "parserMicReplyData", Qt::DirectConnection);
}

// Commands are expected to end in \r\n, while the device lines fed in these tests end in \n alone.
const QByteArray kProductQuery = "devinfo productname\r\n";
const QByteArray kInputMeter = "mtrstart RM:InputPort 1000\r\n";
const QByteArray kOutputMeter = "mtrstart RM:OutputPort 1000\r\n";
const QByteArray kBeamMeter = "mtrstart RM:BeamDirection 1000\r\n";
const QByteArray kMuteQuery = "get RM:MicMute/All 0 0\r\n";

// Expected entries when someone talks: the last channel is switched off before the new one is
// switched on. talking(-1, 2) gives same 0, sig -1 off, state -1 1, init, sig 2 on, state 2 2. The
// flag same is 1 when the talker is the focused channel.
QStringList talking(int last, int channel, bool same = false)
{
    return {QStringLiteral("same %1").arg(same ? 1 : 0), QStringLiteral("sig %1 off").arg(last),
            QStringLiteral("state %1 1").arg(last), QStringLiteral("init"),
            QStringLiteral("sig %1 on").arg(channel), QStringLiteral("state %1 2").arg(channel)};
}

// Expected entries for silence. The off signal names the current channel, but both the last and
// the current one get state 1, so silent(3, 3) lists "state 3 1" twice. Nothing is switched on.
QStringList silent(int last, int channel)
{
    return {QStringLiteral("same 0"), QStringLiteral("sig %1 off").arg(channel),
            QStringLiteral("state %1 1").arg(last), QStringLiteral("state %1 1").arg(channel),
            QStringLiteral("init")};
}

// Ten values for an RM-CR line to skip. The trailing space lets the values that count be appended
// directly.
QString tenValues()
{
    return QStringLiteral("0 0 0 0 0 0 0 0 0 0 ");
}

} // namespace

// Works without a network: feed() puts text in, a MicSignalTape lists the reports in order and a
// QBuffer in place of the socket collects the commands. Each test has a new handler, since the
// product, level, azimuth, last channel and unfinished text all carry over from one line to the
// next.
class TestYamahaHandler : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void productAnswer_data();
    void productAnswer();
    void checkTimerRepeats();
    void azimuthToChannel_data();
    void azimuthToChannel();
    void reports_data();
    void reports();
    void splitLineIsJoined();
    void overlongPartialTextIsDropped();
    void stopResets();
};

// Model -1 means that no product answer has come yet; nothing is checked or sent before
// startMicSignal().
void TestYamahaHandler::construction()
{
    YamahaHandler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("Yamaha"));
    QCOMPARE(handler.getEndpointPort(), 49280);
    QCOMPARE(handler.getYamahaModel(), -1);
    QVERIFY(!handler.isChecking());
}

// The answer decides which meters are asked for. RM-CR uses input levels, RM-TT only the output
// level, and RM-CG the output level and the beam direction. An unknown product becomes model 3,
// keeps its own name and is treated like RM-CG. The quotes around the name are optional.
void TestYamahaHandler::productAnswer_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QByteArray>("commands");
    const QByteArray cg = kOutputMeter + kBeamMeter + kMuteQuery;
    QTest::newRow("RM-CG quoted") << QStringLiteral("OK devinfo productname \"RM-CG\"\n") << 0
                                  << QStringLiteral("RM-CG") << cg;
    QTest::newRow("RM-CG bare") << QStringLiteral("OK devinfo productname RM-CG\n") << 0
                                << QStringLiteral("RM-CG") << cg;
    QTest::newRow("RM-CR") << QStringLiteral("OK devinfo productname \"RM-CR\"\n") << 1
                           << QStringLiteral("RM-CR") << QByteArray(kInputMeter + kMuteQuery);
    QTest::newRow("RM-TT") << QStringLiteral("OK devinfo productname \"RM-TT\"\n") << 2
                           << QStringLiteral("RM-TT") << QByteArray(kOutputMeter + kMuteQuery);
    QTest::newRow("other") << QStringLiteral("OK devinfo productname \"MRX7-D\"\n") << 3
                           << QStringLiteral("MRX7-D") << cg;
}

void TestYamahaHandler::productAnswer()
{
    QFETCH(QString, line);
    QFETCH(int, model);
    QFETCH(QString, modelName);
    QFETCH(QByteArray, commands);
    YamahaHandler handler;
    QBuffer wire;
    // The buffer must be open for writing before the handler gets it, or the commands would not be
    // collected.
    wire.open(QIODevice::WriteOnly);
    handler.setTcpSocket(&wire);
    MicSignalTape tape(&handler);
    handler.startMicSignal();
    // Starting sends the product question at once, without waiting for the timer, and nothing else
    // until the answer is in.
    QCOMPARE(wire.data(), kProductQuery);
    feed(handler, line);
    QCOMPARE(handler.getYamahaModel(), model);
    QCOMPARE(handler.getModelName(), modelName);
    QCOMPARE(tape.entries, QStringList{QStringLiteral("model")});
    QCOMPARE(wire.data(), QByteArray(kProductQuery + commands));
    // Locals are destroyed in reverse order, so wire goes before handler. Stopping here ends the
    // timer while the buffer still exists.
    handler.stopMicSignal();
}

// What the timer repeats depends on the state: the product question until an answer comes, then
// the commands of that product.
void TestYamahaHandler::checkTimerRepeats()
{
    YamahaHandler handler;
    // This finds the timer as a child of the handler, so it has to keep the handler as its parent.
    QCOMPARE(handler.findChild<QTimer *>()->interval(), 10000);
    QBuffer wire;
    wire.open(QIODevice::WriteOnly);
    handler.setTcpSocket(&wire);
    handler.setCheckInterval(20);
    handler.startMicSignal();
    QVERIFY(handler.isChecking());
    QTRY_VERIFY_WITH_TIMEOUT(wire.data().count(kProductQuery) >= 3, 5000);
    feed(handler, QStringLiteral("OK devinfo productname \"RM-TT\"\n"));
    // This count includes the command sent in direct reply to the answer. Two more can then only
    // come from the timer.
    const int before = wire.data().count(kOutputMeter);
    QTRY_VERIFY_WITH_TIMEOUT(wire.data().count(kOutputMeter) >= before + 2, 5000);
    handler.stopMicSignal();
    QVERIFY(!handler.isChecking());
    QCOMPARE(handler.getYamahaModel(), -1);
}

// The values fit this sum: add 180 and half a sector, take off 360 if the result is above it,
// divide by the sector size and drop the fraction. With 8 channels a sector is 45 degrees: 156
// gives 358.5, so channel 7, and 158 gives 360.5, then 0.5, so channel 0.
void TestYamahaHandler::azimuthToChannel_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<float>("azimuth");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("logged");
    QTest::newRow("8: 0") << 8 << 0.0f << 4 << false;
    QTest::newRow("8: 90") << 8 << 90.0f << 6 << false;
    QTest::newRow("8: 180") << 8 << 180.0f << 0 << false;
    QTest::newRow("8: 270") << 8 << 270.0f << 2 << false;
    QTest::newRow("8: 156") << 8 << 156.0f << 7 << false;
    QTest::newRow("8: 158") << 8 << 158.0f << 0 << false;
    QTest::newRow("6: 0") << 6 << 0.0f << 3 << false;
    QTest::newRow("6: 90") << 6 << 90.0f << 5 << false;
    QTest::newRow("6: 149") << 6 << 149.0f << 5 << false;
    // Here 150 + 180 + 30 is 360, which is not above 360 and so is not reduced. 360 / 60 would be
    // channel 6, past the last one (5), so the result falls back to 0 and is logged.
    QTest::newRow("6: 150 is exactly 360") << 6 << 150.0f << 0 << true;
    QTest::newRow("6: 210") << 6 << 210.0f << 1 << false;
    // With no channels there is no sector size to divide by, so zero and negative counts give
    // channel 0 and a log line.
    QTest::newRow("0 channels") << 0 << 90.0f << 0 << true;
    QTest::newRow("negative channels") << -3 << 90.0f << 0 << true;
}

void TestYamahaHandler::azimuthToChannel()
{
    QFETCH(int, channels);
    QFETCH(float, azimuth);
    QFETCH(int, channel);
    QFETCH(bool, logged);
    MicLogCapture capture;
    YamahaHandler handler;
    handler.setChannelCount(channels);
    QCOMPARE(handler.convertAzimuthToChannel(azimuth), channel);
    // The log line is built exactly as the handler is expected to write it. It must appear only
    // for the fallback, so that an ordinary channel 0, as for 180 degrees, is not logged.
    const QString line = QStringLiteral("convertAzimuthToChannel .. Yamaha .. targetChannel=0, channelNum=%1, azimuth=%2")
                             .arg(channels)
                             .arg(QString::number(double(azimuth), 'g', 6));
    QCOMPARE(capture.count(line), logged ? 1 : 0);
}

// In each row, "before" brings the handler into a state without being recorded, "lines" is what is
// tested, and "lastAfter" is the channel remembered as talking, -1 for none. The rows cover how a
// channel is picked, when it counts as talking, and what muting changes.
void TestYamahaHandler::reports_data()
{
    QTest::addColumn<int>("model"); // product of the answer fed first, -1 none
    QTest::addColumn<int>("focused");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("lastAfter");

    const QStringList none;
    QTest::newRow("lone line feed") << 0 << -1 << none << QStringList{QStringLiteral("\n")} << none << -1;
    // An acknowledgement repeats the last report, and here there is none yet. Compare the later
    // row where a level came first.
    QTest::newRow("before any meter data") << 0 << -1 << none << QStringList{QStringLiteral("OK mtrstart\n")} << none
                                           << -1;
    // For RM-CR the first ten values are skipped. Of 10, 60 and 20 the loudest is the second, and
    // channels taken from input levels count from 1, so the talker is channel 2.
    QTest::newRow("RM-CR input levels")
        << 1 << -1 << none << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level ") + tenValues() + QStringLiteral("10 60 20\n")}
        << talking(-1, 2) << 2;
    QTest::newRow("other input levels") << 0 << -1 << none
                                        << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 10 60 20\n")}
                                        << talking(-1, 2) << 2;
    // A later value must be greater to win, so of two equal levels the lower channel is kept.
    QTest::newRow("equal levels: the first wins") << 0 << -1 << none
                                                  << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 10 60 60\n")}
                                                  << talking(-1, 2) << 2;
    // Three values are fewer than the ten skipped for RM-CR, so no channel is found and the report
    // is silence for channel -1.
    QTest::newRow("input levels without values")
        << 1 << -1 << none << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 1 2 3\n")} << silent(-1, -1)
        << -1;
    // This row and the next sit on either side of the talking limit: 53 counts as talking, 51 as
    // silence. RM-TT has no direction, so its talker is channel 0.
    QTest::newRow("RM-TT output 53") << 2 << -1 << none
                                     << QStringList{QStringLiteral("NOTIFY mtr RM:OutputPort level 53\n")}
                                     << talking(-1, 0) << 0;
    QTest::newRow("RM-TT output 51") << 2 << -1 << none
                                     << QStringList{QStringLiteral("NOTIFY mtr RM:OutputPort level 51\n")}
                                     << silent(-1, 0) << -1;
    // RM-CG only stores the level here, because without a beam direction there is no channel to
    // report.
    QTest::newRow("RM-CG output alone") << 0 << -1 << none
                                        << QStringList{QStringLiteral("NOTIFY mtr RM:OutputPort level 53\n")} << none
                                        << -1;
    // Hex 5A is 90, and doubled it is 180 degrees, which is channel 0 of 8.
    QTest::newRow("RM-CG output then beam 180")
        << 0 << -1 << QStringList{QStringLiteral("NOTIFY mtr RM:OutputPort level 53\n")}
        << QStringList{QStringLiteral("NOTIFY mtr RM:BeamDirection raw 5A 00\n")} << talking(-1, 0) << 0;
    // Hex 2D is 45, so the azimuth is 90 degrees and the channel 6. The next beam line lacks its
    // second piece and is not used for the azimuth, but it still reports, so channel 6 comes again
    // instead of 0.
    QTest::newRow("beam with one piece keeps the azimuth")
        << 0 << -1
        << QStringList{QStringLiteral("NOTIFY mtr RM:OutputPort level 53\n"), QStringLiteral("NOTIFY mtr RM:BeamDirection raw 2D 00\n")}
        << QStringList{QStringLiteral("NOTIFY mtr RM:BeamDirection raw 5A\n")} << talking(6, 6, false) << 6;
    QTest::newRow("talking for channel 3")
        << 0 << -1 << none << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 0 0 60\n")} << talking(-1, 3)
        << 3;
    QTest::newRow("talking for the focused channel")
        << 0 << 3 << none << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 0 0 60\n")}
        << talking(-1, 3, true) << 3;
    // After silence the remembered channel goes back to -1, so the next talker is not compared
    // with an old one.
    QTest::newRow("silence after talking")
        << 0 << -1 << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 0 0 60\n")}
        << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 0 0 20\n")} << silent(3, 3) << -1;
    QTest::newRow("acknowledgement repeats the report")
        << 0 << -1 << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 0 0 60\n")}
        << QStringList{QStringLiteral("OK mtrstart RM:InputPort 1000\n")} << talking(3, 3) << 3;
    // Muting switches the talker off and stops there: no signal goes on and no channel gets state
    // 2. The remembered channel stays 3.
    QStringList mutedTalk{QStringLiteral("mute on"), QStringLiteral("same 0"), QStringLiteral("sig 3 off"),
                          QStringLiteral("state 3 1"), QStringLiteral("init")};
    QTest::newRow("mute notice while talking")
        << 0 << -1 << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 0 0 60\n")}
        << QStringList{QStringLiteral("NOTIFY set RM:MicMute/All 0 0 ON\n")} << mutedTalk << 3;
    // While muted, channel 1 becoming the loudest is not shown as talking. Both the old and the
    // new channel are switched off, and 3 stays the remembered channel because 1 never became the
    // talker.
    QTest::newRow("muted talker moves")
        << 0 << -1
        << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 0 0 60\n"), QStringLiteral("NOTIFY set RM:MicMute/All 0 0 ON\n")}
        << QStringList{QStringLiteral("NOTIFY mtr RM:InputPort level 60\n")}
        << QStringList{QStringLiteral("same 0"), QStringLiteral("sig 3 off"), QStringLiteral("state 3 1"),
                       QStringLiteral("init"), QStringLiteral("same 0"), QStringLiteral("sig 1 off"),
                       QStringLiteral("state 3 1")}
        << 3;
    // Answers to the question use 1 and 0, while notices use ON and OFF.
    QTest::newRow("mute answer 1 then 0")
        << 0 << -1 << none
        << QStringList{QStringLiteral("OK get RM:MicMute/All 0 0 1\n"), QStringLiteral("OK get RM:MicMute/All 0 0 0\n")}
        << QStringList{QStringLiteral("mute on"), QStringLiteral("mute off")} << -1;
    // OFF makes no report for a handler that was not muted.
    QTest::newRow("mute notice OFF") << 0 << -1 << none << QStringList{QStringLiteral("NOTIFY set RM:MicMute/All 0 0 OFF\n")}
                                     << none << -1;
}

// Plays one row in a fixed order: product answer, earlier lines, focused channel, then the tape.
// Creating the tape any sooner would mix the reports of the preparation into the result.
void TestYamahaHandler::reports()
{
    QFETCH(int, model);
    QFETCH(int, focused);
    QFETCH(QStringList, before);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QFETCH(int, lastAfter);
    YamahaHandler handler;
    // Eight channels make the beam sectors 45 degrees wide, which the expected channels of the
    // beam rows rely on.
    handler.setChannelCount(8);
    const char *products[] = {"RM-CG", "RM-CR", "RM-TT"};
    // A model of -1 feeds no product answer; the check also keeps the index inside the array.
    if (model >= 0 && model <= 2)
        feed(handler, QStringLiteral("OK devinfo productname \"%1\"\n").arg(QLatin1String(products[model])));
    for (const QString &line : qAsConst(before))
        feed(handler, line);
    handler.setFocusedChannel(focused);
    MicSignalTape tape(&handler);
    for (const QString &line : qAsConst(lines))
        feed(handler, line);
    // The whole list is compared, so an extra, missing or reordered report fails as well.
    QCOMPARE(tape.entries, expected);
    QCOMPARE(handler.getLastChannel(), lastAfter);
}

// TCP may cut a line anywhere. Text without a line feed is kept and makes no report; the rest is
// joined to it, and the finished line is then removed from the store.
void TestYamahaHandler::splitLineIsJoined()
{
    YamahaHandler handler;
    MicSignalTape tape(&handler);
    feed(handler, QStringLiteral("OK get RM:Mic"));
    QCOMPARE(tape.entries, QStringList());
    QCOMPARE(handler.getPartialText(), QStringLiteral("OK get RM:Mic"));
    feed(handler, QStringLiteral("Mute/All 0 0 1\n"));
    QCOMPARE(tape.entries, QStringList{QStringLiteral("mute on")});
    QVERIFY(handler.getPartialText().isEmpty());
}

// A device that never sends a line feed must not make the stored text grow without end. Exactly
// kMaxPartialText characters are still kept; the next piece goes over the limit, and the stored
// text and that piece are both dropped with one log line.
void TestYamahaHandler::overlongPartialTextIsDropped()
{
    MicLogCapture capture;
    YamahaHandler handler;
    MicSignalTape tape(&handler);
    feed(handler, QString(YamahaHandler::kMaxPartialText, QLatin1Char('x')));
    QCOMPARE(handler.getPartialText().size(), YamahaHandler::kMaxPartialText);
    feed(handler, QStringLiteral("OK get RM:MicMute/All 0 0 1"));
    QVERIFY(handler.getPartialText().isEmpty());
    QCOMPARE(capture.count(QStringLiteral("partial text dropped")), 1);
    // The next whole line is read normally, so the handler recovers by itself. A single "mute on"
    // also shows that the dropped piece was never parsed.
    feed(handler, QStringLiteral("OK get RM:MicMute/All 0 0 1\n"));
    QCOMPARE(tape.entries, QStringList{QStringLiteral("mute on")});
}

// Fills in the product, level, azimuth, last channel and an unfinished line, so that each check
// below sees a value that was really set before the stop.
void TestYamahaHandler::stopResets()
{
    YamahaHandler handler;
    feed(handler, QStringLiteral("OK devinfo productname \"RM-CG\"\n"));
    feed(handler, QStringLiteral("NOTIFY mtr RM:OutputPort level 53\n"));
    feed(handler, QStringLiteral("NOTIFY mtr RM:BeamDirection raw 5A 00\n"));
    feed(handler, QStringLiteral("NOTIFY mtr RM:Beam"));
    handler.stopMicSignal();
    // Without this reset a new connection would go on with the old product's commands and not ask
    // for the name again.
    QCOMPARE(handler.getYamahaModel(), -1);
    QCOMPARE(handler.getLevel(), -1);
    QCOMPARE(handler.getAzimuth(), -1.0f);
    QCOMPARE(handler.getReportKind(), 2);
    // The last channel is 0 after the stop, not -1 like the level and azimuth, and the model name
    // is kept, so it can still be read while stopped.
    QCOMPARE(handler.getLastChannel(), 0);
    QCOMPARE(handler.getModelName(), QStringLiteral("RM-CG"));
    // A leftover half line would otherwise be joined to the first text of the next connection and
    // spoil it.
    QVERIFY(handler.getPartialText().isEmpty());
}

// The handler needs an event loop for its timer but no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestYamahaHandler)
#include "tst_yamaha_handler.moc"
