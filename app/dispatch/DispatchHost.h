#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the dispatch rules ask of the window around them: the device list
// panel, the pairing page, the console, and the steps of the virtual camera
// and the camera setting tool. The main window implements it; tests hand in
// a recording host. Called on the GUI thread only, synchronously from the
// rule that needs it.
class DispatchHost
{
public:
    virtual ~DispatchHost() = default;

    // Device list panel.
    virtual bool getComboBoxItemEnable(int deviceId) const = 0;
    virtual bool hasOnlineCamera() const = 0; // getOnlineCameraList() not empty
    virtual bool isCameraDeviceIdOnline(int deviceId) const = 0;

    // Pairing page: the stored channel strings of group `index` of the
    // group list (empty for an index it does not hold).
    virtual QStringList getChListByIndex(int index) const = 0;

    // A console line for appendToConsoleWindow (the caller has already checked
    // consoleLogEnabled).
    virtual void consoleLine(const QString &line) = 0;

    // Virtual camera and camera setting tool.
    virtual void callStCameraPreset(int deviceId, QString cameraId, int channelId, int presetValue) = 0;
    virtual void sendCmdStartAIFrontFace(QList<int> deviceIds) = 0;
    virtual void backToDefaultGroupImage(int outputId) = 0;
    virtual void printVirtualCamInfo(int outputId, QString text) = 0;
    // True for the side-by-side layout.
    virtual bool getVirtualCamLayout(int outputId) = 0;
    virtual void sendCmdGetPanTiltZoomValue(QString cameraId, int deviceId) = 0;
    virtual void sendCmdSetHumanTrackingMode(QString cameraId, int mode) = 0;
};
