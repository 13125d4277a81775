/*
 * Applies reported camera and microphone states to the rows and keeps onlineCameraList and
 * onlineMicList in step with them. A report arrives with a group index, is turned into the group's
 * device id, updates the row, then replaces or removes the list entry for that id. Both update
 * methods need rows and groups to match one to one, and give up if they don't. Queries by device
 * id read either the row or the list.
 */
#include "devicelist/DeviceListWidget.h"

#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "ui_DeviceListWidget.h"

#include <QMetaEnum>

// The camera and microphone states the window reports, and the two online
// lists kept from them.

namespace {

using RowSignal = void (ComboboxItem::*)(ComboboxItem *);

QString cameraStateName(int state)
{
    // valueToKey returns null for a number that is not in the enum; such a state gives an empty
    // name in the log.
    const char *key = QMetaEnum::fromType<ComboboxItem::CameraConnectState>().valueToKey(state);
    return key ? QString::fromLatin1(key) : QString();
}

QString micStateName(int state)
{
    const char *key = QMetaEnum::fromType<ComboboxItem::MicConnectState>().valueToKey(state);
    return key ? QString::fromLatin1(key) : QString();
}

// Text that is not wholly a number counts as 0: "2" gives 2, while "2a" and an empty string both
// give 0. A connection type that can't be read is therefore treated as type 0, which
// updateCameraState reports as IP.
int toNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Lists the states that share the online branch of updateCameraState. State 2 is not among them,
// though that method also puts it in the camera list.
bool isOnlineState(int state)
{
    return state == 1 || state == 3 || state == 4 || state == 51 || state == 52;
}

} // namespace

// Compares the new state with the one on the device's row, and does the full update only on a
// change. For example, a move from 1 to 51 logs the change, sets the row and replaces the list
// entry, while a second 51 only renews the entry.
void DeviceListWidget::updateCameraState(int index, int state, QString reason)
{
    if (index < 0 || index >= deviceList.size() || !rowsMatchGroups())
        return;
    const PTZDevice &group = deviceList.at(index);
    const int did = int(group.did);
    // Stored before the comparison below, so a repeated state with a new reason still updates the
    // text.
    cameraStateTexts.insert(did, reason);
    ComboboxItem *first = rowOfDevice(did);
    // A device without a row counts as state 0.
    const int current = first ? first->getCamStatus() : 0;
    // The list is brought up to date even when the state is unchanged, so an entry lost or left
    // over while the row kept its state is put right. Other repeated states leave the list alone.
    if (current == state) {
        if (isOnlineState(state))
            addCameraOnlineArray(did, state);
        else if (state == 0 || state == 50)
            deleteCameraOnlineArray(did);
        return;
    }
    log(QStringLiteral("updateCameraState"),
        QStringLiteral("=> updateCameraState .. deviceId=%1, connectState=%2, reason=%3").arg(did).arg(state).arg(reason));
    ComboboxItem *row = rowAt(index);
    // The ids, priority and connection type are copied from the group before the state is set, so
    // the row describes the same device as its new state.
    row->setCamDeviceID(did);
    row->setDeviceTbCamDid(group.deviceTbCamDid);
    row->setPrioritization(group.prioritization);
    row->setDeviceTbCamDid2(group.deviceTbCamDid2);
    row->setDeviceTbMicDid(group.deviceTbMicDid);
    const int ct = toNumber(group.connectType);
    row->setConnectType(ct);

    // 0 and 50 are both offline: the row keeps the exact number, but either one takes the device
    // off the list.
    if (state == 0 || state == 50) {
        row->setCamStatus(state, ct, QStringLiteral("OFFLINE: updateCameraState"));
        deleteCameraOnlineArray(did);
        emit updateAutoFocusState(did);
    } else if (isOnlineState(state)) {
        // The earlier comparison used the row found by device id; this one uses the row at the
        // index. The usage event is sent only when this row really changes.
        if (row->getCamStatus() != state) {
            const QString kind = row->getConnectType() != 0 ? QStringLiteral("USB") : QStringLiteral("IP");
            sendUsage("Event_CamDeviceConnected", kind + QLatin1Char(':') + row->getCamName());
            row->setCamStatus(state, ct, QStringLiteral("ONLINE/VIRTUAL/ONAIR: updateCameraState"));
        }
        addCameraOnlineArray(did, state);
        emit updateAutoFocusState(did);
    } else if (state == 2) {
        row->setCamStatus(2, ct, QStringLiteral("WITHOUT_LOGIN: updateCameraState"));
        // State 2 is listed as well, so isCameraDeviceIdOnline, which looks only for the id,
        // answers true for it.
        addCameraOnlineArray(did, 2);
    } else if (state == 5) {
        // States 5 and 6 change the row only; an entry already in the camera list stays as it was.
        row->setCamStatus(5, ct, QStringLiteral("OCCUPIED: updateCameraState"));
    } else if (state == 6) {
        row->setCamStatus(6, ct, QStringLiteral("NOT_ENOUGH: updateCameraState"));
    } else if (state == ComboboxItem::CAMERA_CERTIFICATE_CHANGED) {
        // Not online: the camera refused the link on its certificate. A
        // rebuild shows it offline until its next refusal is reported.
        row->setCamStatus(state, ct, QStringLiteral("CERTIFICATE_CHANGED: updateCameraState"));
        deleteCameraOnlineArray(did);
        emit updateAutoFocusState(did);
    }
    ui->listWidget->viewport()->update();
}

// Removes any earlier entry for the id before appending, so the list holds one entry per device
// and the latest report is last. Adding device 7 with state 3 after state 1 leaves a single entry
// with state 3.
void DeviceListWidget::addCameraOnlineArray(int deviceId, int state)
{
    const QString function = QStringLiteral("addCameraOnlineArray");
    if (isCameraDeviceIdOnline(deviceId)) {
        if (isOnlineInfoLogged)
            log(function, QStringLiteral("+addCameraOnlineArray .. isRepeatDevice .. remove original device item .. "
                                         "deviceId=%1, onlineCameraList size=%2")
                              .arg(deviceId)
                              .arg(onlineCameraList.size()));
        deleteCameraOnlineArray(deviceId);
    }
    onlineCameraList.append(OnlineItem{1, deviceId, state});
    if (isOnlineInfoLogged)
        log(function, QStringLiteral("*****+addCameraOnlineArray .. add .. deviceId=%1, status=%2, size=%3")
                          .arg(deviceId)
                          .arg(cameraStateName(state))
                          .arg(onlineCameraList.size()));
    printOnlineInfo(QStringLiteral("+addCameraOnlineArray"));
}

void DeviceListWidget::deleteCameraOnlineArray(int deviceId)
{
    const QString function = QStringLiteral("deleteCameraOnlineArray");
    if (isOnlineInfoLogged)
        log(function, QStringLiteral("====-deleteCameraOnlineArray .. before deviceId=%1, size=%2")
                          .arg(deviceId)
                          .arg(onlineCameraList.size()));
    // Walking backwards keeps the remaining indexes valid after a removal; a forward loop would
    // step over the entry that slides into the gap.
    for (int i = onlineCameraList.size() - 1; i >= 0; --i) {
        if (onlineCameraList.at(i).deviceId == deviceId)
            onlineCameraList.removeAt(i);
    }
    if (isOnlineInfoLogged)
        log(function, QStringLiteral("====-deleteCameraOnlineArray .. after deviceId=%1, size=%2")
                          .arg(deviceId)
                          .arg(onlineCameraList.size()));
    printOnlineInfo(QStringLiteral("-deleteCameraOnlineArray"));
}

void DeviceListWidget::printOnlineInfo(const QString &caller)
{
    // updateMicState calls this without testing the flag, so the check is needed here too. An
    // empty list prints no lines between the header and the footer.
    if (!isOnlineInfoLogged)
        return;
    const QString function = QStringLiteral("printOnlineInfo");
    log(function, QStringLiteral("***** <printOnlineInfo> *****"));
    for (const OnlineItem &entry : qAsConst(onlineCameraList))
        log(function, QStringLiteral("***** ") + caller + QStringLiteral(" .. onlineCameraList .. deviceId=")
                          + QString::number(entry.deviceId) + QStringLiteral(", status=")
                          + cameraStateName(entry.status) + QStringLiteral(", size=")
                          + QString::number(onlineCameraList.size()));
    for (const OnlineItem &entry : qAsConst(onlineMicList))
        log(function, QStringLiteral("***** ") + caller + QStringLiteral(" .. onlineMicList .. deviceId=")
                          + QString::number(entry.deviceId) + QStringLiteral(", status=")
                          + micStateName(entry.status) + QStringLiteral(", size=")
                          + QString::number(onlineMicList.size()));
    log(function, QStringLiteral("****************************"));
}

// keepsMicState decides the path. A kept state goes on the row and into the list; any other is
// stored as 0, drops the device from the list and closes its log-in prompt.
void DeviceListWidget::updateMicState(int index, int state)
{
    if (index < 0 || index >= deviceList.size() || !rowsMatchGroups())
        return;
    const int did = int(deviceList.at(index).did);
    log(QStringLiteral("updateMicState"),
        QStringLiteral("updateMicState .. deviceId=%1, connectState=%2").arg(did).arg(micStateName(state)));
    ComboboxItem *row = rowAt(index);
    if (ComboboxItem::keepsMicState(state)) {
        row->setMicStatus(state);
        // The old entry goes before the new one is appended. Stopping at the first match is enough
        // while each id has one entry.
        for (int i = 0; i < onlineMicList.size(); ++i) {
            if (onlineMicList.at(i).deviceId == did) {
                onlineMicList.removeAt(i);
                break;
            }
        }
        onlineMicList.append(OnlineItem{2, did, state});
    } else {
        row->setMicStatus(0);
        for (int i = onlineMicList.size() - 1; i >= 0; --i) {
            if (onlineMicList.at(i).deviceId == did)
                onlineMicList.removeAt(i);
        }
        // Closing an open prompt makes it report back to micAccountDialogClosed, which takes it
        // off the dialog list.
        closeMicAccountDialog(did);
    }
    emit updateAutoFocusState(did);
    ui->listWidget->viewport()->update();
    printOnlineInfo(QStringLiteral("updateMicState"));
}

int DeviceListWidget::getComboBoxItemState(int deviceId) const
{
    const ComboboxItem *row = rowOfDevice(deviceId);
    // An unknown device id gives 0, the same answer as an offline camera, so callers can't tell
    // the two apart.
    return row ? row->getCamStatus() : 0;
}

bool DeviceListWidget::getComboBoxItemEnable(int deviceId) const
{
    const ComboboxItem *row = rowOfDevice(deviceId);
    return row && row->getLinkEnabled();
}

void DeviceListWidget::setComboBoxItemEnable(int deviceId, bool enabled)
{
    if (ComboboxItem *row = rowOfDevice(deviceId)) {
        row->setLinkEnabled(enabled);
        row->setTextColor(enabled);
    }
}

bool DeviceListWidget::isCameraDeviceIdOnline(int deviceId) const
{
    for (const OnlineItem &entry : onlineCameraList) {
        if (entry.deviceId == deviceId)
            return true;
    }
    return false;
}

bool DeviceListWidget::isMicDeviceIdOnline(int deviceId) const
{
    for (const OnlineItem &entry : onlineMicList) {
        // The list also takes in other states that keepsMicState accepts, so finding the id is not
        // enough and the status must match too.
        if (entry.deviceId == deviceId && entry.status == ComboboxItem::MIC_ONLINE)
            return true;
    }
    return false;
}
