// A group's ON/OFF switch: the other switches stored, the group's engine and
// poller started or stopped, its link state stored; the poller's alive and
// refused-certificate reports as camera states; the add-group form when the last group is gone.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "groups/GroupStartRules.h"
#include "mic/SocketTcpConnect.h"
#include "setup/PairPresetWidget.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPropertyAnimation>

namespace {

// Turns a group's switch into running or stopped connections and keeps the row in the list in
// step. The switch has two sides: updateSelectLinkState and updateOtherLinkState write it to the
// database, while handleLinkConnect acts on the group's slot, its microphone connection and camera
// poller. The poller's reports come back through handleCameraAlive and
// handleCameraCertificateRefused, which drop them unless the group is switched on and not held by
// remote control. Groups are found by id and slots by the same index, so both are checked before
// use. changeUI swaps the list for the add-group form.
constexpr int kAnimationMs = 200;

// "false" or empty, exactly: the group is not held by remote control.
bool notRemoteHeld(const PTZDevice &group)
{
    return group.remoteControl == QLatin1String("false") || group.remoteControl.isEmpty();
}

} // namespace

void MainWindow::updateOtherLinkState(int deviceId)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(deviceId);
    if (i < 0 || !dbManager)
        return;
    const QList<PTZDevice> groups = state.deviceList;
    for (int j = 0; j < groups.size(); ++j) {
        // The group being switched is left out, and so is one whose list item is enabled; the
        // others are stored as off. Only the database is written here, not the list in memory.
        if (j == i || deviceListPanel->getComboBoxItemEnable(int(groups.at(j).did)))
            continue;
        PTZDevice copy = groups.at(j);
        copy.linkState = QStringLiteral("false");
        if (!dbManager->updateDeviceLinkState(copy, int(copy.did)))
            dbManager->rollback();
    }
}

void MainWindow::handleLinkConnect(int deviceId, bool linkState, bool isToggle)
{
    Q_UNUSED(isToggle)
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(deviceId);
    if (i < 0 || !state.isSlotIndex(i))
        return;
    const PTZDevice group = state.deviceList.at(i);
    ContainerItem &slot = state.containerItemList[i];
    // A request to switch on a held group falls through to the stopping part: with linkState=true
    // and remoteControl "true", the connection is told "false" and taken down, and the row goes
    // offline.
    if (linkState && notRemoteHeld(group)) {
        if (SocketTcpConnect *socket = slot.socket) {
            const int status = socket->getSocketStatus();
            // A connection that is in use, or still being set up, is ended first, so that the
            // address and account set below belong to a fresh connect.
            if (status != int(SocketTcpConnect::SocketStatus::Idle)
                && status != int(SocketTcpConnect::SocketStatus::Disconnected))
                socket->socketDisconnect();
            socket->setLinkState(QStringLiteral("true"));
            // The values come from the current record, so an edit of the group reaches the
            // connection at its next start. They must be in place before socketConnect.
            socket->modifySocketInfo(int(group.did), GroupStartRules::engineMicAddress(group.MicIP), group.cameraIP,
                                     group.micUsername, group.micPassword, group.chNum);
            socket->socketConnect();
            socket->setDeviceList(state.deviceList);
        }
        if (slot.checkCamAliveThread)
            slot.checkCamAliveThread->run();
        // For a connection type other than 0 the camera counts as connected when its unique id is
        // among the USB ids found now. Empty or non-numeric text converts to 0 and skips this.
        if (group.connectType.toInt() != 0 && slot.socket)
            slot.socket->setCameraConnectState(getUsbUniqueIdList().contains(group.uniqueID), group.cameraID);
        return;
    }
    if (slot.socket) {
        slot.socket->setLinkState(QStringLiteral("false"));
        slot.socket->socketDisconnect();
    }
    if (slot.checkCamAliveThread)
        slot.checkCamAliveThread->stopCheckAlive();
    // The row is set at once, without waiting for the connection or the poller to report its end.
    deviceListPanel->updateCameraState(i, 0, QStringLiteral("OFFLINE: handleLinkConnect"));
}

void MainWindow::updateSelectLinkState(int updateDeviceId, bool linkState)
{
    DispatchState &state = dispatch.state();
    if (state.getIdx(updateDeviceId) < 0 || !dbManager)
        return;
    // Carries just the id and the new link state; the other fields keep their defaults and are not
    // the group's values.
    PTZDevice record;
    record.did = quint32(updateDeviceId);
    record.linkState = linkState ? QStringLiteral("true") : QStringLiteral("false");
    if (!dbManager->updateDeviceLinkState(record, updateDeviceId)) {
        dbManager->rollback();
        // After a failed write the list is not regenerated, so memory keeps the state it had
        // before.
        return;
    }
    generateDeviceList();
    // Looked up again because regenerating the list may have moved or removed the group; the index
    // tested above must not be reused.
    const int i = state.getIdx(updateDeviceId);
    if (i >= 0 && state.deviceList.at(i).connectType.toInt() == 1)
        handleCameraConnectState(state.deviceList.at(i).outputId, updateDeviceId, linkState, false);
}

void MainWindow::handleCameraAlive(int deviceId, bool isLoginOk, bool isOnAirConnected, bool isNoResponse)
{
    Q_UNUSED(isOnAirConnected)
    Q_UNUSED(isNoResponse)
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(deviceId);
    if (i < 0)
        return;
    Util::writeLog(QStringLiteral("handleCameraAlive"),
                   QStringLiteral("handleCameraAlive .. deviceId=%1, isLoginOk=%2").arg(deviceId).arg(isLoginOk ? 1 : 0));
    const PTZDevice &group = state.deviceList.at(i);
    // A report can still arrive after the group was switched off or held; without this test it
    // would turn the offline row online again.
    if (group.linkState != QLatin1String("true") || !notRemoteHeld(group))
        return;
    // A camera name with support value 0 leaves the row as it is, but the connection and the
    // poller below are still served.
    if (Util::getCameraModelSupportedValue(group.cameraName) != 0) {
        if (isLoginOk) {
            deviceListPanel->updateCameraState(i, 1, QStringLiteral("ONLINE: handleCameraAlive"));
            pairPresetPage->setDeviceName();
        } else {
            deviceListPanel->updateCameraState(i, 2, QStringLiteral("WITHOUT_LOGIN: handleCameraAlive"));
        }
    }
    if (!state.isSlotIndex(i))
        return;
    ContainerItem &slot = state.containerItemList[i];
    if (slot.socket)
        slot.socket->setCameraLoginState(isLoginOk);
    // Called after a refused log-in as well, since that too is an answer from the camera.
    if (slot.checkCamAliveThread)
        slot.checkCamAliveThread->noResponseTimerStart();
}

// The camera's certificate is not the one first trusted: the row says so
// and names the edit of the group as the way to trust the new one.
void MainWindow::handleCameraCertificateRefused(QString strIp, int did)
{
    Q_UNUSED(strIp)
    const int i = getIdx(did);
    if (i < 0)
        return;
    const PTZDevice &group = dispatch.state().deviceList.at(i);
    // The same gate as in handleCameraAlive: a late refusal must not overwrite the row of a group
    // that is off or held.
    if (group.linkState != QLatin1String("true") || !notRemoteHeld(group))
        return;
    deviceListPanel->updateCameraState(i, ComboboxItem::CAMERA_CERTIFICATE_CHANGED,
                                       QStringLiteral("CERTIFICATE_CHANGED: handleCameraCertificateRefused"));
}

void MainWindow::changeUI()
{
    pairPresetPage->hide();
    QWidget *form = nullptr;
    // Mode 1 clears all line edits of the USB form. The other mode clears just the five named
    // fields of the IP form, so a further line edit there would keep its text until its name is
    // added to the list.
    if (addDeviceMode == 1) {
        form = ui->connectDeviceWidgetUsb;
        for (QLineEdit *field : form->findChildren<QLineEdit *>())
            field->clear();
        ui->SelectCameraModelComboBox->setFocus();
    } else {
        form = ui->connectDeviceWidgetIp;
        for (const char *name : {"CameraIpLineEdit", "MicIpLineEdit", "DeviceNameLineEdit", "CameraAccountLineEdit",
                                 "CameraPasswordLineEdit"}) {
            if (auto *field = form->findChild<QLineEdit *>(QString::fromLatin1(name)))
                field->clear();
        }
        if (auto *field = form->findChild<QLineEdit *>(QStringLiteral("CameraIpLineEdit")))
            field->setFocus();
    }
    // The fields have just been emptied, so there is nothing to link with yet. The button is
    // looked up by object name, and renaming it in the form would silently skip this step.
    if (auto *link = form->findChild<QAbstractButton *>(QStringLiteral("LinkToolButton")))
        link->setEnabled(false);
    form->show();
    form->activateWindow();
    deviceListPanel->hide();
    logo->setStyleSheet(QStringLiteral(
        "QLabel {background-color: qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, stop:0 #282828, "
        "stop:0.15 #282828, stop:0.79 #282828, stop:1 #1a1a1a);border:0px;padding-bottom:17px;}"));
    ui->NotPairedLabel->setStyleSheet(QStringLiteral("border-image:url(:/resource/image_1.png);"));
    ui->NotPairedLabel->show();
    ui->NotPairedStringLabel->show();
    // Unfolds the form from 70 to 634 px, the reverse of resizeConnectDeviceLayout; the two must
    // keep the same rectangles or the form jumps. The animation deletes itself when it stops.
    auto *animation = new QPropertyAnimation(ui->connectDeviceWidgetIp, "geometry", this);
    animation->setDuration(kAnimationMs);
    animation->setStartValue(QRect(0, 0, 310, 70));
    animation->setEndValue(QRect(0, 0, 310, 634));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // Cancel leads back to the list, so it is offered only while there is a group to go back to.
    if (!dispatch.state().deviceList.isEmpty()) {
        ui->CancelButton->show();
        ui->CancelButton->activateWindow();
        ui->CancelButton->raise();
    } else {
        ui->CancelButton->hide();
    }
}

