#pragma once

#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchFollowUps.h"
#include "dispatch/DispatchHost.h"

#include <QList>
#include <QMainWindow>
#include <QString>

class CheckCamAliveThread;
class DeviceListWidget;
class MainWindowCallSeam;
class PairPresetWidget;
class QSettings;
class SocketTcpConnect;

// The main window: a thin shell over the classes that hold the program's
// rules. Its slots keep the names the engines, pollers and screens connect
// to (by signature, queued) and forward to those classes.
//
// So far it carries the tracking dispatch (DispatchCore): the 25 group
// slots, the two camera outputs with their six 50 ms single-shot timers,
// and the way from a group's preset request to its camera.
//
// GUI thread only. Owns its settings object, the dispatch core, the device
// list panel and the pairing page; the engines and pollers in the slots are
// owned by whoever put them there (the group start-up, or a test).
class MainWindow : public QMainWindow, private DispatchHost
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // ---- Group slots and outputs ------------------------------------------
    int getIdx(int deviceId) const { return dispatch.state().getIdx(deviceId); }
    void resetGetPtz(int index) { dispatch.state().resetGetPtz(index); }
    DispatchState &dispatchState() { return dispatch.state(); }
    DispatchCore &dispatchCore() { return dispatch; }
    DeviceListWidget *deviceListWidget() const { return deviceListPanel; }
    PairPresetWidget *pairPresetWidget() const { return pairPresetPage; }
    QSettings *windowSettings() const { return settings; }

    // Test seam until the stored groups are loaded at start-up: the group
    // list (also handed to the panel and the pairing page) and the priority
    // lists rebuilt from it.
    void setDeviceListForTest(const QList<PTZDevice> &list);
    // Test seam: the engine and poller of slot `index` (not owned).
    void setGroupSlotForTest(int index, SocketTcpConnect *socket, CheckCamAliveThread *poller);
    // Links an engine's preset request and focus release to the window, and
    // a poller's PTZ and moving reports, queued, as the start-up will.
    void connectGroupSignals(SocketTcpConnect *socket, CheckCamAliveThread *poller);
    // Sees the calls into steps not built yet; not owned, null to stop.
    void setCallSeam(MainWindowCallSeam *seam) { callSeam = seam; }

    // ---- Preset dispatch and priority outputs ------------------------------
    void resetPriorityIgnore(int outputId);
    void initPriorityDeviceIdList(int outputId);
    bool isUsbCamera(int index) const;

    // ---- Network camera preset call and read-back --------------------------
    void callIpCameraPreset(int deviceId, QString cameraIp, int channelId, int presetValue);
    int getHumanTrackingMode(int channelId, int deviceId) const;
    void controlPtzTimer(int pan, int tilt, int zoom, int deviceId, QString cameraId, QString cameraIp);

    // ---- AI front-face path -------------------------------------------------
    void handleAiSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue);
    void handleAiFrontFaceMovingCamera(int outputId);

    // ---- Steps built later (empty; reported to the call seam) ---------------
    void callStCameraPreset(int deviceId, QString cameraId, int channelId, int presetValue) override;
    void backToDefaultGroupImage(int outputId) override;
    void printVirtualCamInfo(int outputId, QString text) override;
    // Single layout (false) until the virtual camera is built.
    bool getVirtualCamLayout(int outputId) override;
    void sendCmdSetHumanTrackingMode(QString cameraId, int mode) override;

signals:
    void appendToConsoleWindow(QString log);

public slots:
    void setPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue,
                   bool defaultPresetTimerTriggered = false);
    void handleSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue);
    void handleQueuedPresetItem1();
    void handleQueuedPresetItem2();
    void handlePriorityIgnore1();
    void handlePriorityIgnore2();
    void handleFocusedDeviceFinish(int deviceId, QString cameraId, QString cameraIp);
    void generatePriorityDeviceIdList();
    void handlePtzInfo(int panValue, int tiltValue, int zoomValue, int deviceId, QString cameraIp);
    void handleAiFrontFaceQueuedPresetItem1();
    void handleAiFrontFaceQueuedPresetItem2();
    void handlePtzMoving(int deviceId, bool isMoving);
    void setConsoleLogEnabled(bool enabled);
    // Steps built later (empty; reported to the call seam).
    void sendCmdStartAIFrontFace(QList<int> deviceIds) override;
    void sendCmdGetPanTiltZoomValue(QString cameraId, int deviceId) override;

private:
    // DispatchHost: the panel, the pairing page and the console.
    bool getComboBoxItemEnable(int deviceId) const override;
    bool hasOnlineCamera() const override;
    bool isCameraDeviceIdOnline(int deviceId) const override;
    QStringList getChListByIndex(int index) const override;
    void consoleLine(const QString &line) override;

    void initDispatch();
    void reportCall(const QString &name, const QVariantList &args);

    QSettings *settings = nullptr;
    TimerFollowUps followUps;
    DispatchCore dispatch;
    DeviceListWidget *deviceListPanel = nullptr;
    PairPresetWidget *pairPresetPage = nullptr;
    MainWindowCallSeam *callSeam = nullptr;
};
