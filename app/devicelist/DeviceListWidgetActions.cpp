/*
 * Carries out what the user starts from a row. A press on the action button places the pop-up and
 * stores the row in it; each entry then receives that row number and turns it back into a row or
 * group. Edit and Delete finish later: they fill a dialog, and its answer returns through saveEdit
 * or deleteComboItem, which look the group or row up again because the list may have changed in
 * between. The current row, the groups and one settings object are shared by these steps, and
 * changes to the groups leave as signals.
 */
#include "devicelist/DeviceListWidget.h"

#include "ui_DeviceListWidget.h"

#include "devicelist/ActionWidget.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "devicelist/DeleteConfirmDialog.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/PriorityInfoDialog.h"
#include "foundation/Util.h"

#include <QComboBox>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTimer>

// The row actions: the Edit/Delete/Priority pop-up and its entries, the
// edit dialogs' Save, the deletion and the priority group; the on/off
// switch, also thrown by remote control.

// ---- The pop-up -------------------------------------------------------

void DeviceListWidget::actionButtonClicked(ComboboxItem *item)
{
    const int row = ui->listWidget->getRowByItem(item);
    if (row < 0)
        return;
    ActionWidget *popup = ui->actionWidget;
    // A second press on the same row's button closes the pop-up; a press on another row's button
    // moves it there.
    if (popup->isVisible() && popup->getRow() == row) {
        hideActionPopup();
        return;
    }
    popup->setRow(row);
    popup->init();
    popup->setEditButtonEnable(true);

    bool priority = false;
    Util::beginGroup(settings.get(), QStringLiteral("Priority"));
    // Without the contains test a missing key would read as -1 and match a row whose device id is
    // -1.
    if (settings->contains(QStringLiteral("PriorityDeviceId")))
        priority = settings->value(QStringLiteral("PriorityDeviceId"), -1).toInt() == item->getCamDeviceID();
    settings->endGroup();
    popup->setPriorityButtonCheck(priority);

    popup->hoverChange(-1);
    // The row's position counts from the list, so the list's own offset is added: a list at (0,
    // 50) with a row at (0, 80) puts the pop-up at (142, 160).
    popup->move(ui->listWidget->x() + item->x() + 142, ui->listWidget->y() + item->y() + 30);
    if (hasPermission) {
        popup->show();
        popup->raise();
    }
}

void DeviceListWidget::actionWidgetEditButtonClick(int row)
{
    hideActionPopup();
    ComboboxItem *item = rowAt(row);
    // Rows and groups are separate lists, so having a row does not prove that a group with this
    // index exists.
    if (!item || row < 0 || row >= deviceList.size())
        return;
    const PTZDevice &group = deviceList.at(row);
    // The group is remembered by did, not by row, so that saveEdit still finds it if rows move
    // while the dialog is open.
    editDeviceId = int(group.did);
    // Text that is not a number also gives 0, so such a group opens in the IP dialog.
    if (toNumber(group.connectType) == 0) {
        DeviceEditDialogIp *dialog = editDialogIp.get();
        dialog->updateString();
        dialog->CameraIpLineEdit->setText(item->getCamIP());
        dialog->MicIpLineEdit->setText(item->getMicIP());
        dialog->DeviceNameLineEdit->setText(item->getLinkName());
        dialog->setMicChannelComboboxIndex(group.chNum);
        dialog->setMicBrandComboboxIndex(group.channelPickupMicModel);
        dialog->CameraAccountLineEdit->setText(group.cameraAccount);
        dialog->CameraPasswordLineEdit->setText(group.cameraPassword);
        dialog->setEditIndex(row);
        dialog->buttonHoverEvent();
        dialog->show();
        return;
    }
    DeviceEditDialogUsb *dialog = editDialogUsb.get();
    dialog->updateString();
    dialog->MicIpLineEdit->setText(item->getMicIP());
    dialog->DeviceNameLineEdit->setText(item->getLinkName());
    dialog->setMicChannelComboboxIndex(group.chNum);
    dialog->setMicBrandComboboxIndex(group.channelPickupMicModel);
    for (int i = 0; i < cameraUniqueList.size(); ++i) {
        if (cameraUniqueList.at(i) != group.uniqueID)
            continue;
        // Entry 0 of the box is "Select Camera", so the ids start at entry 1: a match at index 2
        // selects entry 3.
        dialog->SelectCameraComboBox->setCurrentIndex(i + 1);
        // One delegate serves every opening: the box looks the same. The box
        // deletes the delegate it replaces, so it is set only when not yet
        // in place, and it lives with the box.
        QComboBox *box = dialog->SelectCameraComboBox;
        // The QPointer turns null by itself once the delegate is deleted, so the next opening
        // makes a new one instead of using a dangling pointer.
        if (!usbCameraDelegate)
            usbCameraDelegate = new QStyledItemDelegate(box);
        if (box->itemDelegate() != usbCameraDelegate)
            box->setItemDelegate(usbCameraDelegate);
    }
    dialog->setEditIndex(row);
    dialog->buttonHoverEvent();
    dialog->show();
}

void DeviceListWidget::saveEdit(int idx, bool isIpCamera, int chNum, QString micBrand)
{
    if (currentIndex != -1 && idx == currentIndex)
        emit updatePresetSignToRoot(idx, false);
    // The did decides which group is saved. With idx 3 and the group now at 2, the mismatch is
    // only logged and group 2 supplies the cameraMAC or uniqueID.
    const int found = indexOfDevice(editDeviceId);
    if (idx != found)
        log(QStringLiteral("saveEdit"),
            QStringLiteral("saveEdit .. warning .. idx=%1, passIdx=%2").arg(idx).arg(found));
    if (found == -1)
        return;
    const PTZDevice &group = deviceList.at(found);
    if (isIpCamera) {
        const DeviceEditDialogIp *d = editDialogIp.get();
        emit saveRecord(editDeviceId, d->CameraIpLineEdit->text(), d->MicIpLineEdit->text(), chNum,
                        d->DeviceNameLineEdit->text().trimmed(), d->CameraAccountLineEdit->text(),
                        d->CameraPasswordLineEdit->text(), group.cameraMAC, micBrand);
    } else {
        const DeviceEditDialogUsb *d = editDialogUsb.get();
        emit saveRecord(editDeviceId, QString(), d->MicIpLineEdit->text(), chNum,
                        d->DeviceNameLineEdit->text().trimmed(), QString(), QString(), group.uniqueID, micBrand);
    }
}

void DeviceListWidget::actionWidgetDeleteButtonClick(int row)
{
    hideActionPopup();
    ComboboxItem *item = rowAt(row);
    if (!item)
        return;
    deleteDialog->setComboboxItem(item);
    deleteDialog->updateString();
    // Hovering stays frozen from here, through the delay, until the dialog's closing calls
    // setIsHoverChangeAllow.
    isHoverChangeAllow = false;
    QTimer::singleShot(kDialogDelayMs, this, &DeviceListWidget::showDeleteConfirmDialog);
}

void DeviceListWidget::showDeleteConfirmDialog()
{
    deleteDialog->show();
}

void DeviceListWidget::deleteComboItem(ComboboxItem *item)
{
    if (!item) {
        // The rows were rebuilt while the question was open: the row asked
        // about is gone, and no other group is deleted in its place.
        log(QStringLiteral("deleteComboItem"), QStringLiteral("deleteComboItem .. the row is gone .. nothing deleted"));
        return;
    }
    const int row = ui->listWidget->getRowByItem(item);
    sendUsage("Event_DeleteLink", row);
    if (row < 0 || row >= deviceList.size())
        return;
    bool changed = false;
    // Keeps the same group current when a row above it goes: current 3, row 1 deleted, gives 2.
    // Deleting the current row 3 also gives 2, the group above. Deleting row 0 while it is current
    // leaves 0, yet counts as a change because another group now stands there. A row below the
    // current one changes nothing.
    if (currentIndex < 0) {
        currentIndex = 0;
        changed = true;
    } else if (row <= currentIndex) {
        currentIndex = qMax(0, currentIndex - 1);
        changed = true;
    }
    // Copied before the signal, since readGroups later replaces the list it comes from.
    const int did = int(deviceList.at(row).did);
    closeMicAccountDialog(did);
    emit emitDeleteGroup(did);
    // The row goes before the groups are read again, so that both counts match and
    // updateAllItems(false) can refresh the rows without rebuilding them.
    removeRow(row);
    readGroups();
    if (!deviceList.isEmpty())
        updateAllItems(false);
    else
        emit changeUI();
    markCurrentRow(currentIndex, changed);
    emit updatePresetSignToRoot(currentIndex, changed);
    writeCurrentIndex(currentIndex);
}

void DeviceListWidget::actionWidgetPriorityButtonClick(int row)
{
    hideActionPopup();
    Util::beginGroup(settings.get(), QStringLiteral("Priority"));
    ComboboxItem *item = rowAt(row);
    if (!item) {
        // The early return must close the settings group too, or later keys of the shared settings
        // object would land under "Priority".
        settings->endGroup();
        return;
    }
    const int did = item->getCamDeviceID();
    // At most one group has priority. With 7 stored, choosing did 7 again removes the key, while
    // choosing did 9 overwrites it.
    if (settings->value(QStringLiteral("PriorityDeviceId"), -1).toInt() == did) {
        settings->remove(QStringLiteral("PriorityDeviceId"));
    } else {
        const QString info = settings->value(QStringLiteral("InfoChecked")).toString();
        // The explanation keeps appearing until InfoChecked is stored with something other than
        // "0".
        if (!settings->contains(QStringLiteral("InfoChecked")) || info == QLatin1String("0")) {
            isHoverChangeAllow = false;
            QTimer::singleShot(kDialogDelayMs, this, &DeviceListWidget::showPriorityInfoDialog);
            // Still runs before the dialog shows, because the timer can fire only after control
            // returns to the event loop.
            priorityDialog->updateString();
        }
        sendUsage("Event_Priority", -1);
        settings->setValue(QStringLiteral("PriorityDeviceId"), QString::number(did));
    }
    settings->endGroup();
    // Written out before the signal, so a listener reading the same settings through its own
    // object finds the new choice.
    settings->sync();
    emit emitPriorityIndexChange();
    updateAllItems(false);
}

void DeviceListWidget::showPriorityInfoDialog()
{
    priorityDialog->show();
}

// ---- The switch ---------------------------------------------------------

void DeviceListWidget::toggleRecordClicked(ComboboxItem *item)
{
    if (!item)
        return;
    const bool enabled = item->getLinkEnabled();
    const int row = ui->listWidget->getRowByItem(item);
    const int did = item->getCamDeviceID();
    sendUsage(enabled ? "Event_EnableLink" : "Event_DisableLink", row);
    log(QStringLiteral("toggleRecordClicked"), QStringLiteral("toggleRecordClicked .. idx=%1, deviceId=%2, enable=%3")
                                                   .arg(row)
                                                   .arg(did)
                                                   .arg(enabled ? 1 : 0));
    // A group that is switched off needs no microphone log-in, so its open prompt goes.
    if (!enabled)
        closeMicAccountDialog(did);
    emit emitUpdateRemoteControl(false);
    emit updateOtherLinkData(did);
    emit updateLinkConnect(did, enabled, enabled);
    emit updateLinkData(did, enabled);
}

void DeviceListWidget::triggerToggleRecordClicked(bool state, int row)
{
    QList<ComboboxItem *> rows;
    if (row == -2) {
        for (int i = 0; i < rowCount(); ++i)
            rows.append(rowAt(i));
    } else if (row >= 0 && row < rowCount()) {
        rows.append(rowAt(row));
    }
    for (ComboboxItem *item : qAsConst(rows)) {
        // Skipping rows already in the wanted state avoids repeated signals and usage events:
        // switching all on with one of three already on reports two.
        if (!item || item->getLinkEnabled() == state)
            continue;
        // The switch is set before the row's signal is emitted, because the panel's
        // toggleRecordClicked reads the new state from the row.
        item->setLinkEnabled(state);
        item->setTextColor(state);
        emit item->toggleRecordClicked(item);
    }
}
