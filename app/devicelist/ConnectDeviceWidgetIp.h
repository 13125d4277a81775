#pragma once

#include "devicelist/ConnectDeviceWidget.h"
#include "ui_ConnectDeviceWidgetIp.h"

class SuccessfullyPairedDialog;

// The form that adds a group with a network camera, in the left column of
// the window: camera IP, account, password, microphone brand and IP, device
// name, Link. It filters and checks what is typed (DeviceFieldRules) and
// announces an accepted Link with updatePairPresetSig; it never writes the
// database. The main window creates the group and reports the outcome to
// groupCreated: the pairing notice shows on success only, a refusal shows
// its reason and keeps every field.
//
// The form's children are public (Ui::ConnectDeviceWidgetIp) so the window
// reaches them by name. GUI thread only; the window owns the form, the form
// owns the notice.
class ConnectDeviceWidgetIp : public ConnectDeviceWidget, public Ui::ConnectDeviceWidgetIp
{
    Q_OBJECT

public:
    // What became of the group an accepted Link asked for.
    enum class CreateOutcome { Created, GroupLimit, WriteFailed };
    Q_ENUM(CreateOutcome)

    explicit ConnectDeviceWidgetIp(QWidget *parent = nullptr);

    void configMicChannelsCombobox() override;
    void updateString();
    void handleWindowFlagChanged(bool stayOnTop);
    void permissionChange(bool isAdmin);
    void createItemMicBrandCombobox();
    SuccessfullyPairedDialog *pairedDialog() const { return notice; }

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
    // The window's create result as a number: 0 created, -1 write failed,
    // -2 group limit (MainWindow::CreateGroupResult). Other values are ignored.
    void handleCreateGroupResult(int result);

public:
    // The last result number the window reported (1 before any).
    int getLastCreateGroupResult() const { return lastCreateResult; }

private:
    void hideErrorLabels();
    QString resultText() const;

    SuccessfullyPairedDialog *notice = nullptr;
    bool linkPending = false;
    // The refusal shown under Link, if any (re-translated by updateString).
    int shownRefusal = -1;
    int lastCreateResult = 1;
};
