#pragma once

#include "devicelist/DeviceEditDialog.h"
#include "ui_DeviceEditDialogUsb.h"

// The modal dialog that edits a group with a USB camera: the camera (chosen
// among the cameras the main window reports), microphone brand and address,
// channel count, device name. Save needs a camera chosen but does not report
// it: the group keeps its camera. emitSaveEdit carries the edit index, false,
// the channel count and the brand key; the device list reads MicIpLineEdit
// and DeviceNameLineEdit while it handles the signal (direct connection).
//
// Camera rows: the main window clears SelectCameraComboBox, adds the prompt
// (tr "Select Camera") and one row per supported USB camera (model name,
// white text). Filling contract as in DeviceEditDialogIp, without camera
// address, account and password; the camera row i + 1 is selected for the
// position i of the group's uniqueID in the device list's camera id list.
//
// GUI thread only; the device list owns the one instance (400 x 394).
class DeviceEditDialogUsb : public DeviceEditDialog, public Ui::DeviceEditDialogUsb
{
    Q_OBJECT

public:
    explicit DeviceEditDialogUsb(QWidget *parent = nullptr);

    void configMicChannelsCombobox(bool enabled) override;
    void updateString();
    void setEditIndex(int index) { editIndex = index; }
    int getEditIndex() const { return editIndex; }
    void setMicChannelComboboxIndex(QString chNum);
    void setMicBrandComboboxIndex(const QString &micBrand);
    void buttonHoverEvent();
    // The microphone address check; false shows its label.
    bool checkIPAddress();
    void createItemMicBrandCombobox();
    void createMicChannelsCombobox();

    void on_SaveButton_clicked();
    void on_CancelButton_clicked();

signals:
    void emitSaveEdit(int idx, bool isIpCamera, int chNum, QString micBrand);
    void emitClose();

public slots:
    // Save is enabled when the MIC address is set and the name is not blank.
    void enableOkBtn(const QString &input);
    void checkDeviceName(const QString &input);

protected:
    // Every close: the fields lose the focus, the error labels hide,
    // emitClose() is sent.
    void closeSteps() override;

private:
    int editIndex = 0;
};
