// The USB camera preset path and the virtual camera of each output without a
// window: the rapid start/stop command, the default group's image, layouts,
// the tool's preview reports, the USB preset command and the camera states.
// Follow-ups (the 50 ms step, read-backs, the switch delay) are run by the
// test in order, never waited for.
#include "ManualFollowUps.h"
#include "RecordingHost.h"
#include "TestGroupRecord.h"
#include "dispatch/DispatchCore.h"
#include "dispatch/SettingToolHost.h"
#include "dispatch/UsbCameraPresets.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "mic/SocketTcpConnect.h"

#include <QTest>

namespace {

// The window around the rules: rows by did, the composed commands in order.
class ToolHost : public SettingToolHost
{
public:
    // Keeps a reference, so the state must outlive this host; Rig ensures that by declaring the
    // core before the tool.
    explicit ToolHost(DispatchState &dispatchState) : state(dispatchState) {}
    void sendToTool(const QString &message) override { sent.append(message); }
    // A group without a row reads as 0, the value that also marks a camera as offline.
    int rowState(int deviceId) const override { return rows.value(deviceId, 0); }
    void updateCameraState(int index, int value, const QString &reason) override
    {
        // The index is a position in deviceList, while rowState() asks by did, so the row is
        // stored under the did found there. An index outside the list changes nothing.
        if (index < 0 || index >= state.deviceList.size())
            return;
        const int did = int(state.deviceList.at(index).did);
        // Only the latest value and reason are kept per group; earlier changes within one call
        // cannot be checked afterwards.
        rows[did] = value;
        reasons[did] = reason;
    }
    // The output number is ignored: one flag sets the layout for both outputs.
    bool sideBySide(int) override { return layoutSideBySide; }
    QStringList usbCameraUniqueIds() const override { return uniqueIds; }
    bool isBlockViewShown() const override { return blockView; }
    int shownGroupIndex() const override { return shown; }
    void sendCoordinate(QStringList list, int deviceId, QString uniqueString, bool needCheck) override
    {
        // The coordinates are joined by commas and the other parts by spaces, and the bool prints
        // as 0 or 1, giving for example "10,20,30 11 cam-A 1".
        coordinates.append(QStringLiteral("%1 %2 %3 %4").arg(list.join(',')).arg(deviceId).arg(uniqueString).arg(needCheck));
    }

    DispatchState &state;
    QStringList sent;
    QHash<int, int> rows;
    QHash<int, QString> reasons;
    bool layoutSideBySide = false;
    QStringList uniqueIds;
    bool blockView = false;
    int shown = 0;
    QStringList coordinates;
};

// Groups A (11), B (12), D (14) on USB cameras cam-A, cam-B, cam-D; C (13)
// on a network camera at 127.0.0.1; all on output 1, switched on.
PTZDevice group(char letter)
{
    // The did follows from the letter: 'A' gives 11, and 'D' gives 11 + 3 = 14.
    const quint32 did = quint32(11 + (letter - 'A'));
    PTZDevice d = TestGroupRecord::make(did, QStringLiteral("Shure MXA910"));
    d.deviceName = QStringLiteral("Group %1").arg(QLatin1Char(letter));
    d.outputId = 1;
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    // The camera key depends on the connection: group C is addressed by its IP, the others by
    // "cam-" plus their letter. The IP is cleared for USB groups so that no rule can match them by
    // address.
    if (letter == 'C') {
        d.connectType = QStringLiteral("0");
        d.cameraIP = QStringLiteral("127.0.0.1");
    } else {
        d.connectType = QStringLiteral("1");
        d.cameraIP.clear();
        d.cameraID = QStringLiteral("cam-%1").arg(QLatin1Char(letter));
        // The unique ID is separate from the camera ID: setGroups() puts it in the tool's list of
        // present USB cameras, and the connect-state rule looks it up there.
        d.uniqueID = QStringLiteral("u-%1").arg(QLatin1Char(letter));
    }
    return d;
}

// Wires the real core, outputs and presets to a recording host, hand-run follow-ups and the tool
// double. A test sets state through out() or core.state(), calls one rule, runs the follow-ups
// itself and then compares what was sent, moved and shown.
struct Rig
{
    Rig()
        : core(recording, later)
        , tool(core.state())
        , outputs(core, tool)
        , presets(core, tool, outputs)
    {
        core.state().initSlots();
        recording.setState(&core.state());
        // The outputs ask for camera moves through this callback, since the presets object is
        // built after them and refers to them. The move is logged first, as "did key channel
        // preset", and then really carried out, so its preset command lands in tool.sent too. The
        // lambda captures this, so a Rig must not be copied or moved.
        outputs.setMoveCamera([this](int did, QString key, int channel, int preset, QStringList args) {
            moves.append(QStringLiteral("%1 %2 %3 %4").arg(did).arg(key).arg(channel).arg(preset));
            presets.handleCameraMoving(did, key, channel, preset, args);
        });
    }
    // Makes each group's camera present in both places the rules look: the online list, with state
    // 1, and the unique ID list. The IDs are appended and not replaced, so call it once per Rig.
    void setGroups(const QList<PTZDevice> &groups)
    {
        core.state().deviceList = groups;
        for (const PTZDevice &g : groups) {
            recording.online.report(int(g.did), 1);
            if (!g.uniqueID.isEmpty())
                tool.uniqueIds.append(g.uniqueID);
        }
    }
    // Returns a reference into the state, so tests can prepare output 1 in place.
    OutputState &out() { return core.state().outputs[1]; }

    // The order of these members matters: C++ constructs them as declared, and each later one
    // takes references to earlier ones. Moving the core below the outputs, for instance, would
    // hand out an object that is not built yet.
    RecordingHost recording;
    ManualFollowUps later;
    DispatchCore core;
    ToolHost tool;
    VirtualCameraOutputs outputs;
    UsbCameraPresets presets;
    QStringList moves;
};

// The fixed front part of the rapid command; the JSON array of stop and start actions follows it
// directly.
const QString kRapid = QStringLiteral("CMVX_SET_SetVirtualCam_Rapid/p");

} // namespace

// Each test function builds a fresh Rig. Where a rule schedules work, the test calls runNext() to
// let exactly one follow-up happen, so it can look at the state between two steps.
class DispatchVirtualCamTest : public QObject
{
    Q_OBJECT

private slots:
    void rapidCommandFromRequests_data();
    void rapidCommandFromRequests();
    void rapidStepOnPreparedBurst_data();
    void rapidStepOnPreparedBurst();
    void secondStartEmptiesFirstGroupsSamples();
    void defaultImage_data();
    void defaultImage();
    void layouts();
    void preview();
    void usbPresetCommand_data();
    void usbPresetCommand();
    void remarksByChannel();
    void connectStateStartsPriorityImage();
    void coordinateMoves_data();
    void coordinateMoves();
};

void DispatchVirtualCamTest::rapidCommandFromRequests_data()
{
    // The columns are the layout, the switch delay, the order chosen at request time (1: stop,
    // then start; 0: start alone) and the JSON. The JSON is compared as plain text, so key order
    // and spacing count.
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("json");
    QTest::newRow("Single, A on air, request for B") << false << 0 << 1
        << R"([{"action":"stop","uniqueString":"cam-A"},{"action":"start","uniqueString":"cam-B"}])";
    // SideBySide has room for a second image, so A stays on air and the array holds no stop.
    QTest::newRow("SideBySide with one image") << true << 0 << 0 << R"([{"action":"start","uniqueString":"cam-B"}])";
    QTest::newRow("switch delay 2000 ms") << false << 2000 << 1
        << R"([{"action":"stop","uniqueString":"cam-A"},{"action":"start","uniqueString":"cam-B"}])";
}

void DispatchVirtualCamTest::rapidCommandFromRequests()
{
    QFETCH(bool, sideBySide);
    QFETCH(int, delayMs);
    QFETCH(int, order);
    QFETCH(QString, json);
    Rig rig;
    PTZDevice b = group('B');
    // Channel 0 holds preset 5 with tracking mode 0, so the rule that drops a repeated preset
    // under tracking plays no part here.
    b.ch1 = QStringLiteral("5#0");
    rig.setGroups({group('A'), b});
    rig.tool.layoutSideBySide = sideBySide;
    rig.outputs.virtualCamSwitchDelayTime = delayMs;
    // A shows its image (started by the camera list: no key listed).
    rig.out().virtualDeviceIdList = {11};
    rig.tool.rows[11] = 3;

    rig.presets.callStCameraPreset(12, QStringLiteral("cam-B"), 0, 5);
    // The order is settled when the request comes in, not in the step: A is on air, so Single
    // gives 1. Nothing is sent yet; the request has just scheduled the 50 ms step.
    QCOMPARE(rig.out().overAllocateAtBeginType, order);
    QCOMPARE(rig.later.delays(), QList<int>{50});
    QVERIFY(rig.tool.sent.isEmpty());
    // Runs the 50 ms step, which composes the rapid command and moves the camera.
    QVERIFY(rig.later.runNext());
    const QString preset = QStringLiteral("CMVX_Call_CamPreset/p5/pcam-B/p");
    if (delayMs == 0) {
        // Without a delay the image switch goes out before the preset.
        QCOMPARE(rig.tool.sent, (QStringList{kRapid + json, preset}));
    } else {
        // The camera moves in the step; the command waits for the delay.
        QCOMPARE(rig.tool.sent, QStringList{preset});
        // With a delay the step leaves one more follow-up, of exactly the configured 2000 ms, and
        // running it sends the rapid command after the preset.
        QCOMPARE(rig.later.delays(), QList<int>{delayMs});
        QVERIFY(rig.later.runNext());
        QCOMPARE(rig.tool.sent, (QStringList{preset, kRapid + json}));
    }
    QCOMPARE(rig.moves, QStringList{"12 cam-B 0 5"});
    // The step must leave the output ready for the next burst: no pending flag, no order and empty
    // lists. Leftovers would mix into the next command.
    QCOMPARE(rig.out().rapidPending, false);
    QCOMPARE(rig.out().overAllocateAtBeginType, -1);
    QVERIFY(rig.out().startDeviceList.isEmpty() && rig.out().stopDeviceList.isEmpty());
    // A stopped group goes from 3 to 4; with SideBySide no stop was ordered, so A stays at 3.
    QCOMPARE(rig.tool.rows.value(11), order == 1 ? 4 : 3);
}

void DispatchVirtualCamTest::rapidStepOnPreparedBurst_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("moves");
    // Group 12 is in both lists, so its stop and start cancel and the array is empty. The command
    // is still sent, and the camera still moves to preset 3 on channel 2.
    QTest::newRow("stopped and started in one burst cancel") << 0 << QStringList{kRapid + "[]"}
                                                             << QStringList{"12 cam-B 2 3"};
    // Without an order the step sends no command and moves no camera, but it still clears the
    // lists and the pending flag.
    QTest::newRow("no order at step time") << -1 << QStringList() << QStringList();
}

void DispatchVirtualCamTest::rapidStepOnPreparedBurst()
{
    QFETCH(int, order);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, moves);
    Rig rig;
    rig.setGroups({group('A'), group('B')});
    // The burst is written by hand, because this test is about the step alone and not about how
    // requests fill the lists.
    QueuedPresetItem start;
    start.deviceId = 12;
    start.cameraId = QStringLiteral("cam-B");
    start.channelId = 2;
    start.presetValue = 3;
    rig.out().startDeviceList = {start};
    // The stop names the same did as the start above, which is what makes the two cancel.
    rig.out().stopDeviceList = {VirtualCameraOutputs::emptyItem(12)};
    rig.out().overAllocateAtBeginType = order;
    rig.out().rapidPending = true;
    // Called directly for output 1, so no follow-up has to be run first.
    rig.outputs.rapidStep(1);
    // The camera move composes its own preset command after the rapid one.
    QStringList commands;
    for (const QString &c : rig.tool.sent)
        if (c.startsWith(kRapid))
            commands.append(c);
    QCOMPARE(commands, sent);
    QCOMPARE(rig.moves, moves);
    // Checked for both rows: the lists are used up even when nothing was sent.
    QVERIFY(rig.out().startDeviceList.isEmpty() && rig.out().stopDeviceList.isEmpty());
    QCOMPARE(rig.out().rapidPending, false);
}

void DispatchVirtualCamTest::secondStartEmptiesFirstGroupsSamples()
{
    Rig rig;
    rig.setGroups({group('A'), group('B')});
    QueuedPresetItem a;
    a.deviceId = 11;
    QueuedPresetItem b;
    b.deviceId = 12;
    // Two starts wait on the output. Group A is first in the device list, so its samples are in
    // slot 0.
    rig.out().pendingStartList = {a, b};
    rig.core.state().containerItemList[0].activePositionList1 = QStringList{"1"};
    rig.core.state().containerItemList[0].activePositionCount = 3;
    // Asking for 11 returns its one waiting item and leaves the three samples of its own slot
    // alone.
    QCOMPARE(rig.outputs.communicateStartVC(11).size(), 1);
    QCOMPARE(rig.core.state().containerItemList[0].activePositionCount, 3);
    // Starting 12 returns one item as well, and also empties the positions collected for group 11,
    // so old samples do not count after the image has gone to another group.
    QCOMPARE(rig.outputs.communicateStartVC(12).size(), 1);
    QVERIFY(rig.core.state().containerItemList[0].activePositionList1.isEmpty());
    QCOMPARE(rig.core.state().containerItemList[0].activePositionCount, 0);
    // The first answer took the item out of the waiting list, so asking again for 12 finds
    // nothing.
    QVERIFY(rig.outputs.communicateStartVC(12).isEmpty());
}

void DispatchVirtualCamTest::defaultImage_data()
{
    QTest::addColumn<QList<int>>("priority");
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<QList<int>>("expectedListed");
    QTest::addColumn<QStringList>("sent");
    // Group 13 heads the priority list, so it replaces 11 as the listed group. It is a network
    // group, and the start command therefore carries its IP as the key.
    QTest::newRow("network camera group not listed") << QList<int>{13} << QList<int>{11} << QList<int>{13}
                                                     << QStringList{"CMVX_SET_SetVirtualCam_Start/p127.0.0.1"};
    // 13 already has the image: 11 is dropped from the list, but no second start is sent.
    QTest::newRow("already listed") << QList<int>{13} << QList<int>{11, 13} << QList<int>{13} << QStringList();
    QTest::newRow("empty priority list") << QList<int>() << QList<int>{11} << QList<int>{11} << QStringList();
    // A head of -1 means no default group, just like an empty list: the listed groups stay as they
    // are.
    QTest::newRow("head -1") << QList<int>{-1} << QList<int>{11} << QList<int>{11} << QStringList();
}

void DispatchVirtualCamTest::defaultImage()
{
    QFETCH(QList<int>, priority);
    QFETCH(QList<int>, listed);
    QFETCH(QList<int>, expectedListed);
    QFETCH(QStringList, sent);
    Rig rig;
    rig.setGroups({group('A'), group('B'), group('C')});
    // The console text is checked below and is written only while this flag is on.
    rig.core.state().consoleLogEnabled = true;
    rig.out().priorityDeviceIdList = priority;
    rig.out().virtualDeviceIdList = listed;
    rig.out().virtualUniqueStringList = QStringList{QStringLiteral("cam-A")};
    rig.tool.rows[11] = 3;
    rig.outputs.backToDefaultGroupImage(1);
    QCOMPARE(rig.out().virtualDeviceIdList, expectedListed);
    QCOMPARE(rig.tool.sent, sent);
    // Channel -3 with preset -1 marks a move without a preset, so such a move adds no preset
    // command to tool.sent.
    for (const QString &m : rig.moves)
        QVERIFY(m.endsWith(QStringLiteral("-3 -1"))); // no preset: nothing composed
    // value(0, -1) treats an empty list and a head of -1 alike. Both must leave the keys and the
    // console untouched, and the remaining checks do not apply to them.
    if (priority.value(0, -1) == -1) {
        QCOMPARE(rig.out().virtualUniqueStringList, QStringList{"cam-A"});
        QVERIFY(rig.recording.console.isEmpty());
        return;
    }
    // The old key is removed even when the default group was already listed and nothing was sent.
    QVERIFY(rig.out().virtualUniqueStringList.isEmpty());
    QVERIFY(rig.recording.console.last().endsWith(QStringLiteral("Go back to default camera.")));
    // Row, reason and last group are compared only where a start was sent; the "already listed"
    // row begins without a row state for 13.
    if (!sent.isEmpty()) {
        QCOMPARE(rig.tool.rows.value(13), 3);
        QCOMPARE(rig.tool.reasons.value(13), QStringLiteral("ONAIR: startVirtualCam"));
        QCOMPARE(rig.outputs.lastVirtualCamDeviceId, 13);
    }
}

void DispatchVirtualCamTest::layouts()
{
    Rig rig;
    rig.setGroups({group('A'), group('B'), group('D')});
    rig.tool.layoutSideBySide = true;
    rig.out().virtualDeviceIdList = {11, 12};
    rig.out().virtualUniqueStringList = QStringList{QStringLiteral("cam-A"), QStringLiteral("cam-B")};
    rig.tool.rows[11] = 3;
    rig.tool.rows[12] = 3;
    // Switching to Single while SideBySide is still stored: the higher group
    // stops and its stop is composed.
    rig.outputs.handleAutoModeLayoutChange(0, 1);
    QCOMPARE(rig.out().virtualDeviceIdList, QList<int>{11});
    QCOMPARE(rig.out().virtualUniqueStringList, QStringList{"cam-A"});
    QCOMPARE(rig.tool.sent, QStringList{"CMVX_SET_SetVirtualCam_Stop/pcam-B"});

    // Single composes no stop.
    rig.tool.layoutSideBySide = false;
    rig.tool.sent.clear();
    // In Single the rapid command carries the stop, so the separate stop command is left out.
    rig.outputs.sendCmdStopVirtualCam(11);
    QVERIFY(rig.tool.sent.isEmpty());

    // SideBySide: a camera another listed group shares is not stopped.
    rig.tool.layoutSideBySide = true;
    // Index 2 is group D (14). Giving it A's camera makes two listed groups share one image
    // source.
    rig.core.state().deviceList[2].cameraID = QStringLiteral("cam-A");
    rig.out().virtualDeviceIdList = {11, 14};
    // 14 leaves the list, but no stop goes out: the same camera still serves group 11, whose image
    // would vanish with it.
    rig.outputs.stopVirtualCam(14, -1, false);
    QVERIFY(rig.tool.sent.isEmpty());
    QCOMPARE(rig.out().virtualDeviceIdList, QList<int>{11});
    // One image in SideBySide leaves room for another, so the output is not over-allocated.
    QVERIFY(!rig.outputs.isRoomOverAllocate(1));
}

void DispatchVirtualCamTest::preview()
{
    Rig rig;
    PTZDevice d = group('D');
    // D shares A's camera, so one preview report concerns two groups, while B on cam-B must stay
    // untouched.
    d.cameraID = QStringLiteral("cam-A");
    rig.setGroups({group('A'), group('B'), d});
    rig.out().virtualDeviceIdList = {11, 14};
    rig.out().virtualUniqueStringList = QStringList{QStringLiteral("cam-A"), QStringLiteral("cam-A")};
    // A report without a state part after "/p" is ignored, and no group is moved to the preview
    // list.
    rig.outputs.handleCameraPreview(QStringLiteral("cam-A"));
    QCOMPARE(rig.out().previewDeviceIdList, QList<int>());
    rig.outputs.handleCameraPreview(QStringLiteral("cam-A/p1"));
    // While the tool previews the camera, both groups move in order from the on-air list to the
    // waiting list, and their rows go from unset to 4.
    QCOMPARE(rig.out().previewDeviceIdList, (QList<int>{11, 14}));
    QVERIFY(rig.out().virtualDeviceIdList.isEmpty());
    QVERIFY(rig.out().virtualUniqueStringList.isEmpty());
    QCOMPARE(rig.tool.rows.value(11), 4);
    QCOMPARE(rig.tool.rows.value(14), 4);
    // Off (a state that is no number counts as off): the first waiting group
    // gets the image while there is room; the second finds it taken.
    rig.outputs.handleCameraPreview(QStringLiteral("cam-A/px"));
    QCOMPARE(rig.out().virtualDeviceIdList, QList<int>{11});
    QCOMPARE(rig.tool.rows.value(11), 3);
    QCOMPARE(rig.tool.reasons.value(11), QStringLiteral("ONAIR: camera preview off"));
    // The layout is Single, so there is room for one image: 11 takes it, 14 stays at 4 and one
    // start command goes out.
    QCOMPARE(rig.tool.rows.value(14), 4);
    QCOMPARE(rig.tool.sent, QStringList{"CMVX_SET_SetVirtualCam_Start/pcam-A"});
    // The waiting list is emptied as a whole, so 14 does not get the image later from this
    // preview.
    QVERIFY(rig.out().previewDeviceIdList.isEmpty());
}

void DispatchVirtualCamTest::usbPresetCommand_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("readBacks");
    QTest::addColumn<int>("consoleLines");
    // An offline camera ends the call early: no command, no read-back and no console line.
    QTest::newRow("camera offline") << "offline" << 0 << 5 << QStringList() << 0 << 0;
    // Channel -1 with preset 0 recalls preset 0 with an empty remarks part, and neither reads the
    // position back nor logs.
    QTest::newRow("go default") << "" << -1 << 0 << QStringList{"CMVX_Call_CamPreset/p0/pcam-A/p"} << 0 << 0;
    // "/p" separates the fields of a command, so it is cut out of the remarks: "front/p row" is
    // sent as "front row". Left in, it would look like the start of another field.
    QTest::newRow("key on the output: direct, remarks cleaned") << "listed" << 0 << 5
                                                                << QStringList{"CMVX_Call_CamPreset/p5/pcam-A/pfront row"}
                                                                << 1 << 1;
    // The slot already holds preset 5 with tracking mode 2, the same as the channel text "5#2".
    // The recall is skipped, because the camera is following a person from that preset, but the
    // console still gets a line.
    QTest::newRow("same preset under tracking") << "tracking" << 0 << 5 << QStringList() << 0 << 1;
}

void DispatchVirtualCamTest::usbPresetCommand()
{
    QFETCH(QString, setup);
    QFETCH(int, channel);
    QFETCH(int, preset);
    QFETCH(QStringList, sent);
    QFETCH(int, readBacks);
    QFETCH(int, consoleLines);
    Rig rig;
    PTZDevice a = group('A');
    // Preset 5 with tracking mode 2 on channel 0; the mode counts because both support flags below
    // are "1".
    a.ch1 = QStringLiteral("5#2");
    a.supportTracking = QStringLiteral("1");
    a.supportTrackingMode = QStringLiteral("1");
    a.remarks1 = QStringLiteral("front/p row");
    rig.setGroups({a});
    rig.core.state().consoleLogEnabled = true;
    // setGroups() has just reported the camera online, so the list has to be cleared after it.
    if (setup == QLatin1String("offline"))
        rig.recording.online.clear();
    // With its key on the output, the camera already shows its image, so the preset goes out
    // directly instead of through a start burst.
    if (setup == QLatin1String("listed") || setup == QLatin1String("tracking"))
        rig.out().virtualUniqueStringList = QStringList{QStringLiteral("cam-A")};
    if (setup == QLatin1String("tracking")) {
        rig.core.state().containerItemList[0].presetValue = 5;
        rig.core.state().containerItemList[0].humanTrackingMode = 2;
    }
    rig.presets.callStCameraPreset(11, QStringLiteral("cam-A"), channel, preset);
    // Counted before the loop below uses up the follow-ups, and by delay, so that follow-ups of
    // other kinds do not matter.
    QCOMPARE(rig.later.delays().count(UsbCameraPresets::kReadBackMs), readBacks);
    // Runs until nothing is left, including follow-ups that a follow-up adds.
    while (rig.later.runNext()) {
    }
    QCOMPARE(rig.tool.sent, sent);
    // Every scheduled read-back must turn into one position request to the host.
    QCOMPARE(rig.recording.count(QStringLiteral("sendCmdGetPanTiltZoomValue")), readBacks);
    QCOMPARE(rig.recording.console.size(), consoleLines);
}

void DispatchVirtualCamTest::remarksByChannel()
{
    Rig rig;
    PTZDevice a = group('A');
    a.remarks128 = QStringLiteral("last");
    a.remarks1 = QStringLiteral("first");
    rig.setGroups({a});
    // Channel ids count from 0 and the remarks fields from 1, so id 127 reads remarks128 and id 0
    // reads remarks1. Ids outside 0 to 127 and an unknown group give an empty string.
    QCOMPARE(rig.presets.getRemarksByChannelId(11, 127), QStringLiteral("last"));
    QCOMPARE(rig.presets.getRemarksByChannelId(11, 0), QStringLiteral("first"));
    QCOMPARE(rig.presets.getRemarksByChannelId(11, 128), QString());
    QCOMPARE(rig.presets.getRemarksByChannelId(11, -1), QString());
    QCOMPARE(rig.presets.getRemarksByChannelId(99, 0), QString());
}

void DispatchVirtualCamTest::connectStateStartsPriorityImage()
{
    Rig rig;
    rig.setGroups({group('A'), group('B')});
    // B is the priority group although A comes first in the device list, so the image must follow
    // the priority and not the position.
    rig.out().priorityDeviceIdList = {12};
    rig.presets.handleCameraConnectState(1, -1, true, false);
    QCOMPARE(rig.out().virtualDeviceIdList, QList<int>{12});
    QCOMPARE(rig.tool.sent, QStringList{"CMVX_SET_SetVirtualCam_Start/pcam-B"});
    QCOMPARE(rig.tool.rows.value(12), 3);
    // A's camera is present but its image is not shown, so its row is 4 and not 0.
    QCOMPARE(rig.tool.rows.value(11), 4);
    // A group whose camera left the list shows offline.
    rig.tool.uniqueIds.removeAll(QStringLiteral("u-A"));
    rig.presets.handleCameraConnectState(1, -1, true, false);
    QCOMPARE(rig.tool.rows.value(11), 0);
    QCOMPARE(rig.tool.reasons.value(11), QStringLiteral("OFFLINE: uniqueId not contains"));
}

void DispatchVirtualCamTest::coordinateMoves_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("sent");
    // Coordinates are sent when the engine is in mode 1 and the argument list is not empty; the
    // other two rows each break one of these conditions.
    QTest::newRow("coordinates mode") << 1 << QStringList{"10", "20", "30"} << 1;
    QTest::newRow("channel mode") << 0 << QStringList{"10", "20", "30"} << 0;
    QTest::newRow("no coordinates") << 1 << QStringList() << 0;
}

void DispatchVirtualCamTest::coordinateMoves()
{
    QFETCH(int, mode);
    QFETCH(QStringList, arguments);
    QFETCH(int, sent);
    Rig rig;
    rig.setGroups({group('A')});
    // The engine is declared after the rig and is destroyed before it, which is why the slot must
    // give up its pointer in time.
    SocketTcpConnect engine;
    engine.setCurrentMode(mode);
    // States a precondition: with the quit timer inactive, the mode and the arguments are what
    // decides the result.
    QVERIFY(!engine.isMultipleSpeakerQuitTimerActive());
    rig.core.state().containerItemList[0].socket = &engine;
    // Channel -3 and preset -1 ask for a move by coordinates. The presets object is called
    // directly, so rig.moves stays empty.
    rig.presets.handleCameraMoving(11, QStringLiteral("cam-A"), -3, -1, arguments);
    // Cleared before the checks, because a failing QCOMPARE returns at once and would otherwise
    // leave the slot pointing at a destroyed engine while the rig is torn down.
    rig.core.state().containerItemList[0].socket = nullptr;
    QCOMPARE(rig.tool.coordinates.size(), sent);
    // first() needs a non-empty list, so the text is compared just where one send is expected. Its
    // last part, 1, is the needCheck flag.
    if (sent)
        QCOMPARE(rig.tool.coordinates.first(), QStringLiteral("10,20,30 11 cam-A 1"));
}

// Unlike the guiless main of the state test, QTEST_MAIN creates the application object that fits
// the Qt modules linked in, so a GUI build needs a platform plugin to run.
QTEST_MAIN(DispatchVirtualCamTest)
#include "tst_dispatch_virtualcam.moc"
