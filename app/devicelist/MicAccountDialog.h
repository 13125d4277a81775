#pragma once

#include "widgets/ClosingDialog.h"

#include <memory>

namespace Ui {
class MicAccountDialog;
}

// Asks again for a microphone system's user name and password after the
// microphone refused a group's log-in. Update with both fields filled (as
// typed; a blank counts as a character) emits emitUpdateMicAccount and
// closes; an empty field shows its red text and keeps the dialog open.
// Every close emits emitMicAccountDialogClosed with the group's id.
//
// The group name and microphone address are shown as plain text. The show
// and hide handlers skip QDialog's own (which would centre the dialog over
// its parent): the caller places it. GUI thread only; owns its form.
class MicAccountDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit MicAccountDialog(QWidget *parent = nullptr);
    ~MicAccountDialog() override;

    void setInfo(int deviceId, const QString &groupName, const QString &micIp);
    int getDeviceId() const { return deviceId; }
    bool getIsUpdate() const { return isUpdate; }
    void updateString();
    // The Update button's handler.
    void on_UpdateButton_clicked();

signals:
    void emitUpdateMicAccount(int deviceId, QString username, QString password, bool isUpdate);
    void emitMicAccountDialogClosed(int deviceId);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeSteps() override;

private:
    std::unique_ptr<Ui::MicAccountDialog> ui;
    int deviceId = -1;
    bool isUpdate = false;
};
