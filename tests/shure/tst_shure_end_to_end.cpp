// From the fake Shure array to the main window's preset request: the road
// through the handler, the engine's focus and trigger timer, and back.

#include "ShureRig.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/ShureMicHandler.h"

#include <QtTest>

namespace {

// Builds the expected setPreset arguments from the rig's default record: channel 4 of group 0
// gives preset 14 and the loopback address ending in 2. It doesn't fit a channel whose stored
// preset a test has changed.
QVariantList presetArgs(int groupIndex, int channel)
{
    return QVariantList{QString(), QStringLiteral("127.0.0.%1").arg(groupIndex + 2), channel,
                        ShureRig::presetOf(channel), false};
}

} // namespace

class TestShureEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void reportToPreset_data();
    void reportToPreset();
    void presetForTheRightGroup();
    void gateClosedBeforeTheTrigger();
    void mutedArrayRequestsNothing();
    void invalidChannelsNeverReachAPreset();
    void steadyTalkerKeepsTheFocus();
    void coordinatesModeSendsPositions();
};

// The number column is what goes over the wire, counted from 1, and channel is the index expected
// in the window, so channel is one less in every row.
void TestShureEndToEnd::reportToPreset_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("pickup");
    QTest::addColumn<bool>("lowerCase");
    QTest::addColumn<int>("cutStep");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("channel");

    const int gate = int(FakeShureDevice::GateStyle::AutomixerGate);
    QTest::newRow("automixer gate") << gate << "MXA920" << 0 << false << 0 << "gate" << 5 << 4;
    // Pieces of 3 bytes cut through words and numbers, so the handler has to join them before it
    // can read the report.
    QTest::newRow("automixer gate, lower case, split every 3 bytes")
        << gate << "MXA920" << 0 << true << 3 << "gate" << 5 << 4;
    QTest::newRow("automixer gate, split every byte") << gate << "MXA920" << 0 << false << 1 << "gate" << 2 << 1;
    QTest::newRow("last channel") << gate << "MXA920" << 0 << false << 0 << "gate" << 128 << 127;
    QTest::newRow("gate output external signal")
        << int(FakeShureDevice::GateStyle::GateOutExtSig) << "MXA920" << 0 << false << 0 << "gate" << 7 << 6;
    // The speaker list is used here because the handler drops plain automixer gates in coverage
    // pickup.
    QTest::newRow("speaker list, coverage pickup")
        << int(FakeShureDevice::GateStyle::SpeakerList) << "MXA920" << 1 << false << 0 << "gate" << 3 << 2;
    // The gate style plays no part in this row, as the report goes out through setCoverageGate().
    QTest::newRow("coverage-area gate") << gate << "MXA920" << 1 << false << 0 << "area" << 4 << 3;
    QTest::newRow("talker position, lobe") << gate << "MXA920" << 0 << false << 0 << "talker" << 6 << 5;
    // This model goes by area even with pickup 0. The lobe is fixed at 1, which would give channel
    // 0, so channel 2 can only come from area 3.
    QTest::newRow("talker position, MXA901 area") << gate << "MXA901" << 0 << false << 5 << "talker" << 3 << 2;
}

void TestShureEndToEnd::reportToPreset()
{
    QFETCH(int, style);
    QFETCH(QString, model);
    QFETCH(int, pickup);
    QFETCH(bool, lowerCase);
    QFETCH(int, cutStep);
    QFETCH(QString, report);
    QFETCH(int, number);
    QFETCH(int, channel);

    ShureRig rig;
    rig.group(0).channelPickupMicModel = QStringLiteral("Shure ") + model;
    rig.group(0).channelPickup = pickup;
    FakeShureDevice &array = rig.device(0);
    array.setModel(model);
    // The array needs at least as many channels as the number used: 8 for the small ones, 128 for
    // the last-channel row.
    array.setChannelCount(qMax(8, number));
    array.setGateStyle(FakeShureDevice::GateStyle(style));
    array.setLowerCase(lowerCase);
    if (cutStep > 0)
        array.setSplitEvery(cutStep, 1);
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());
    // Coming up alone must not request a preset, so the one counted below is due to the report.
    QCOMPARE(rig.window().count(QStringLiteral("setPreset")), 0);

    if (report == QLatin1String("gate")) {
        array.setGate(number, true);
    } else if (report == QLatin1String("area")) {
        array.setCoverageGate(number, true);
    } else {
        FakeShureDevice::TalkerGroup talker;
        talker.lobe = model == QLatin1String("MXA901") ? 1 : number;
        talker.area = model == QLatin1String("MXA901") ? number : 0;
        talker.x = 120;
        talker.y = -40;
        talker.z = 0;
        QVERIFY(array.pushTalkerPositions({talker}));
    }

    // The request doesn't come with the report itself but after the trigger time of 150 ms, hence
    // the wait.
    QVERIFY(rig.window().waitFor(QStringLiteral("setPreset"), 1));
    const QList<MainWindowStandIn::Record> presets = rig.window().recordsNamed(QStringLiteral("setPreset"));
    QCOMPARE(presets.size(), 1);
    QCOMPARE(presets.first().deviceId, ShureRig::groupId(0));
    QCOMPARE(presets.first().args, presetArgs(0, channel));
    // The engine asked for the preset first, and showed the talker.
    QCOMPARE(rig.window().count(QStringLiteral("prepareSetPreset")), 1);
    const QList<MainWindowStandIn::Record> focus = rig.window().recordsNamed(QStringLiteral("configChannelLabelFocus"));
    QVERIFY(!focus.isEmpty());
    // Only the last label record has to show the reported channel; earlier ones are not looked at.
    QCOMPARE(focus.last().args.first().toInt(), channel);
}

void TestShureEndToEnd::presetForTheRightGroup()
{
    ShureRig rig(2);
    // Wire number 3 is channel 2. The stored 21 means preset 20, where the rig's default would be
    // 12, so the result shows that group 1's own record was used.
    rig.group(1).setChannel(3, QStringLiteral("21#2"));
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());

    rig.device(1).setGate(3, true);
    // Waiting for this request before opening the other gate keeps the two groups apart in time;
    // the records are then picked by group id, 102 and 101.
    QVERIFY(rig.window().waitFor(QStringLiteral("setPreset"), 1));
    rig.device(0).setGate(6, true);
    QVERIFY(rig.window().waitFor(QStringLiteral("setPreset"), 2));

    const QList<MainWindowStandIn::Record> second = rig.window().recordsNamed(QStringLiteral("setPreset"), ShureRig::groupId(1));
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.first().args, (QVariantList{QString(), QStringLiteral("127.0.0.3"), 2, 20, false}));
    const QList<MainWindowStandIn::Record> first = rig.window().recordsNamed(QStringLiteral("setPreset"), ShureRig::groupId(0));
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.first().args, presetArgs(0, 5));
}

void TestShureEndToEnd::gateClosedBeforeTheTrigger()
{
    ShureRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());

    // Opened and closed in one write: the focus is taken and dropped at once.
    rig.device(0).pushText(FakeShureDevice::gateReport(FakeShureDevice::GateStyle::AutomixerGate, 5, true)
                           + FakeShureDevice::gateReport(FakeShureDevice::GateStyle::AutomixerGate, 5, false));
    // Gate 5 has taken and released the focus as channel 4, so its trigger must not fire. Channel
    // 5 takes the free focus, and the single request is for channel 5 with preset 15.
    rig.device(0).setGate(6, true);
    QVERIFY(rig.window().waitFor(QStringLiteral("setPreset"), 1));
    const QList<MainWindowStandIn::Record> presets = rig.window().recordsNamed(QStringLiteral("setPreset"));
    QCOMPARE(presets.size(), 1);
    QCOMPARE(presets.first().args, presetArgs(0, 5));
    // The one finish record belongs to the closed gate; channel 5 still holds the focus.
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("handleFocusedDeviceFinish")).size(), 1);
}

void TestShureEndToEnd::mutedArrayRequestsNothing()
{
    ShureRig rig;
    rig.device(0).setMuted(true);
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());
    // The engine must be muted before the gate opens, otherwise the report could be accepted.
    QVERIFY(QTest::qWaitFor([&rig]() { return rig.engine(0)->getIsMuteAll(); }, 5000));

    rig.device(0).setGate(2, true);
    // A reply with a visible answer, so that the gate report has been read
    // before the unmute report is sent (in one read, mute reports would be
    // examined first).
    const int autoFocus = rig.window().count(QStringLiteral("enableAutoFocus"));
    // Auto-focus was already announced during start-up, so the marker is one record more than the
    // count taken just before.
    rig.device(0).pushText("< REP TALKER_POSITION_RATE 200 >");
    QVERIFY(rig.window().waitFor(QStringLiteral("enableAutoFocus"), autoFocus + 1));
    QCOMPARE(rig.window().count(QStringLiteral("configAudioIndicatorShow")), 0);
    rig.device(0).setMuted(false);
    // It doesn't matter whether the unmute and this gate arrive in one read or two, as mute
    // reports are handled first. The request for channel 3 with preset 13 also shows that gate 2
    // was not remembered.
    rig.device(0).setGate(4, true);
    QVERIFY(rig.window().waitFor(QStringLiteral("setPreset"), 1));
    const QList<MainWindowStandIn::Record> presets = rig.window().recordsNamed(QStringLiteral("setPreset"));
    QCOMPARE(presets.size(), 1);
    QCOMPARE(presets.first().args, presetArgs(0, 3));
}

void TestShureEndToEnd::invalidChannelsNeverReachAPreset()
{
    ShureRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());

    // Numbers 00 and 129 lie just outside 1 to 128, and 4294967297 is 2^32 + 1, which would turn
    // into the valid number 1 if cut to 32 bits. The sample holds two groups, one with lobe and
    // area 0 and one with both 9.
    rig.device(0).pushText("< REP 00 AUTOMXR_GATE ON >< REP 129 SPEAK_LIST_STATUS IN_LIST >"
                           "< REP -3 AUTOMXR_GATE ON >< REP 4294967297 AUTOMXR_GATE ON >"
                           "< SAMPLE TALKER_POSITIONS 0 0 1 2 3 0 9 9 1 2 3 0 >");
    // The valid gate goes last. Data on a connection keeps its order, so once its preset is
    // requested all the bad reports have been read.
    rig.device(0).setGate(8, true);
    QVERIFY(rig.window().waitFor(QStringLiteral("setPreset"), 1));
    const QList<MainWindowStandIn::Record> presets = rig.window().recordsNamed(QStringLiteral("setPreset"));
    QCOMPARE(presets.size(), 1);
    QCOMPARE(presets.first().args, presetArgs(0, 7));
    for (const MainWindowStandIn::Record &r : rig.window().recordsNamed(QStringLiteral("configChannelLabelFocus")))
        QCOMPARE(r.args.first().toInt(), 7);
}

void TestShureEndToEnd::steadyTalkerKeepsTheFocus()
{
    ShureRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());

    // Samples of one talker, 100 ms apart, for twice the clear-focus time
    // (trigger time + 500 ms): the focus stays and one preset is asked for.
    FakeShureDevice::TalkerGroup talker;
    talker.lobe = 4;
    QElapsedTimer elapsed;
    elapsed.start();
    // 150 + 500 gives 650 ms, so the loop runs for at least 1300 ms. Each sample restarts the
    // clear timer long before it can expire.
    const int clearFocusMs = ShureRig::kTriggerMs + 500;
    while (elapsed.elapsed() < 2 * clearFocusMs) {
        QVERIFY(rig.device(0).pushTalkerPositions({talker}));
        // qWait() keeps the event loop running; without it neither the sockets nor the engine's
        // timers would make progress.
        QTest::qWait(100);
    }
    QCOMPARE(rig.window().count(QStringLiteral("handleFocusedDeviceFinish")), 0);
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("setPreset")).size(), 1);
    QCOMPARE(rig.window().recordsNamed(QStringLiteral("setPreset")).first().args, presetArgs(0, 3));
    QVERIFY(rig.engine(0)->getIsChannelFocused());

    // When the samples stop, the focus goes after the clear-focus time.
    QVERIFY(rig.window().waitFor(QStringLiteral("handleFocusedDeviceFinish"), 1));
    QVERIFY(!rig.engine(0)->getIsChannelFocused());
}

void TestShureEndToEnd::coordinatesModeSendsPositions()
{
    ShureRig rig;
    rig.group(0).modePage = QStringLiteral("1");
    QVERIFY(rig.start());
    QVERIFY(rig.waitReady());

    FakeShureDevice::TalkerGroup talker;
    talker.lobe = 3;
    talker.x = 100;
    talker.y = 200;
    talker.z = 300;
    talker.flags = 3085;
    QVERIFY(rig.device(0).pushTalkerPositions({talker}));
    QVERIFY(rig.window().waitFor(QStringLiteral("transferCoordinate"), 1));
    const MainWindowStandIn::Record r = rig.window().recordsNamed(QStringLiteral("transferCoordinate")).first();
    QCOMPARE(r.deviceId, ShureRig::groupId(0));
    // Lobe 3 becomes channel index 2, while area, coordinates and flags are passed on as written.
    // The second argument is the whole report text.
    QCOMPARE(r.args.at(0).toStringList(), (QStringList{"2", "0", "100", "200", "300", "3085"}));
    QCOMPARE(r.args.at(1).toString(), QStringLiteral("< SAMPLE TALKER_POSITIONS 3 0 100 200 300 3085 >"));
    // In mode 1 a sample goes to the window as a position and does not request a preset.
    QCOMPARE(rig.window().count(QStringLiteral("setPreset")), 0);
}

QTEST_GUILESS_MAIN(TestShureEndToEnd)
#include "tst_shure_end_to_end.moc"
