// The voice-tracking state machine of one group's engine, driven by a
// scripted handler and a clock moved by hand: focus, trigger, go-to-Preset-0,
// camera addressing, multiple speakers (CM and DS), far-end speaker,
// coordinates mode, clear focus and out-of-range reports.
#include "MicLogCapture.h"
#include "ScriptedMicHandler.h"
#include "TrackingRig.h"
#include "mic/SocketTcpConnect.h"

#include <QtTest>

#include <memory>

namespace {

const QString kEnterCm = QStringLiteral("((((Enter multiple speaker mode: back to preset 0))))");
const QString kQuitCm = QStringLiteral("((((Quit multiple speaker mode - CM))))");
const QString kOutOfRange = QStringLiteral("channel out of range");

QVariantList request(int channel, int preset, bool flag, const QString &cameraId = QString(),
                     const QString &cameraIp = TrackingRig::kCameraIp)
{
    return {cameraId, cameraIp, channel, preset, flag};
}

// Requests for one channel (-1 Preset 0 after silence or several speakers,
// -2 far end).
int requestsFor(const TrackingRig &rig, int channel)
{
    int n = 0;
    for (const QVariantList &args : rig.presetRequests()) {
        if (args.value(2).toInt() == channel)
            ++n;
    }
    return n;
}

// One talker segment: on, held for the trigger time, off.
void talk(TrackingRig &rig, int channel, int holdMs = 1000)
{
    rig.handler()->on(channel);
    rig.advance(holdMs);
    rig.handler()->off(channel);
    rig.drain();
}

} // namespace

class TestMicTracking : public QObject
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
    void cmTriggers_data();
    void cmTriggers();
    void cmQuitsAfterQuitTime();
    void setTriggerTimeEndsCm_data();
    void setTriggerTimeEndsCm();
    void dsMode_data();
    void dsMode();
    void dsHeldTooShortDoesNothing();
    void dsEndFocusesRemainingChannel();
    void farEndSpeaker_data();
    void farEndSpeaker();
    void farEndOffBeforeTime();
    void farEndResetsFocus();
    void farEndStopsCountdown();
    void coordinatesMode();
    void cmEndingInCoordinatesModeClearsPosition();
    void clearFocusAfterPositionReports();
    void outOfRangeOnReports_data();
    void outOfRangeOnReports();
    void outOfRangeLoggedOncePerConnection();
    void offReportsOutOfRangePass();
    void updateChannelStateRepaints();
    void presetZeroConsoleLines_data();
    void presetZeroConsoleLines();

private:
    std::unique_ptr<MicLogCapture> logs;
};

void TestMicTracking::initTestCase()
{
    logs.reset(new MicLogCapture());
}

void TestMicTracking::init()
{
    logs->clear();
}

void TestMicTracking::oneTalkerHeld_data()
{
    QTest::addColumn<QString>("stored");     // stored value of channel 3
    QTest::addColumn<int>("repeatAtMs");     // a repeated on report, -1 none
    QTest::addColumn<int>("expectedPreset"); // -1: no request

    QTest::newRow("1#0 requests preset 0") << QStringLiteral("1#0") << -1 << 0;
    QTest::newRow("12#1 requests preset 11") << QStringLiteral("12#1") << -1 << 11;
    QTest::newRow("0 has no preset") << QStringLiteral("0") << -1 << -1;
    QTest::newRow("0#0 has no preset") << QStringLiteral("0#0") << -1 << -1;
    QTest::newRow("text has no preset") << QStringLiteral("abc#2") << -1 << -1;
    QTest::newRow("repeat does not restart the trigger") << QStringLiteral("5#0") << 600 << 4;
}

void TestMicTracking::oneTalkerHeld()
{
    QFETCH(QString, stored);
    QFETCH(int, repeatAtMs);
    QFETCH(int, expectedPreset);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.setChannel(4, stored);
    TrackingRig rig(d);
    rig.connect();

    const QVariant zone(QStringLiteral("zone 2"));
    rig.handler()->on(3, zone);
    if (repeatAtMs >= 0) {
        rig.advance(repeatAtMs);
        rig.handler()->on(3);
        rig.advance(999 - repeatAtMs);
    } else {
        rig.advance(999);
    }
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{3});
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("configChannelLabelFocus")).first().args.value(1), zone);
    QCOMPARE(rig.handler()->getFocusedChannel(), 3);

    rig.advance(1);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    if (expectedPreset < 0)
        QVERIFY(rig.presetRequests().isEmpty());
    else
        QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(3, expectedPreset, false)});

    rig.advance(60000);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    QCOMPARE(rig.presetRequests().size(), expectedPreset < 0 ? 0 : 1);
    QVERIFY(rig.engine()->getIsChannelFocused());
    QCOMPARE(logs->count(QStringLiteral("!!#prepareSetPreset")), expectedPreset < 0 ? 0 : 1);
}

void TestMicTracking::talkerStopsBeforeTrigger()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = QStringLiteral("60000");
    TrackingRig rig(d);
    rig.connect();

    rig.handler()->on(3);
    rig.handler()->on(5);
    rig.advance(500);
    rig.handler()->off(3);
    rig.drain();
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{3});
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), QList<int>{3});
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 1);
    QVERIFY(!rig.engine()->getIsChannelFocused());
    QCOMPARE(rig.handler()->getFocusedChannel(), -1);

    // The countdown runs from the off report.
    rig.advance(59999);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    QVERIFY(rig.presetRequests().isEmpty());
    rig.advance(1);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(-1, 0, true)});
    const QStringList names = rig.names();
    QCOMPARE(names.indexOf(QStringLiteral("enableMoveDefault")) + 1, names.indexOf(QStringLiteral("setPreset")));
    QCOMPARE(logs->count(QStringLiteral("SocketTcpConnect .. sendGoDefaultPreset .. cameraIp=127.0.0.1, cameraID=")), 1);
}

void TestMicTracking::otherChannelNeverTakesFocus()
{
    TrackingRig rig(QStringLiteral("Shure"));
    rig.connect();
    rig.handler()->on(3);
    rig.advance(400);
    rig.handler()->on(5);
    rig.handler()->off(5);
    rig.advance(600);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(3, 3, false)});
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{3});
    QVERIFY(rig.channels(QStringLiteral("configChannelLabelUnfocus")).isEmpty());
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 0);
}

void TestMicTracking::offWhileSameChannelKeepsFocus()
{
    TrackingRig rig(QStringLiteral("AudioTechnica"));
    rig.connect();

    rig.handler()->on(2);
    rig.handler()->same(true);
    rig.handler()->off(2);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 1);
    QVERIFY(rig.channels(QStringLiteral("configChannelLabelUnfocus")).isEmpty());
    QVERIFY(rig.engine()->getIsChannelFocused());
    QCOMPARE(rig.handler()->getFocusedChannel(), 2);

    // The trigger keeps running for the kept focus.
    rig.advance(1000);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(2, 2, false)});

    rig.handler()->same(false);
    rig.handler()->off(2);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 2);
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), QList<int>{2});
    QVERIFY(!rig.engine()->getIsChannelFocused());
}

void TestMicTracking::polledBrandRepeat_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("sameFirst");
    QTest::addColumn<bool>("expectRequest");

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

void TestMicTracking::polledBrandRepeat()
{
    QFETCH(QString, brand);
    QFETCH(bool, sameFirst);
    QFETCH(bool, expectRequest);

    TrackingRig rig(brand);
    rig.connect();
    rig.handler()->on(4);
    rig.advance(300);
    if (sameFirst)
        rig.handler()->same(true);
    rig.handler()->on(4);
    rig.advance(5000);
    QCOMPARE(rig.presetRequests().size(), expectRequest ? 1 : 0);
    // The focus stays either way.
    QVERIFY(rig.engine()->getIsChannelFocused());
}

void TestMicTracking::silenceGoesToPresetZero_data()
{
    QTest::addColumn<QString>("goBack");
    QTest::addColumn<int>("expectedAfterSilence");

    QTest::newRow("go-back 60000") << QStringLiteral("60000") << 1;
    QTest::newRow("go-back 0 is off") << QStringLiteral("0") << 0;
    QTest::newRow("go-back not a number is off") << QStringLiteral("soon") << 0;
}

void TestMicTracking::silenceGoesToPresetZero()
{
    QFETCH(QString, goBack);
    QFETCH(int, expectedAfterSilence);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = goBack;
    TrackingRig rig(d);
    rig.connect();

    talk(rig, 1);
    QCOMPARE(requestsFor(rig, 1), 1);
    rig.advance(59999);
    QCOMPARE(requestsFor(rig, -1), 0);
    rig.advance(1);
    QCOMPARE(requestsFor(rig, -1), expectedAfterSilence);
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), expectedAfterSilence);
    // Once: no countdown restarts by itself.
    rig.advance(600000);
    QCOMPARE(requestsFor(rig, -1), expectedAfterSilence);

    // The next report that leaves no focus starts a new countdown.
    rig.handler()->on(2);
    rig.advance(200);
    rig.handler()->off(2);
    rig.advance(60000);
    QCOMPARE(requestsFor(rig, -1), 2 * expectedAfterSilence);
    if (expectedAfterSilence)
        QCOMPARE(rig.presetRequests().last(), request(-1, 0, true));
}

void TestMicTracking::cameraAddressing_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("usbCamera"); // empty: no USB camera
    QTest::addColumn<bool>("expectRequests");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<QString>("expectedIp");

    QTest::newRow("IP camera logged in") << true << QString() << true << QString() << TrackingRig::kCameraIp;
    QTest::newRow("logged-in IP camera wins over USB")
        << true << QStringLiteral("usb-7") << true << QString() << TrackingRig::kCameraIp;
    QTest::newRow("USB camera") << false << QStringLiteral("usb-7") << true << QStringLiteral("usb-7") << QString();
    QTest::newRow("no camera") << false << QString() << false << QString() << QString();
}

void TestMicTracking::cameraAddressing()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, usbCamera);
    QFETCH(bool, expectRequests);
    QFETCH(QString, expectedId);
    QFETCH(QString, expectedIp);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = QStringLiteral("5000");
    TrackingRig rig(d);
    rig.connect(loggedIn);
    if (!usbCamera.isEmpty())
        rig.engine()->setCameraConnectState(true, usbCamera);

    talk(rig, 6);
    rig.advance(5000);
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
        rig.window().recordsNamed(QStringLiteral("handleFocusedDeviceFinish")).first().args;
    QCOMPARE(finish, (QVariantList{expectedId, expectedIp}));
}

void TestMicTracking::groupStateBlocksRequest_data()
{
    QTest::addColumn<QString>("linkState");
    QTest::addColumn<QString>("remoteControl");
    QTest::addColumn<bool>("expectRequest");

    QTest::newRow("linked") << QStringLiteral("true") << QStringLiteral("false") << true;
    QTest::newRow("remote control empty") << QStringLiteral("true") << QString() << true;
    QTest::newRow("not linked") << QStringLiteral("false") << QStringLiteral("false") << false;
    QTest::newRow("paused by remote control") << QStringLiteral("true") << QStringLiteral("true") << false;
}

void TestMicTracking::groupStateBlocksRequest()
{
    QFETCH(QString, linkState);
    QFETCH(QString, remoteControl);
    QFETCH(bool, expectRequest);

    TrackingRig rig(QStringLiteral("Shure"));
    rig.connect();
    PTZDevice d = rig.window().device(TrackingRig::kDeviceId);
    d.linkState = linkState;
    d.remoteControl = remoteControl;
    rig.window().updateDevice(d);

    rig.handler()->on(2);
    rig.advance(1000);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    QCOMPARE(rig.presetRequests().size(), expectRequest ? 1 : 0);
    // The log line comes before the group check.
    QCOMPARE(logs->count(QStringLiteral("linkState=%1, triggerPresetTime=1000, presetValue=2, focusChannelId=2")
                             .arg(linkState)),
             1);
    QVERIFY(rig.engine()->getIsChannelFocused());
}

void TestMicTracking::cmTriggers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("talkers");
    QTest::addColumn<QList<int>>("pausesMs"); // before each talker
    QTest::addColumn<QString>("channel5");     // stored value of channel 5
    QTest::addColumn<bool>("entersCm");

    const QList<int> aba{2, 5, 2};
    const QList<int> none{0, 0, 0};
    const QString preset = QStringLiteral("6#0");
    QTest::newRow("0x11 A B A") << 0x11 << aba << none << preset << true;
    QTest::newRow("0x11 A B C") << 0x11 << QList<int>{2, 5, 6} << none << preset << true;
    QTest::newRow("0x11 A A A") << 0x11 << QList<int>{2, 2, 2} << none << preset << false;
    QTest::newRow("0x11 A A B A") << 0x11 << QList<int>{2, 2, 5, 2} << QList<int>{0, 0, 0, 0} << preset << true;
    QTest::newRow("0x11 late A (6 s after B)") << 0x11 << aba << QList<int>{0, 0, 5000} << preset << false;
    QTest::newRow("0x11 oldest 4999 ms back") << 0x11 << aba << QList<int>{0, 1500, 1499} << preset << true;
    QTest::newRow("0x11 oldest 5000 ms back") << 0x11 << aba << QList<int>{0, 1500, 1500} << preset << false;
    QTest::newRow("0x41 A B A with presets") << 0x41 << aba << none << preset << true;
    QTest::newRow("0x41 B without preset not counted") << 0x41 << aba << none << QStringLiteral("0") << false;
    QTest::newRow("0x11 counts B without preset") << 0x11 << aba << none << QStringLiteral("0") << true;
    QTest::newRow("off") << 0 << aba << none << preset << false;
    QTest::newRow("DS code does not count triggers") << 0x21 << aba << none << preset << false;
    QTest::newRow("unknown code") << 0x12 << aba << none << preset << false;
}

void TestMicTracking::cmTriggers()
{
    QFETCH(int, code);
    QFETCH(QList<int>, talkers);
    QFETCH(QList<int>, pausesMs);
    QFETCH(QString, channel5);
    QFETCH(bool, entersCm);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = code;
    d.setChannel(6, channel5);
    TrackingRig rig(d);
    rig.connect();

    for (int i = 0; i < talkers.size(); ++i) {
        rig.advance(pausesMs.at(i));
        talk(rig, talkers.at(i));
    }
    QCOMPARE(rig.engine()->isInMultipleSpeakerCM(), entersCm);
    QCOMPARE(requestsFor(rig, -1), entersCm ? 1 : 0);
    QCOMPARE(logs->count(kEnterCm), entersCm ? 1 : 0);
    // Every trigger asked for its preset, also the one that entered CM.
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), talkers.size());
    if (entersCm) {
        QCOMPARE(rig.presetRequests().last(), request(-1, 0, true));
        // The last talker was reported off by the engine itself.
        QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")).size(), talkers.size());
        QVERIFY(!rig.engine()->getIsChannelFocused());
    }
}

void TestMicTracking::cmQuitsAfterQuitTime()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x11;
    d.multipleSpeakerQuitTime = 8000;
    TrackingRig rig(d);
    rig.connect();
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    QVERIFY(rig.engine()->isInMultipleSpeakerCM());
    const int focusLabels = rig.channels(QStringLiteral("configChannelLabelFocus")).size();

    // No channel takes the focus while CM lasts.
    rig.handler()->on(3);
    rig.advance(7999);
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")).size(), focusLabels);
    QCOMPARE(logs->count(kQuitCm), 0);
    rig.handler()->off(3);

    rig.advance(1);
    QCOMPARE(logs->count(kQuitCm), 1);
    QVERIFY(!rig.engine()->isInMultipleSpeakerCM());
    rig.handler()->on(3);
    rig.advance(1000);
    QCOMPARE(rig.presetRequests().last(), request(3, 3, false));
    // The history was cleared: one more change does not enter CM again.
    rig.handler()->off(3);
    talk(rig, 4);
    QVERIFY(!rig.engine()->isInMultipleSpeakerCM());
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
    d.multipleSpeaker = 0x11;
    TrackingRig rig(d);
    rig.connect();
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    QVERIFY(rig.engine()->isInMultipleSpeakerCM());
    if (!connected) {
        rig.engine()->socketDisconnect();
        QCOMPARE(rig.engine()->getSocketStatus(), 3);
    }
    rig.advance(1000);

    rig.engine()->setTriggerTime(1000, 0, 0x11, 5000, 5000, 0);
    QCOMPARE(rig.engine()->isInMultipleSpeakerCM(), !connected);
    QCOMPARE(logs->count(kQuitCm), connected ? 1 : 0);
    if (connected) {
        rig.handler()->on(3);
        QVERIFY(rig.engine()->getIsChannelFocused());
        return;
    }
    // Not stuck: CM still ends its quit time after the change.
    rig.advance(4999);
    QVERIFY(rig.engine()->isInMultipleSpeakerCM());
    rig.advance(1);
    QVERIFY(!rig.engine()->isInMultipleSpeakerCM());
    QCOMPARE(logs->count(kQuitCm), 1);
}

void TestMicTracking::dsMode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("second");      // the second channel with audio
    QTest::addColumn<QString>("stored");  // its stored value
    QTest::addColumn<bool>("entersDs");

    QTest::newRow("0x21 two channels") << 0x21 << 4 << QStringLiteral("5#0") << true;
    QTest::newRow("0x21 counts a channel without preset") << 0x21 << 4 << QStringLiteral("0") << true;
    QTest::newRow("0x81 two channels with presets") << 0x81 << 4 << QStringLiteral("5#0") << true;
    QTest::newRow("0x81 second without preset") << 0x81 << 4 << QStringLiteral("0") << false;
    QTest::newRow("0x21 second beyond chNum") << 0x21 << 9 << QStringLiteral("10#0") << false;
    QTest::newRow("CM code") << 0x11 << 4 << QStringLiteral("5#0") << false;
    QTest::newRow("off") << 0 << 4 << QStringLiteral("5#0") << false;
}

void TestMicTracking::dsMode()
{
    QFETCH(int, code);
    QFETCH(int, second);
    QFETCH(QString, stored);
    QFETCH(bool, entersDs);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = code;
    d.setChannel(second + 1, stored);
    TrackingRig rig(d);
    rig.connect();

    rig.handler()->audio(1, true);
    rig.handler()->audio(second, true);
    rig.drain();
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorShow")), (QList<int>{1, second}));
    rig.advance(999);
    QCOMPARE(requestsFor(rig, -1), 0);
    rig.advance(1);
    QCOMPARE(rig.engine()->isInMultipleSpeakerDS(), entersDs);
    QCOMPARE(requestsFor(rig, -1), entersDs ? 1 : 0);
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), entersDs ? 1 : 0);
    // Further changes that keep the condition do not restart anything.
    rig.handler()->audio(1, true);
    rig.advance(5000);
    QCOMPARE(requestsFor(rig, -1), entersDs ? 1 : 0);
}

void TestMicTracking::dsHeldTooShortDoesNothing()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x21;
    TrackingRig rig(d);
    rig.connect();
    rig.handler()->audio(1, true);
    rig.handler()->audio(4, true);
    rig.advance(900);
    rig.handler()->audio(4, false);
    rig.advance(5000);
    QVERIFY(!rig.engine()->isInMultipleSpeakerDS());
    QCOMPARE(requestsFor(rig, -1), 0);
    // No DS was active, so nothing was reported on.
    QVERIFY(rig.channels(QStringLiteral("configChannelLabelFocus")).isEmpty());
}

void TestMicTracking::dsEndFocusesRemainingChannel()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x21;
    TrackingRig rig(d);
    rig.connect();

    rig.handler()->audio(1, true);
    rig.handler()->on(1);
    rig.advance(500);
    rig.handler()->audio(4, true);
    rig.advance(1000);
    // The focused channel was reported off at DS entry; its trigger at 1000
    // ms had already asked for its preset.
    QVERIFY(rig.engine()->isInMultipleSpeakerDS());
    QCOMPARE(rig.presetRequests(), (QList<QVariantList>{request(1, 1, false), request(-1, 0, true)}));
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), QList<int>{1});
    QVERIFY(!rig.engine()->getIsChannelFocused());

    // While DS lasts nobody takes the focus.
    rig.handler()->on(6);
    QVERIFY(!rig.engine()->getIsChannelFocused());
    rig.handler()->off(6);

    rig.handler()->audio(1, false);
    rig.drain();
    QVERIFY(!rig.engine()->isInMultipleSpeakerDS());
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), (QList<int>{1, 4}));
    rig.advance(1000);
    QCOMPARE(rig.presetRequests().last(), request(4, 4, false));
}

void TestMicTracking::farEndSpeaker_data()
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

void TestMicTracking::farEndSpeaker()
{
    QFETCH(QString, brand);
    QFETCH(int, farEndMs);
    QFETCH(bool, acts);

    PTZDevice d = TrackingRig::makeDevice(brand);
    d.farEndSpeakerTriggerTime = farEndMs;
    TrackingRig rig(d);
    rig.connect();

    emit rig.handler()->triggerFarEndSpeakerSignal(true);
    rig.advance(1000);
    emit rig.handler()->triggerFarEndSpeakerSignal(true); // does not restart the time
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

    emit rig.handler()->triggerFarEndSpeakerSignal(false);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), acts ? 1 : 0);
    // The end is reported once.
    emit rig.handler()->triggerFarEndSpeakerSignal(false);
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), acts ? 1 : 0);
}

void TestMicTracking::farEndOffBeforeTime()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Sennheiser"));
    d.farEndSpeakerTriggerTime = 3000;
    TrackingRig rig(d);
    rig.connect();
    emit rig.handler()->triggerFarEndSpeakerSignal(true);
    rig.advance(2000);
    emit rig.handler()->triggerFarEndSpeakerSignal(false);
    rig.advance(60000);
    QVERIFY(rig.presetRequests().isEmpty());
    QCOMPARE(rig.count(QStringLiteral("handleFocusedDeviceFinish")), 0);
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 0);
}

void TestMicTracking::farEndResetsFocus()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Sennheiser TCCM"));
    d.farEndSpeakerTriggerTime = 3000;
    TrackingRig rig(d);
    rig.connect();
    rig.handler()->audio(2, true);
    rig.handler()->on(2);
    rig.advance(500);
    rig.window().clearRecords();

    emit rig.handler()->triggerFarEndSpeakerSignal(true);
    rig.drain();
    QVERIFY(!rig.engine()->getIsChannelFocused());
    QCOMPARE(rig.handler()->getFocusedChannel(), -1);
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelUnfocus")), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorHide")), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The trigger still runs out, but the focus is gone: no channel preset.
    rig.advance(500);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
    QVERIFY(rig.presetRequests().isEmpty());
}

void TestMicTracking::farEndStopsCountdown()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Sennheiser TCCM"));
    d.farEndSpeakerTriggerTime = 3000;
    d.goBackDefaultTime = QStringLiteral("2000");
    TrackingRig rig(d);
    rig.connect();
    rig.handler()->off(6); // a report that leaves no focus: the countdown runs
    rig.advance(1000);
    emit rig.handler()->triggerFarEndSpeakerSignal(true);
    rig.advance(1500);
    QCOMPARE(requestsFor(rig, -1), 0);
    rig.advance(1500);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(-2, 0, false)});
}

void TestMicTracking::coordinatesMode()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.modePage = QStringLiteral("1");
    d.goBackDefaultTime = QStringLiteral("5000");
    TrackingRig rig(d);
    rig.connect();

    rig.handler()->on(2);
    rig.drain();
    QCOMPARE(rig.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{2});
    QVERIFY(rig.engine()->getIsChannelFocused());
    QVERIFY(!rig.clock().isArmed(QStringLiteral("triggerTimer")));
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
    QCOMPARE(rig.count(QStringLiteral("handleMuteAll")), 1);

    // A preset answer only refreshes the device list.
    emit rig.handler()->emitMuteAll(false);
    rig.handler()->on(3);
    PTZDevice changed = rig.window().device(TrackingRig::kDeviceId);
    changed.setChannel(4, QStringLiteral("9#0"));
    rig.engine()->prepareSetPreset({changed});
    rig.drain();
    QCOMPARE(rig.engine()->getChList().value(3), QStringLiteral("9#0"));
    QCOMPARE(rig.handler()->getChList().value(3), QStringLiteral("9#0"));
    QVERIFY(rig.presetRequests().isEmpty());

    // Talker positions travel to the main window.
    emit rig.handler()->sendCoordinate({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("pos"));
    rig.drain();
    QCOMPARE(rig.count(QStringLiteral("transferCoordinate")), 1);
}

void TestMicTracking::cmEndingInCoordinatesModeClearsPosition()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.multipleSpeaker = 0x11;
    TrackingRig rig(d);
    rig.connect();
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    QVERIFY(rig.engine()->isInMultipleSpeakerCM());
    rig.engine()->setCurrentMode(1);
    rig.window().clearRecords();
    rig.advance(5000);
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("clearPosition"), QStringLiteral("handleFocusedDeviceFinish")}));

    // In channel mode a CM end clears no position.
    rig.engine()->setCurrentMode(0);
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);
    rig.window().clearRecords();
    rig.advance(5000);
    QCOMPARE(rig.count(QStringLiteral("clearPosition")), 0);
}

void TestMicTracking::clearFocusAfterPositionReports()
{
    TrackingRig rig(QStringLiteral("Shure"));
    rig.engine()->setTriggerTime(2000, 0, 0, 5000, 5000, 0); // clear-focus time 2500
    rig.connect();
    rig.handler()->audio(2, true);
    rig.handler()->on(2);
    emit rig.handler()->restartClearFocusTimer();
    rig.advance(2000);
    emit rig.handler()->restartClearFocusTimer(); // restarts the time
    rig.advance(2499);
    QVERIFY(rig.engine()->getIsChannelFocused());
    rig.window().clearRecords();
    rig.advance(1);
    QVERIFY(!rig.engine()->getIsChannelFocused());
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("configAudioIndicatorHide"),
                                       QStringLiteral("configChannelLabelUnfocus"),
                                       QStringLiteral("handleFocusedDeviceFinish")}));
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorHide")), QList<int>{2});
}

void TestMicTracking::outOfRangeOnReports_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("audioReport"); // audio-signal report instead of a channel state

    for (int channel : {-1, -5, 128, 1000, int(INT_MIN), int(INT_MAX)}) {
        QTest::addRow("state on %d", channel) << channel << false;
        QTest::addRow("audio on %d", channel) << channel << true;
    }
}

void TestMicTracking::outOfRangeOnReports()
{
    QFETCH(int, channel);
    QFETCH(bool, audioReport);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.chNum = QStringLiteral("128");
    d.multipleSpeaker = 0x21;
    TrackingRig rig(d);
    rig.connect();

    if (audioReport) {
        rig.handler()->audio(channel, true);
        rig.handler()->audio(5, true);
    } else {
        rig.handler()->on(channel);
    }
    rig.advance(2000);
    QVERIFY(!rig.names().contains(QStringLiteral("configChannelLabelFocus")));
    QVERIFY(!rig.channels(QStringLiteral("configAudioIndicatorShow")).contains(channel));
    QVERIFY(!rig.engine()->isInMultipleSpeakerDS());
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    QCOMPARE(logs->count(kOutOfRange), 1);

    // A real talker takes the focus.
    rig.handler()->on(5);
    rig.advance(1000);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(5, 5, false)});
}

void TestMicTracking::outOfRangeLoggedOncePerConnection()
{
    TrackingRig rig(QStringLiteral("Bosch CCS"));
    rig.connect();
    rig.handler()->on(-1);
    rig.handler()->audio(200, true);
    rig.handler()->on(300);
    QCOMPARE(logs->count(kOutOfRange), 1);

    rig.engine()->socketDisconnect();
    rig.connect();
    rig.handler()->on(-7);
    rig.handler()->on(-8);
    QCOMPARE(logs->count(kOutOfRange), 2);
}

void TestMicTracking::offReportsOutOfRangePass()
{
    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = QStringLiteral("3000");
    TrackingRig rig(d);
    rig.connect();
    // A handler's "-1 off" counts as a report that leaves no focus.
    rig.handler()->off(-1);
    rig.handler()->audio(-1, false);
    rig.advance(3000);
    QCOMPARE(rig.presetRequests(), QList<QVariantList>{request(-1, 0, true)});
    QCOMPARE(rig.channels(QStringLiteral("configAudioIndicatorHide")), QList<int>{-1});
    QCOMPARE(logs->count(kOutOfRange), 0);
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
    rig.window().clearRecords();

    rig.engine()->updateChannelState();
    rig.drain();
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
    rig.engine()->reconfigChannelUi();
    rig.drain();
    QVERIFY(rig.window().records().isEmpty());
    // Unmuted: the live channels come back at once.
    emit rig.handler()->emitMuteAll(false);
    rig.drain();
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("configAudioIndicatorShow"),
                                       QStringLiteral("configAudioIndicatorShow"),
                                       QStringLiteral("configChannelLabelFocus"),
                                       QStringLiteral("handleMuteAll")}));
}

void TestMicTracking::presetZeroConsoleLines_data()
{
    QTest::addColumn<bool>("consoleOn");
    QTest::newRow("console on") << true;
    QTest::newRow("console off") << false;
}

void TestMicTracking::presetZeroConsoleLines()
{
    QFETCH(bool, consoleOn);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Sennheiser"));
    d.goBackDefaultTime = QStringLiteral("10000");
    d.farEndSpeakerTriggerTime = 2000;
    d.multipleSpeaker = 0x11;
    TrackingRig rig(d);
    rig.engine()->setConsoleLogEnabled(consoleOn);
    rig.connect();

    rig.handler()->off(3); // silence: the countdown runs
    rig.advance(10000);
    emit rig.handler()->triggerFarEndSpeakerSignal(true);
    rig.advance(2000);
    emit rig.handler()->triggerFarEndSpeakerSignal(false);
    talk(rig, 1);
    talk(rig, 2);
    talk(rig, 1);

    QStringList lines;
    for (const MainWindowStandIn::Record &r : rig.window().recordsNamed(QStringLiteral("handleMicConsoleLog")))
        lines << r.args.value(0).toString();
    const QStringList expected{QStringLiteral("Time to go to Preset 0."), QStringLiteral("Far end speaker go to Preset 0."),
                               QStringLiteral("Multiple speakers go to Preset 0.")};
    QCOMPARE(lines, consoleOn ? expected : QStringList());
    QCOMPARE(rig.count(QStringLiteral("enableMoveDefault")), 3);
    QCOMPARE(rig.presetRequests(),
             (QList<QVariantList>{request(-1, 0, true), request(-2, 0, false), request(1, 1, false),
                                  request(2, 2, false), request(-1, 0, true)}));
}

QTEST_GUILESS_MAIN(TestMicTracking)
#include "tst_mictracking_states.moc"
