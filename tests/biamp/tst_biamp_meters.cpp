// Biamp handler: logic meters (pick-up "Tesira Logic") and mute reports.

#include "BiampTestSupport.h"

#include <QtTest>

namespace {

const QString kMeter1 = QStringLiteral("CamvoxMeter1");
const QString kMeter2 = QStringLiteral("CamvoxMeter2");

// Both ends are included: offRange(4, 4) is the single event for channel 4.
QStringList offRange(int from, int to)
{
    QStringList events;
    for (int c = from; c <= to; ++c)
        events << QStringLiteral("signal %1 off").arg(c);
    return events;
}

// Meters 1 to count of 4 states each, logic pick-up, 4 channels per meter,
// nothing focused.
void prepareMeters(BiampFixture &f, int count)
{
    // Pick-up 1 selects the logic meters. The channel count leaves just enough room: two meters
    // give 8 channels, 0 to 3 for the first and 4 to 7 for the second.
    f.handler.setChannelPickup(1);
    f.handler.setChannelCount(4 * count);
    QStringList tags;
    for (int n = 1; n <= count; ++n)
        tags << QStringLiteral("BrenaMeter%1").arg(n);
    f.connectWithAliases(tags);
    // A meter's first channel is the sum of the sizes of the meters before it, and a size is known
    // only from a report. These all-false reports set each size to 4; the off signals they cause
    // are cleared afterwards.
    for (int n = 1; n <= count; ++n)
        f.line(BiampText::statesReport(QStringLiteral("CamvoxMeter%1").arg(n), {false, false, false, false}));
    f.engine.clear();
}

void prepareTwoMeters(BiampFixture &f)
{
    prepareMeters(f, 2);
}

// Hands out audio-source tokens 1 to count (one Parlé block of count channels).
void giveOutTokens(BiampFixture &f, int count)
{
    // The alias reply makes the block known and the value line answers the question for its
    // channel count. The pick-up stays at its default, Parlé.
    f.connectWithAliases({QStringLiteral("BrenaParleMic1")});
    f.line(QStringLiteral("+OK \"value\":%1").arg(count));
    f.engine.clear();
}

} // namespace

class TestBiampMeters : public QObject
{
    Q_OBJECT

private slots:
    void trueStateTakesTheFocus();
    void focusIsHandedToActiveChannel_data();
    void focusIsHandedToActiveChannel();
    void twoTrueStatesOnlyStoreTheCount();
    void sameTrueStateWhileFocusedEmitsNothing();
    void trueStateMovesWithinMeter_data();
    void trueStateMovesWithinMeter();
    void focusedChannelOfOtherMeterKeepsFocus();
    void ignoredReports_data();
    void ignoredReports();
    void channelAtOrAboveCountIsIgnored();
    void hugeMeterStaysInsideTheChannels();
    void muteReportsFollowAllMutedState();
    void mutePageIsReportedOnEveryReport_data();
    void mutePageIsReportedOnEveryReport();
    void muteReportOfUnknownTokenIsIgnored();
    void channelMuteMapListsPages();
};

// State 0 of meter 2 is channel 4 + 0 = 4. With nothing focused, the signal comes first and the
// request for the focus second, without off signals for the rest of the meter.
void TestBiampMeters::trueStateTakesTheFocus()
{
    BiampFixture f;
    prepareTwoMeters(f);
    f.line(BiampText::statesReport(kMeter2, {true, false, false, false}));
    QCOMPARE(f.engine.events, (QStringList{QStringLiteral("signal 4 on"), QStringLiteral("state 4 2")}));
    QCOMPARE(f.handler.getActiveLogicChannels(), QList<int>{4});
    // A logic meter has no position to report, so the data sent with the focus is an invalid
    // QVariant.
    QVERIFY(!f.engine.micData.first().isValid());
}

// Channels 1 and 10 are both active when 4 gives up the focus. The first active channel with a
// preset gets it; without presets, it is simply the first active one.
void TestBiampMeters::focusIsHandedToActiveChannel_data()
{
    QTest::addColumn<QList<int>>("presets");
    QTest::addColumn<int>("handedTo");
    QTest::newRow("no presets: first active channel") << QList<int>{} << 1;
    QTest::newRow("preset on the later one") << QList<int>{10} << 10;
    QTest::newRow("presets on both: the first") << QList<int>{1, 10} << 1;
}

void TestBiampMeters::focusIsHandedToActiveChannel()
{
    QFETCH(QList<int>, presets);
    QFETCH(int, handedTo);
    BiampFixture f;
    // Three meters of 4 make the arithmetic visible: state 1 of meter 1 is channel 1, state 0 of
    // meter 2 is 4, and state 2 of meter 3 is 8 + 2 = 10.
    prepareMeters(f, 3);
    f.handler.setChList(BiampText::channelsWithPresets(presets));
    f.line(BiampText::statesReport(kMeter2, {true, false, false, false}));
    QCOMPARE(f.engine.focused, 4);
    // While 4 has the focus, channels of the other meters only get a signal.
    f.line(BiampText::statesReport(kMeter1, {false, true, false, false}));
    f.line(BiampText::statesReport(QStringLiteral("CamvoxMeter3"), {false, false, true, false}));
    QCOMPARE(f.engine.focused, 4);
    // The list keeps the order in which channels became active, not their numeric order; the
    // hand-over relies on it.
    QCOMPARE(f.handler.getActiveLogicChannels(), (QList<int>{4, 1, 10}));
    f.engine.clear();

    f.line(BiampText::statesReport(kMeter2, {false, false, false, false}));
    // Channel 4 gives up the focus right after its own off signal, in the middle of the run over
    // its meter. The new channel is chosen only when the whole meter has been switched off.
    QStringList expected = offRange(4, 4);
    expected << QStringLiteral("state 4 1") << offRange(5, 7) << QStringLiteral("state %1 2").arg(handedTo);
    QCOMPARE(f.engine.events, expected);
    QCOMPARE(f.engine.focused, handedTo);
    QCOMPARE(f.handler.getActiveLogicChannels(), (QList<int>{1, 10}));
}

// Two true states at once name no single talker, so nothing is signalled. The size is still taken
// over: meter 1 grows from 4 to 6 states, which moves the start of meter 2 from 4 to 6.
void TestBiampMeters::twoTrueStatesOnlyStoreTheCount()
{
    BiampFixture f;
    prepareTwoMeters(f);
    f.line(BiampText::statesReport(kMeter1, {true, false, true, false, false, false}));
    QVERIFY(f.engine.events.isEmpty());
    QCOMPARE(f.handler.getMeterChannelCountMap().value(kMeter1), 6);
    QCOMPARE(f.handler.getBrenaMeterChannelStartIndex(kMeter2), 6);
}

void TestBiampMeters::sameTrueStateWhileFocusedEmitsNothing()
{
    BiampFixture f;
    prepareTwoMeters(f);
    f.line(BiampText::statesReport(kMeter2, {false, true, false, false}));
    f.engine.clear();
    // A repeated report for the focused channel, here 4 + 1 = 5, changes nothing and so must stay
    // silent.
    f.line(BiampText::statesReport(kMeter2, {false, true, false, false}));
    QVERIFY(f.engine.events.isEmpty());
    QCOMPARE(f.engine.focused, 5);
}

// The moved channel does not keep the focus automatically. With channel 1 active for longer it
// goes there, unless only the new channel 6 has a preset.
void TestBiampMeters::trueStateMovesWithinMeter_data()
{
    QTest::addColumn<bool>("otherActive");
    QTest::addColumn<QList<int>>("presets");
    QTest::addColumn<int>("handedTo");
    QTest::addColumn<QList<int>>("active");
    QTest::newRow("alone") << false << QList<int>{} << 6 << QList<int>{6};
    QTest::newRow("older active channel first") << true << QList<int>{} << 1 << QList<int>{1, 6};
    QTest::newRow("preset on the new channel") << true << QList<int>{6} << 6 << QList<int>{1, 6};
}

void TestBiampMeters::trueStateMovesWithinMeter()
{
    QFETCH(bool, otherActive);
    QFETCH(QList<int>, presets);
    QFETCH(int, handedTo);
    QFETCH(QList<int>, active);
    BiampFixture f;
    prepareTwoMeters(f);
    f.handler.setChList(BiampText::channelsWithPresets(presets));
    f.line(BiampText::statesReport(kMeter2, {true, false, false, false}));
    // Reported while 4 holds the focus, so channel 1 becomes active without getting it and is
    // ahead of 6 in the list later.
    if (otherActive)
        f.line(BiampText::statesReport(kMeter1, {false, true, false, false}));
    f.engine.clear();

    f.line(BiampText::statesReport(kMeter2, {false, false, true, false}));
    // The old channel is released during the off run, then the new one is signalled, and the focus
    // is handed out last. By then 4 has left the active list and 6 has been added at its end.
    QStringList expected = offRange(4, 4);
    expected << QStringLiteral("state 4 1") << offRange(5, 7) << QStringLiteral("signal 6 on")
             << QStringLiteral("state %1 2").arg(handedTo);
    QCOMPARE(f.engine.events, expected);
    QCOMPARE(f.handler.getActiveLogicChannels(), active);
    QCOMPARE(f.engine.focused, handedTo);
}

void TestBiampMeters::focusedChannelOfOtherMeterKeepsFocus()
{
    BiampFixture f;
    prepareTwoMeters(f);
    f.line(BiampText::statesReport(kMeter1, {false, false, false, true}));
    f.engine.clear();
    f.line(BiampText::statesReport(kMeter2, {false, true, false, false}));
    // State 3 of meter 1 holds the focus as channel 3. A true state in meter 2 first switches off
    // that meter's own channels 4 to 7 and then signals 5, without touching the focus.
    QStringList expected = offRange(4, 7);
    expected << QStringLiteral("signal 5 on");
    QCOMPARE(f.engine.events, expected);
    QCOMPARE(f.engine.focused, 3);
    QCOMPARE(f.handler.getActiveLogicChannels(), (QList<int>{3, 5}));
}

void TestBiampMeters::ignoredReports_data()
{
    QTest::addColumn<int>("pickup");
    QTest::addColumn<QString>("line");
    // The size expected for meter 1 afterwards. It stays at 4 when the report is rejected before
    // its states are read, and otherwise becomes the number of true and false words found, which
    // can be 0.
    QTest::addColumn<int>("count");
    QTest::newRow("meter not in the alias list") << 1 << BiampText::statesReport(QStringLiteral("CamvoxMeter3"), {true}) << 4;
    QTest::newRow("no bracket") << 1 << QStringLiteral("! \"publishToken\":\"CamvoxMeter1\" \"value\":true false") << 4;
    QTest::newRow("nothing after bracket") << 1 << QStringLiteral("! \"publishToken\":\"CamvoxMeter1\" \"value\":[") << 4;
    // With the Parlé pick-up the size is still recorded, but the true state has no effect.
    QTest::newRow("parle pick-up: count only") << 0 << BiampText::statesReport(kMeter1, {true, false}) << 2;
    QTest::newRow("no states: count 0") << 1 << QStringLiteral("! \"publishToken\":\"CamvoxMeter1\" \"value\":[x y]") << 0;
}

void TestBiampMeters::ignoredReports()
{
    QFETCH(int, pickup);
    QFETCH(QString, line);
    QFETCH(int, count);
    BiampFixture f;
    prepareTwoMeters(f);
    // Has to follow the preparation, which itself selects the logic pick-up.
    f.handler.setChannelPickup(pickup);
    f.line(line);
    QVERIFY(f.engine.events.isEmpty());
    QCOMPARE(f.handler.getMeterChannelCountMap().value(kMeter1), count);
}

void TestBiampMeters::channelAtOrAboveCountIsIgnored()
{
    BiampFixture f;
    prepareTwoMeters(f);
    f.handler.setChannelCount(6);
    // State 2 of meter 2 is channel 6, the first one outside a count of 6, so neither a signal nor
    // a focus request follows.
    f.line(BiampText::statesReport(kMeter2, {false, false, true, false}));
    QVERIFY(f.engine.events.isEmpty());
    // The off reports of a report without a true state cover the whole meter.
    f.line(BiampText::statesReport(kMeter2, {false, false, false, false}));
    QCOMPARE(f.engine.events, offRange(4, 7));
}

void TestBiampMeters::hugeMeterStaysInsideTheChannels()
{
    BiampFixture f;
    prepareTwoMeters(f);
    // A count this large takes the configured limit out of play, leaving the fixed limit of 128
    // channels as the one tested.
    f.handler.setChannelCount(100000);
    QList<bool> states;
    for (int i = 0; i < 300; ++i)
        states.append(false);
    f.line(BiampText::statesReport(kMeter1, states));
    // Of the 300 states, only channels 0 to 127 are signalled.
    QCOMPARE(f.engine.events, offRange(0, 127));
    // Channel 200 is beyond the last channel. The events are not cleared in between, so an
    // unchanged list proves that this report added nothing.
    states[200] = true;
    f.line(BiampText::statesReport(kMeter1, states));
    QCOMPARE(f.engine.events, offRange(0, 127));
    // Meter 2 now starts at 300: beyond every channel.
    f.line(BiampText::statesReport(kMeter2, {true}));
    QCOMPARE(f.engine.focused, -1);
}

// Mute-all is reported when the combined state changes: on once the second of two sources is
// muted, off as soon as one is open again. In both cases it comes before the page event of the
// same report.
void TestBiampMeters::muteReportsFollowAllMutedState()
{
    BiampFixture f;
    giveOutTokens(f, 2);
    f.line(BiampText::muteReport(1, true));
    QCOMPARE(f.engine.events, QStringList{QStringLiteral("page true 1 true")});
    f.line(BiampText::muteReport(2, true));
    // Events accumulate, so mid(1) skips the first report's single event and mid(3) further down
    // skips the three recorded so far.
    QCOMPARE(f.engine.events.mid(1), (QStringList{QStringLiteral("muteAll true"), QStringLiteral("page true 2 true")}));
    QVERIFY(f.handler.getLastMuteAll());
    f.line(BiampText::muteReport(1, false));
    QCOMPARE(f.engine.events.mid(3), (QStringList{QStringLiteral("muteAll false"), QStringLiteral("page false 1 true")}));
    // The base's mute-all flag is never set by this handler.
    QVERIFY(f.handler.getIsEnableVoiceTracking());
}

// The pick-up decides only the last flag of the page event, not whether the event is sent.
void TestBiampMeters::mutePageIsReportedOnEveryReport_data()
{
    QTest::addColumn<int>("pickup");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("parle") << 0 << QStringLiteral("true");
    QTest::newRow("logic") << 1 << QStringLiteral("false");
}

void TestBiampMeters::mutePageIsReportedOnEveryReport()
{
    QFETCH(int, pickup);
    QFETCH(QString, enabled);
    BiampFixture f;
    // Twelve tokens make 11 a valid one, so a token with two digits has to be read in full.
    giveOutTokens(f, 12);
    f.handler.setChannelPickup(pickup);
    f.line(BiampText::muteReport(11, false));
    // The same report again: page events repeat even though nothing has changed. No mute-all event
    // appears, because the combined state was already off.
    f.line(BiampText::muteReport(11, false));
    const QString page = QStringLiteral("page false 11 %1").arg(enabled);
    QCOMPARE(f.engine.events, (QStringList{page, page}));
}

// With tokens 1 and 2 handed out, 3 is just past the end, and 13 would hit token 1 if only its
// first digit were read. The single event at the end comes from the last line alone.
void TestBiampMeters::muteReportOfUnknownTokenIsIgnored()
{
    BiampFixture f;
    giveOutTokens(f, 2);
    f.line(BiampText::muteReport(3, true));
    f.line(BiampText::muteReport(13, true));
    // "value" not directly followed by ":true" reads as not muted.
    f.line(QStringLiteral("! \"publishToken\":\"CamvoxAudioSource1\" \"value\": true"));
    QCOMPARE(f.engine.events, QStringList{QStringLiteral("page false 1 true")});
}

void TestBiampMeters::channelMuteMapListsPages()
{
    BiampFixture f;
    giveOutTokens(f, 10);
    f.line(BiampText::muteReport(10, true));
    QMap<int, bool> map;
    // An entry that belongs to no page. The size of 10 afterwards shows that the map is emptied
    // before it is filled.
    map.insert(99, true);
    bool enabled = false;
    f.handler.getChannelMuteMap(map, enabled);
    QCOMPARE(map.size(), 10);
    QVERIFY(map.contains(1) && map.contains(2) && map.contains(10));
    // Pages are the token numbers counted from 1; a source that has not reported yet is listed as
    // not muted.
    QCOMPARE(map.value(10), true);
    QCOMPARE(map.value(2), false);
    QVERIFY(enabled);
    // The enabled flag is worked out from the current pick-up at each call, so it turns false
    // without a new report.
    f.handler.setChannelPickup(1);
    f.handler.getChannelMuteMap(map, enabled);
    QVERIFY(!enabled);
}

QTEST_GUILESS_MAIN(TestBiampMeters)
#include "tst_biamp_meters.moc"
