#pragma once

#include "devicelist/ConnectDeviceWidget.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "ui_ConnectDeviceWidgetUsb.h"

class QListWidget;
class SuccessfullyPairedDialog;

// The form that adds a group with a USB camera: the camera picked from the
// list the main window fills (createItem; row 0 is "Select Camera"), the
// microphone brand and IP, the channel count and the device name, Link. It
// checks the input (DeviceFieldRules) and announces an accepted Link with
// updatePairPresetSig (empty camera IP, account and password; the camera's
// row as selectCameraIdx); it never writes the database. The main window
// reports what became of the group to groupCreated (or, as an int,
// handleCreateGroupResult): the pairing notice shows on success only, a
// refusal shows its reason under Link and keeps every field.
//
// The form's children are public (Ui::ConnectDeviceWidgetUsb) so the window
// reaches them by name. GUI thread only; the window owns the form, the form
// owns the camera list and the notice.
class ConnectDeviceWidgetUsb : public ConnectDeviceWidget, public Ui::ConnectDeviceWidgetUsb
{
    Q_OBJECT

public:
    using CreateOutcome = ConnectDeviceWidgetIp::CreateOutcome;

    explicit ConnectDeviceWidgetUsb(QWidget *parent = nullptr);

    // Fills the channel-count list when empty and shows the box.
    void configMicChannelsCombobox() override;
    void updateString();
    void handleWindowFlagChanged(bool stayOnTop);
    void createItemMicBrandCombobox();
    // Appends a camera row showing name in white.
    void createItem(QString name);
    // Selects a row of the camera list.
    void setCurrentRow(int row);
    // The label of a camera-list row; empty when there is no such row.
    QString getCameraModelName(int row);
    // Empties the camera list (the window adds "Select Camera" again).
    void clearCameraList();
    QListWidget *cameraList() const { return cameras; }
    SuccessfullyPairedDialog *pairedDialog() const { return notice; }
    // The window's answer as a number: 0 created, -2 the groups are all
    // used, any other value not stored. Kept for getLastCreateGroupResult.
    void handleCreateGroupResult(int result);
    int getLastCreateGroupResult() const { return lastResult; }

signals:
    void updatePairPresetSig(QString micBrand, QString micIp, QString cameraIp, QString account, QString password,
                             int chNum, QString deviceName, int selectCameraIdx);
    void emitTourDialogShow();

public slots:
    void prepareStart();
    void enableLinkBtn(QString input);
    bool checkIPAddress();
    void checkDeviceName(QString input);
    void updateMainLayoutSign();
    // The window's answer to the last accepted Link; nothing without one.
    void groupCreated(ConnectDeviceWidgetIp::CreateOutcome outcome);

private:
    void createMicChannelsCombobox();
    QString resultText() const;

    QListWidget *cameras = nullptr;
    SuccessfullyPairedDialog *notice = nullptr;
    bool linkPending = false;
    int shownRefusal = -1;
    int lastResult = 1; // none yet
};
