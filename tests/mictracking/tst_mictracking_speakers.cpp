// The voice-tracking rules of one group on their own (no engine, no socket):
// several talkers at once (CM and DS) and the far-end speaker, with the
// clock moved by hand.
#include "MicLogCapture.h"
#include "RulesRig.h"
#include "TrackingGroup.h"
#include "mic/VoiceTrackingRules.h"

#include <QtTest>

#include <memory>

using namespace RulesSteps;

namespace {

// Log lines for entering and leaving CM. Counting them shows that a change of mode happened once
// and at the expected millisecond, which the mode flag alone can't show.
const QString kEnterCm = QStringLiteral("((((Enter multiple speaker mode: back to preset 0))))");
const QString kQuitCm = QStringLiteral("((((Quit multiple speaker mode - CM))))");

} // namespace

// CM comes from talkers who reach their triggers one after another, DS from audio-signal reports
// that overlap, and the far end from its own on and off reports. All three lead to Preset 0, so
// the tests tell them apart by the channel in the request: -1 for CM and DS, -2 for the far end.
class TestTrackingSpeakers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void cmTriggers_data();
    void cmTriggers();
    void cmQuitsAfterQuitTime();
    void dsMode_data();
    void dsMode();
    void dsHeldTooShortDoesNothing();
    void dsEndFocusesRemainingChannel();
    void farEndSpeaker_data();
    void farEndSpeaker();
    void farEndOffBeforeTime();
    void farEndResetsFocus();
    void farEndStopsCountdown();
    void cmEndingInCoordinatesModeClearsPosition();

private:
    std::unique_ptr<MicLogCapture> logs;
};

void TestTrackingSpeakers::initTestCase()
{
    logs.reset(new MicLogCapture());
}

void TestTrackingSpeakers::init()
{
    logs->clear();
}

void TestTrackingSpeakers::cmTriggers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("talkers");
    QTest::addColumn<QList<int>>("pausesMs"); // before each talker
    QTest::addColumn<QString>("channel5");     // stored value of channel 5
    QTest::addColumn<bool>("entersCm");

    const QList<int> aba{2, 5, 2};
    const QList<int> none{0, 0, 0};
    const QString preset = QStringLiteral("6#0");
    // CM needs two changes of talker among the counted triggers. A B A and A B C have two, A A A
    // has none, and A A B A gets its second change only with the fourth trigger.
    QTest::newRow("0x11 A B A") << 0x11 << aba << none << preset << true;
    QTest::newRow("0x11 A B C") << 0x11 << QList<int>{2, 5, 6} << none << preset << true;
    QTest::newRow("0x11 A A A") << 0x11 << QList<int>{2, 2, 2} << none << preset << false;
    QTest::newRow("0x11 A A B A") << 0x11 << QList<int>{2, 2, 5, 2} << QList<int>{0, 0, 0, 0} << preset << true;
    QTest::newRow("0x11 late A (6 s after B)") << 0x11 << aba << QList<int>{0, 0, 5000} << preset << false;
    // Age is measured from trigger to trigger, and each talk needs 1000 ms to reach its own.
    // Pauses of 0, 1500 and 1499 put the triggers at 1000, 3500 and 5999 ms, so the oldest is 4999
    // ms back and still counts. One millisecond more makes 5000, which is too old.
    QTest::newRow("0x11 oldest 4999 ms back") << 0x11 << aba << QList<int>{0, 1500, 1499} << preset << true;
    QTest::newRow("0x11 oldest 5000 ms back") << 0x11 << aba << QList<int>{0, 1500, 1500} << preset << false;
    QTest::newRow("0x41 A B A with presets") << 0x41 << aba << none << preset << true;
    // Code 0x41 counts only talkers whose channel has a preset. With B left out, the history is A
    // A and holds no change of talker. Code 0x11 counts B all the same, as the next row shows.
    QTest::newRow("0x41 B without preset not counted") << 0x41 << aba << none << QStringLiteral("0") << false;
    QTest::newRow("0x11 counts B without preset") << 0x11 << aba << none << QStringLiteral("0") << true;
    QTest::newRow("off") << 0 << aba << none << preset << false;
    QTest::newRow("DS code does not count triggers") << 0x21 << aba << none << preset << false;
    QTest::newRow("unknown code") << 0x12 << aba << none << preset << false;
}

void TestTrackingSpeakers::cmTriggers()
{
    QFETCH(int, code);
    QFETCH(QList<int>, talkers);
    QFETCH(QList<int>, pausesMs);
    QFETCH(QString, channel5);
    QFETCH(bool, entersCm);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = code;
    // Position 6 counted from 1 is channel 5, the B of the talker lists.
    d.setChannel(6, channel5);
    RulesRig rig(d);
    rig.connect();

    for (int i = 0; i < talkers.size(); ++i) {
        rig.advance(pausesMs.at(i));
        talk(rig, talkers.at(i));
    }
    QCOMPARE(rig.rules().isInMultipleSpeakerCM(), entersCm);
    QCOMPARE(requestsFor(rig, -1), entersCm ? 1 : 0);
    QCOMPARE(logs->count(kEnterCm), entersCm ? 1 : 0);
    // Every trigger asked for its preset, also the one that entered CM.
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), talkers.size());
    if (entersCm) {
        QCOMPARE(rig.presetRequests().last(), request(-1, 0, true));
        // The last talker was reported off by the rules themselves.
        QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")).size(), talkers.size());
        QVERIFY(!rig.rules().isChannelFocused());
    }
}

void TestTrackingSpeakers::cmQuitsAfterQuitTime()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x11;
    d.multipleSpeakerQuitTime = 8000;
    RulesRig rig(d);
    rig.connect();
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    QVERIFY(rig.rules().isInMultipleSpeakerCM());
    const int focusLabels = rig.channels(QStringLiteral("configChannelLabelFocus")).size();

    // No channel takes the focus while CM lasts.
    rig.on(3);
    // CM began with channel 1's second trigger and lasts 8000 ms from there. The on report of
    // channel 3 must neither end nor prolong it, so the quit is due 1 ms after this wait.
    rig.advance(7999);
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")).size(), focusLabels);
    QCOMPARE(logs->count(kQuitCm), 0);
    rig.off(3);

    rig.advance(1);
    QCOMPARE(logs->count(kQuitCm), 1);
    QVERIFY(!rig.rules().isInMultipleSpeakerCM());
    // The earlier on report was lost to CM, so it takes a new one to give channel 3 the focus.
    // From there the trigger runs its normal 1000 ms.
    rig.on(3);
    rig.advance(1000);
    QCOMPARE(rig.presetRequests().last(), request(3, 3, false));
    // The history was cleared: one more change does not enter CM again.
    rig.off(3);
    talk(rig, 4);
    QVERIFY(!rig.rules().isInMultipleSpeakerCM());
}

void TestTrackingSpeakers::dsMode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("second");      // the second channel with audio
    QTest::addColumn<QString>("stored");  // its stored value
    QTest::addColumn<bool>("entersDs");

    // Code 0x21 counts each channel with audio, while 0x81 counts only those with a preset.
    // Channel 9 lies beyond chNum and is not counted, whatever is stored for it.
    QTest::newRow("0x21 two channels") << 0x21 << 4 << QStringLiteral("5#0") << true;
    QTest::newRow("0x21 counts a channel without preset") << 0x21 << 4 << QStringLiteral("0") << true;
    QTest::newRow("0x81 two channels with presets") << 0x81 << 4 << QStringLiteral("5#0") << true;
    QTest::newRow("0x81 second without preset") << 0x81 << 4 << QStringLiteral("0") << false;
    QTest::newRow("0x21 second beyond chNum") << 0x21 << 9 << QStringLiteral("10#0") << false;
    QTest::newRow("CM code") << 0x11 << 4 << QStringLiteral("5#0") << false;
    QTest::newRow("off") << 0 << 4 << QStringLiteral("5#0") << false;
}

void TestTrackingSpeakers::dsMode()
{
    QFETCH(int, code);
    QFETCH(int, second);
    QFETCH(QString, stored);
    QFETCH(bool, entersDs);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = code;
    d.setChannel(second + 1, stored);
    RulesRig rig(d);
    rig.connect();

    rig.audio(1, true);
    rig.audio(second, true);
    rig.drain();
    // The indicator is expected for both channels in each row, also for channel 9. Showing audio
    // and counting towards DS are separate decisions.
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorShow")), (QList<int>{1, second}));
    // DS begins only after two channels have had audio together for 1000 ms, counted from the
    // second report. At 999 ms nothing may have been sent.
    rig.advance(999);
    QCOMPARE(requestsFor(rig, -1), 0);
    rig.advance(1);
    QCOMPARE(rig.rules().isInMultipleSpeakerDS(), entersDs);
    QCOMPARE(requestsFor(rig, -1), entersDs ? 1 : 0);
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), entersDs ? 1 : 0);
    // Further changes that keep the condition do not restart anything.
    rig.audio(1, true);
    rig.advance(5000);
    QCOMPARE(requestsFor(rig, -1), entersDs ? 1 : 0);
}

void TestTrackingSpeakers::dsHeldTooShortDoesNothing()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x21;
    RulesRig rig(d);
    rig.connect();
    rig.audio(1, true);
    rig.audio(4, true);
    // Channel 4 drops out 100 ms before DS is due. Falling back to one channel has to cancel the
    // wait, or Preset 0 would still come during the next 5000 ms.
    rig.advance(900);
    rig.audio(4, false);
    rig.advance(5000);
    QVERIFY(!rig.rules().isInMultipleSpeakerDS());
    QCOMPARE(requestsFor(rig, -1), 0);
    // No DS was active, so nothing was reported on.
    QVERIFY(rig.channels(QStringLiteral("configChannelLabelFocus")).isEmpty());
}

void TestTrackingSpeakers::dsEndFocusesRemainingChannel()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x21;
    RulesRig rig(d);
    rig.connect();

    rig.audio(1, true);
    rig.on(1);
    rig.advance(500);
    // Channel 4 joins at 500 ms, so DS is due at 1500 ms. Channel 1's trigger runs out at 1000 ms,
    // which is why its preset request stands before Preset 0 in the list below.
    rig.audio(4, true);
    rig.advance(1000);
    // The focused channel was reported off at DS entry; its trigger at 1000
    // ms had already asked for its preset.
    QVERIFY(rig.rules().isInMultipleSpeakerDS());
    QCOMPARE(rig.presetRequests(), (QList<QVariantList>{request(1, 1, false), request(-1, 0, true)}));
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), QList<int>{1});
    QVERIFY(!rig.rules().isChannelFocused());

    // While DS lasts nobody takes the focus.
    rig.on(6);
    QVERIFY(!rig.rules().isChannelFocused());
    rig.off(6);

    // With one channel left DS ends, and the rules give that channel the focus themselves: channel
    // 4 never had an on report in this test. Its trigger then runs the usual 1000 ms and asks for
    // preset 4.
    rig.audio(1, false);
    rig.drain();
    QVERIFY(!rig.rules().isInMultipleSpeakerDS());
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), (QList<int>{1, 4}));
    rig.advance(1000);
    QCOMPARE(rig.presetRequests().last(), request(4, 4, false));
}

void TestTrackingSpeakers::farEndSpeaker_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<int>("farEndMs");
    QTest::addColumn<bool>("acts");

    QTest::newRow("Sennheiser TCP") << QStringLiteral("Sennheiser") << 3000 << true;
    QTest::newRow("Sennheiser TCCM") << QStringLiteral("Sennheiser TCCM") << 3000 << true;
    QTest::newRow("Sennheiser UDP ignored") << QStringLiteral("Sennheiser EWDXEM") << 3000 << false;
    QTest::newRow("far-end time 0 is off") << QStringLiteral("Sennheiser") << 0 << false;
    QTest::newRow("negative far-end time is off") << QStringLiteral("Sennheiser TCCM") << -5 << false;
}

void TestTrackingSpeakers::farEndSpeaker()
{
    QFETCH(QString, brand);
    QFETCH(int, farEndMs);
    QFETCH(bool, acts);

    PTZDevice d = TrackingGroup::makeDevice(brand);
    d.farEndSpeakerTriggerTime = farEndMs;
    RulesRig rig(d);
    rig.connect();

    rig.farEnd(true);
    rig.advance(1000);
    rig.farEnd(true); // does not restart the time
    // This wait ends 2999 ms after the first far-end report, and the next millisecond completes
    // the 3000. Had the repeat at 1000 ms restarted the time, the request would be due only at
    // 4000 ms.
    rig.advance(1999);
    QVERIFY(rig.presetRequests().isEmpty());
    rig.advance(1);
    QCOMPARE(rig.presetRequests().size(), acts ? 1 : 0);
    if (acts) {
        QCOMPARE(rig.presetRequests().first(), request(-2, 0, false));
        QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 1);
    }
    rig.advance(60000);
    QCOMPARE(rig.presetRequests().size(), acts ? 1 : 0);

    // The end is reported only if the far end had acted. In rows where the brand is ignored or the
    // time is 0 or negative, the off report leaves no trace.
    rig.farEnd(false);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), acts ? 1 : 0);
    // The end is reported once.
    rig.farEnd(false);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), acts ? 1 : 0);
}

void TestTrackingSpeakers::farEndOffBeforeTime()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Sennheiser"));
    d.farEndSpeakerTriggerTime = 3000;
    RulesRig rig(d);
    rig.connect();
    rig.farEnd(true);
    rig.advance(2000);
    // The off report comes at 2000 of 3000 ms and cancels the wait. As no Preset 0 was requested,
    // there is nothing to finish and no finish report either.
    rig.farEnd(false);
    rig.advance(60000);
    QVERIFY(rig.presetRequests().isEmpty());
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 0);
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 0);
}

void TestTrackingSpeakers::farEndResetsFocus()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Sennheiser TCCM"));
    d.farEndSpeakerTriggerTime = 3000;
    RulesRig rig(d);
    rig.connect();
    rig.audio(2, true);
    rig.on(2);
    rig.advance(500);
    // Drops the records of channel 2's own focus, so the lists below hold only what the far-end
    // report causes.
    rig.clearRecords();

    rig.farEnd(true);
    rig.drain();
    QVERIFY(!rig.rules().isChannelFocused());
    QCOMPARE(rig.handlerFocus(), -1);
    // The reset comes with the far-end on report itself, not after its 3000 ms. It covers all
    // channels from 0 to 7, not just channel 2, which had the focus.
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorHide")), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The trigger still runs out, but the focus is gone: no channel preset.
    rig.advance(500);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    QVERIFY(rig.presetRequests().isEmpty());
}

void TestTrackingSpeakers::farEndStopsCountdown()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Sennheiser TCCM"));
    d.farEndSpeakerTriggerTime = 3000;
    d.goBackDefaultTime = QStringLiteral("2000");
    RulesRig rig(d);
    rig.connect();
    rig.off(6); // a report that leaves no focus: the countdown runs
    rig.advance(1000);
    rig.farEnd(true);
    rig.advance(1500);
    // The countdown from the off report was due at 2000 ms and the clock now stands at 2500, so
    // the far end has stopped it. The far-end time started at 1000 ms and ends at 4000, where the
    // only request follows.
    QCOMPARE(requestsFor(rig, -1), 0);
    rig.advance(1500);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(-2, 0, false)});
}

void TestTrackingSpeakers::cmEndingInCoordinatesModeClearsPosition()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x11;
    RulesRig rig(d);
    rig.connect();
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    QVERIFY(rig.rules().isInMultipleSpeakerCM());
    // The mode is changed after CM has begun, so the clearing of the position depends on the mode
    // in force when CM ends.
    rig.rules().setCurrentMode(1);
    rig.clearRecords();
    rig.advance(5000);
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("clearPosition"), QStringLiteral("handleFocusedDeviceFinish")}));

    // In channel mode a CM end clears no position.
    rig.rules().setCurrentMode(0);
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    rig.clearRecords();
    rig.advance(5000);
    QCOMPARE(rig.count(QStringLiteral("clearPosition")), 0);
}

QTEST_GUILESS_MAIN(TestTrackingSpeakers)
#include "tst_mictracking_speakers.moc"
