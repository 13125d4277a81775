// The engine's options and relays: brand-bound operations, option
// forwarding, the model-ready rule, "not found", mute reports and the
// signals relayed to the main window with the group's id.
#include "MicLogCapture.h"
#include "ScriptedMicHandler.h"
#include "TrackingRig.h"
#include "mic/MicBrandInfo.h"
#include "mic/MulticastReceiver.h"
#include "mic/SocketTcpConnect.h"

#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// The channels of the focus reset: every channel's label unfocused.
bool focusWasReset(const TrackingRig &rig)
{
    // The comparison is exact and ordered: unfocusing channel 2 alone, or all eight twice, does
    // not count as a reset. Callers clear the records beforehand so that earlier label changes do
    // not mix in.
    return rig.channels(QStringLiteral("configChannelLabelUnfocus")) == QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
}

quint16 freeUdpPort()
{
    // Binding to port 0 lets the system choose an unused port. The probe socket closes on return,
    // which releases the port for the receiver under test.
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

} // namespace

class TestMicRelays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void queryAudioLocation_data();
    void queryAudioLocation();
    void channelPickupOrder_data();
    void channelPickupOrder();
    void channelPickupBeforeHandler();
    void optionsReachLiveHandler();
    void micAccountDataStartsNoLogIn();
    void micModelReady_data();
    void micModelReady();
    void micNotFound_data();
    void micNotFound();
    void atMulticastInfo();
    void muteChannelPage_data();
    void muteChannelPage();
    void nurevaRelays_data();
    void nurevaRelays();
    void builtInHandlersBehindBrandOperations();
    void muteAllCountdown_data();
    void muteAllCountdown();
    void updateChannelStateYamahaCheck_data();
    void updateChannelStateYamahaCheck();
    void relaysStampDeviceId_data();
    void relaysStampDeviceId();
    void boschGetters();
    void triggerTimeReachesHandler();

private:
    std::unique_ptr<MicLogCapture> logs;
};

void TestMicRelays::initTestCase()
{
    logs.reset(new MicLogCapture());
}

void TestMicRelays::init()
{
    // Runs before each data row as well as each test, so the exact log counts checked below start
    // from zero.
    logs->clear();
}

void TestMicRelays::queryAudioLocation_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("acts");

    QTest::newRow("Shure") << QStringLiteral("Shure") << true;
    QTest::newRow("Yamaha") << QStringLiteral("Yamaha") << false;
    QTest::newRow("Nureva") << QStringLiteral("Nureva") << false;
    QTest::newRow("Biamp") << QStringLiteral("Biamp") << false;
    QTest::newRow("Sennheiser TCCM") << QStringLiteral("Sennheiser TCCM") << false;
}

// Channel 2 is focused first so that a reset can be seen. Where the query acts, the handler counts
// 1 query, all eight labels are unfocused and its focus goes from 2 to -1; for the other brands
// the query count stays 0 and the focus stays at 2.
void TestMicRelays::queryAudioLocation()
{
    QFETCH(QString, brand);
    QFETCH(bool, acts);

    TrackingRig rig(brand);
    rig.connect();
    rig.handler()->on(2);
    rig.drain();
    rig.window().clearRecords();

    rig.engine()->queryAudioLocation();
    rig.drain();
    QCOMPARE(rig.handler()->locationQueries, acts ? 1 : 0);
    QCOMPARE(focusWasReset(rig), acts);
    QCOMPARE(rig.engine()->getIsChannelFocused(), !acts);
    QCOMPARE(rig.handler()->getFocusedChannel(), acts ? -1 : 2);
}

void TestMicRelays::channelPickupOrder_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("resetFocus");
    QTest::addColumn<bool>("expectReset");
    // Encodes the order of the two steps: 2 means the handler got the pick-up while channel 2 was
    // still focused, -1 means the focus had already been reset. The Biamp rows expect a reset even
    // when none is asked for, and expect it after the handler call.
    QTest::addColumn<int>("focusSeenByHandler");

    QTest::newRow("Biamp, no reset asked: handler first, then reset")
        << QStringLiteral("Biamp") << false << true << 2;
    QTest::newRow("Biamp, reset asked: handler first, then reset")
        << QStringLiteral("Biamp") << true << true << 2;
    QTest::newRow("Shure, no reset asked") << QStringLiteral("Shure") << false << false << 2;
    QTest::newRow("Shure, reset asked: reset first") << QStringLiteral("Shure") << true << true << -1;
    QTest::newRow("Yamaha, reset asked: reset first") << QStringLiteral("Yamaha") << true << true << -1;
    QTest::newRow("Nureva, no reset asked") << QStringLiteral("Nureva") << false << false << 2;
}

void TestMicRelays::channelPickupOrder()
{
    QFETCH(QString, brand);
    QFETCH(bool, resetFocus);
    QFETCH(bool, expectReset);
    QFETCH(int, focusSeenByHandler);

    TrackingRig rig(brand);
    rig.connect();
    rig.handler()->on(2);
    rig.drain();
    rig.window().clearRecords();
    // Connecting also hands the stored pick-up to the handler, so the list is emptied to make the
    // size of 1 below stand for this one call.
    rig.handler()->pickupCalls.clear();

    rig.engine()->setChannelPickup(3, resetFocus);
    rig.drain();
    QCOMPARE(rig.handler()->pickupCalls.size(), 1);
    QCOMPARE(rig.handler()->pickupCalls.first().pickup, 3);
    QCOMPARE(rig.handler()->pickupCalls.first().focusedChannelAtCall, focusSeenByHandler);
    QCOMPARE(focusWasReset(rig), expectReset);
    QCOMPARE(rig.engine()->getIsChannelFocused(), !expectReset);
}

// Options set before the link is up must survive until a handler exists. The engine keeps 4, 55
// and true, reports nothing to the window, and passes them on while connecting. The last entry of
// each list is checked because the number of calls made during connection is not part of the rule.
void TestMicRelays::channelPickupBeforeHandler()
{
    TrackingRig rig(QStringLiteral("Shure"));
    rig.engine()->setChannelPickup(4, true);
    rig.engine()->setChannelIntensityThreshold(55);
    rig.engine()->setTalkerPositionOnly(true);
    rig.drain();
    // No handler yet: the values are only stored (no focus reset either).
    QVERIFY(rig.window().records().isEmpty());
    rig.connect();
    QCOMPARE(rig.handler()->pickupCalls.last().pickup, 4);
    QCOMPARE(rig.handler()->thresholdCalls.last(), 55);
    QCOMPARE(rig.handler()->positionOnlyCalls.last(), true);
}

// There is no drain between the option calls and the checks, so the engine has to pass each value
// to the current handler within the call itself. Console logging is switched both on and off,
// since a flag that could only be set would pass the first check.
void TestMicRelays::optionsReachLiveHandler()
{
    TrackingRig rig(QStringLiteral("Yamaha"));
    rig.connect();
    ScriptedMicHandler *h = rig.handler();
    rig.engine()->setCurrentMode(1);
    rig.engine()->setTalkerPositionOnly(true);
    rig.engine()->setChannelIntensityThreshold(42);
    rig.engine()->setConsoleLogEnabled(true);
    QCOMPARE(h->modeCalls.last(), 1);
    QCOMPARE(h->positionOnlyCalls.last(), true);
    QCOMPARE(h->thresholdCalls.last(), 42);
    QVERIFY(h->consoleOn());
    rig.engine()->setConsoleLogEnabled(false);
    QVERIFY(!h->consoleOn());
}

void TestMicRelays::micAccountDataStartsNoLogIn()
{
    TrackingRig rig(QStringLiteral("Sennheiser TCCM"));
    rig.connect();
    // Connecting may already have started the handler, so the later checks are relative to this
    // count: unchanged after setMicAccountData, one higher after setMicAccount.
    const int starts = rig.handler()->startCount;
    rig.engine()->setMicAccountData(QStringLiteral("admin"), QStringLiteral("pw"));
    QCOMPARE(rig.engine()->getMicUsername(), QStringLiteral("admin"));
    QCOMPARE(rig.engine()->getMicPassword(), QStringLiteral("pw"));
    QCOMPARE(rig.handler()->startCount, starts);
    // setMicAccount then starts the log-in of this target again.
    rig.engine()->setMicAccount(QStringLiteral("admin"), QStringLiteral("pw"));
    QCOMPARE(rig.handler()->startCount, starts + 1);
}

// Going online and naming the model are separate outcomes. Shure with an empty model goes online
// without a model report, while Nureva with a model is reported by name without going online. The
// expected text is not always brand text plus model: "Clearone BMA360D" with model "BMA 360D"
// gives "Clearone BMA 360D".
void TestMicRelays::micModelReady_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("reportsOnline");
    QTest::addColumn<QString>("micInfo"); // empty: no model report

    QTest::newRow("Shure") << QStringLiteral("Shure") << QStringLiteral("MXA910") << true << QStringLiteral("Shure MXA910");
    QTest::newRow("Shure, model still empty") << QStringLiteral("Shure") << QString() << true << QString();
    QTest::newRow("Yamaha") << QStringLiteral("Yamaha") << QStringLiteral("RM-CG") << true << QStringLiteral("Yamaha RM-CG");
    QTest::newRow("Audio-Technica") << QStringLiteral("AudioTechnica") << QStringLiteral("ATND1061") << true
                                    << QStringLiteral("AudioTechnica ATND1061");
    QTest::newRow("ClearOne TCP") << QStringLiteral("Clearone BMA360D") << QStringLiteral("BMA 360D") << true
                                  << QStringLiteral("Clearone BMA 360D");
    QTest::newRow("Sennheiser TCCM") << QStringLiteral("Sennheiser TCCM") << QStringLiteral("TCCM") << true
                                     << QStringLiteral("Sennheiser TCCM TCCM");
    QTest::newRow("Bosch") << QStringLiteral("Bosch CCS") << QStringLiteral("CCS 1000 D") << true
                           << QStringLiteral("Bosch CCS 1000 D");
    QTest::newRow("ClearOne telnet") << QStringLiteral("Clearone") << QStringLiteral("CONVERGE") << false
                                     << QStringLiteral("Clearone CONVERGE");
    QTest::newRow("Nureva") << QStringLiteral("Nureva") << QStringLiteral("HDL300") << false
                            << QStringLiteral("Nureva HDL300");
    QTest::newRow("Biamp") << QStringLiteral("Biamp") << QStringLiteral("TesiraFORTE") << false
                           << QStringLiteral("Biamp TesiraFORTE");
    QTest::newRow("Biamp, model still empty") << QStringLiteral("Biamp") << QString() << false << QString();
}

void TestMicRelays::micModelReady()
{
    QFETCH(QString, brand);
    QFETCH(QString, model);
    QFETCH(bool, reportsOnline);
    QFETCH(QString, micInfo);

    TrackingRig rig(brand);
    rig.connect();
    // Connecting alone does not report the group online.
    QVERIFY(!rig.window().isMicOnline(TrackingRig::kDeviceId));
    // Emptying the list makes the later check meaningful: a full list can then only come from the
    // engine sending it again after identification, and with an empty model it has to stay empty.
    rig.handler()->setChList({});

    rig.handler()->identify(model);
    rig.drain();
    QCOMPARE(rig.window().isMicOnline(TrackingRig::kDeviceId), reportsOnline);
    QCOMPARE(rig.count(QStringLiteral("handleMicSocketStateChanged")), reportsOnline ? 1 : 0);
    const auto reports = rig.window().recordsNamed(QStringLiteral("micModelReady"), TrackingRig::kDeviceId);
    QCOMPARE(reports.size(), micInfo.isEmpty() ? 0 : 1);
    if (micInfo.isEmpty()) {
        QVERIFY(rig.handler()->getChList().isEmpty());
        return;
    }
    QCOMPARE(reports.first().args.value(0).toString(), micInfo);
    // The identified handler got the channel list again.
    QCOMPARE(rig.handler()->getChList().size(), PTZDevice::kChannelCount);
    // The list is indexed from 0 while the stored number starts at 1, so index 2 holds "3#0".
    QCOMPARE(rig.handler()->getChList().value(2), QStringLiteral("3#0"));
}

// The key and variant together name the target the engine should choose next. The two Bosch rows
// lead to each other's protocol, so a failed guess in either direction is covered.
void TestMicRelays::micNotFound_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("nextKey");
    QTest::addColumn<int>("nextVariant");

    QTest::newRow("Bosch HTTP -> DICENTIS") << QStringLiteral("Bosch CCS") << QStringLiteral("Bosch") << 6;
    QTest::newRow("DICENTIS -> Bosch HTTP") << QStringLiteral("Bosch") << QStringLiteral("Bosch") << 3;
    QTest::newRow("TCCM -> Sennheiser UDP") << QStringLiteral("Sennheiser TCCM") << QStringLiteral("Sennheiser") << 1;
}

void TestMicRelays::micNotFound()
{
    QFETCH(QString, brand);
    QFETCH(QString, nextKey);
    QFETCH(int, nextVariant);

    TrackingRig rig(brand);
    rig.connect();
    // The pointer is kept because rig.handler() returns null once the engine has no current
    // handler, yet the test still reads this object's counters and emits from it afterwards.
    ScriptedMicHandler *h = rig.handler();
    // A focused channel gives the disconnection something to clear; without it the focus check
    // below would pass even if nothing were reset.
    h->on(2);
    emit h->emitMicNotFound();
    rig.drain();
    // Disconnection handling first ...
    QCOMPARE(rig.engine()->getSocketStatus(), 3);
    QCOMPARE(h->stopCount, 1);
    QVERIFY(!rig.engine()->getCurrentHandler());
    QVERIFY(!rig.engine()->getIsChannelFocused());
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("handleMicSocketStateChanged")).size(), 1);
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("handleMicSocketStateChanged")).first().args.value(0), QVariant(false));
    // ... then the next target, tried at the next reconnection tick.
    QCOMPARE(rig.engine()->getMicBrandInfo(), MicBrandInfo::of(nextKey, nextVariant));
    // The timer is looked up by its object name, so renaming it in the engine breaks this test.
    // The rig's seam sets a reconnection interval of 600000 ms, which keeps it from firing while
    // the test runs.
    auto *reconnect = rig.engine()->findChild<QTimer *>(QStringLiteral("reconnectTimer"));
    QVERIFY(reconnect);
    QVERIFY(reconnect->isActive());
    // The old handler is unwired.
    h->on(3);
    QVERIFY(!rig.engine()->getIsChannelFocused());
}

void TestMicRelays::atMulticastInfo()
{
    TrackingRig rig(QStringLiteral("AudioTechnica"));
    auto *receiver = rig.engine()->findChild<MulticastReceiver *>();
    QVERIFY(receiver);
    // Joins only on the loopback interface.
    receiver->setInterfaceSource([]() {
        QList<QNetworkInterface> found;
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
            if (i.flags() & QNetworkInterface::IsLoopBack)
                found << i;
        }
        return found;
    });
    rig.connect();
    QVERIFY(!receiver->isReceiving());

    // The port is chosen at run time to avoid a clash with other programs on the machine, and the
    // expected log text is built from the same number.
    const quint16 port = freeUdpPort();
    emit rig.handler()->emitAtMulticastInfo(QStringLiteral("239.0.0.100"), port);
    QCOMPARE(logs->count(QStringLiteral("atMulticastInfo .. multicastIp=239.0.0.100, multicastPort=%1").arg(port)), 1);
    QVERIFY(receiver->isReceiving());
    QCOMPARE(receiver->groupAddress(), QHostAddress(QStringLiteral("239.0.0.100")));
    QCOMPARE(receiver->microphoneAddress(), QStringLiteral("127.0.0.1"));

    // The level data reach the handler as received text.
    emit receiver->emitDatagramReceived(QStringLiteral("level 1 20"));
    QCOMPARE(rig.handler()->texts, QStringList{QStringLiteral("level 1 20")});
}

void TestMicRelays::muteChannelPage_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<bool>("expected");

    QTest::newRow("Biamp") << QStringLiteral("Biamp") << true << false << true;
    QTest::newRow("Biamp muted") << QStringLiteral("Biamp") << true << true << false;
    QTest::newRow("Biamp without handler") << QStringLiteral("Biamp") << false << false << false;
    QTest::newRow("Shure") << QStringLiteral("Shure") << true << false << false;
    QTest::newRow("ClearOne telnet") << QStringLiteral("Clearone") << true << false << false;
}

void TestMicRelays::muteChannelPage()
{
    QFETCH(QString, brand);
    QFETCH(bool, connected);
    QFETCH(bool, muted);
    QFETCH(bool, expected);

    TrackingRig rig(brand);
    if (connected)
        rig.connect();
    // The handler is fetched by brand because the unconnected rows have no current handler, so
    // rig.handler() would give null there.
    auto *h = qobject_cast<ScriptedMicHandler *>(
        rig.engine()->handlerFor(rig.engine()->getMicBrandInfo()));
    QVERIFY(h);
    h->muteMapAnswer = {{1, true}, {2, false}, {10, true}};
    h->enableMutePageAnswer = true;
    // The handler still has pages to offer in this row, so the false answer has to come from the
    // engine's own mute state.
    if (muted)
        emit h->emitMuteAll(true);

    // The entry 99 is a marker. When the engine declines, it must still be there, which proves the
    // caller's map was left alone; when the engine answers, the handler's three entries must have
    // replaced it.
    QMap<int, bool> map{{99, true}};
    bool flag = false;
    QCOMPARE(rig.engine()->getIsMuteChannelPage(map, flag), expected);
    if (expected) {
        QCOMPARE(map, h->muteMapAnswer);
        QVERIFY(flag);
    } else {
        QCOMPARE(map, (QMap<int, bool>{{99, true}}));
        QVERIFY(!flag);
        // Declining must happen before the handler is asked, not by discarding its answer.
        QCOMPARE(h->muteMapQueries, 0);
    }

    // Page reports reach the main window with the group's id (Biamp only).
    emit h->emitMuteChannelPage(true, 2, false);
    rig.drain();
    // Not the same condition as expected: a muted Biamp group answers the page query with false
    // but still relays page reports.
    const bool wired = connected && brand == QLatin1String("Biamp");
    QCOMPARE(rig.count(QStringLiteral("handleMuteChannelPage")), wired ? 1 : 0);
    if (wired)
        QCOMPARE(rig.window().recordsNamed(QStringLiteral("handleMuteChannelPage")).first().args,
                 (QVariantList{true, 2, false}));
}

void TestMicRelays::nurevaRelays_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("expected");

    const QStringList calls{QStringLiteral("on 2"), QStringLiteral("off 5"), QStringLiteral("done 2")};
    QTest::newRow("Nureva") << QStringLiteral("Nureva") << true << calls;
    QTest::newRow("Nureva without handler") << QStringLiteral("Nureva") << false << QStringList();
    QTest::newRow("Sennheiser") << QStringLiteral("Sennheiser") << true << QStringList();
    QTest::newRow("Shure") << QStringLiteral("Shure") << true << QStringList();
}

void TestMicRelays::nurevaRelays()
{
    QFETCH(QString, brand);
    QFETCH(bool, connected);
    QFETCH(QStringList, expected);

    TrackingRig rig(brand);
    if (connected)
        rig.connect();
    rig.engine()->micChannelOn(2);
    rig.engine()->micChannelOff(5);
    rig.engine()->voiceTrackingDone(2);
    QStringList seen;
    // Collects the calls from the engine's whole handler list, not just the current one, so a call
    // sent to another brand's handler would show up as well. The cast is not checked because this
    // rig has scripted handlers.
    for (GetMicObjectHandler *handler : rig.engine()->handlers())
        seen << qobject_cast<ScriptedMicHandler *>(handler)->nurevaCalls;
    QCOMPARE(seen, expected);
}

// Checks that the real Biamp and Nureva handlers can be reached through the brand operations,
// which the scripted handler alone cannot show. With scripted = false, rig.handler() is null, so
// the tests go through getCurrentHandler() and compare class names.
void TestMicRelays::builtInHandlersBehindBrandOperations()
{
    // The Biamp handler fills the mute pages (none reported yet; pick-up 0
    // shows them).
    TrackingRig biamp(TrackingRig::makeDevice(QStringLiteral("Biamp")), false);
    biamp.connect();
    QVERIFY(biamp.engine()->getCurrentHandler());
    QCOMPARE(biamp.engine()->getCurrentHandler()->metaObject()->className(), "BiampHandler");
    // The marker entry must be gone afterwards: an empty map together with a true result means the
    // handler filled in "no pages", not that the call was ignored.
    QMap<int, bool> map{{99, true}};
    bool flag = false;
    QVERIFY(biamp.engine()->getIsMuteChannelPage(map, flag));
    QVERIFY(map.isEmpty());
    QVERIFY(flag);

    // The Nureva handler reports a coverage area as a talking channel.
    TrackingRig nureva(TrackingRig::makeDevice(QStringLiteral("Nureva")), false);
    nureva.connect();
    QCOMPARE(nureva.engine()->getCurrentHandler()->metaObject()->className(), "NurevaHandler");
    nureva.engine()->micChannelOn(2);
    nureva.drain();
    QVERIFY(nureva.engine()->getIsChannelFocused());
    QCOMPARE(nureva.channels(QStringLiteral("configChannelLabelFocus")), QList<int>{2});
}

// A return to Preset 0 after muting needs both a non-zero go-back time and mode "0"; the second
// and third rows each take away one of these conditions.
void TestMicRelays::muteAllCountdown_data()
{
    QTest::addColumn<QString>("goBack");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("expectPresetZero");

    QTest::newRow("focused, go-back 4000") << QStringLiteral("4000") << QStringLiteral("0") << true;
    QTest::newRow("go-back 0") << QStringLiteral("0") << QStringLiteral("0") << false;
    QTest::newRow("coordinates mode") << QStringLiteral("4000") << QStringLiteral("1") << false;
}

// The trigger time is 1000 ms, so advancing 1500 ms leaves channel 2 focused with its trigger
// already past. Muting then starts the go-back countdown: with 4000 ms, nothing may be requested
// after 3999 ms, and exactly one request for channel -1 must exist 1 ms later.
void TestMicRelays::muteAllCountdown()
{
    QFETCH(QString, goBack);
    QFETCH(QString, mode);
    QFETCH(bool, expectPresetZero);

    PTZDevice d = TrackingRig::makeDevice(QStringLiteral("Shure"));
    d.goBackDefaultTime = goBack;
    d.modePage = mode;
    TrackingRig rig(d);
    rig.connect();
    rig.handler()->on(2);
    rig.advance(1500);
    QVERIFY(rig.engine()->getIsChannelFocused());

    emit rig.handler()->emitMuteAll(true);
    rig.drain();
    QVERIFY(rig.engine()->getIsMuteAll());
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("handleMuteAll")).first().args, QVariantList{true});
    rig.advance(3999);
    int zeros = 0;
    for (const QVariantList &r : rig.presetRequests())
        zeros += r.value(2).toInt() == -1 ? 1 : 0;
    QCOMPARE(zeros, 0);
    rig.advance(1);
    // The records are not cleared between the two loops, so this one goes over the earlier
    // requests again. The sum is still right because the first pass was just verified to be 0.
    for (const QVariantList &r : rig.presetRequests())
        zeros += r.value(2).toInt() == -1 ? 1 : 0;
    QCOMPARE(zeros, expectPresetZero ? 1 : 0);
    // The focus itself is left alone.
    QVERIFY(rig.engine()->getIsChannelFocused());
}

// The check needs a Yamaha target, a connection and a known model. The first row meets all three,
// and each later row lacks one of them.
void TestMicRelays::updateChannelStateYamahaCheck_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("checks");

    QTest::newRow("Yamaha with model") << QStringLiteral("Yamaha") << true << QStringLiteral("RM-CG") << 1;
    QTest::newRow("Yamaha, model unknown") << QStringLiteral("Yamaha") << true << QString() << 0;
    QTest::newRow("Yamaha not connected") << QStringLiteral("Yamaha") << false << QStringLiteral("RM-CG") << 0;
    QTest::newRow("Shure") << QStringLiteral("Shure") << true << QStringLiteral("MXA910") << 0;
}

void TestMicRelays::updateChannelStateYamahaCheck()
{
    QFETCH(QString, brand);
    QFETCH(bool, connected);
    QFETCH(QString, model);
    QFETCH(int, checks);

    TrackingRig rig(brand);
    if (connected)
        rig.connect();
    // Fetched by brand so that the unconnected row also has a handler whose counter can be read;
    // it must still show 0.
    auto *h = qobject_cast<ScriptedMicHandler *>(rig.engine()->handlerFor(rig.engine()->getMicBrandInfo()));
    h->setModelName(model);
    rig.engine()->updateChannelState();
    QCOMPARE(h->yamahaChecks, checks);
}

// The report column names the handler's signal and the record column the window slot that should
// receive it. The two can differ, as with supportAutoFocus arriving as enableAutoFocus with an
// added true.
void TestMicRelays::relaysStampDeviceId_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QVariantList>("args");

    QTest::newRow("auto focus") << QStringLiteral("Shure") << QStringLiteral("supportAutoFocus")
                                << QStringLiteral("enableAutoFocus") << QVariantList{true};
    QTest::newRow("coordinate") << QStringLiteral("Shure") << QStringLiteral("sendCoordinate")
                                << QStringLiteral("transferCoordinate")
                                << QVariantList{QStringList{QStringLiteral("10"), QStringLiteral("20")}, QStringLiteral("c")};
    QTest::newRow("account refused") << QStringLiteral("Sennheiser TCCM") << QStringLiteral("emitMicAccountNg")
                                     << QStringLiteral("micAccountNg") << QVariantList{};
    QTest::newRow("Bosch take-over") << QStringLiteral("Bosch CCS") << QStringLiteral("emitFindTakeOverBosch")
                                     << QStringLiteral("findTakeOverBosch") << QVariantList{};
    QTest::newRow("mute all") << QStringLiteral("Yamaha") << QStringLiteral("emitMuteAll")
                              << QStringLiteral("handleMuteAll") << QVariantList{true};
}

void TestMicRelays::relaysStampDeviceId()
{
    QFETCH(QString, brand);
    QFETCH(QString, report);
    QFETCH(QString, record);
    QFETCH(QVariantList, args);

    TrackingRig rig(brand);
    rig.connect();
    ScriptedMicHandler *h = rig.handler();
    // Signals cannot be emitted from their name in the row, so each one needs a branch here. A new
    // row without a branch emits nothing and fails on the record count of 1.
    if (report == QLatin1String("supportAutoFocus"))
        emit h->supportAutoFocus();
    else if (report == QLatin1String("sendCoordinate"))
        emit h->sendCoordinate({QStringLiteral("10"), QStringLiteral("20")}, QStringLiteral("c"));
    else if (report == QLatin1String("emitMicAccountNg"))
        emit h->emitMicAccountNg();
    else if (report == QLatin1String("emitFindTakeOverBosch"))
        emit h->emitFindTakeOverBosch();
    else if (report == QLatin1String("emitMuteAll"))
        emit h->emitMuteAll(true);
    rig.drain();
    const auto found = rig.window().recordsNamed(record);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().deviceId, TrackingRig::kDeviceId);
    QCOMPARE(found.first().args, args);
    // The expected text contains the group's id as a literal 7, so it has to change together with
    // TrackingGroup::kDeviceId.
    if (report == QLatin1String("supportAutoFocus"))
        QCOMPARE(logs->count(QStringLiteral("set supportAutoFocus() deviceID =7, true")), 1);
}

// isBosch() does not simply follow the brand name: it is true for the "Bosch CCS" target and false
// for "Bosch DICENTIS". Both groups are connected first, so the difference comes from the target
// and not from the link state.
void TestMicRelays::boschGetters()
{
    TrackingRig http(QStringLiteral("Bosch CCS"));
    http.connect();
    QVERIFY(http.engine()->isBosch());
    QCOMPARE(http.engine()->getDeviceId(), TrackingRig::kDeviceId);
    QCOMPARE(http.engine()->getSocketStatus(), 2);
    QVERIFY(!http.engine()->getIsMuteAll());

    TrackingRig dicentis(QStringLiteral("Bosch DICENTIS"));
    dicentis.connect();
    QVERIFY(!dicentis.engine()->isBosch());
}

void TestMicRelays::triggerTimeReachesHandler()
{
    TrackingRig rig(QStringLiteral("Shure"));
    rig.connect();
    // Replaces the 1000 ms taken from the device record on a live connection. If the old value
    // were still in force, the preset preparation would already have been recorded during the 2499
    // ms step; with 2500 it appears on the very next millisecond.
    rig.engine()->setTriggerTime(2500, 0, 0, 5000, 5000, 0);
    QCOMPARE(rig.handler()->triggerTime(), 2500);
    rig.handler()->on(1);
    rig.advance(2499);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 0);
    rig.advance(1);
    QCOMPARE(rig.count(QStringLiteral("prepareSetPreset")), 1);
}

// A core application without a GUI is enough, and one must exist because drain() delivers posted
// events through QCoreApplication.
QTEST_GUILESS_MAIN(TestMicRelays)
#include "tst_mictracking_relays.moc"
