#pragma once

#include <QWidget>

// The form that adds a group with a USB camera; so far a stand-in: its two
// text fields ("DeviceNameLineEdit", "MicIpLineEdit") and the two signals
// the window connects. The form itself comes later. GUI thread only; the
// window owns it.
class ConnectDeviceWidgetUsb : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectDeviceWidgetUsb(QWidget *parent = nullptr);

    // The window's answer to the last link: 0 created, -1 not stored, -2
    // the 25 groups are used (recorded until the form shows its notices).
    void handleCreateGroupResult(int result) { lastResult = result; }
    int getLastCreateGroupResult() const { return lastResult; }

signals:
    // Link pressed: micBrand, micIp, cameraIp, account, password, chNum,
    // deviceName, selectCameraIdx.
    void updatePairPresetSig(QString micBrand, QString micIp, QString cameraIp, QString account, QString password,
                             int chNum, QString deviceName, int selectCameraIdx);
    void emitTourDialogShow();

private:
    int lastResult = 1; // none yet
};
