// The Audio-Technica handler driven directly: texts in, reports out.

#include "MicLogCapture.h"
#include "MicSignalTape.h"
#include "mic/handlers/AtHandler.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Address and port are the last two fields, with zeros filling the gap. For 11 fields that is the
// header, eight zeros, then the address at index 9 and the port at index 10. The final cut matters
// only for counts below 3.
QString networkAnswer(int fieldCount, const QString &address, const QString &port)
{
    QStringList fields;
    fields << QStringLiteral("g_network A 0000 00 192.168.1.10");
    while (fields.size() < fieldCount - 2)
        fields << QStringLiteral("0");
    fields << address << port;
    return fields.mid(0, fieldCount).join(QLatin1Char(','));
}

// The state is the first of five values and the channel number the last. The number starts at 1,
// so 3 is reported as channel 2.
QString cameraNotice(int state, int number)
{
    return QStringLiteral("camera_control_notice S 0000 00 NC %1,0,0,0,%2").arg(state).arg(number);
}

// A talk notice: on/off, microphone, channel number (kind 0: 100 x f6 + f7).
QString talkNotice(bool on, int mic, int number)
{
    // The number is split into hundreds and remainder: 112 is written as 1 and 12, and 7 as 0 and
    // 7. The closing 0 is the kind.
    return QStringLiteral("MD gtalk S 0000 00 0,%1,0,0,0,%2,%3,%4,0")
        .arg(on ? 1 : 0)
        .arg(mic)
        .arg(number / 100)
        .arg(number % 100);
}

// Kind 3 carries the whole number in the first field, so it needs no split. The notice is always
// "on".
QString talkNoticeKind3(int number, int mic)
{
    return QStringLiteral("MD gtalk S 0000 00 %1,1,0,0,0,%2,0,0,3").arg(number).arg(mic);
}

// A talk state (on) for a channel number and microphone.
QString talkState(int number, int mic, bool withMd = false)
{
    // Of the 41 fields, those at 33 to 36 and at 40 are set. Number 130 becomes 1 at index 34 and
    // 30 at index 35, and the microphone is the last field.
    QStringList fields;
    for (int i = 0; i < 41; ++i)
        fields << QStringLiteral("0");
    fields[33] = QStringLiteral("1");
    fields[34] = QString::number(number / 100);
    fields[35] = QString::number(number % 100);
    fields[36] = QStringLiteral("1");
    fields[40] = QString::number(mic);
    return (withMd ? QStringLiteral("MD ") : QString()) + QStringLiteral("gdust A 0000 00 ") + fields.join(QLatin1Char(','));
}

QString levelReport(int mic, int level)
{
    QStringList fields;
    for (int i = 0; i < 20; ++i)
        fields << QStringLiteral("0");
    // Levels sit 8 places after the microphone number, so microphone 2 is at index 10. With 20
    // fields the microphone may be at most 11, and all others read as silent.
    fields[mic + 8] = QString::number(level);
    return QStringLiteral("MD lvmon S 0000 00 ") + fields.join(QLatin1Char(','));
}

// Keeps the order of the list, because some rows check it: "3,8" and "8,3" are different results.
// An empty list gives an empty text.
QString intList(const QList<int> &list)
{
    QStringList parts;
    for (int value : list)
        parts << QString::number(value);
    return parts.join(QLatin1Char(','));
}

// Hands the text over, then runs the parser by name. The direct connection makes it finish before
// the call returns, so the tests can check results at once without an event loop.
void feed(AtHandler &handler, const QString &text)
{
    handler.triggerToParserMicReplyData(text);
    QMetaObject::invokeMethod(&handler, "parserMicReplyData", Qt::DirectConnection);
}

} // namespace

// The handler runs without a network: texts go in through feed, and a tape attached to it lists
// its signals in order. Numbers in the texts start at 1, channels in the handler at 0, and -1
// stands for no channel.
class TestAtHandler : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void startBurst_data();
    void startBurst();
    void reports_data();
    void reports();
    void permissionSetsModel();
    void invalidChannelIsLogged_data();
    void invalidChannelIsLogged();
    void levelMonitorReleases_data();
    void levelMonitorReleases();
    void stopResets();
    void consoleAndReceivedLog();
};

void TestAtHandler::construction()
{
    AtHandler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("AudioTechnica"));
    QCOMPARE(handler.getEndpointPort(), 17300);
    QCOMPARE(handler.getCurrentChannel(), -1);
    QCOMPARE(handler.getLastChannel(), -1);
}

// The two permission questions are sent only while the model is unknown. Each command ends in a
// carriage return, and gdust has two spaces before it, which the byte comparison also checks.
void TestAtHandler::startBurst_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray head = "s_camera_control_interval S 0000 00 NC 1000 \r";
    const QByteArray ask = "g_permission O 0000 00 NC \rgperm O 0000 00 NC \r";
    const QByteArray tail = "g_mute O 0000 00 NC \rgdust O 0000 00 NC  \rgconf O 0000 00 NC \r"
                            "g_network O 0000 00 NC \rgnetw O 0000 00 NC \r";
    QTest::newRow("model unknown") << QString() << QByteArray(head + ask + tail);
    QTest::newRow("model known") << QStringLiteral("ATND1061") << QByteArray(head + tail);
}

// A buffer takes the place of the socket and keeps the exact bytes. The model has to be set before
// the start, since it decides which commands are sent.
void TestAtHandler::startBurst()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, bytes);
    AtHandler handler;
    QBuffer wire;
    wire.open(QIODevice::WriteOnly);
    handler.setTcpSocket(&wire);
    handler.setModelName(model);
    handler.startMicSignal();
    QCOMPARE(wire.data(), bytes);
}

// Texts in "before" build up a state without being recorded, then "texts" are fed with the given
// focus. "expected" is the complete list of signals, so an empty list means that the handler must
// stay silent.
void TestAtHandler::reports_data()
{
    QTest::addColumn<int>("focused");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("talkingAfter");
    QTest::addColumn<int>("lastAfter");

    const QStringList none;
    QTest::newRow("empty text") << -1 << none << QStringList{QString()} << none << QString() << -1;
    // Eleven fields are enough for the announcement. The next row has ten, with address and port
    // still last, and must report nothing.
    QTest::newRow("network 11 fields")
        << -1 << none << QStringList{networkAnswer(11, QStringLiteral("239.0.0.100"), QStringLiteral("17000"))}
        << QStringList{QStringLiteral("mcast 239.0.0.100 17000")} << QString() << -1;
    QTest::newRow("network 10 fields")
        << -1 << none << QStringList{networkAnswer(10, QStringLiteral("239.0.0.100"), QStringLiteral("17000"))}
        << none << QString() << -1;
    QTest::newRow("gnetw answer")
        << -1 << none
        << QStringList{networkAnswer(11, QStringLiteral("239.0.0.7"), QStringLiteral("17001")).replace(QStringLiteral("g_network"), QStringLiteral("gnetw"))}
        << QStringList{QStringLiteral("mcast 239.0.0.7 17001")} << QString() << -1;
    QTest::newRow("NAK skipped") << -1 << none << QStringList{QStringLiteral("g_mute NAK 0000 00 1")} << none
                                 << QString() << -1;
    // Three notices give two reports, because repeating the current mute state is not reported
    // again.
    QTest::newRow("mute notice on, again, off")
        << -1 << none
        << QStringList{QStringLiteral("mute_notice S 0000 00 NC 1"), QStringLiteral("mute_notice S 0000 00 NC 1"),
                       QStringLiteral("mute_notice S 0000 00 NC 0")}
        << QStringList{QStringLiteral("mute on"), QStringLiteral("mute off")} << QString() << -1;
    QTest::newRow("mute answer")
        << -1 << none << QStringList{QStringLiteral("g_mute A 0000 00 1"), QStringLiteral("g_mute A 0000 00 0")}
        << QStringList{QStringLiteral("mute on"), QStringLiteral("mute off")} << QString() << -1;
    QTest::newRow("mute notice too short") << -1 << none << QStringList{QStringLiteral("mute_notice S 0000 00 1")}
                                           << none << QString() << -1;
    // Expected when channel 2 starts and no channel was current: the old channel, here -1, is
    // switched off first, then comes the reset, then the new channel is switched on.
    const QStringList talking3{QStringLiteral("same 0"), QStringLiteral("sig -1 off"), QStringLiteral("state -1 1"),
                               QStringLiteral("init"), QStringLiteral("sig 2 on"), QStringLiteral("state 2 2")};
    QTest::newRow("camera control talking") << -1 << none << QStringList{cameraNotice(1, 3)} << talking3
                                            << QString() << 2;
    // The focus is on channel 2, the one that starts, so the first entry becomes "same 1". The
    // rest is as without focus.
    QTest::newRow("camera control talking focused")
        << 2 << none << QStringList{cameraNotice(1, 3)}
        << QStringList{QStringLiteral("same 1"), QStringLiteral("sig -1 off"), QStringLiteral("state -1 1"),
                       QStringLiteral("init"), QStringLiteral("sig 2 on"), QStringLiteral("state 2 2")}
        << QString() << 2;
    // The current channel and the one in the notice are both 2, and the row expects the release of
    // channel 2 twice. Afterwards no last channel is left.
    QTest::newRow("camera control silent")
        << -1 << QStringList{cameraNotice(1, 3)} << QStringList{cameraNotice(0, 3)}
        << QStringList{QStringLiteral("same 0"), QStringLiteral("sig 2 off"), QStringLiteral("sig 2 off"),
                       QStringLiteral("state 2 1"), QStringLiteral("state 2 1"), QStringLiteral("init")}
        << QString() << -1;
    // Number 0 names no channel, so even a notice with state 1 releases the current channel 3 and
    // starts nothing.
    QTest::newRow("camera control channel 0 keeps the current channel")
        << -1 << QStringList{cameraNotice(1, 4)} << QStringList{cameraNotice(1, 0)}
        << QStringList{QStringLiteral("same 0"), QStringLiteral("sig 3 off"), QStringLiteral("sig 3 off"),
                       QStringLiteral("state 3 1"), QStringLiteral("state 3 1"), QStringLiteral("init")}
        << QString() << -1;
    QTest::newRow("camera control moves the talker")
        << -1 << QStringList{cameraNotice(1, 4)} << QStringList{cameraNotice(1, 3)}
        << QStringList{QStringLiteral("same 0"), QStringLiteral("sig 3 off"), QStringLiteral("state 3 1"),
                       QStringLiteral("init"), QStringLiteral("sig 2 on"), QStringLiteral("state 2 2")}
        << QString() << 2;
    // While muted, the notice for number 3 switches nothing on. Channel 5 is released, and the
    // last channel stays 5 instead of moving to 2.
    QTest::newRow("camera control while muted")
        << -1 << QStringList{cameraNotice(1, 6), QStringLiteral("mute_notice S 0000 00 NC 1")}
        << QStringList{cameraNotice(1, 3)}
        << QStringList{QStringLiteral("same 0"), QStringLiteral("sig 5 off"), QStringLiteral("state 5 1"),
                       QStringLiteral("init"), QStringLiteral("same 0"), QStringLiteral("sig 2 off"),
                       QStringLiteral("state 5 1")}
        << QString() << 5;
    QTest::newRow("camera control too few fields") << -1 << none
                                                   << QStringList{QStringLiteral("camera_control_notice S 0000 00 NC 1,0,0,3")}
                                                   << none << QString() << -1;
    // Number 7 becomes channel 6. Talk notices fill the list of talkers but leave the last channel
    // at -1, unlike camera notices.
    QTest::newRow("talk notice on") << -1 << none << QStringList{talkNotice(true, 2, 7)}
                                    << QStringList{QStringLiteral("sig 6 on"), QStringLiteral("state 6 2")}
                                    << QStringLiteral("6") << -1;
    // The talker is still announced and listed, but with the focus on channel 3 no state is
    // reported for channel 6.
    QTest::newRow("talk notice on while focused elsewhere")
        << 3 << none << QStringList{talkNotice(true, 2, 7)} << QStringList{QStringLiteral("sig 6 on")}
        << QStringLiteral("6") << -1;
    QTest::newRow("talk notice hundreds") << -1 << none << QStringList{talkNotice(true, 1, 112)}
                                          << QStringList{QStringLiteral("sig 111 on"), QStringLiteral("state 111 2")}
                                          << QStringLiteral("111") << -1;
    // A talker that starts during mute is neither reported nor added to the list.
    QTest::newRow("talk notice on while muted")
        << -1 << QStringList{QStringLiteral("mute_notice S 0000 00 NC 1")} << QStringList{talkNotice(true, 2, 7)}
        << none << QString() << -1;
    QTest::newRow("talk notice off, not focused") << -1 << QStringList{talkNotice(true, 2, 7)}
                                                  << QStringList{talkNotice(false, 2, 7)}
                                                  << QStringList{QStringLiteral("sig 6 off")} << QString() << -1;
    // Channels 1 and 6 are talking and 6 has the focus. When 6 stops, its state is ended and the
    // state passes to channel 1, which is still talking.
    QTest::newRow("talk notice off, focused, another talker")
        << 6 << QStringList{talkNotice(true, 3, 2), talkNotice(true, 2, 7)} << QStringList{talkNotice(false, 2, 7)}
        << QStringList{QStringLiteral("sig 6 off"), QStringLiteral("state 6 1"), QStringLiteral("state 1 2")}
        << QStringLiteral("1") << -1;
    // Both records are handled before the one state is reported. Numbers 9 and 4 become channels 8
    // and 3, and the state goes to 3, which is also first in the list.
    QTest::newRow("two talk states in one text")
        << -1 << none << QStringList{talkState(9, 1) + QLatin1Char('\r') + talkState(4, 2)}
        << QStringList{QStringLiteral("sig 8 on"), QStringLiteral("sig 3 on"), QStringLiteral("state 3 2")}
        << QStringLiteral("3,8") << -1;
    QTest::newRow("talk states with MD prefix")
        << -1 << none << QStringList{talkState(9, 1, true) + QLatin1Char('\r') + talkState(4, 2, true)}
        << QStringList{QStringLiteral("sig 8 on"), QStringLiteral("sig 3 on"), QStringLiteral("state 3 2")}
        << QStringLiteral("3,8") << -1;
    // With the focus on channel 8 the same text gives the state to 8, and 8 also comes first in
    // the list.
    QTest::newRow("talk state with the focused channel talking")
        << 8 << none << QStringList{talkState(9, 1) + QLatin1Char('\r') + talkState(4, 2)}
        << QStringList{QStringLiteral("sig 8 on"), QStringLiteral("sig 3 on"), QStringLiteral("state 8 2")}
        << QStringLiteral("8,3") << -1;
    // Records are split at carriage returns. The empty ones, in the middle and at the end, must
    // not disturb those around them.
    QTest::newRow("records with an empty one between")
        << -1 << none
        << QStringList{QStringLiteral("mute_notice S 0000 00 NC 1\r\rmute_notice S 0000 00 NC 0\r")}
        << QStringList{QStringLiteral("mute on"), QStringLiteral("mute off")} << QString() << -1;
    QTest::newRow("level monitor without talkers") << -1 << none << QStringList{levelReport(2, 0)} << none
                                                   << QString() << -1;
}

// The focus is set back to -1 for the preparation, so the focus under test cannot affect those
// signals.
void TestAtHandler::reports()
{
    QFETCH(int, focused);
    QFETCH(QStringList, before);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    QFETCH(QString, talkingAfter);
    QFETCH(int, lastAfter);

    AtHandler handler;
    MicSignalTape tape(&handler);
    handler.setFocusedChannel(-1);
    for (const QString &text : qAsConst(before))
        feed(handler, text);
    handler.setFocusedChannel(focused);
    // Clears the tape after the focus has changed, so signals from the preparation or from the
    // change itself do not count as results.
    tape.clear();
    for (const QString &text : qAsConst(texts))
        feed(handler, text);
    QCOMPARE(tape.entries, expected);
    QCOMPARE(intList(handler.getTalkingChannels()), talkingAfter);
    QCOMPARE(handler.getLastChannel(), lastAfter);
}

// Quotes and the backslash are removed, and only the part before the first comma becomes the
// model. The second answer has no content, so the tape still holds a single entry.
void TestAtHandler::permissionSetsModel()
{
    AtHandler handler;
    MicSignalTape tape(&handler);
    feed(handler, QStringLiteral("g_permission A 0000 00 \"ATND\\1061\",1,2"));
    QCOMPARE(handler.getModelName(), QStringLiteral("ATND1061"));
    QCOMPARE(tape.entries, QStringList{QStringLiteral("model")});
    feed(handler, QStringLiteral("gperm A 0000 00"));
    QCOMPARE(tape.entries, QStringList{QStringLiteral("model")});
}

// Rejected talk texts still move the current channel to number minus 1: 129 gives 128, 130 gives
// 129 and 0 gives -1. Rejected camera notices leave it at -1.
void TestAtHandler::invalidChannelIsLogged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("currentAfter");
    QTest::newRow("talk notice kind 3, 129") << talkNoticeKind3(129, 2) << 128;
    QTest::newRow("talk notice 0") << talkNotice(true, 2, 0) << -1;
    QTest::newRow("talk state 130") << talkState(130, 2) << 129;
    QTest::newRow("camera control 129") << cameraNotice(1, 129) << -1;
    QTest::newRow("camera control negative") << cameraNotice(1, -4) << -1;
}

// A rejected number must send no signal and add no talker. It leaves one log line with the device
// id and the full text, which is why the id is set before feeding.
void TestAtHandler::invalidChannelIsLogged()
{
    QFETCH(QString, text);
    QFETCH(int, currentAfter);
    MicLogCapture capture;
    AtHandler handler;
    handler.setDeviceId(7);
    MicSignalTape tape(&handler);
    feed(handler, text);
    QCOMPARE(tape.entries, QStringList());
    QCOMPARE(handler.getCurrentChannel(), currentAfter);
    QVERIFY(handler.getTalkingChannels().isEmpty());
    QCOMPARE(capture.count(QStringLiteral("parserMicReplyData .. At .. deviceId=7, invalid data=") + text), 1);
}

// The limit lies between 50 and 51 silent reports in a row. With a loud one before report 30,
// counting restarts there: reports 30 to 79 are 50 and release nothing, and report 80 is the 51st.
void TestAtHandler::levelMonitorReleases_data()
{
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("loudAt"); // report number with level 5, or 0
    QTest::addColumn<int>("silentReports");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("50 silent reports") << -1 << 0 << 50 << QStringList();
    QTest::newRow("51 silent reports") << -1 << 0 << 51 << QStringList{QStringLiteral("sig 6 off")};
    QTest::newRow("51 silent reports, focused")
        << 6 << 0 << 51 << QStringList{QStringLiteral("sig 6 off"), QStringLiteral("state 6 1")};
    QTest::newRow("a loud report restarts the count") << -1 << 30 << 79 << QStringList();
    QTest::newRow("51 after the loud report") << -1 << 30 << 80 << QStringList{QStringLiteral("sig 6 off")};
}

void TestAtHandler::levelMonitorReleases()
{
    QFETCH(int, focused);
    QFETCH(int, loudAt);
    QFETCH(int, silentReports);
    QFETCH(QStringList, expected);
    AtHandler handler;
    MicSignalTape tape(&handler);
    feed(handler, talkNotice(true, 2, 7));
    // The notice links microphone 2 to channel 6 and starts its silence count at 0. Level reports
    // know only the microphone, so this link is how a silent one leads back to its channel.
    QCOMPARE(handler.getMicSilenceCounts(), (QMap<int, int>{{2, 0}}));
    QCOMPARE(handler.getChannelMicIds(), (QMap<int, int>{{6, 2}}));
    handler.setFocusedChannel(focused);
    tape.clear();
    // Counting starts at 1, so a loudAt of 0 never matches. The loud report is an extra one, fed
    // just before the silent report of the same number.
    for (int i = 1; i <= silentReports; ++i) {
        if (i == loudAt)
            feed(handler, levelReport(2, 5));
        feed(handler, levelReport(2, 0));
    }
    QCOMPARE(tape.entries, expected);
    // The talker, its silence count and its microphone link have to disappear together. A leftover
    // in any of the three fails the row.
    const bool released = !expected.isEmpty();
    QCOMPARE(handler.getTalkingChannels().isEmpty(), released);
    QCOMPARE(handler.getMicSilenceCounts().isEmpty(), released);
    QCOMPARE(handler.getChannelMicIds().isEmpty(), released);
}

// The three texts fill the model, the current and last channel, and the talker lists, so each
// check below has something to lose. With the model empty again, the next start asks for it again.
void TestAtHandler::stopResets()
{
    AtHandler handler;
    feed(handler, QStringLiteral("g_permission A 0000 00 ATND1061"));
    feed(handler, cameraNotice(1, 4));
    feed(handler, talkNotice(true, 2, 7));
    handler.stopMicSignal();
    QCOMPARE(handler.getModelName(), QString());
    QCOMPARE(handler.getCurrentChannel(), -1);
    QCOMPARE(handler.getLastChannel(), -1);
    QVERIFY(handler.getTalkingChannels().isEmpty());
    QVERIFY(handler.getChannelMicIds().isEmpty());
    QVERIFY(handler.getMicSilenceCounts().isEmpty());
}

// The console signal and the log both get one line per record, and the empty record between the
// two carriage returns gets none. A NAK record is shown as well, although the reports test expects
// no signal from one.
void TestAtHandler::consoleAndReceivedLog()
{
    MicLogCapture capture;
    AtHandler handler;
    handler.setDeviceId(3);
    handler.setConsoleLogEnabled(true);
    handler.setKeepCommandSwitches(false, false, false, false, false, false, true, false, false);
    MicSignalTape tape(&handler);
    feed(handler, QStringLiteral("abc\r\rdef NAK"));
    QCOMPARE(tape.entries, (QStringList{QStringLiteral("console Received mic data = abc"),
                                        QStringLiteral("console Received mic data = def NAK")}));
    QCOMPARE(capture.count(QStringLiteral("parserMicReplyData .. At .. deviceId=3, data=abc")), 1);
    QCOMPARE(capture.count(QStringLiteral("parserMicReplyData .. At .. deviceId=3, data=def NAK")), 1);
}

QTEST_GUILESS_MAIN(TestAtHandler)
#include "tst_audiotechnica_handler.moc"
