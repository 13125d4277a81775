// Biamp handler: Parlé zone tracking: zone index and sectors, the focus
// hold, strongest-zone and focus rules, active-mic states and the release
// of a source, the threshold.

#include "BiampTestSupport.h"
#include "mic/handlers/BiampZoneGeometry.h"

#include <QJsonObject>
#include <QtTest>

using Zones = QList<QPair<double, double>>;

// Feeds text lines of audio source reports into a Biamp handler and checks what a recording engine
// receives, as strings such as "signal 3 on" and "state 3 2", along with the zones the handler
// tracks. A channel is eight times the source number less one, plus the 45 degree zone index, so
// source 2 at 90 degrees is channel 10. State 2 marks the channel that gains focus, state 1 the
// one that loses it. Each test builds a fresh handler, so tracking and focus carry over only
// between the lines of one test, where their order matters.
class TestBiampZones : public QObject
{
    Q_OBJECT

private slots:
    void zoneIndex_data();
    void zoneIndex();
    void sectors_data();
    void sectors();
    void threshold_data();
    void threshold();
    void loudZoneIsTrackedAndFocusedAtRatio_data();
    void loudZoneIsTrackedAndFocusedAtRatio();
    void focusHold_data();
    void focusHold();
    void sameChannelKeepsStrongerZone_data();
    void sameChannelKeepsStrongerZone();
    void strongerZoneTakesFocusUnlessPresetChannelHoldsIt_data();
    void strongerZoneTakesFocusUnlessPresetChannelHoldsIt();
    void silentReportReleasesSourceAndHandsFocusOn();
    void quietZoneReleasesTrackedZonesOfItsSector();
    void channelAtOrAboveCountIsSignalledButNeverFocused();
    void activeMicStatesSwitchSources();
    void inactiveSourceIsReleased();
    void reportsIgnoredInLogicMode();
    void micDataDescribesTheZone();
    void strongestZonePrefersPresetAndLowerChannel();
    void malformedZonesAreSkipped_data();
    void malformedZonesAreSkipped();
};

// Zones are 45 degrees wide and centred on multiples of 45, and a boundary angle belongs to the
// zone above it: 22.5 is zone 1, and 337.5 wraps round to zone 0. Angles outside one turn are
// folded first, so -30 becomes 330, which is zone 7.
void TestBiampZones::zoneIndex_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<int>("zone");
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("22.4") << 22.4 << 0;
    QTest::newRow("22.5") << 22.5 << 1;
    QTest::newRow("67.4") << 67.4 << 1;
    QTest::newRow("90") << 90.0 << 2;
    QTest::newRow("200") << 200.0 << 4;
    QTest::newRow("337.4") << 337.4 << 7;
    QTest::newRow("337.5 folds to 0") << 337.5 << 0;
    QTest::newRow("337.6") << 337.6 << 0;
    QTest::newRow("359.9") << 359.9 << 0;
    QTest::newRow("360") << 360.0 << 0;
    QTest::newRow("-10 is 350") << -10.0 << 0;
    QTest::newRow("-30 is 330") << -30.0 << 7;
    QTest::newRow("-90 is 270") << -90.0 << 6;
    QTest::newRow("-720.5") << -720.5 << 0;
    QTest::newRow("400 is 40") << 400.0 << 1;
    // A value that is not finite cannot be folded into a turn; index 0 is expected, so the result
    // stays a usable channel offset.
    QTest::newRow("nan") << std::nan("") << 0;
    QTest::newRow("infinity") << HUGE_VAL << 0;
}

void TestBiampZones::zoneIndex()
{
    QFETCH(double, azimuth);
    QFETCH(int, zone);
    BiampHandler handler;
    QCOMPARE(handler.getParleMicChannel(azimuth), zone);
}

// Sectors split the circle by the number of zones in a report, with the first one centred on 0.
// The lower bound is exclusive and the upper inclusive: with three sectors, 60 still belongs to
// 300..60, while 61 falls in 60..180. A lower bound greater than the upper one means that the
// sector crosses 0.
void TestBiampZones::sectors_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::newRow("8: 0") << 8 << 0.0 << true << 338.0 << 22.0;
    QTest::newRow("8: 22") << 8 << 22.0 << true << 338.0 << 22.0;
    QTest::newRow("8: 338.5") << 8 << 338.5 << true << 338.0 << 22.0;
    QTest::newRow("8: 22.5") << 8 << 22.5 << true << 22.0 << 67.0;
    QTest::newRow("8: 67") << 8 << 67.0 << true << 22.0 << 67.0;
    QTest::newRow("8: 300") << 8 << 300.0 << true << 292.0 << 337.0;
    // With eight sectors the bounds are whole degrees. The last sector ends at 337 and the first
    // starts at 338, so 337.5 lies in the gap between them and no sector is found.
    QTest::newRow("8: 337.5 in none") << 8 << 337.5 << false << 0.0 << 0.0;
    QTest::newRow("3: 301") << 3 << 301.0 << true << 300.0 << 60.0;
    QTest::newRow("3: 60") << 3 << 60.0 << true << 300.0 << 60.0;
    QTest::newRow("3: 61") << 3 << 61.0 << true << 60.0 << 180.0;
    QTest::newRow("3: 180") << 3 << 180.0 << true << 60.0 << 180.0;
    QTest::newRow("3: 250") << 3 << 250.0 << true << 180.0 << 300.0;
    // A single zone stands for the whole circle, whatever its azimuth.
    QTest::newRow("1") << 1 << 123.0 << true << 0.0 << 360.0;
    // Zero, negative and very large counts must report failure instead of giving a range.
    QTest::newRow("0") << 0 << 10.0 << false << 0.0 << 0.0;
    QTest::newRow("-1") << -1 << 10.0 << false << 0.0 << 0.0;
    QTest::newRow("1000 zones") << 1000 << 10.0 << false << 0.0 << 0.0;
}

void TestBiampZones::sectors()
{
    QFETCH(int, count);
    QFETCH(double, azimuth);
    QFETCH(bool, found);
    QFETCH(double, lo);
    QFETCH(double, hi);
    BiampHandler handler;
    ZoneItem zone;
    zone.azimuth = azimuth;
    // Starts from values no sector can have, so a bound that was not filled in shows up in the
    // comparisons below.
    QPair<double, double> range(-1.0, -1.0);
    QCOMPARE(handler.getZoneItemAzimuthRange(zone, count, range), found);
    if (!found)
        return;
    QCOMPARE(range.first, lo);
    QCOMPARE(range.second, hi);
    // Cross-checks the range with the geometry helper, which has to agree on the open and closed
    // ends. The full circle of a single zone is exempt.
    QVERIFY(BiampZoneGeometry::inSector(azimuth, range) || count == 1);
}

// The threshold is a percentage held within 1 to 100 and then divided by 100, so 150 gives 1.0 and
// both 0 and -5 give the ratio of 1. The long decimals are the nearest float values written as
// doubles: 80 gives 0.800000011920929, not 0.8.
void TestBiampZones::threshold_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<double>("ratio");
    QTest::newRow("80") << 80 << 0.800000011920929;
    QTest::newRow("100") << 100 << 1.0;
    QTest::newRow("150") << 150 << 1.0;
    QTest::newRow("1") << 1 << 0.009999999776482582;
    QTest::newRow("0") << 0 << 0.009999999776482582;
    QTest::newRow("-5") << -5 << 0.009999999776482582;
    QTest::newRow("2") << 2 << double(2.0f / 100.0f);
}

// QCOMPARE accepts a small relative difference between doubles, so the equality is tested with the
// operator inside QVERIFY.
void TestBiampZones::threshold()
{
    QFETCH(int, threshold);
    QFETCH(double, ratio);
    BiampHandler handler;
    handler.setChannelIntensityThreshold(threshold);
    // Exact: the ratio is the single-precision quotient, widened.
    QVERIFY(handler.getIntensityRatio() == ratio);
}

// Two limits apply in turn. A zone must be loud to be tracked and signalled on, and must also
// reach the focus ratio to get state 2. With the default threshold 0.7 passes only the first
// limit, 0.85 passes both, and 0.4 passes neither.
void TestBiampZones::loudZoneIsTrackedAndFocusedAtRatio_data()
{
    QTest::addColumn<double>("intensity");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("tracked");
    QTest::newRow("0.85: tracked and focused")
        << 0.85 << QStringList{QStringLiteral("signal 3 on"), QStringLiteral("state 3 2")} << true;
    QTest::newRow("0.7: tracked, not focused") << 0.7 << QStringList{QStringLiteral("signal 3 on")} << true;
    QTest::newRow("0.4: quiet") << 0.4 << QStringList{QStringLiteral("signal 3 off")} << false;
}

void TestBiampZones::loudZoneIsTrackedAndFocusedAtRatio()
{
    QFETCH(double, intensity);
    QFETCH(QStringList, events);
    QFETCH(bool, tracked);
    BiampFixture f;
    // Another quiet zone keeps the report from being silent.
    f.line(BiampText::audioSourceReport(1, {{135.0, intensity}, {270.0, 0.01}}));
    // The helper zone at 270 degrees is channel 6 and adds its own off signal. It is dropped here
    // so that only the events of channel 3 are compared.
    QStringList seen = f.engine.events;
    seen.removeAll(QStringLiteral("signal 6 off"));
    QCOMPARE(seen, events);
    QCOMPARE(f.handler.getTrackedZones().contains(3), tracked);
}

// A focused channel that goes quiet but not to zero is held: its adjusted intensity is raised, so
// a short dip does not cost it the focus. The hold needs both the focus and an intensity above
// zero, which is why channel 4 at 0.3 and channel 3 at 0.0 are released.
void TestBiampZones::focusHold_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("intensity");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("loud");
    QTest::addColumn<double>("adjusted");
    QTest::newRow("focused channel, 0.3") << 135.0 << 0.3 << 3 << true << 0.9000000014901161;
    QTest::newRow("other channel, 0.3") << 180.0 << 0.3 << 4 << false << 0.3;
    QTest::newRow("focused channel, 0") << 135.0 << 0.0 << 3 << false << 0.0;
    // Just above the loud limit no lift is needed, so the adjusted value equals the reported one.
    QTest::newRow("focused channel, 0.41 is loud as it is") << 135.0 << 0.41 << 3 << true << 0.41;
}

void TestBiampZones::focusHold()
{
    QFETCH(double, azimuth);
    QFETCH(double, intensity);
    QFETCH(int, channel);
    QFETCH(bool, loud);
    QFETCH(double, adjusted);
    BiampFixture f;
    f.line(BiampText::audioSourceReport(1, {{135.0, 0.85}}));
    // The hold depends on this state: channel 3 must own the focus before the second report
    // arrives.
    QCOMPARE(f.engine.focused, 3);
    f.engine.clear();

    // A second, loud zone of another source keeps the report from being
    // all silent where the zone under test is quiet.
    f.line(BiampText::audioSourceReport(1, {{azimuth, intensity}, {0.0, 0.02}}));
    if (loud) {
        QVERIFY(f.handler.getTrackedZones().contains(channel));
        // The tracked entry keeps the lifted value apart from the raw intensity, so 0.3 is
        // expected here as about 0.9.
        QCOMPARE(f.handler.getTrackedZones().value(channel).adjustedIntensity, adjusted);
        QVERIFY(f.engine.events.contains(QStringLiteral("signal %1 on").arg(channel)));
        QCOMPARE(f.engine.focused, 3);
    } else {
        QVERIFY(!f.handler.getTrackedZones().contains(channel));
        QVERIFY(f.engine.events.contains(QStringLiteral("signal %1 off").arg(channel)));
    }
}

// Both azimuths round to zone 2, so the two zones compete for one channel. The stronger one is
// kept whatever the order, and a tie goes to the later one.
void TestBiampZones::sameChannelKeepsStrongerZone_data()
{
    QTest::addColumn<Zones>("zones");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("intensity");
    QTest::newRow("stronger first") << Zones{{90.0, 0.95}, {100.0, 0.9}} << 90.0 << 0.95;
    QTest::newRow("stronger last") << Zones{{90.0, 0.9}, {100.0, 0.95}} << 100.0 << 0.95;
    QTest::newRow("equal: the later") << Zones{{90.0, 0.9}, {100.0, 0.9}} << 100.0 << 0.9;
    QTest::newRow("quiet after loud stays loud") << Zones{{90.0, 0.9}, {100.0, 0.1}} << 90.0 << 0.9;
}

void TestBiampZones::sameChannelKeepsStrongerZone()
{
    QFETCH(Zones, zones);
    QFETCH(double, azimuth);
    QFETCH(double, intensity);
    BiampFixture f;
    f.line(BiampText::audioSourceReport(1, zones));
    const ZoneItem zone = f.handler.getTrackedZones().value(2);
    QCOMPARE(zone.azimuth, azimuth);
    QCOMPARE(zone.intensity, intensity);
    // Focus is given once for the channel, not once for each zone that maps to it.
    QCOMPARE(f.engine.stateEvents(), QStringList{QStringLiteral("state 2 2")});
}

// Channel 5 at 0.9 is stronger than the focused channel 2 at 0.85 and normally takes over, with
// the old channel set to 1 before the new one is set to 2. A focused channel with a preset gives
// way only to a stronger channel that has a preset too.
void TestBiampZones::strongerZoneTakesFocusUnlessPresetChannelHoldsIt_data()
{
    QTest::addColumn<QList<int>>("presets");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("focused");
    QTest::newRow("no presets: channel 5 takes over")
        << QList<int>{} << QStringList{QStringLiteral("state 2 1"), QStringLiteral("state 5 2")} << 5;
    QTest::newRow("preset on channel 2 only: nothing changes") << QList<int>{2} << QStringList{} << 2;
    QTest::newRow("presets on both: channel 5 takes over")
        << QList<int>{2, 5} << QStringList{QStringLiteral("state 2 1"), QStringLiteral("state 5 2")} << 5;
}

void TestBiampZones::strongerZoneTakesFocusUnlessPresetChannelHoldsIt()
{
    QFETCH(QList<int>, presets);
    QFETCH(QStringList, states);
    QFETCH(int, focused);
    BiampFixture f;
    f.handler.setChList(BiampText::channelsWithPresets(presets));
    f.line(BiampText::audioSourceReport(1, {{90.0, 0.85}}));
    QCOMPARE(f.engine.focused, 2);
    // Clearing drops the recorded events but leaves the focused channel, so the row without a
    // change can still expect 2.
    f.engine.clear();
    f.line(BiampText::audioSourceReport(1, {{90.0, 0.85}, {225.0, 0.9}}));
    QCOMPARE(f.engine.stateEvents(), states);
    QCOMPARE(f.engine.focused, focused);
    // Losing the contest for focus does not stop tracking: channel 5 is signalled on in every row.
    QVERIFY(f.engine.events.contains(QStringLiteral("signal 5 on")));
}

void TestBiampZones::silentReportReleasesSourceAndHandsFocusOn()
{
    BiampFixture f;
    // Source 2 uses channels 8 to 15, which could not take the focus if the channel count were too
    // low.
    f.handler.setChannelCount(32);
    f.line(BiampText::audioSourceReport(2, {{45.0, 0.9}}));
    QCOMPARE(f.engine.focused, 9);
    // Channel 2 is loud enough for focus, but at 0.85 it is weaker than channel 9 at 0.9, so it
    // waits as the successor.
    f.line(BiampText::audioSourceReport(1, {{90.0, 0.85}}));
    QCOMPARE(f.engine.focused, 9);
    f.engine.clear();

    // A report whose zones are all zero releases the whole source: the focus goes first, then all
    // eight channels are signalled off, including those never tracked. Only then is the strongest
    // remaining zone, channel 2 of source 1, signalled and focused.
    f.line(BiampText::audioSourceReport(2, {{45.0, 0.0}, {90.0, 0.0}}));
    QStringList expected{QStringLiteral("state 9 1")};
    for (int c = 8; c <= 15; ++c)
        expected << QStringLiteral("signal %1 off").arg(c);
    expected << QStringLiteral("signal 2 on") << QStringLiteral("state 2 2");
    QCOMPARE(f.engine.events, expected);
    const QJsonObject released = f.engine.micData.first().value<QJsonDocument>().object();
    // The default of true makes a missing key fail the check, so the flag has to be present and
    // false.
    QCOMPARE(released.value(QStringLiteral("BrenaActiveMic")).toBool(true), false);
    QCOMPARE(released.value(QStringLiteral("BrenaParleMic")).toInt(), 2);
    QCOMPARE(f.handler.getTrackedZones().keys(), QList<int>{2});
}

void TestBiampZones::quietZoneReleasesTrackedZonesOfItsSector()
{
    BiampFixture f;
    f.line(BiampText::audioSourceReport(1, {{90.0, 0.9}}));
    QCOMPARE(f.engine.focused, 2);
    f.line(BiampText::audioSourceReport(1, {{90.0, 0.9}, {135.0, 0.7}}));
    QCOMPARE(f.handler.getTrackedZones().keys(), (QList<int>{2, 3}));
    f.engine.clear();

    // Three zones: the quiet zone at 100 stands for the sector (60, 180],
    // which holds the tracked zones at 90 (channel 2) and 135 (channel 3).
    f.line(BiampText::audioSourceReport(1, {{100.0, 0.0}, {250.0, 0.9}, {300.0, 0.0}}));
    // Quiet zones are handled before loud ones: channel 7 goes off before channel 6 comes on,
    // although 250 precedes 300 in the report. The order matters because 300 lies in the sector
    // (180, 300] together with 250 and would otherwise release the zone just tracked. Channel 2 is
    // switched off twice, once as a tracked zone of the sector and once as the quiet zone's own
    // channel.
    QCOMPARE(f.engine.events,
             (QStringList{QStringLiteral("signal 2 off"), QStringLiteral("state 2 1"), QStringLiteral("signal 3 off"),
                          QStringLiteral("signal 2 off"), QStringLiteral("signal 7 off"), QStringLiteral("signal 6 on"),
                          QStringLiteral("state 6 2")}));
    QCOMPARE(f.handler.getTrackedZones().keys(), QList<int>{6});
    QCOMPARE(f.engine.focused, 6);
}

// Source 2 at 90 degrees is channel 10, which is outside a count of 8. Its signal still goes out,
// but it is neither tracked nor given focus, and -1 stands for no focus.
void TestBiampZones::channelAtOrAboveCountIsSignalledButNeverFocused()
{
    BiampFixture f;
    f.handler.setChannelCount(8);
    f.line(BiampText::audioSourceReport(2, {{90.0, 0.95}}));
    QCOMPARE(f.engine.events, QStringList{QStringLiteral("signal 10 on")});
    QVERIFY(f.handler.getTrackedZones().isEmpty());
    QCOMPARE(f.engine.focused, -1);

    // A channel count beyond the 128 channels of a group counts as 128.
    f.handler.setChannelCount(100000);
    // Source 12 at 90 degrees is 88 plus 2, channel 90, which is inside the limit of 128.
    f.line(BiampText::audioSourceReport(12, {{90.0, 0.95}}));
    QCOMPARE(f.engine.focused, 90);
}

void TestBiampZones::activeMicStatesSwitchSources()
{
    BiampFixture f;
    f.handler.setChannelCount(32);
    // With the BrenaActiveMic alias present, the reported states decide which sources count. In
    // tests without it, sources are tracked with no state report at all.
    f.connectWithAliases({QStringLiteral("BrenaActiveMic"), QStringLiteral("BrenaParleMic1")});
    f.engine.clear();
    // Before any state: no source is active.
    f.line(BiampText::audioSourceReport(2, {{90.0, 0.9}}));
    QVERIFY(f.handler.getTrackedZones().isEmpty());

    // The position in the list selects the source, so this turns on sources 1 and 2.
    f.line(BiampText::statesReport(QStringLiteral("CamvoxActiveMic"), {true, true}));
    f.line(BiampText::audioSourceReport(2, {{90.0, 0.9}}));
    f.line(BiampText::audioSourceReport(1, {{180.0, 0.85}}));
    QCOMPARE(f.handler.getTrackedZones().keys(), (QList<int>{4, 10}));
    QCOMPARE(f.engine.focused, 10);
    f.engine.clear();

    // Switching source 2 off runs the same sequence as a silent report: focus lost, channels 8 to
    // 15 off, then channel 4 of source 1 takes over.
    f.line(BiampText::statesReport(QStringLiteral("CamvoxActiveMic"), {true, false}));
    QStringList expected{QStringLiteral("state 10 1")};
    for (int c = 8; c <= 15; ++c)
        expected << QStringLiteral("signal %1 off").arg(c);
    expected << QStringLiteral("signal 4 on") << QStringLiteral("state 4 2");
    QCOMPARE(f.engine.events, expected);
    QCOMPARE(f.handler.getAudioSourceActiveMap().value(QStringLiteral("CamvoxAudioSource1")), true);
    QCOMPARE(f.handler.getAudioSourceActiveMap().value(QStringLiteral("CamvoxAudioSource2")), false);

    // false again, and a first false, change nothing more.
    f.engine.clear();
    f.line(BiampText::statesReport(QStringLiteral("CamvoxActiveMic"), {true, false, false}));
    QVERIFY(f.engine.events.isEmpty());
    // The default of true tells a stored false from a missing entry: source 3 has to be recorded
    // even though nothing was released for it.
    QCOMPARE(f.handler.getAudioSourceActiveMap().value(QStringLiteral("CamvoxAudioSource3"), true), false);
}

// A report from an inactive source counts as a release however loud it is: 0.99 gives eight off
// signals and no focus.
void TestBiampZones::inactiveSourceIsReleased()
{
    BiampFixture f;
    f.connectWithAliases({QStringLiteral("BrenaActiveMic")});
    f.line(BiampText::statesReport(QStringLiteral("CamvoxActiveMic"), {false}));
    f.engine.clear();
    f.line(BiampText::audioSourceReport(1, {{0.0, 0.99}}));
    QStringList expected;
    for (int c = 0; c <= 7; ++c)
        expected << QStringLiteral("signal %1 off").arg(c);
    QCOMPARE(f.engine.events, expected);
}

// Pickup mode 1 drops the report before any zone handling, so not even off signals are sent.
void TestBiampZones::reportsIgnoredInLogicMode()
{
    BiampFixture f;
    f.handler.setChannelPickup(1);
    f.line(BiampText::audioSourceReport(1, {{0.0, 0.99}}));
    QVERIFY(f.engine.events.isEmpty());
    QVERIFY(f.handler.getTrackedZones().isEmpty());
}

void TestBiampZones::micDataDescribesTheZone()
{
    BiampFixture f;
    f.handler.setChannelCount(32);
    f.line(BiampText::audioSourceReport(3, {{100.0, 0.9}}));
    f.line(BiampText::audioSourceReport(3, {{110.5, 0.95}}));
    QCOMPARE(f.engine.focused, 18);
    // The first document belongs to the first report, so it holds azimuth 100 and, with no earlier
    // zone to compare with, a delta of 0. The second report moves the same channel to 110.5, and
    // the tracked zone then holds the difference of 10.5.
    const QJsonObject data = f.engine.micData.first().value<QJsonDocument>().object();
    QCOMPARE(data.value(QStringLiteral("BrenaParleMic")).toInt(), 3);
    QCOMPARE(data.value(QStringLiteral("BrenaActiveMic")).toBool(), true);
    QCOMPARE(data.value(QStringLiteral("azimuth")).toDouble(), 100.0);
    QCOMPARE(data.value(QStringLiteral("intensity")).toDouble(), 0.9);
    QCOMPARE(data.value(QStringLiteral("adjustedIntensity")).toDouble(), 0.9);
    QCOMPARE(data.value(QStringLiteral("azimuthDelta")).toDouble(), 0.0);
    QCOMPARE(f.handler.getTrackedZones().value(18).azimuthDelta, 10.5);
}

void TestBiampZones::strongestZonePrefersPresetAndLowerChannel()
{
    BiampFixture f;
    f.handler.setChannelIntensityThreshold(100);
    f.line(BiampText::audioSourceReport(1, {{0.0, 0.7}, {90.0, 0.9}, {180.0, 0.9}, {270.0, 0.6}}));
    // Nothing reaches the ratio 1.0: no focus, but all four are tracked.
    QCOMPARE(f.engine.focused, -1);
    // Channels 2 and 4 tie at 0.9, and the lower channel wins.
    QCOMPARE(f.handler.findMaxIntensityActivatedZoneItemCH(false), 2);
    // Channels with presets go before stronger ones without: channel 0 at 0.7 beats channel 2 at
    // 0.9, and also channel 6, which has a preset but only 0.6.
    f.handler.setChList(BiampText::channelsWithPresets({0, 6}));
    QCOMPARE(f.handler.findMaxIntensityActivatedZoneItemCH(false), 0);
    QCOMPARE(f.handler.findMaxIntensityActivatedZoneItemCH(true), 0);
    f.handler.setChList(BiampText::channelsWithPresets({}));
    // With true only preset channels are candidates, so an empty preset list gives -1 instead of
    // falling back to the strongest zone.
    QCOMPARE(f.handler.findMaxIntensityActivatedZoneItemCH(true), -1);
    // The count also limits the search: channels 2, 4 and 6 drop out although they are still
    // tracked, which leaves channel 0.
    f.handler.setChannelCount(2);
    QCOMPARE(f.handler.findMaxIntensityActivatedZoneItemCH(false), 0);
}

// A known source without a single usable zone is treated like a silent one and its eight channels
// are released. A token number beyond the known sources has no channels to release, so even its
// well-formed loud zone causes no event.
void TestBiampZones::malformedZonesAreSkipped_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("released");
    QTest::newRow("three pieces") << QStringLiteral("! \"publishToken\":\"CamvoxAudioSource1\" \"value\":[{\"azimuth\":90}] azimuth") << true;
    QTest::newRow("no brackets") << QStringLiteral("! \"publishToken\":\"CamvoxAudioSource1\" azimuth") << true;
    QTest::newRow("empty list") << QStringLiteral("! \"publishToken\":\"CamvoxAudioSource1\" \"value\":[] azimuth") << true;
    QTest::newRow("numbers not numbers") << QStringLiteral("! \"publishToken\":\"CamvoxAudioSource1\" \"value\":[{\"azimuth\":x \"intensity\":y}]") << true;
    QTest::newRow("nan intensity") << QStringLiteral("! \"publishToken\":\"CamvoxAudioSource1\" \"value\":[{\"azimuth\":90 \"intensity\":nan}]") << true;
    QTest::newRow("unknown token") << QStringLiteral("! \"publishToken\":\"CamvoxAudioSource13\" \"value\":[{\"azimuth\":90 \"intensity\":0.9}]") << false;
}

void TestBiampZones::malformedZonesAreSkipped()
{
    QFETCH(QString, line);
    QFETCH(bool, released);
    BiampFixture f;
    f.line(line);
    QCOMPARE(f.engine.events.size(), released ? 8 : 0);
    QVERIFY(f.engine.stateEvents().isEmpty());
    QVERIFY(f.handler.getTrackedZones().isEmpty());
}

// A core application is enough here, since no window or other GUI object is created.
QTEST_GUILESS_MAIN(TestBiampZones)
#include "tst_biamp_zones.moc"
