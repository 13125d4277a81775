#pragma once

#include "dispatch/DispatchHost.h"
#include "dispatch/OnlineCameraList.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

class DispatchState;

// The window around the dispatch core, for tests: panel switches and the
// online camera list set by the test, channel strings read from the core's
// group list, and every call the core makes into the window (USB cameras,
// virtual camera, setting tool, console) recorded in order.
class RecordingHost : public DispatchHost
{
public:
    struct Call
    {
        QString name;
        QVariantList args;
    };

    // The state whose group list gives the channel strings (the core's).
    void setState(const DispatchState *dispatchState) { state = dispatchState; }

    // Panel.
    QHash<int, bool> enabled;
    OnlineCameraList online;
    bool sideBySide = false;

    QList<Call> calls;
    QStringList console;
    QList<Call> named(const QString &name) const;
    int count(const QString &name) const { return named(name).size(); }

    bool getComboBoxItemEnable(int deviceId) const override { return enabled.value(deviceId, false); }
    bool hasOnlineCamera() const override { return !online.isEmpty(); }
    bool isCameraDeviceIdOnline(int deviceId) const override { return online.contains(deviceId); }
    QStringList getChListByIndex(int index) const override;
    void consoleLine(const QString &line) override { console.append(line); }
    void callStCameraPreset(int deviceId, QString cameraId, int channelId, int presetValue) override;
    void sendCmdStartAIFrontFace(QList<int> deviceIds) override;
    void backToDefaultGroupImage(int outputId) override;
    void printVirtualCamInfo(int outputId, QString text) override;
    bool getVirtualCamLayout(int outputId) override;
    void sendCmdGetPanTiltZoomValue(QString cameraId, int deviceId) override;
    void sendCmdSetHumanTrackingMode(QString cameraId, int mode) override;

private:
    const DispatchState *state = nullptr;
};
