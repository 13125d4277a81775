// The main window's dispatch wiring, offscreen: settings read at
// construction, the six output timers reaching their slots, engines and
// pollers linked queued to the window's slots, the console signal, the
// panel and pairing page stand-ins, and the USB camera and virtual-camera
// calls as the window's log shows them.
#include "DispatchRig.h"
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "MicLogCapture.h"
#include "TestGroupRecord.h"
#include "camera/CheckCamAliveThread.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"
#include "setup/PairPresetWidget.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The preset calls of USB camera groups the window logged: of group `did`
// on camera `camera`, to preset `preset` (any preset: -1). A USB camera is
// served by the camera setting tool, which is not part of this program: the
// log is where its preset calls show.
int usbPresetCalls(int did, const QString &camera = QStringLiteral("cam-A"), int preset = -1)
{
    const QString head = QStringLiteral("#### callStCameraPreset .. deviceId=%1, cameraId=%2,").arg(did).arg(camera);
    const QString tail = QStringLiteral("presetValue=%1").arg(preset);
    int n = 0;
    for (const QString &text : MicLogCapture::instance().texts())
        n += text.startsWith(head) && (preset < 0 || text.endsWith(tail)) ? 1 : 0;
    return n;
}

// A USB group on camera "cam-A".
PTZDevice usbGroup(int did, int outputId = 1)
{
    PTZDevice d = TestGroupRecord::make(quint32(did), QStringLiteral("Shure MXA910"));
    d.deviceName = QStringLiteral("Room %1").arg(did);
    d.connectType = QStringLiteral("1");
    d.cameraIP.clear();
    d.cameraID = QStringLiteral("cam-A");
    d.outputId = outputId;
    d.goPresetTime = QStringLiteral("50");
    d.linkState = QStringLiteral("true");
    return d;
}

void writeSettings(const QString &key, const QVariant &value)
{
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

} // namespace

class MainWindowDispatchTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { MicLogCapture::instance().clear(); }
    void cleanup();
    void settingsReadByTheLoaders_data();
    void settingsReadByTheLoaders();
    void slotsOutputsAndTimers();
    void outputTimersReachTheirSlots_data();
    void outputTimersReachTheirSlots();
    void consoleOnlyWhileEnabled();
    void engineRequestsAndFocusReachTheWindow();
    void pollerReadingsReachTheWindow();
    void panelAndPairingPage();
    void timedReturnReachesDefaultImage();
};

void MainWindowDispatchTest::cleanup()
{
    QFile::remove(PlatformPaths::settingsFile());
}

void MainWindowDispatchTest::settingsReadByTheLoaders_data()
{
    QTest::addColumn<QVariant>("aiFrontFace");
    QTest::addColumn<QVariant>("centre");
    QTest::newRow("absent") << QVariant() << QVariant();
    QTest::newRow("both on") << QVariant(true) << QVariant(true);
    QTest::newRow("text values") << QVariant("true") << QVariant("false");
}

void MainWindowDispatchTest::settingsReadByTheLoaders()
{
    QFETCH(QVariant, aiFrontFace);
    QFETCH(QVariant, centre);
    if (aiFrontFace.isValid())
        writeSettings(QStringLiteral("AiSetting/AiFrontFace"), aiFrontFace);
    if (centre.isValid())
        writeSettings(QStringLiteral("CameraSetting/VirtualCamCenterCharacter"), centre);
    MainWindow window;
    window.loadAiFrontFace();
    window.loadCenterCharacter();
    QCOMPARE(window.dispatchState().aiFrontFaceEnabled, aiFrontFace.toBool());
    QCOMPARE(window.dispatchState().virtualCamCenterCharacter, centre.toBool());
    QVERIFY(!window.dispatchState().consoleLogEnabled);
}

void MainWindowDispatchTest::slotsOutputsAndTimers()
{
    MainWindow window;
    DispatchState &state = window.dispatchState();
    QCOMPARE(state.outputs.keys(), (QList<int>{1, 2}));
    QCOMPARE(state.containerItemList.size(), 25);
    for (const OutputState &out : qAsConst(state.outputs)) {
        for (QTimer *timer : {out.presetQueueTimer, out.priorityIgnoreTimer, out.aiFrontFaceTimer}) {
            QVERIFY(timer);
            QCOMPARE(timer->parent(), &window);
            QVERIFY(timer->isSingleShot());
            QCOMPARE(timer->interval(), 50);
        }
    }
    window.setDeviceListForTest({usbGroup(5), usbGroup(6)});
    QCOMPARE(window.getIdx(6), 1);
    QCOMPARE(window.getIdx(7), -1);
    QVERIFY(window.isUsbCamera(1));
    QVERIFY(!window.isUsbCamera(2));
}

void MainWindowDispatchTest::outputTimersReachTheirSlots_data()
{
    QTest::addColumn<int>("outputId");
    QTest::newRow("output 1") << 1;
    QTest::newRow("output 2") << 2;
}

void MainWindowDispatchTest::outputTimersReachTheirSlots()
{
    QFETCH(int, outputId);
    MainWindow window;
    window.setDeviceListForTest({usbGroup(5, outputId), usbGroup(6, outputId)});
    window.deviceListWidget()->updateCameraState(0, 1, QString());
    window.deviceListWidget()->updateCameraState(1, 1, QString());
    OutputState &out = window.dispatchState().outputs[outputId];

    // Preset queue: replayed when its timer fires.
    out.presetQueue.append(QueuedPresetItem{5, QStringLiteral("cam-A"), QString(), 0, 4, {}});
    out.presetQueueTimer->start();
    QVERIFY(EventLoopWait::until([&]() { return usbPresetCalls(5) == 1; }, 5000));
    QCOMPARE(usbPresetCalls(5, QStringLiteral("cam-A"), 4), 1);
    QVERIFY(out.presetQueue.isEmpty());

    // Priority ignore: the silent priority group (no engine) loses its hold.
    out.priorityDeviceIdList = {5, 6};
    out.priorityActive = true;
    out.priorityIgnoreTimer->start();
    QVERIFY(EventLoopWait::until([&]() { return !out.priorityActive; }, 5000));

    // AI front face: the batch is handed on when its timer fires.
    out.aiFrontFaceQueue.append(QueuedPresetItem{6, QStringLiteral("cam-A"), QString(), 0, 2, {}});
    out.aiFrontFaceTimer->start();
    QVERIFY(EventLoopWait::until([&]() { return out.ptzMovingMap.value(6, false); }, 5000));
    QVERIFY(out.aiFrontFaceQueue.isEmpty());
}

void MainWindowDispatchTest::consoleOnlyWhileEnabled()
{
    MainWindow window;
    window.setDeviceListForTest({usbGroup(5)});
    window.deviceListWidget()->updateCameraState(0, 1, QString());
    QSignalSpy console(&window, &MainWindow::appendToConsoleWindow);
    window.handleAiSetPreset(5, QStringLiteral("cam-A"), QString(), 0, 2);
    QCOMPARE(console.count(), 0);
    window.setConsoleLogEnabled(true);
    window.handleAiSetPreset(5, QStringLiteral("cam-A"), QString(), 1, 3);
    QCOMPARE(console.count(), 1);
    QVERIFY(console.first().first().toString().endsWith(
        QStringLiteral("] [Group Room 5 +Shure MXA910] Channel 2 trigger preset 3 and human tracking mode 'Off'.")));
}

void MainWindowDispatchTest::engineRequestsAndFocusReachTheWindow()
{
    // A (5) is the priority group of output 1, B (6) on its camera.
    writeSettings(QStringLiteral("Priority/PriorityDeviceId"), 5);
    const QList<PTZDevice> groups{usbGroup(5), usbGroup(6)};
    DispatchRig rig;
    rig.setDevices(groups);
    SocketTcpConnect *engineA = rig.startEngine(5, true);
    QVERIFY(engineA);
    // The USB camera is present at the setting tool (the window's camera
    // side reports it so).
    engineA->setCameraConnectState(true, QStringLiteral("cam-A"));

    MainWindow window;
    window.setDeviceListForTest(groups);
    // Both cameras are online.
    window.deviceListWidget()->updateCameraState(0, 1, QString());
    window.deviceListWidget()->updateCameraState(1, 1, QString());
    QCOMPARE(window.dispatchState().outputs[1].priorityDeviceIdList, (QList<int>{5, 6}));
    window.setGroupSlotForTest(0, engineA, nullptr);
    window.connectGroupSignals(engineA, nullptr);

    // A talks: after its trigger time the request reaches the window.
    rig.microphone(5)->setGate(2, true);
    QVERIFY(EventLoopWait::until([&]() { return usbPresetCalls(5) == 1; }, 5000));
    OutputState &out = window.dispatchState().outputs[1];
    QVERIFY(out.priorityActive);
    // The ignore timer fires while A still speaks: the hold stays.
    QVERIFY(EventLoopWait::until([&]() { return !out.priorityIgnoreTimer->isActive(); }, 5000));
    QVERIFY(out.priorityActive);
    window.setPreset(6, QStringLiteral("cam-A"), QString(), 0, 7);
    QCOMPARE(usbPresetCalls(6), 0);

    // A stops: its focus release reaches the window and ends the hold.
    rig.microphone(5)->setGate(2, false);
    QVERIFY(EventLoopWait::until([&]() { return !out.priorityActive; }, 5000));
    window.setPreset(6, QStringLiteral("cam-A"), QString(), 0, 7);
    QCOMPARE(out.presetQueue.size(), 1);
    QVERIFY(EventLoopWait::until([&]() { return usbPresetCalls(6) == 1; }, 5000));
    QCOMPARE(usbPresetCalls(6, QStringLiteral("cam-A"), 7), 1);
    QCOMPARE(usbPresetCalls(5), 1);
    window.setGroupSlotForTest(0, nullptr, nullptr);
}

void MainWindowDispatchTest::pollerReadingsReachTheWindow()
{
    PTZDevice group = TestGroupRecord::make(9, QStringLiteral("Shure MXA910"));
    group.cameraName = QStringLiteral("VC-A71P");
    group.cameraAccount = QStringLiteral("group9");
    DispatchRig rig;
    rig.setDevices({group});
    QVERIFY(rig.camera());
    rig.camera()->setValue("ptz_p", "7");
    rig.camera()->setValue("ptz_t", "8");
    rig.camera()->setValue("ptz_z", "9");
    rig.camera()->setMovingPolls(1);
    CheckCamAliveThread *poller = rig.startPoller(group);
    QVERIFY(poller);

    MainWindow window;
    window.setDeviceListForTest({group});
    window.setGroupSlotForTest(0, nullptr, poller);
    window.connectGroupSignals(nullptr, poller);
    window.dispatchState().outputs[1].ptzMovingMap.insert(9, false);
    poller->getPtz();
    poller->queryPtzMoving();
    const ContainerItem &slot = window.dispatchState().containerItemList[0];
    QVERIFY(EventLoopWait::until([&]() { return slot.lastPan == 7; }, 5000));
    QCOMPARE(slot.lastTilt, 8);
    QCOMPARE(slot.lastZoom, 9);
    QVERIFY(EventLoopWait::until([&]() { return window.dispatchState().outputs[1].ptzMovingMap.value(9); }, 5000));
    window.setGroupSlotForTest(0, nullptr, nullptr);
}

void MainWindowDispatchTest::panelAndPairingPage()
{
    MainWindow window;
    PTZDevice a = usbGroup(5);
    a.setChannel(2, QStringLiteral("4#3"));
    a.supportTracking = QStringLiteral("1");
    a.supportTrackingMode = QStringLiteral("1");
    PTZDevice b = usbGroup(6);
    b.linkState = QStringLiteral("false");
    window.setDeviceListForTest({a, b});

    const QStringList channels = window.pairPresetWidget()->getChListByIndex(0);
    QCOMPARE(channels.size(), 128);
    QCOMPARE(channels.at(1), QStringLiteral("4#3"));
    QVERIFY(window.pairPresetWidget()->getChListByIndex(2).isEmpty());
    QCOMPARE(window.getHumanTrackingMode(1, 5), 3);
    QCOMPARE(window.getHumanTrackingMode(128, 5), 0);

    DeviceListWidget *panel = window.deviceListWidget();
    QVERIFY(panel->getComboBoxItemEnable(5));
    QVERIFY(!panel->getComboBoxItemEnable(6));
    QVERIFY(!panel->getComboBoxItemEnable(7));
    panel->updateCameraState(0, 1, QString());
    panel->updateCameraState(1, 2, QString());
    panel->updateCameraState(0, 3, QString());
    panel->updateCameraState(2, 1, QString()); // no such row
    QCOMPARE(panel->getOnlineCameraList().size(), 2);
    QCOMPARE(panel->getOnlineCameraList().last().deviceId, 5);
    QCOMPARE(panel->getComboBoxItemState(5), 3);
    panel->updateCameraState(1, 50, QString());
    QVERIFY(!panel->isCameraDeviceIdOnline(6));
    QVERIFY(panel->isCameraDeviceIdOnline(5));

    // A new priority pick rebuilds the lists.
    writeSettings(QStringLiteral("Priority/PriorityDeviceId2"), 6);
    window.windowSettings()->sync();
    emit panel->emitPriorityIndexChange();
    QCOMPARE(window.dispatchState().outputs[2].priorityDeviceIdList, (QList<int>{6, 5}));
}

void MainWindowDispatchTest::timedReturnReachesDefaultImage()
{
    // A priority group that is enabled and online: needs a connected engine.
    writeSettings(QStringLiteral("Priority/PriorityDeviceId"), 5);
    PTZDevice other = usbGroup(8);
    other.cameraID = QStringLiteral("cam-B");
    const QList<PTZDevice> groups{usbGroup(5), other};
    DispatchRig rig;
    rig.setDevices(groups);
    SocketTcpConnect *engineA = rig.startEngine(5, true);
    QVERIFY(engineA);

    // The virtual camera's log lines are on (read when the window is shown).
    writeSettings(QStringLiteral("KeepMicCommand/VirtualCam"), 1);
    MainWindow window;
    window.setDeviceListForTest(groups);
    window.deviceListWidget()->updateCameraState(0, 1, QString());
    window.deviceListWidget()->updateCameraState(1, 1, QString());
    window.setGroupSlotForTest(0, engineA, nullptr);
    window.setPreset(8, QStringLiteral("cam-B"), QString(), -1, 0, true);
    // The timed return moves the camera to preset 0 and brings back the
    // priority group's image on output 1.
    QCOMPARE(usbPresetCalls(8, QStringLiteral("cam-B"), 0), 1);
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("backToDefaultGroupImage .. did=5")), 1);

    // The focus release of a key on the virtual camera is printed.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.dispatchState().outputs[1].virtualUniqueStringList = QStringList{"cam-B"};
    const int printed = MicLogCapture::instance().count(QStringLiteral("[printVirtualCamInfo] [Output 1]"));
    window.handleFocusedDeviceFinish(8, QStringLiteral("cam-B"), QString());
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("[printVirtualCamInfo] [Output 1]")), printed + 1);
    window.setGroupSlotForTest(0, nullptr, nullptr);
}

QTEST_MAIN(MainWindowDispatchTest)
#include "tst_mainwindow_dispatch.moc"
