// The tracking rules as the engine runs them, driven by a scripted handler
// and a clock moved by hand: what depends on the engine's link (a change of
// timing values while connected or not, out-of-range reports logged once per
// connection), the channel list handed to the handler, and the rules'
// repaints next to the engine's own relays. The rules alone are tested in
// tst_tracking_rules and tst_tracking_speakers.
#include "MicLogCapture.h"
#include "ScriptedMicHandler.h"
#include "TrackingRig.h"
#include "mic/SocketTcpConnect.h"
#include "mic/VoiceTrackingRules.h"

#include <QtTest>

#include <memory>

namespace {

// The tests count this text in the captured log to tell that CM has ended, and that it ended once
// and not twice, so it has to follow the engine's wording.
const QString kQuitCm = QStringLiteral("((((Quit multiple speaker mode - CM))))");
const QString kOutOfRange = QStringLiteral("channel out of range");

// One talker segment: on, held for the trigger time, off.
void talk(TrackingRig &rig, int channel, int holdMs = 1000)
{
    rig.handler()->on(channel);
    // The hold is a jump of the rig's clock made while the channel is still on, so a talk of 1000
    // ms costs no real waiting.
    rig.advance(holdMs);
    rig.handler()->off(channel);
    rig.drain();
}

} // namespace

// A test builds its own TrackingRig on the stack, feeds it through the scripted handler, moves the
// clock or drains, and then reads the engine's state, the window's records or the captured log.
// The log capture is the one object that outlives a test, which is why init() empties it.
class TestMicTracking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void setTriggerTimeEndsCm_data();
    void setTriggerTimeEndsCm();
    void coordinatesMode();
    void outOfRangeLoggedOncePerConnection();
    void updateChannelStateRepaints();
    void rulesSignalsRelayed_data();
    void rulesSignalsRelayed();

private:
    std::unique_ptr<MicLogCapture> logs;
};

void TestMicTracking::initTestCase()
{
    logs.reset(new MicLogCapture());
}

void TestMicTracking::init()
{
    // QtTest calls this before each test function and each data row. Without it the quit line
    // logged by the "connected" row would still be there for the "disconnected" row, which expects
    // a count of 0 after the timing change.
    logs->clear();
}

void TestMicTracking::setTriggerTimeEndsCm_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("connected: CM ends at once") << true;
    QTest::newRow("disconnected: CM runs its time") << false;
}

void TestMicTracking::setTriggerTimeEndsCm()
{
    QFETCH(bool, connected);

    // Bosch over HTTP closes its link at once on socketDisconnect().
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Bosch CCS"));
    // The same value goes into setTriggerTime() below as its third argument.
    d.multipleSpeaker = 0x11;
    TrackingRig rig(d);
    rig.connect();
    // Two talkers taking turns (1, 2, 1), each held for 1000 ms, bring the engine into CM.
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    // The starting point has to be proven here. Otherwise the connected row's later "not in CM"
    // could hold simply because CM was never entered.
    QVERIFY(rig.engine()->isInMultipleSpeakerCM());
    if (!connected) {
        rig.engine()->socketDisconnect();
        // Checked with no drain and no clock step in between, so the link has to be closed by the
        // time socketDisconnect() returns.
        QCOMPARE(rig.engine()->getSocketStatus(), 3);
    }
    // This second passes before the change and does not count towards the quit time checked below,
    // which runs a full 5000 ms from setTriggerTime().
    rig.advance(1000);

    rig.engine()->setTriggerTime(1000, 0, 0x11, 5000, 5000, 0);
    // The clock has not moved since the call, so in the connected row CM has to end inside
    // setTriggerTime() itself and not through a timer.
    QCOMPARE(rig.engine()->isInMultipleSpeakerCM(), !connected);
    QCOMPARE(logs->count(kQuitCm), connected ? 1 : 0);
    if (connected) {
        // With CM gone, a new talker gets the focus on the report alone, without any clock step.
        rig.handler()->on(3);
        QVERIFY(rig.engine()->getIsChannelFocused());
        return;
    }
    // Not stuck: CM still ends its quit time after the change.
    rig.advance(4999);
    // The boundary is exact: 4999 ms after the change CM still holds, and one more millisecond,
    // 5000 in all, ends it.
    QVERIFY(rig.engine()->isInMultipleSpeakerCM());
    rig.advance(1);
    QVERIFY(!rig.engine()->isInMultipleSpeakerCM());
    QCOMPARE(logs->count(kQuitCm), 1);
}

void TestMicTracking::coordinatesMode()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    // This page value puts the engine into the coordinates mode. It is set on the device before
    // the rig is built from it.
    d.modePage = QStringLiteral("1");
    // A go-back time is configured on purpose. The 60000 ms waited further down is far longer, so
    // a countdown would have had time to show itself.
    d.goBackDefaultTime = QStringLiteral("5000");
    TrackingRig rig(d);
    rig.connect();

    rig.handler()->on(2);
    rig.drain();
    // The label is focused after on() and a drain alone. No trigger time has to pass in this mode.
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{2});
    QVERIFY(rig.engine()->getIsChannelFocused());
    QVERIFY(!rig.clock().isArmed(QStringLiteral("triggerTimer")));
    // Waiting on a talker who is still on shows that no preset is prepared later either, beyond
    // the timer not being armed right now.
    rig.advance(10000);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);

    rig.handler()->off(2);
    rig.drain();
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), QList<int>{2});
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 1);
    // No countdown from silence or from mute-all.
    emit rig.handler()->emitMuteAll(true);
    rig.advance(60000);
    QVERIFY(rig.presetRequests().isEmpty());
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 0);
    // Mute-all starts no countdown here, but it still has to reach the main window.
    QCOMPARE(rig.count(QStringLiteral("handleMuteAll")), 1);

    // A preset answer only refreshes the device list.
    emit rig.handler()->emitMuteAll(false);
    rig.handler()->on(3);
    // The changed channel list is put on a copy of the device, and the engine learns of it through
    // prepareSetPreset().
    PTZDevice changed = rig.window().device(TrackingRig::kDeviceId);
    changed.setChannel(4, QStringLiteral("9#0"));
    rig.engine()->prepareSetPreset({changed});
    rig.drain();
    // Channels count from 1 and the list from 0, so channel 4 is found at index 3. The engine's
    // list and the handler's list are checked apart because both have to take the change.
    QCOMPARE(rig.engine()->getChList().value(3), QStringLiteral("9#0"));
    QCOMPARE(rig.handler()->getChList().value(3), QStringLiteral("9#0"));
    // Channel 3 is on at this moment, yet the answer must not lead to a preset request.
    QVERIFY(rig.presetRequests().isEmpty());

    // Talker positions travel to the main window.
    emit rig.handler()->sendCoordinate({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("pos"));
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("transferCoordinate")), 1);
}

void TestMicTracking::outOfRangeLoggedOncePerConnection()
{
    TrackingRig rig(QStringLiteral("Bosch CCS"));
    rig.connect();
    rig.handler()->on(-1);
    rig.handler()->audio(200, true);
    rig.handler()->on(300);
    // Three reports, two through on() and one through audio(), with numbers below and above the
    // range, share one log entry.
    QCOMPARE(logs->count(kOutOfRange), 1);

    // Closing and reopening the link allows one more entry. The log is not cleared in between, so
    // the expected total is 1 + 1 = 2, although five bad reports were sent.
    rig.engine()->socketDisconnect();
    rig.connect();
    rig.handler()->on(-7);
    rig.handler()->on(-8);
    QCOMPARE(logs->count(kOutOfRange), 2);
}

void TestMicTracking::updateChannelStateRepaints()
{
    TrackingRig rig(QStringLiteral("Shure"));
    rig.connect();
    rig.handler()->audio(1, true);
    rig.handler()->audio(3, true);
    rig.handler()->audio(1, true); // no duplicate
    rig.handler()->on(3);
    rig.drain();
    // The records made while the state was built up are dropped, so what follows counts the
    // repaint alone.
    rig.window().clearRecords();

    rig.engine()->updateChannelState();
    rig.drain();
    // The order matters: indicators of the live channels first, then the focused label. Channel 1
    // was reported twice but gives one indicator, so there are three records and not four.
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("configAudioIndicatorShow"),
                                       QStringLiteral("configAudioIndicatorShow"),
                                       QStringLiteral("configChannelLabelFocus")}));
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorShow")), (QList<int>{1, 3}));
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{3});
    QCOMPARE(logs->count(QStringLiteral("updateChannelState .. deviceID=7, micBrandName=Shure, port=2202, isMuteAll=0")), 1);

    // Muted: nothing is repainted.
    emit rig.handler()->emitMuteAll(true);
    rig.drain();
    rig.window().clearRecords();
    rig.engine()->updateChannelState();
    // Both ways of asking for a repaint are tried, since each has to respect the mute.
    rig.engine()->reconfigChannelUi();
    rig.drain();
    QVERIFY(rig.window().records().isEmpty());
    // Unmuted: the live channels come back at once.
    emit rig.handler()->emitMuteAll(false);
    rig.drain();
    // The channel state survives the mute, so no new report from the handler is needed. The rules'
    // three repaints come before the engine's own handleMuteAll relay.
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("configAudioIndicatorShow"),
                                       QStringLiteral("configAudioIndicatorShow"),
                                       QStringLiteral("configChannelLabelFocus"),
                                       QStringLiteral("handleMuteAll")}));
}

void TestMicTracking::rulesSignalsRelayed_data()
{
    QTest::addColumn<QString>("signal");  // of the rules
    QTest::addColumn<QString>("record");  // the main window's slot
    // The device id is left out of these lists because the record keeps it in a field of its own,
    // which the test compares separately.
    QTest::addColumn<QVariantList>("args");

    const QVariant zone(QStringLiteral("zone 1"));
    QTest::newRow("preset preparation") << QStringLiteral("presetPreparationRequested")
                                        << QStringLiteral("prepareSetPreset") << QVariantList{};
    QTest::newRow("preset request") << QStringLiteral("presetRequested") << QStringLiteral("setPreset")
                                    << QVariantList{QStringLiteral("usb-1"), QStringLiteral("127.0.0.9"), 4, 3, true};
    QTest::newRow("Preset 0 announced") << QStringLiteral("moveDefaultEnabled")
                                        << QStringLiteral("enableMoveDefault") << QVariantList{};
    QTest::newRow("talker finished") << QStringLiteral("focusedTalkerFinished")
                                     << QStringLiteral("handleFocusedDeviceFinish")
                                     << QVariantList{QStringLiteral("usb-1"), QStringLiteral("127.0.0.9")};
    QTest::newRow("indicator shown") << QStringLiteral("audioIndicatorShown")
                                     << QStringLiteral("configAudioIndicatorShow") << QVariantList{5};
    QTest::newRow("indicator hidden") << QStringLiteral("audioIndicatorHidden")
                                      << QStringLiteral("configAudioIndicatorHide") << QVariantList{5};
    QTest::newRow("label focused") << QStringLiteral("channelLabelFocused")
                                   << QStringLiteral("configChannelLabelFocus") << QVariantList{5, zone};
    QTest::newRow("label unfocused") << QStringLiteral("channelLabelUnfocused")
                                     << QStringLiteral("configChannelLabelUnfocus") << QVariantList{5, zone};
    QTest::newRow("position cleared") << QStringLiteral("positionCleared") << QStringLiteral("clearPosition")
                                      << QVariantList{};
    QTest::newRow("console line") << QStringLiteral("consoleLine") << QStringLiteral("handleMicConsoleLog")
                                  << QVariantList{QStringLiteral("Time to go to Preset 0.")};
}

void TestMicTracking::rulesSignalsRelayed()
{
    QFETCH(QString, signal);
    QFETCH(QString, record);
    QFETCH(QVariantList, args);

    TrackingRig rig(QStringLiteral("Shure"));
    rig.connect();
    // The rules object is reached as a QObject child of the engine. If it were no longer a child,
    // findChild() would return null and the check below would stop the test.
    auto *rules = rig.engine()->findChild<VoiceTrackingRules *>();
    QVERIFY(rules);
    const int id = TrackingRig::kDeviceId;
    const QVariant zone(QStringLiteral("zone 1"));
    // The signals differ in their parameters, so each is emitted by hand. A new data row needs its
    // own branch here. Without one nothing is emitted and the comparison of names fails.
    if (signal == QLatin1String("presetPreparationRequested"))
        emit rules->presetPreparationRequested(id);
    else if (signal == QLatin1String("presetRequested"))
        emit rules->presetRequested(id, QStringLiteral("usb-1"), QStringLiteral("127.0.0.9"), 4, 3, true);
    else if (signal == QLatin1String("moveDefaultEnabled"))
        emit rules->moveDefaultEnabled(id);
    else if (signal == QLatin1String("focusedTalkerFinished"))
        emit rules->focusedTalkerFinished(id, QStringLiteral("usb-1"), QStringLiteral("127.0.0.9"));
    else if (signal == QLatin1String("audioIndicatorShown"))
        emit rules->audioIndicatorShown(5, id);
    else if (signal == QLatin1String("audioIndicatorHidden"))
        emit rules->audioIndicatorHidden(5, id);
    else if (signal == QLatin1String("channelLabelFocused"))
        emit rules->channelLabelFocused(5, id, zone);
    else if (signal == QLatin1String("channelLabelUnfocused"))
        emit rules->channelLabelUnfocused(5, id, zone);
    else if (signal == QLatin1String("positionCleared"))
        emit rules->positionCleared(id);
    else if (signal == QLatin1String("consoleLine"))
        emit rules->consoleLine(id, QStringLiteral("Time to go to Preset 0."));
    rig.drain();
    // Exactly one record is expected, which catches a lost relay as well as a signal connected
    // twice. It also guards the first() calls below, since a failed QCOMPARE returns before they
    // run on an empty list.
    QCOMPARE(rig.names(), QStringList{record});
    QCOMPARE(rig.window().records().first().deviceId, id);
    QCOMPARE(rig.window().records().first().args, args);
}

QTEST_GUILESS_MAIN(TestMicTracking)
#include "tst_mictracking_states.moc"
