// USB camera groups on the window side: the preset path and camera states
// (forwarded to UsbCameraPresets), and a new camera list applied to the
// groups, their engines, pollers and stored camera ids.
#include "mainwindow/MainWindow.h"

#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/DeviceListWidget.h"
#include "dispatch/UsbCameraPresets.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "foundation/Util.h"
#include "mic/SocketTcpConnect.h"

void MainWindow::callStCameraPreset(int deviceId, QString cameraId, int channelId, int presetValue)
{
    usbPresets->callStCameraPreset(deviceId, cameraId, channelId, presetValue);
}

void MainWindow::communicateLocalSocket(int deviceId, int channelId, int presetValue, QStringList argumentList)
{
    usbPresets->communicateLocalSocket(deviceId, channelId, presetValue, argumentList);
}

void MainWindow::handleCameraMoving(int deviceId, QString cameraKey, int channelId, int presetValue,
                                    QStringList argumentList)
{
    usbPresets->handleCameraMoving(deviceId, cameraKey, channelId, presetValue, argumentList);
}

void MainWindow::sendCmdSetPreset(int deviceId, QString uniqueString, int channelId, int presetValue,
                                  int humanTrackingMode)
{
    usbPresets->sendCmdSetPreset(deviceId, uniqueString, channelId, presetValue, humanTrackingMode);
}

QString MainWindow::getRemarksByChannelId(int deviceId, int channelId) const
{
    return usbPresets->getRemarksByChannelId(deviceId, channelId);
}

void MainWindow::deliverConsoleLog(const QString &log)
{
    if (!log.isEmpty())
        emit appendToConsoleWindow(log);
}

void MainWindow::sendCmdStartAIFrontFace(QList<int> deviceIds)
{
    QStringList texts;
    for (int id : qAsConst(deviceIds))
        texts.append(QString::number(id));
    qInfo().noquote() << QStringLiteral("sendCmdStartAIFrontFace deviceIds = (%1)").arg(texts.join(QStringLiteral(", ")));
}

void MainWindow::handleCameraState(int deviceId, QString cameraKey)
{
    usbPresets->handleCameraState(deviceId, cameraKey);
}

void MainWindow::handleCameraConnectState(int outputId, int deviceId, bool linkState, bool isChanged)
{
    usbPresets->handleCameraConnectState(outputId, deviceId, linkState, isChanged);
}

// Applies a new camera list to the stored groups. The three lists are read as parallel: the
// position of a group's uniqueID in the second one selects its camera id and model in the other
// two. A group that is found gets its ids, panel row and socket refreshed; one that is not found
// is treated as unplugged.
void MainWindow::handleCameraDataChange()
{
    const QStringList cameraIds = getUsbCameraIdList();
    const QStringList uniqueIds = getUsbUniqueIdList();
    const QStringList models = getUsbCameraModelList();
    for (const QString &id : cameraIds)
        Util::writeLog(QStringLiteral("handleCameraDataChange"), QStringLiteral("*****1 usbCameraIdList .. %1").arg(id));
    for (const QString &id : uniqueIds)
        Util::writeLog(QStringLiteral("handleCameraDataChange"), QStringLiteral("*****2 usbUniqueIdList .. %1").arg(id));
    for (const QString &model : models)
        Util::writeLog(QStringLiteral("handleCameraDataChange"),
                       QStringLiteral("*****3 usbCameraModelList .. %1").arg(model));
    DispatchState &state = dispatch.state();
    for (int i = 0; i < state.deviceList.size(); ++i) {
        // A copy, so the camera id and link state used below stay those from before this pass,
        // whatever the calls in between do to the list.
        const PTZDevice group = state.deviceList.at(i);
        if (group.connectType == QLatin1String("0"))
            continue;
        // The container list can be shorter than the device list; a group without a slot still
        // gets its ids and output lists updated, and just the socket and thread steps are skipped.
        ContainerItem *slot = state.isSlotIndex(i) ? &state.containerItemList[i] : nullptr;
        const int y = uniqueIds.indexOf(group.uniqueID);
        // With unique ids A, B and a group of B, y is 1 and the second camera id and model are
        // taken. value() gives an empty string, not a failure, if one of those lists is shorter.
        if (y >= 0) {
            const QString cameraId = cameraIds.value(y);
            const QString model = models.value(y);
            updateCameraIdCameraName(i, cameraId, model);
            deviceListPanel->updateItem(i, group.deviceName, model, group.MicIP, group.cameraIP);
            if (slot && slot->socket) {
                SocketTcpConnect *socket = slot->socket;
                // Both "false" and an empty remoteControl count as not held; any other text counts
                // as held.
                const bool held = group.remoteControl != QLatin1String("false") && !group.remoteControl.isEmpty();
                // A group that is held or not marked as linked only learns that its camera is
                // present; no connection is opened for it here.
                if (group.linkState != QLatin1String("true") || held) {
                    socket->setCameraConnectState(true, cameraId);
                } else {
                    const int status = socket->getSocketStatus();
                    // Status 1 or 2 leaves the socket alone, so a repeated camera list does not
                    // start a second connect on it. For any other status the link state is set
                    // before the connect begins.
                    if (status != 2 && status != 1) {
                        socket->setLinkState(QStringLiteral("true"));
                        socket->socketConnect();
                        socket->setDeviceList(state.deviceList);
                    }
                    socket->setCameraConnectState(true, cameraId);
                }
            }
            // The flag is cleared only after the loop, so one request covers every group whose
            // camera is present, not just the first.
            if (isSendGetHtCmdLater)
                queryHumanTrackingInfo(i, cameraId, int(group.did));
        } else {
            if (slot && slot->socket) {
                slot->socket->initFocusState();
                slot->socket->setCameraConnectState(false, QString());
            }
            // The alive check is stopped along with the socket's camera state, since the camera it
            // watches is no longer in the list.
            if (slot && slot->checkCamAliveThread)
                slot->checkCamAliveThread->stopCheckAlive();
            // Device id and camera id sit in two separate lists of the output, so both entries go
            // together. removeOne does nothing when the value is absent, which makes a second pass
            // over the same missing camera harmless.
            if (OutputState *output = state.outputOf(group)) {
                output->virtualDeviceIdList.removeOne(int(group.did));
                output->virtualUniqueStringList.removeOne(group.cameraID);
            }
        }
    }
    isSendGetHtCmdLater = false;
    generateDeviceList();
}

// Moves a group to a new camera id in its output's list first and in the database second; an index
// outside the device list is ignored. The device list entry itself is not written here.
void MainWindow::updateCameraIdCameraName(int index, QString cameraId, QString cameraModel)
{
    DispatchState &state = dispatch.state();
    if (index < 0 || index >= state.deviceList.size())
        return;
    const PTZDevice group = state.deviceList.at(index);
    if (OutputState *output = state.outputOf(group)) {
        // Searched by the old id and replaced in place, so the entry keeps its position: old id B
        // in A, B, C becomes A, new, C. A group whose id is not in the list adds nothing.
        const int at = output->virtualUniqueStringList.indexOf(group.cameraID);
        if (at >= 0)
            output->virtualUniqueStringList[at] = cameraId;
    }
    Util::writeLog(QStringLiteral("updateCameraIdCameraName"),
                   QStringLiteral("updateCameraIdCameraName .. idx=%1, cameraId=%2, cameraModel=%3")
                       .arg(index)
                       .arg(cameraId, cameraModel));
    if (!dbManager)
        return;
    // Only these three fields are filled in; the rest of the record keeps its defaults and must
    // not be taken for the group's real values.
    PTZDevice record;
    record.did = group.did;
    record.cameraID = cameraId;
    record.cameraName = cameraModel;
    // The tracking query goes out only once the new id is stored; a failed update is rolled back
    // and sends no query.
    if (dbManager->updateDeviceCameraIdCameraName(record, int(group.did)))
        queryHumanTrackingInfo(index, cameraId, int(group.did));
    else
        dbManager->rollback();
}
