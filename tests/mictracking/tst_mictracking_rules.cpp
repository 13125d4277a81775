// The voice-tracking rules of one group on their own (no engine, no socket),
// driven by scripted reports and a clock moved by hand: focus, trigger,
// go-to-Preset-0, camera addressing, group state, clear focus, dropped and
// out-of-range reports, console lines.
#include "MicLogCapture.h"
#include "RulesRig.h"
#include "TrackingGroup.h"
#include "mic/VoiceTrackingRules.h"

#include <QtTest>

#include <climits>
#include <memory>

using namespace RulesSteps;

namespace {

// Text looked up in the captured log. The range tests count it to tell a refused on report, which
// logs it once, from an off report, which passes without it.
const QString kOutOfRange = QStringLiteral("channel out of range");

} // namespace

// QtTest runs the private slots in the order they are declared. A slot with a _data partner runs
// once per row, and QFETCH reads the row's columns by name and type. Each test builds its own
// RulesRig, so focus, timers and records start fresh in each row; only the log capture is shared
// between them.
class TestTrackingRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void oneTalkerHeld_data();
    void oneTalkerHeld();
    void talkerStopsBeforeTrigger();
    void otherChannelNeverTakesFocus();
    void offWhileSameChannelKeepsFocus();
    void polledBrandRepeat_data();
    void polledBrandRepeat();
    void silenceGoesToPresetZero_data();
    void silenceGoesToPresetZero();
    void cameraAddressing_data();
    void cameraAddressing();
    void groupStateBlocksRequest_data();
    void groupStateBlocksRequest();
    void answerFromGroupRecord_data();
    void answerFromGroupRecord();
    void clearFocusAfterPositionReports();
    void outOfRangeOnReports_data();
    void outOfRangeOnReports();
    void offReportsOutOfRangePass();
    void presetZeroConsoleLines_data();
    void presetZeroConsoleLines();
    void reportsDropped_data();
    void reportsDropped();

private:
    // Owned by the test object and created once in initTestCase, not per test. The tests compare
    // exact line counts, so they rely on init to empty it first.
    std::unique_ptr<MicLogCapture> logs;
};

void TestTrackingRules::initTestCase()
{
    logs.reset(new MicLogCapture());
}

void TestTrackingRules::init()
{
    // QtTest calls init before each data row as well as before each plain test. Without the clear,
    // lines logged in one row would be added to the next row's count, and checks for exactly 0 or
    // 1 would fail.
    logs->clear();
}

void TestTrackingRules::oneTalkerHeld_data()
{
    QTest::addColumn<QString>("stored");     // stored value of channel 3
    QTest::addColumn<int>("repeatAtMs");     // a repeated on report, -1 none
    QTest::addColumn<int>("expectedPreset"); // -1: no request

    // The number before the # is the preset counted from 1, and the request carries one less: 12#1
    // asks for preset 11 and 1#0 for preset 0. A leading 0 or text leaves nothing to ask for,
    // shown as -1.
    QTest::newRow("1#0 requests preset 0") << QStringLiteral("1#0") << -1 << 0;
    QTest::newRow("12#1 requests preset 11") << QStringLiteral("12#1") << -1 << 11;
    QTest::newRow("0 has no preset") << QStringLiteral("0") << -1 << -1;
    QTest::newRow("0#0 has no preset") << QStringLiteral("0#0") << -1 << -1;
    QTest::newRow("text has no preset") << QStringLiteral("abc#2") << -1 << -1;
    // With a repeat at 600 ms the request still has to come 1000 ms after the first on report, not
    // at 1600 ms. 5#0 then gives preset 4.
    QTest::newRow("repeat does not restart the trigger") << QStringLiteral("5#0") << 600 << 4;
}

void TestTrackingRules::oneTalkerHeld()
{
    QFETCH(QString, stored);
    QFETCH(int, repeatAtMs);
    QFETCH(int, expectedPreset);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    // setChannel counts channels from 1 while reports count from 0, so 4 here is the channel 3
    // that talks below.
    d.setChannel(4, stored);
    RulesRig rig(d);
    rig.connect();

    const QVariant zone(QStringLiteral("zone 2"));
    rig.on(3, zone);
    // Both branches stop 999 ms after the first on report, one short of the trigger; in the repeat
    // row that is 600 + 399. The repeat must not add a second focus label, which the list with a
    // single 3 below would reveal.
    if (repeatAtMs >= 0) {
        rig.advance(repeatAtMs);
        rig.on(3);
        rig.advance(999 - repeatAtMs);
    } else {
        rig.advance(999);
    }
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{3});
    QCOMPARE(rig.recordsNamed(QStringLiteral("configChannelLabelFocus")).first().args.value(1), zone);
    QCOMPARE(rig.handlerFocus(), 3);

    rig.advance(1);
    // The preparation goes out at the trigger even when the channel has no preset. Only the
    // request that follows it depends on the stored value.
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    if (expectedPreset < 0)
        QVERIFY(rig.presetRequests().isEmpty());
    else
        QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(3, expectedPreset, false)});

    // The trigger fires once per focus. Another minute with the talker still held must bring
    // neither a second preparation nor a second request, and the channel must still have the
    // focus.
    rig.advance(60000);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    QCOMPARE(rig.presetRequests().size(), expectedPreset < 0 ? 0 : 1);
    QVERIFY(rig.rules().isChannelFocused());
    QCOMPARE(logs->count(QStringLiteral("!!#prepareSetPreset")), expectedPreset < 0 ? 0 : 1);
}

void TestTrackingRules::talkerStopsBeforeTrigger()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = QStringLiteral("60000");
    RulesRig rig(d);
    rig.connect();

    rig.on(3);
    // Channel 5 starts while 3 holds the focus and is not reported off in this test. When 3 stops,
    // the focus does not pass on to 5: the group is left without a focus, and that is what starts
    // the countdown to Preset 0.
    rig.on(5);
    rig.advance(500);
    rig.off(3);
    rig.drain();
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{3});
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), QList<int>{3});
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 1);
    QVERIFY(!rig.rules().isChannelFocused());
    QCOMPARE(rig.handlerFocus(), -1);

    // The countdown runs from the off report.
    rig.advance(59999);
    // The off report came at 500 ms, so Preset 0 is due at 60500 ms on the rig's clock. The count
    // of 0 also shows that the off report stopped channel 3's trigger, which was due at 1000 ms.
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    QVERIFY(rig.presetRequests().isEmpty());
    rig.advance(1);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(-1, 0, true)});
    // enableMoveDefault has to be the record directly before setPreset, so the two indexes differ
    // by exactly one.
    const QStringList names = rig.names();
    QCOMPARE(names.indexOf(QStringLiteral("enableMoveDefault")) + 1, names.indexOf(QStringLiteral("setPreset")));
    QCOMPARE(logs->count(QStringLiteral("SocketTcpConnect .. sendGoDefaultPreset .. cameraIp=127.0.0.1, cameraID=")), 1);
}

void TestTrackingRules::otherChannelNeverTakesFocus()
{
    RulesRig rig(QStringLiteral("Shure"));
    rig.connect();
    rig.on(3);
    // Channel 3's trigger is 400 ms old when channel 5 comes and goes. 400 + 600 makes 1000, so
    // the request is there on time only if the other channel neither stops nor restarts the
    // trigger.
    rig.advance(400);
    rig.on(5);
    rig.off(5);
    rig.advance(600);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(3, 3, false)});
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{3});
    QVERIFY(rig.channels(QStringLiteral("configChannelLabelUnfocus")).isEmpty());
    // An off report for a channel without the focus sends no finish report, because nothing has
    // finished for the focused talker.
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 0);
}

void TestTrackingRules::offWhileSameChannelKeepsFocus()
{
    RulesRig rig(QStringLiteral("AudioTechnica"));
    rig.connect();

    rig.on(2);
    // While the same-channel flag is set, an off report for the focused channel still sends the
    // finish report but leaves the label and the focus alone. Once the flag is cleared further
    // down, the same off report ends the focus.
    rig.same(true);
    rig.off(2);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 1);
    QVERIFY(rig.channels(QStringLiteral("configChannelLabelUnfocus")).isEmpty());
    QVERIFY(rig.rules().isChannelFocused());
    QCOMPARE(rig.handlerFocus(), 2);

    // The trigger keeps running for the kept focus.
    rig.advance(1000);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(2, 2, false)});

    rig.same(false);
    rig.off(2);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 2);
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), QList<int>{2});
    QVERIFY(!rig.rules().isChannelFocused());
}

void TestTrackingRules::polledBrandRepeat_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("sameFirst");
    QTest::addColumn<bool>("expectRequest");

    // For a polled brand, a second on report of the focused channel stops the running trigger
    // unless the same-channel flag was set before it. For the other brands the repeat changes
    // nothing and the request comes.
    QTest::newRow("Yamaha repeat stops the trigger") << QStringLiteral("Yamaha") << false << false;
    QTest::newRow("Yamaha same channel keeps it") << QStringLiteral("Yamaha") << true << true;
    QTest::newRow("Sennheiser TCP") << QStringLiteral("Sennheiser") << false << false;
    QTest::newRow("Sennheiser UDP") << QStringLiteral("Sennheiser EWDXEM") << false << false;
    QTest::newRow("Sennheiser TCCM") << QStringLiteral("Sennheiser TCCM") << false << false;
    QTest::newRow("ClearOne telnet") << QStringLiteral("Clearone") << false << false;
    QTest::newRow("ClearOne TCP") << QStringLiteral("Clearone BMA360D") << false << false;
    QTest::newRow("Nureva") << QStringLiteral("Nureva") << false << false;
    QTest::newRow("Nureva same channel keeps it") << QStringLiteral("Nureva") << true << true;
    QTest::newRow("Shure is not polled") << QStringLiteral("Shure") << false << true;
    QTest::newRow("Audio-Technica is not polled") << QStringLiteral("AudioTechnica") << false << true;
    QTest::newRow("Biamp is not polled") << QStringLiteral("Biamp") << false << true;
}

void TestTrackingRules::polledBrandRepeat()
{
    QFETCH(QString, brand);
    QFETCH(bool, sameFirst);
    QFETCH(bool, expectRequest);

    RulesRig rig(brand);
    rig.connect();
    rig.on(4);
    rig.advance(300);
    if (sameFirst)
        rig.same(true);
    rig.on(4);
    // The repeat comes at 300 ms. The wait goes past both 1000 ms (counted from the first report)
    // and 1300 ms (counted from the repeat), so a missing request means the trigger was stopped
    // and not just restarted.
    rig.advance(5000);
    QCOMPARE(rig.presetRequests().size(), expectRequest ? 1 : 0);
    // The focus stays either way.
    QVERIFY(rig.rules().isChannelFocused());
}

void TestTrackingRules::silenceGoesToPresetZero_data()
{
    QTest::addColumn<QString>("goBack");
    QTest::addColumn<int>("expectedAfterSilence");

    // The go-back time is text holding milliseconds. Both 0 and text that is not a number switch
    // the countdown off, so those rows expect no Preset 0 at any point of the test.
    QTest::newRow("go-back 60000") << QStringLiteral("60000") << 1;
    QTest::newRow("go-back 0 is off") << QStringLiteral("0") << 0;
    QTest::newRow("go-back not a number is off") << QStringLiteral("soon") << 0;
}

void TestTrackingRules::silenceGoesToPresetZero()
{
    QFETCH(QString, goBack);
    QFETCH(int, expectedAfterSilence);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = goBack;
    RulesRig rig(d);
    rig.connect();

    talk(rig, 1);
    QCOMPARE(requestsFor(rig, 1), 1);
    // The countdown starts when the talk ends, so the limit is exact: nothing at 59999 ms, and the
    // request one millisecond later.
    rig.advance(59999);
    QCOMPARE(requestsFor(rig, -1), 0);
    rig.advance(1);
    QCOMPARE(requestsFor(rig, -1), expectedAfterSilence);
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), expectedAfterSilence);
    // Once: no countdown restarts by itself.
    rig.advance(600000);
    QCOMPARE(requestsFor(rig, -1), expectedAfterSilence);

    // The next report that leaves no focus starts a new countdown.
    rig.on(2);
    rig.advance(200);
    rig.off(2);
    rig.advance(60000);
    // Channel 2 talked for only 200 ms and never reached its trigger, yet its off report starts a
    // countdown like any other. The total is then 2 in the first row and stays 0 in the rows with
    // the countdown off.
    QCOMPARE(requestsFor(rig, -1), 2 * expectedAfterSilence);
    if (expectedAfterSilence)
        QCOMPARE(rig.presetRequests().last(), request(-1, 0, true));
}

void TestTrackingRules::cameraAddressing_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("usbCamera"); // empty: no USB camera
    QTest::addColumn<bool>("expectRequests");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<QString>("expectedIp");

    // A request names its camera by IP or by id, not by both: the logged-in IP camera leaves the
    // id empty and the USB camera leaves the IP empty. When both are present the IP camera is
    // used, and with neither no request is sent.
    QTest::newRow("IP camera logged in") << true << QString() << true << QString() << TrackingGroup::cameraIp();
    QTest::newRow("logged-in IP camera wins over USB")
        << true << QStringLiteral("usb-7") << true << QString() << TrackingGroup::cameraIp();
    QTest::newRow("USB camera") << false << QStringLiteral("usb-7") << true << QStringLiteral("usb-7") << QString();
    QTest::newRow("no camera") << false << QString() << false << QString() << QString();
}

void TestTrackingRules::cameraAddressing()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, usbCamera);
    QFETCH(bool, expectRequests);
    QFETCH(QString, expectedId);
    QFETCH(QString, expectedIp);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = QStringLiteral("5000");
    RulesRig rig(d);
    rig.connect(loggedIn);
    if (!usbCamera.isEmpty())
        rig.rules().setCameraConnectState(true, usbCamera);

    talk(rig, 6);
    rig.advance(5000);
    // Only the talker's trigger sends a preparation. Preset 0 goes out without one, so the count
    // is 1 although two requests follow when a camera is there.
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    // enableMoveDefault goes out before every Preset 0, also when none is sent.
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 1);
    if (!expectRequests) {
        QVERIFY(rig.presetRequests().isEmpty());
        return;
    }
    QCOMPARE(rig.presetRequests(),
             (QList<QVariantList>{request(6, 6, false, expectedId, expectedIp),
                                  request(-1, 0, true, expectedId, expectedIp)}));
    // The finish report carries the addressing that is left.
    const QVariantList finish =
        rig.recordsNamed(QStringLiteral("handleFocusedDeviceFinish")).first().args;
    QCOMPARE(finish, (QVariantList{expectedId, expectedIp}));
}

void TestTrackingRules::groupStateBlocksRequest_data()
{
    QTest::addColumn<QString>("linkState");
    QTest::addColumn<QString>("remoteControl");
    QTest::addColumn<bool>("expectRequest");

    // An empty remoteControl counts as not paused, the same as "false".
    QTest::newRow("linked") << QStringLiteral("true") << QStringLiteral("false") << true;
    QTest::newRow("remote control empty") << QStringLiteral("true") << QString() << true;
    QTest::newRow("not linked") << QStringLiteral("false") << QStringLiteral("false") << false;
    QTest::newRow("paused by remote control") << QStringLiteral("true") << QStringLiteral("true") << false;
}

void TestTrackingRules::groupStateBlocksRequest()
{
    QFETCH(QString, linkState);
    QFETCH(QString, remoteControl);
    QFETCH(bool, expectRequest);

    RulesRig rig(QStringLiteral("Shure"));
    rig.connect();
    PTZDevice d = rig.device();
    d.linkState = linkState;
    d.remoteControl = remoteControl;
    rig.updateDevice(d);

    rig.on(2);
    rig.advance(1000);
    // The group state holds back only the final request. Trigger, preparation and focus go on as
    // usual, so the count is 1 in the blocked rows too.
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    QCOMPARE(rig.presetRequests().size(), expectRequest ? 1 : 0);
    // The log line comes before the group check.
    QCOMPARE(logs->count(QStringLiteral("linkState=%1, triggerPresetTime=1000, presetValue=2, focusChannelId=2")
                             .arg(linkState)),
             1);
    QVERIFY(rig.rules().isChannelFocused());
}

void TestTrackingRules::answerFromGroupRecord_data()
{
    QTest::addColumn<int>("recordOf");      // 0: the group, 1: another group
    QTest::addColumn<QString>("stored");    // stored value of channel 2 in the record
    QTest::addColumn<QString>("linkState");
    QTest::addColumn<QString>("remoteControl");
    QTest::addColumn<int>("expectedPreset"); // -1: no request

    QTest::newRow("changed preset") << 0 << QStringLiteral("7#0") << QStringLiteral("true")
                                    << QStringLiteral("false") << 6;
    // The foreign record differs in preset, link state and pause all at once. Had its preset been
    // taken over, the request would be for 6; had its state been, there would be none. Preset 2 is
    // the one channel 2 had before.
    QTest::newRow("another group's record") << 1 << QStringLiteral("7#0") << QStringLiteral("false")
                                            << QStringLiteral("true") << 2;
    QTest::newRow("switched off") << 0 << QStringLiteral("7#0") << QStringLiteral("false")
                                  << QStringLiteral("false") << -1;
    QTest::newRow("paused by remote control") << 0 << QStringLiteral("7#0") << QStringLiteral("true")
                                              << QStringLiteral("true") << -1;
}

// The window answers a preset preparation without a list: the request comes
// from the record the group's rules were handed when the group last changed,
// and a record of another group changes nothing.
void TestTrackingRules::answerFromGroupRecord()
{
    QFETCH(int, recordOf);
    QFETCH(QString, stored);
    QFETCH(QString, linkState);
    QFETCH(QString, remoteControl);
    QFETCH(int, expectedPreset);

    RulesRig rig(QStringLiteral("Shure"));
    rig.connect();
    rig.answerFromRecord();
    PTZDevice d = rig.device();
    d.did = quint32(RulesRig::kDeviceId + recordOf);
    d.setChannel(3, stored);
    d.linkState = linkState;
    d.remoteControl = remoteControl;
    rig.handOver(d);
    // The handler's channel list has to follow the group's own record and keep 3#0 when the record
    // belongs to another group. Index 2 here and 3 in setChannel are the same channel, counted
    // from 0 and from 1.
    QCOMPARE(rig.handlerChannels().value(2), recordOf == 0 ? stored : QStringLiteral("3#0"));

    rig.on(2);
    rig.advance(1000);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    if (expectedPreset < 0)
        QVERIFY(rig.presetRequests().isEmpty());
    else
        QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(2, expectedPreset, false)});
}

void TestTrackingRules::clearFocusAfterPositionReports()
{
    RulesRig rig(QStringLiteral("Shure"));
    rig.rules().setTriggerTime(2000, 0, 0, 5000, 5000, 0); // clear-focus time 2500
    rig.connect();
    rig.audio(2, true);
    rig.on(2);
    rig.rules().restartClearFocusTimer();
    rig.advance(2000);
    rig.rules().restartClearFocusTimer(); // restarts the time
    // The second restart comes at 2000 ms, before the first 2500 ms are over, so the focus is due
    // to end at 4500 ms. This check stands at 4499 ms and would fail if the restart were ignored.
    rig.advance(2499);
    QVERIFY(rig.rules().isChannelFocused());
    // Emptying the records here leaves only what the last millisecond causes, so the names can be
    // compared as one exact, ordered list: indicator, label, then the finish report.
    rig.clearRecords();
    rig.advance(1);
    QVERIFY(!rig.rules().isChannelFocused());
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("configAudioIndicatorHide"),
                                       QStringLiteral("configChannelLabelUnfocus"),
                                       QStringLiteral("handleFocusedDeviceFinish")}));
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorHide")), QList<int>{2});
}

void TestTrackingRules::outOfRangeOnReports_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("audioReport"); // audio-signal report instead of a channel state

    // chNum is set to 128 in the test, so 127 is the last channel and 128 the first number past
    // it. INT_MIN and INT_MAX are the ends of int, where an index calculation that subtracts or
    // adds one would overflow.
    for (int channel : {-1, -5, 128, 1000, int(INT_MIN), int(INT_MAX)}) {
        QTest::addRow("state on %d", channel) << channel << false;
        QTest::addRow("audio on %d", channel) << channel << true;
    }
}

void TestTrackingRules::outOfRangeOnReports()
{
    QFETCH(int, channel);
    QFETCH(bool, audioReport);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.chNum = QStringLiteral("128");
    d.multipleSpeaker = 0x21;
    RulesRig rig(d);
    rig.connect();

    if (audioReport) {
        // The bad channel is paired with channel 5 under code 0x21, where two channels with audio
        // are enough for DS. If the bad one were counted, DS would begin within the 2000 ms below.
        rig.audio(channel, true);
        rig.audio(5, true);
    } else {
        rig.on(channel);
    }
    rig.advance(2000);
    QVERIFY(!rig.names().contains(QStringLiteral("configChannelLabelFocus")));
    QVERIFY(!rig.channels(QStringLiteral("configAudioIndicatorShow")).contains(channel));
    QVERIFY(!rig.rules().isInMultipleSpeakerDS());
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    // One refused report gives one log line. The valid audio report of channel 5 adds none.
    QCOMPARE(logs->count(kOutOfRange), 1);

    // A real talker takes the focus.
    rig.on(5);
    rig.advance(1000);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(5, 5, false)});
}

void TestTrackingRules::offReportsOutOfRangePass()
{
    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = QStringLiteral("3000");
    RulesRig rig(d);
    rig.connect();
    // A handler's "-1 off" counts as a report that leaves no focus.
    rig.off(-1);
    rig.audio(-1, false);
    rig.advance(3000);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(-1, 0, true)});
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorHide")), QList<int>{-1});
    // The range check covers on reports. The off reports for -1 pass without a line, start the
    // countdown and send the hide with -1 as given.
    QCOMPARE(logs->count(kOutOfRange), 0);
}

void TestTrackingRules::presetZeroConsoleLines_data()
{
    QTest::addColumn<bool>("consoleOn");
    QTest::newRow("console on") << true;
    QTest::newRow("console off") << false;
}

void TestTrackingRules::presetZeroConsoleLines()
{
    QFETCH(bool, consoleOn);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Sennheiser"));
    d.goBackDefaultTime = QStringLiteral("10000");
    d.farEndSpeakerTriggerTime = 2000;
    d.multipleSpeaker = 0x11;
    RulesRig rig(d);
    rig.rules().setConsoleLogEnabled(consoleOn);
    rig.connect();

    // The ways to Preset 0 follow one after another so that none hides the next: silence at 10000
    // ms, the far end 2000 ms later, then talkers 1, 2, 1, whose third trigger enters CM.
    rig.off(3); // silence: the countdown runs
    rig.advance(10000);
    rig.farEnd(true);
    rig.advance(2000);
    rig.farEnd(false);
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);

    QStringList lines;
    for (const RulesRig::Record &r : rig.recordsNamed(QStringLiteral("handleMicConsoleLog")))
        lines << r.args.value(0).toString();
    const QStringList expected{QStringLiteral("Time to go to Preset 0."), QStringLiteral("Far end speaker go to Preset 0."),
                               QStringLiteral("Multiple speakers go to Preset 0.")};
    QCOMPARE(lines, consoleOn ? expected : QStringList());
    // Switching the console off removes the lines but not the movements. Channel 1's second talk
    // has no request of its own in the list, because entering CM sends Preset 0 in its place. The
    // far end uses -2 as its channel, silence and CM use -1.
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 3);
    QCOMPARE(rig.presetRequests(),
             (QList<QVariantList>{request(-1, 0, true), request(-2, 0, false), request(1, 1, false),
                                  request(2, 2, false), request(-1, 0, true)}));
}

void TestTrackingRules::reportsDropped_data()
{
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<int>("groupId");  // of the record in the device list
    QTest::addColumn<int>("channel");

    // Each row breaks one thing a report needs: a handler, a record of the group in the device
    // list, or a channel below chNum. Channels count from 0, so with a chNum of 8 the last valid
    // one is 7.
    QTest::newRow("no handler yet") << false << int(TrackingGroup::kDeviceId) << 3;
    QTest::newRow("group not in the device list") << true << 8 << 3;
    QTest::newRow("channel not below chNum") << true << int(TrackingGroup::kDeviceId) << 8;
}

void TestTrackingRules::reportsDropped()
{
    QFETCH(bool, withHandler);
    QFETCH(int, groupId);
    QFETCH(int, channel);

    PTZDevice d = TrackingGroup::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = QStringLiteral("2000");
    d.did = groupId;
    RulesRig rig(d);
    if (withHandler)
        rig.connect();

    rig.on(channel);
    rig.advance(1000);
    rig.off(channel);
    // The go-back time is 2000 ms, so this wait is long enough to show a countdown that a dropped
    // off report had started by mistake.
    rig.advance(60000);
    // No focus change and no go-to-Preset-0 countdown.
    QVERIFY(!rig.rules().isChannelFocused());
    QVERIFY(rig.channels(QStringLiteral("configChannelLabelFocus")).isEmpty());
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 0);
    QVERIFY(rig.presetRequests().isEmpty());
    QCOMPARE(rig.handlerFocus(), -1);
}

// Makes a main with a QCoreApplication, so the test needs no display. The moc file is included
// after it because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestTrackingRules)
#include "tst_mictracking_rules.moc"
