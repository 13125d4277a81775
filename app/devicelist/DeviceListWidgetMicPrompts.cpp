/*
 * Tracks microphone log-in prompts by device id in micAccountDialogList. A refusal marks the row,
 * creates a dialog and shows it after a delay; the dialog's signals then lead either to a
 * forwarded account or to its removal from the list.
 */
#include "devicelist/DeviceListWidget.h"

#include "devicelist/ComboboxItem.h"
#include "devicelist/MicAccountDialog.h"

#include <QTimer>

// The microphone log-in prompt opened after a refusal, at most one per group.

void DeviceListWidget::micAccountNg(int deviceId)
{
    const int i = indexOfDevice(deviceId);
    if (i < 0)
        return;
    // The request is recorded before the minimized and duplicate checks, so a refusal that opens
    // no dialog is still noted.
    micAccountRequests.append(deviceId);
    updateMicState(i, ComboboxItem::MIC_NG);
    if (isWindowMinimized)
        return;
    for (MicAccountDialog *open : qAsConst(micAccountDialogList)) {
        if (open->getDeviceId() == deviceId)
            return;
    }
    const PTZDevice &group = deviceList.at(i);
    auto *dialog = new MicAccountDialog(this);
    connect(dialog, &MicAccountDialog::emitUpdateMicAccount, this, &DeviceListWidget::updateMicAccount);
    connect(dialog, &MicAccountDialog::emitMicAccountDialogClosed, this, &DeviceListWidget::micAccountDialogClosed);
    dialog->setInfo(deviceId, group.deviceName, group.MicIP);
    micAccountDialogList.append(dialog);
    // The dialog is looked up again by id because it may have been closed and deleted during the
    // delay. Passing this as context cancels the call if the widget is destroyed first.
    QTimer::singleShot(kMicPromptDelayMs, this, [this, deviceId]() {
        for (MicAccountDialog *listed : qAsConst(micAccountDialogList)) {
            if (listed->getDeviceId() == deviceId) {
                listed->show();
                return;
            }
        }
    });
}

void DeviceListWidget::updateMicAccount(int deviceId, QString username, QString password, bool isUpdate)
{
    if (isUpdate)
        emit emitUpdateMicAccount(deviceId, username, password);
}

void DeviceListWidget::micAccountDialogClosed(int deviceId)
{
    for (int i = 0; i < micAccountDialogList.size(); ++i) {
        MicAccountDialog *dialog = micAccountDialogList.at(i);
        if (dialog->getDeviceId() != deviceId)
            continue;
        micAccountDialogList.removeAt(i);
        disconnect(dialog, nullptr, this, nullptr);
        // The call comes from a signal of this very dialog, so deletion waits for the event loop;
        // a direct delete would destroy an object whose method is still running.
        dialog->deleteLater();
        return;
    }
}

void DeviceListWidget::closeMicAccountDialog(int deviceId)
{
    for (MicAccountDialog *dialog : qAsConst(micAccountDialogList)) {
        if (dialog->getDeviceId() == deviceId) {
            dialog->close();
            // close can reach micAccountDialogClosed, which removes the entry from the list being
            // walked, so the loop must end here.
            return;
        }
    }
}
