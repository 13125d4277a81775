// What the dispatch does with each preset request, per camera output: at
// once, queued behind the priority group, dropped during its hold, or the
// timed return to Preset 0 with the default group image. The priority
// group's engine is real: connected to a fake Shure array, or idle.
//
// Each row is a script of steps; after every step the calls that left the
// dispatch are written behind it, so the expected text shows what went out
// when (timers are fired by the test, in order, never waited for).
#include "DispatchRig.h"
#include "ManualFollowUps.h"
#include "RecordingHost.h"
#include "TestGroupRecord.h"
#include "dispatch/DispatchCore.h"
#include "mic/SocketTcpConnect.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Groups by letter: A, B, C (on camera "cam-A" when in `shared`, else on
// their own camera), D on its own camera, E on output 3. Z names no group.
int didOf(QChar letter)
{
    return letter == QLatin1Char('Z') ? 99 : 11 + (letter.unicode() - 'A');
}

QString letterOf(int did)
{
    return did == 99 ? QStringLiteral("Z") : QString(QChar('A' + (did - 11)));
}

PTZDevice makeGroup(QChar letter, const QString &shared, bool activePosition)
{
    PTZDevice d = TestGroupRecord::make(quint32(didOf(letter)), QStringLiteral("Shure MXA910"));
    d.deviceName = QStringLiteral("Group ") + letter;
    d.connectType = QStringLiteral("1");
    d.cameraIP.clear();
    d.cameraID = shared.contains(letter) ? QStringLiteral("cam-A") : QStringLiteral("cam-") + letter;
    d.outputId = letter == QLatin1Char('E') ? 3 : 1;
    d.modePage = activePosition && letter == QLatin1Char('D') ? QStringLiteral("1") : QStringLiteral("0");
    return d;
}

} // namespace

class DispatchPresetTest : public QObject
{
    Q_OBJECT

private slots:
    void setPresetOutcomes_data();
    void setPresetOutcomes();
    void requestsWithoutCameraAreIgnored();
    void focusReleaseClearsVirtualKey();
};

void DispatchPresetTest::setPresetOutcomes_data()
{
    QTest::addColumn<QString>("priority");  // letter of PriorityDeviceId, empty: none
    QTest::addColumn<QString>("shared");    // groups on camera "cam-A"
    QTest::addColumn<bool>("aConnected");   // A's engine connected to its array
    QTest::addColumn<bool>("aEnabled");     // A's switch in the device list
    QTest::addColumn<bool>("dActivePosition");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // Steps: "A3" request of A (channel 0, preset 3); "A0t" the timed return
    // (channel -1, preset 0, timer flag); "moveD" lets one request of D
    // through; "fireQ"/"fireP"/"fireAI" fire output 1's queue, priority
    // ignore or AI timer (written "-idle" when it does not run); "relA"
    // A's focus released; "?hold", "?L" show output 1's state.
    // Calls: "->B3" preset of B, "->img" default group image.
    QTest::newRow("hold drops B, release queues B")
        << "A" << "AB" << true << true << false << "A2 ?hold B3 relA ?hold B4 ?hold fireQ"
        << "A2->A2 ?hold=1 B3 relA ?hold=0 B4 ?hold=0 fireQ->B4";
    QTest::newRow("ignore timer, priority group silent: hold ends")
        << "A" << "AB" << true << true << false << "A2 B3 fireP ?hold B4 fireQ"
        << "A2->A2 B3 fireP ?hold=0 B4 fireQ->B4";
    QTest::newRow("priority group repeats, queue cleared")
        << "A" << "AB" << true << true << false << "B3 A2 fireQ"
        << "B3 A2->A2 fireQ-idle";
    QTest::newRow("A not connected: both at once")
        << "A" << "AB" << false << true << false << "A2 B3 ?hold"
        << "A2->A2 B3->B3 ?hold=0";
    QTest::newRow("A switched off: both at once")
        << "A" << "AB" << true << false << false << "A2 B3" << "A2->A2 B3->B3";
    QTest::newRow("L = [A]: non-priority path")
        << "A" << "A" << true << true << false << "A2 ?hold A3 ?L" << "A2->A2 ?hold=0 A3->A3 ?L=11";
    QTest::newRow("L = [A, B, C], A not holding: queued in order")
        << "A" << "ABC" << true << true << false << "B2 C3 B4 fireQ fireQ"
        << "B2 C3 B4 fireQ->B2->C3->B4 fireQ-idle";
    QTest::newRow("timed return, priority online: Preset 0 then image")
        << "A" << "AB" << true << true << false << "D0t" << "D0t->D0->img";
    QTest::newRow("timed return, priority offline: Preset 0 only")
        << "A" << "AB" << false << true << false << "D0t" << "D0t->D0";
    QTest::newRow("timed return of the priority group")
        << "A" << "AB" << true << true << false << "A0t ?hold" << "A0t->A0->img ?hold=1";
    QTest::newRow("timed return without priority group")
        << "" << "AB" << true << true << false << "D0t B3" << "D0t->D0 B3->B3";
    QTest::newRow("active position without move default")
        << "A" << "AB" << true << true << true << "D2 D0t" << "D2 D0t";
    QTest::newRow("active position with move default")
        << "A" << "AB" << true << true << true << "moveD D2" << "moveD D2->D2";
    QTest::newRow("unknown did and output 3")
        << "A" << "AB" << true << true << false << "Z2 E2 ?hold" << "Z2 E2 ?hold=0";
    QTest::newRow("priority id naming no group: L empty")
        << "Z" << "AB" << true << true << false << "?L A2 B3" << "?L= A2->A2 B3->B3";
}

void DispatchPresetTest::setPresetOutcomes()
{
    QFETCH(QString, priority);
    QFETCH(QString, shared);
    QFETCH(bool, aConnected);
    QFETCH(bool, aEnabled);
    QFETCH(bool, dActivePosition);
    QFETCH(QString, script);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    if (!priority.isEmpty())
        settings.setValue(QStringLiteral("Priority/PriorityDeviceId"), didOf(priority.at(0)));

    QList<PTZDevice> groups;
    for (QChar letter : QStringLiteral("ABCDE"))
        groups.append(makeGroup(letter, shared, dActivePosition));

    DispatchRig rig;
    rig.setDevices(groups);
    SocketTcpConnect *engineA = rig.startEngine(didOf('A'), aConnected);
    QVERIFY(engineA);

    RecordingHost host;
    ManualFollowUps later;
    DispatchCore core(host, later);
    host.setState(&core.state());
    QObject timerOwner;
    core.state().initSlots();
    // Timers that never fire by themselves: the test fires them.
    core.state().createTimers(&timerOwner, 3600 * 1000);
    core.state().deviceList = groups;
    core.state().containerItemList[0].socket = engineA;
    core.setSettings(&settings);
    for (const PTZDevice &g : groups)
        host.enabled.insert(int(g.did), g.did != quint32(didOf('A')) || aEnabled);
    core.generatePriorityDeviceIdList();

    OutputState &out = core.state().outputs[1];
    auto fire = [&](QTimer *timer, void (DispatchCore::*handler)(int)) {
        if (!timer->isActive())
            return false;
        timer->stop();
        (core.*handler)(1);
        return true;
    };

    QStringList log;
    for (const QString &step : script.split(QLatin1Char(' '))) {
        const int before = host.calls.size();
        QString entry = step;
        if (step == QLatin1String("fireQ")) {
            if (!fire(out.presetQueueTimer, &DispatchCore::handleQueuedPresetItem))
                entry += QStringLiteral("-idle");
        } else if (step == QLatin1String("fireP")) {
            if (!fire(out.priorityIgnoreTimer, &DispatchCore::handlePriorityIgnore))
                entry += QStringLiteral("-idle");
        } else if (step == QLatin1String("?hold")) {
            entry += QStringLiteral("=%1").arg(out.priorityActive ? 1 : 0);
        } else if (step == QLatin1String("?L")) {
            QStringList ids;
            for (int id : qAsConst(out.priorityDeviceIdList))
                ids.append(QString::number(id));
            entry += QLatin1Char('=') + ids.join(QLatin1Char(','));
        } else if (step.startsWith(QLatin1String("rel"))) {
            const PTZDevice &g = groups.at(didOf(step.at(3)) - 11);
            core.handleFocusedDeviceFinish(int(g.did), g.cameraID, g.cameraIP);
        } else if (step.startsWith(QLatin1String("move"))) {
            core.state().slotOf(didOf(step.at(4)))->moveDefaultEnabled = true;
        } else {
            const int did = didOf(step.at(0));
            const int idx = core.state().getIdx(did);
            const QString cameraId = idx >= 0 ? groups.at(idx).cameraID : QStringLiteral("cam-Z");
            if (step.endsWith(QLatin1Char('t')))
                core.setPreset(did, cameraId, QString(), -1, 0, true);
            else
                core.setPreset(did, cameraId, QString(), 0, step.midRef(1).toInt(), false);
        }
        for (int i = before; i < host.calls.size(); ++i) {
            const RecordingHost::Call &call = host.calls.at(i);
            if (call.name == QLatin1String("callStCameraPreset"))
                entry += QStringLiteral("->%1%2").arg(letterOf(call.args.at(0).toInt())).arg(call.args.at(3).toInt());
            else if (call.name == QLatin1String("backToDefaultGroupImage"))
                entry += QStringLiteral("->img");
            else
                entry += QStringLiteral("->") + call.name;
        }
        log.append(entry);
    }
    QCOMPARE(log.join(QLatin1Char(' ')), expected);
    // The Active Position samples of a group let through are cleared.
    if (script.contains(QLatin1String("moveD")))
        QCOMPARE(core.state().slotOf(didOf('D'))->activePositionCount, 0);
    // No request ever reached another output's state.
    QCOMPARE(core.state().outputs.keys(), (QList<int>{1, 2}));
    QVERIFY(core.state().outputs[2].presetQueue.isEmpty());
}

void DispatchPresetTest::requestsWithoutCameraAreIgnored()
{
    RecordingHost host;
    ManualFollowUps later;
    DispatchCore core(host, later);
    host.setState(&core.state());
    core.state().initSlots();
    core.state().deviceList = {makeGroup('A', QString(), false)};
    core.setPreset(11, QString(), QString(), 0, 3);
    core.handleSetPreset(11, QString(), QString(), 0, 3);
    QVERIFY(host.calls.isEmpty());
    QCOMPARE(later.count(), 0);
}

void DispatchPresetTest::focusReleaseClearsVirtualKey()
{
    RecordingHost host;
    ManualFollowUps later;
    DispatchCore core(host, later);
    host.setState(&core.state());
    core.state().initSlots();
    PTZDevice usb = makeGroup('A', QString(), false);
    PTZDevice ip = makeGroup('B', QString(), false);
    ip.connectType = QStringLiteral("0");
    ip.cameraIP = QStringLiteral("10.0.0.9");
    core.state().deviceList = {usb, ip};
    core.state().outputs[1].virtualUniqueStringList = QStringList{"cam-A", "10.0.0.9", "cam-A"};
    core.state().outputs[1].priorityActive = true;
    core.state().outputs[1].priorityDeviceIdList = {11};

    core.handleFocusedDeviceFinish(11, QStringLiteral("cam-A"), QStringLiteral("ignored"));
    core.handleFocusedDeviceFinish(12, QStringLiteral("ignored"), QStringLiteral("10.0.0.9"));
    core.handleFocusedDeviceFinish(12, QStringLiteral("x"), QStringLiteral("10.0.0.9")); // key gone: no line
    const QList<RecordingHost::Call> lines = host.named(QStringLiteral("printVirtualCamInfo"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).args,
             (QVariantList{1, QStringLiteral("virtual cam clear focus .. --- uniqueString cam-A, deviceId 11, "
                                             "virtualUniqueStringList size 2")}));
    QCOMPARE(lines.at(1).args,
             (QVariantList{1, QStringLiteral("virtual cam clear focus .. --- uniqueString 10.0.0.9, deviceId 12, "
                                             "virtualUniqueStringList size 1")}));
    QCOMPARE(core.state().outputs[1].virtualUniqueStringList, QStringList{"cam-A"});
    // The priority group's release ends the hold.
    QVERIFY(!core.state().outputs[1].priorityActive);
}

QTEST_GUILESS_MAIN(DispatchPresetTest)
#include "tst_dispatch_preset.moc"
