// Group slots, outputs and the lists the dispatch keeps, without a window:
// initial values, look-ups, the read-back reset, the online camera list,
// the priority lists built from the settings and the channel's tracking mode.
#include "ManualFollowUps.h"
#include "RecordingHost.h"
#include "dispatch/DispatchCore.h"
#include "dispatch/OnlineCameraList.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Fills the fields that dispatch compares, and leaves the rest of PTZDevice at its defaults.
// Callers here pass a camera IP with connect type "0" and a camera ID with "1", leaving the unused
// key empty. The output defaults to 1, so a test names it just where the output matters.
PTZDevice group(int did, const QString &connectType, const QString &cameraIp, const QString &cameraId,
                int outputId = 1)
{
    PTZDevice d;
    d.did = quint32(did);
    d.connectType = connectType;
    d.cameraIP = cameraIp;
    d.cameraID = cameraId;
    d.outputId = outputId;
    return d;
}

// Writes ids in list order, so {2, 1, 3} becomes "2,1,3" and a wrong order fails like a wrong
// member. An empty list gives an empty string, which is what the rows for "no priority" expect.
QString joined(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

} // namespace

// Each test builds its own DispatchState or DispatchCore, so no slot or output carries over from
// one test to the next. Qt Test pairs a slot named x_data with the slot x and runs x once per row;
// renaming one without the other breaks the link.
class DispatchStateTest : public QObject
{
    Q_OBJECT

private slots:
    void slotsAndOutputsStartEmpty();
    void sixTimersInOrder();
    void getIdxAndLookups();
    void resetGetPtzTouchesOnlyReadBack();
    void onlineCameraList_data();
    void onlineCameraList();
    void priorityList_data();
    void priorityList();
    void humanTrackingMode_data();
    void humanTrackingMode();
};

void DispatchStateTest::slotsAndOutputsStartEmpty()
{
    DispatchState state;
    // Both outputs exist from construction, before initSlots() runs, while the slots do not. The
    // parentheses keep the comma inside the braces from being read as a macro argument separator.
    QCOMPARE(state.outputs.keys(), (QList<int>{1, 2}));
    QVERIFY(state.containerItemList.isEmpty());
    // Called twice on purpose: the count must still be 25, not 50, so a repeated call may not
    // append a second set of slots.
    state.initSlots();
    state.initSlots();
    QCOMPARE(state.containerItemList.size(), 25);
    // qAsConst keeps the range loop from detaching the shared container.
    for (const ContainerItem &slot : qAsConst(state.containerItemList)) {
        QVERIFY(!slot.socket && !slot.checkCamAliveThread && !slot.calibration && !slot.channelMapDialog);
        QCOMPARE(slot.channelId, -1);
        QCOMPARE(slot.presetValue, -1);
        QCOMPARE(slot.humanTrackingMode, 0);
        QCOMPARE(slot.lastPan, -1);
        QCOMPARE(slot.lastTilt, -1);
        QCOMPARE(slot.lastZoom, -1);
        // The stable-read counter starts at 2, unlike its neighbours at -1 or 0; resetGetPtz() has
        // to bring it back to the same 2.
        QCOMPARE(slot.stableReadCount, 2);
        QCOMPARE(slot.activePositionCount, 0);
        QVERIFY(!slot.moveDefaultEnabled);
    }
    for (const OutputState &output : qAsConst(state.outputs)) {
        // -1 means that no start/stop order has been chosen; a rapid step that finds it sends
        // nothing.
        QCOMPARE(output.overAllocateAtBeginType, -1);
        QCOMPARE(output.lastStartDeviceId, -1);
        QVERIFY(!output.priorityActive && !output.rapidPending);
        // The timer pointers stay null until createTimers() is called, so code that runs before it
        // must not use them.
        QVERIFY(!output.presetQueueTimer && !output.priorityIgnoreTimer && !output.aiFrontFaceTimer);
        QVERIFY(output.priorityDeviceIdList.isEmpty() && output.ptzMovingMap.isEmpty());
    }
    QVERIFY(!state.aiFrontFaceEnabled && !state.virtualCamCenterCharacter && !state.consoleLogEnabled);
}

void DispatchStateTest::sixTimersInOrder()
{
    // Declared before the state so that it is destroyed after it: the timers are children of this
    // object and live as long as the pointers kept in the state.
    QObject owner;
    DispatchState state;
    state.createTimers(&owner);
    // QObject lists children in the order they were added, so this comparison fixes the creation
    // order: both preset queue timers, then both ignore timers, then both front face timers,
    // output 1 before output 2 each time.
    const QList<QTimer *> timers = owner.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    const QList<QTimer *> expected{state.outputs[1].presetQueueTimer,   state.outputs[2].presetQueueTimer,
                                   state.outputs[1].priorityIgnoreTimer, state.outputs[2].priorityIgnoreTimer,
                                   state.outputs[1].aiFrontFaceTimer,    state.outputs[2].aiFrontFaceTimer};
    QCOMPARE(timers, expected);
    for (QTimer *timer : timers) {
        // Creating the timers must not start them; each fires once, 50 ms after some later start.
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 50);
        QVERIFY(!timer->isActive());
    }
}

void DispatchStateTest::getIdxAndLookups()
{
    DispatchState state;
    state.initSlots();
    // Group 9 names output 3, which does not exist, to exercise the failing branch of outputOf().
    state.deviceList = {group(7, "0", "10.0.0.1", ""), group(9, "0", "10.0.0.2", "", 3)};
    // getIdx() turns a did into its position in deviceList, or -1. Slots are matched to groups by
    // that position, so did 9 at index 1 owns containerItemList[1].
    QCOMPARE(state.getIdx(7), 0);
    QCOMPARE(state.getIdx(9), 1);
    QCOMPARE(state.getIdx(8), -1);
    // Addresses are compared, because slotOf() must hand out the stored slot and not a copy whose
    // changes would be lost.
    QCOMPARE(state.slotOf(9), &state.containerItemList[1]);
    QVERIFY(!state.slotOf(8));
    QCOMPARE(state.outputOf(state.deviceList.at(0)), &state.outputs[1]);
    QVERIFY(!state.outputOf(state.deviceList.at(1)));
    QCOMPARE(state.outputs.size(), 2); // asking for output 3 made none
}

void DispatchStateTest::resetGetPtzTouchesOnlyReadBack()
{
    DispatchState state;
    state.initSlots();
    // Slots 0 and 24 are the two ends of the 25, where an off-by-one in the range check would
    // show.
    for (int i : {0, 24}) {
        ContainerItem &slot = state.containerItemList[i];
        // Every value set here differs from its initial one, so a field that the reset skips or
        // wrongly clears is visible afterwards.
        slot.channelId = 3;
        slot.presetValue = 4;
        slot.humanTrackingMode = 2;
        slot.lastPan = slot.lastTilt = slot.lastZoom = 9;
        slot.stableReadCount = 0;
        slot.moveDefaultEnabled = true;
        slot.lastCoordinateList = QStringList{"x"};
        slot.activePositionList1 = QStringList{"a"};
        slot.activePositionCount = 1;
    }
    state.resetGetPtz(24);
    QCOMPARE(state.containerItemList[24].presetValue, -1);
    QCOMPARE(state.containerItemList[0].presetValue, 4);
    state.resetGetPtz(25); // not a slot: nothing
    // -1 stands for all slots, unlike 25: slot 0 still held preset 4 after the call for 24, yet
    // the loop below expects it cleared as well.
    state.resetGetPtz(-1);
    for (int i : {0, 24}) {
        const ContainerItem &slot = state.containerItemList[i];
        QCOMPARE(slot.channelId, -1);
        QCOMPARE(slot.presetValue, -1);
        QCOMPARE(slot.humanTrackingMode, 0);
        QCOMPARE(slot.lastPan, -1);
        QCOMPARE(slot.lastTilt, -1);
        QCOMPARE(slot.lastZoom, -1);
        QCOMPARE(slot.stableReadCount, 2);
        // From here on the values must survive: the default-move flag, the last coordinates and
        // the collected positions are not part of the read-back.
        QVERIFY(slot.moveDefaultEnabled);
        QCOMPARE(slot.lastCoordinateList, QStringList{"x"});
        QCOMPARE(slot.activePositionList1, QStringList{"a"});
        QCOMPARE(slot.activePositionCount, 1);
    }
}

void DispatchStateTest::onlineCameraList_data()
{
    // Reports "did:state" in order; the list as "did:state" entries.
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QString>("expected");
    QTest::newRow("present states add") << "1:1 2:2 3:3 4:4 5:51 6:52" << "1:1 2:2 3:3 4:4 5:51 6:52";
    // Group 1 is taken out of the first place and appended with its new state 3, so the list
    // orders groups by their latest listed report.
    QTest::newRow("repeat moves to the end") << "1:1 2:1 1:3" << "2:1 1:3";
    QTest::newRow("0 and 50 remove") << "1:1 2:1 3:4 1:0 3:50" << "2:1";
    // States 5 and 6 neither update nor add: group 1 keeps state 1, and group 2 does not appear.
    QTest::newRow("5 and 6 leave it") << "1:1 1:5 2:6 1:6" << "1:1";
    QTest::newRow("unknown state leaves it") << "1:1 1:7 2:99" << "1:1";
    QTest::newRow("removing an absent group") << "1:0 2:50" << "";
}

void DispatchStateTest::onlineCameraList()
{
    QFETCH(QString, reports);
    QFETCH(QString, expected);
    OnlineCameraList list;
    // "5:51" splits at the colon into did 5 and state 51. SkipEmptyParts makes an empty report
    // string mean no reports.
    for (const QString &report : reports.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.report(report.section(QLatin1Char(':'), 0, 0).toInt(), report.section(QLatin1Char(':'), 1).toInt());
    QStringList entries;
    for (const OnlineItem &item : list.entries()) {
        // report() receives no kind, so the list itself has to set 1 on its entries.
        QCOMPARE(item.kind, 1);
        entries.append(QStringLiteral("%1:%2").arg(item.deviceId).arg(item.status));
    }
    QCOMPARE(entries.join(QLatin1Char(' ')), expected);
    QCOMPARE(list.isEmpty(), expected.isEmpty());
}

void DispatchStateTest::priorityList_data()
{
    // QVariant columns let a row tell a missing key (invalid) from a stored number.
    QTest::addColumn<QVariant>("priority1");
    QTest::addColumn<QVariant>("priority2");
    QTest::addColumn<QString>("list1");
    QTest::addColumn<QString>("list2");
    // Groups: 1, 2, 3 network on 10.0.0.1 (3 on output 2); 4 network on
    // 10.0.0.2; 5, 6 USB "cam-A"; 7 USB "cam-B"; 8 connect type "2".
    QTest::newRow("absent keys") << QVariant() << QVariant() << "" << "";
    // The chosen group comes first, then the others on its camera in device order: 2, then 1 and
    // 3. Group 3 belongs although it feeds output 2, and group 8 stays out despite the same IP,
    // because its connect type differs.
    QTest::newRow("network camera shared") << QVariant(2) << QVariant() << "2,1,3" << "";
    QTest::newRow("usb camera shared") << QVariant(6) << QVariant(7) << "6,5" << "7";
    QTest::newRow("alone on its camera") << QVariant(4) << QVariant(1) << "4" << "1,2,3";
    QTest::newRow("negative id") << QVariant(-5) << QVariant(-1) << "" << "";
    QTest::newRow("no such group") << QVariant(42) << QVariant(43) << "" << "";
    // With connect type "2" no camera is shared by IP, so group 8 stands alone although groups 1
    // to 3 have the same address.
    QTest::newRow("other connect type") << QVariant(8) << QVariant() << "8" << "";
}

void DispatchStateTest::priorityList()
{
    QFETCH(QVariant, priority1);
    QFETCH(QVariant, priority2);
    QFETCH(QString, list1);
    QFETCH(QString, list2);

    // The directory is declared before the settings, so the settings object is gone before the
    // directory is removed. The ini file keeps the test away from the user's own settings.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Priority"));
    // An invalid value is not written, so the "absent keys" row runs with the key really missing.
    if (priority1.isValid())
        settings.setValue(QStringLiteral("PriorityDeviceId"), priority1);
    if (priority2.isValid())
        settings.setValue(QStringLiteral("PriorityDeviceId2"), priority2);
    settings.endGroup();

    ManualFollowUps later;
    RecordingHost host;
    DispatchCore core(host, later);
    core.state().deviceList = {group(1, "0", "10.0.0.1", ""),    group(2, "0", "10.0.0.1", ""),
                            group(3, "0", "10.0.0.1", "", 2), group(4, "0", "10.0.0.2", ""),
                            group(5, "1", "", "cam-A"),       group(6, "1", "", "cam-A"),
                            group(7, "1", "", "cam-B"),       group(8, "2", "10.0.0.1", "")};
    // A stale entry: generatePriorityDeviceIdList() must replace the list even when the key is
    // absent or names no group, so 99 may not survive in any row.
    core.state().outputs[1].priorityDeviceIdList = {99};
    core.setSettings(&settings);
    core.generatePriorityDeviceIdList();
    QCOMPARE(joined(core.state().outputs[1].priorityDeviceIdList), list1);
    QCOMPARE(joined(core.state().outputs[2].priorityDeviceIdList), list2);
    // The key of a group that is gone stays in the settings.
    settings.beginGroup(QStringLiteral("Priority"));
    // In the "absent keys" row both sides are invalid, which also shows that building the lists
    // does not create the key.
    QCOMPARE(settings.value(QStringLiteral("PriorityDeviceId")), priority1);
    settings.endGroup();
    core.initPriorityDeviceIdList(3); // not an output: nothing
    QCOMPARE(core.state().outputs.size(), 2);
    // The argument is a position in deviceList, not a did: index 4 is group 5 on "cam-A", while
    // did 4 is a network group. Index 8 is one past the last of the eight groups and gives false,
    // as -1 does.
    QCOMPARE(core.isUsbCamera(4), true);
    QCOMPARE(core.isUsbCamera(0), false);
    QCOMPARE(core.isUsbCamera(8), false);
    QCOMPARE(core.isUsbCamera(-1), false);
}

void DispatchStateTest::humanTrackingMode_data()
{
    QTest::addColumn<QString>("supportTracking");
    QTest::addColumn<QString>("supportTrackingMode");
    QTest::addColumn<QString>("channelText");
    QTest::addColumn<int>("channelId");
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<int>("expected");
    // Channel ids count from 0, so id 2 reads channel 3. The text "6#2" carries the tracking mode
    // after the '#', here 2; without that part the mode is 0.
    QTest::newRow("mode of the channel") << "1" << "1" << "6#2" << 2 << 5 << 2;
    QTest::newRow("no mode part") << "1" << "1" << "6" << 2 << 5 << 0;
    QTest::newRow("negative channel") << "1" << "1" << "6#2" << -1 << 5 << 0;
    QTest::newRow("unknown group") << "1" << "1" << "6#2" << 2 << 6 << 0;
    QTest::newRow("no tracking") << "0" << "1" << "6#2" << 2 << 5 << 0;
    QTest::newRow("no tracking mode") << "1" << "0" << "6#2" << 2 << 5 << 0;
    // An empty support text counts as no support, the same as "0".
    QTest::newRow("tracking not reported") << "" << "" << "6#2" << 2 << 5 << 0;
    QTest::newRow("last channel") << "1" << "1" << "6#4" << 127 << 5 << 4;
    // Id 128 would be channel 129, so the test stores the text on channel 128. The look-up must
    // return 0 and not fall back to that last channel.
    QTest::newRow("past the list") << "1" << "1" << "6#4" << 128 << 5 << 0;
}

void DispatchStateTest::humanTrackingMode()
{
    QFETCH(QString, supportTracking);
    QFETCH(QString, supportTrackingMode);
    QFETCH(QString, channelText);
    QFETCH(int, channelId);
    QFETCH(int, deviceId);
    QFETCH(int, expected);

    ManualFollowUps later;
    RecordingHost host;
    DispatchCore core(host, later);
    // The host is built before the core because the core takes it by reference, so the state can
    // be handed over only now.
    host.setState(&core.state());
    PTZDevice d = group(5, "0", "10.0.0.1", "");
    d.supportTracking = supportTracking;
    d.supportTrackingMode = supportTrackingMode;
    // The bounds keep the set-up valid for ids outside the range: -1 gives 0 and is raised to
    // channel 1, and 128 gives 129 and is lowered to 128. The look-up below still gets the raw id.
    d.setChannel(qBound(1, channelId + 1, 128), channelText);
    core.state().deviceList = {d};
    QCOMPARE(core.getHumanTrackingMode(channelId, deviceId), expected);
}

// The guiless main creates a QCoreApplication, which is enough for the timers and settings used
// here and needs no display.
QTEST_GUILESS_MAIN(DispatchStateTest)
#include "tst_dispatch_state.moc"
