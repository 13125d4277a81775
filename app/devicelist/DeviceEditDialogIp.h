#pragma once

#include "devicelist/DeviceEditDialog.h"
#include "ui_DeviceEditDialogIp.h"

// The modal dialog that edits a group with a network camera: camera address,
// account and password, microphone brand and address, device name. It
// checks them and announces an accepted Save with emitSaveEdit; the device
// list reads the edited texts from the public fields while it handles the
// signal (direct connection) and writes nothing else back.
//
// Filling contract (the device list, each opening, in this order):
// updateString(); CameraIpLineEdit, MicIpLineEdit, DeviceNameLineEdit from
// the row; setMicChannelComboboxIndex(chNum);
// setMicBrandComboboxIndex(channelPickupMicModel); CameraAccountLineEdit and
// CameraPasswordLineEdit from the group; setEditIndex(row);
// buttonHoverEvent(); show().
//
// The channel-count row is taken away at construction (the box is hidden but
// keeps its rows, and Save reads it): the dialog is 400 x 467. GUI thread
// only; the device list owns the one instance.
class DeviceEditDialogIp : public DeviceEditDialog, public Ui::DeviceEditDialogIp
{
    Q_OBJECT

public:
    explicit DeviceEditDialogIp(QWidget *parent = nullptr);

    void configMicChannelsCombobox(bool enabled) override;
    void updateString();
    void setEditIndex(int index) { editIndex = index; }
    int getEditIndex() const { return editIndex; }
    void setMicChannelComboboxIndex(QString chNum);
    void setMicBrandComboboxIndex(const QString &micBrand);
    void buttonHoverEvent();
    // Save's checks; true when no error label was shown.
    bool checkInputData();
    void createItemMicBrandCombobox();
    void createMicChannelsCombobox();

    // Save and Cancel (connected to the buttons at construction).
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();

signals:
    void emitSaveEdit(int idx, bool isIpCamera, int chNum, QString micBrand);
    void emitClose();

public slots:
    // Save is enabled when both addresses, account and password are set and
    // the name is not blank; the argument is not used.
    void enableOkBtn(const QString &input);
    void checkDeviceName(const QString &input);

protected:
    // Every close: the fields lose the focus, the error labels hide,
    // emitClose() is sent.
    void closeSteps() override;

private:
    void hideErrorLabels();

    int editIndex = 0;
};
