// The camera pollers: their links and filing, and the reports about the
// camera itself (lost, identified, capability answers, web page); the
// commands composed for the camera setting tool.
#include "mainwindow/MainWindow.h"

#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "groups/GroupSlotRelease.h"
#include "groups/GroupStartRules.h"
#include "groups/SettingToolCommands.h"
#include "platform/WebLink.h"
#include "setup/PairPresetWidget.h"

#include <QDebug>

// Takes over the poller: it ends up either in the group's slot or deleted here. A caller must not
// use its own pointer afterwards but read the slot again, as createGroup does.
void MainWindow::initCameraAliveThread(int outputId, QString cameraIp, int did, CheckCamAliveThread *poller,
                                       PTZDevice device)
{
    DispatchState &state = dispatch.state();
    if (!state.outputs.contains(outputId)) {
        startedObjects.remove(poller);
        delete poller; // neither linked nor filed
        return;
    }
    poller->initThreadInfo(cameraIp, did, device, device.connectType.toInt());
    const int i = state.getIdx(did);
    // The id must be a group id below the reserved largest one, and its index must fit both the
    // slots and the group list, because there can be more slots than groups.
    if (!GroupStartRules::isGroupId(quint32(did)) || did == int(GroupStartRules::kLargestGroupId)
        || !state.isSlotIndex(i) || i >= state.deviceList.size()) {
        startedObjects.remove(poller);
        delete poller;
        return;
    }
    linkPoller(poller);
    ContainerItem &slot = state.containerItemList[i];
    // The slot's former poller leaves startedObjects before it is dropped, so the set keeps no
    // pointer to a released object. Only then does the new poller take the place.
    startedObjects.remove(slot.checkCamAliveThread);
    GroupSlotRelease::dropPoller(slot.checkCamAliveThread);
    slot.checkCamAliveThread = poller;
}

// Every link is queued, so a slot runs later from the window's event loop and not inside the
// poller's emit. The group list may have changed by then, so a handler has to turn the device id
// into an index when it runs and expect that the group is gone.
void MainWindow::linkPoller(CheckCamAliveThread *p)
{
    const auto q = Qt::QueuedConnection;
    countLink(connect(p, &CheckCamAliveThread::updateCameraConnectTimeout, this, &MainWindow::handleCameraDisconnect,
                      q));
    countLink(connect(p, &CheckCamAliveThread::emitCameraInfo, this, &MainWindow::updateIpCameraInfo, q));
    countLink(connect(p, &CheckCamAliveThread::updateCameraState, this, &MainWindow::handleCameraAlive, q));
    countLink(connect(p, &CheckCamAliveThread::emitFlipInfo, this, &MainWindow::handleFlipInfo, q));
    countLink(connect(p, &CheckCamAliveThread::emitMirrorInfo, this, &MainWindow::handleMirrorInfo, q));
    countLink(connect(p, &CheckCamAliveThread::emitPtzInfo, this, &MainWindow::handlePtzInfo, q));
    countLink(connect(p, &CheckCamAliveThread::emitFocusMode, this, &MainWindow::handleFocusModeIpCamera, q));
    countLink(connect(p, &CheckCamAliveThread::emitSmartShot, this, &MainWindow::handleSmartShot, q));
    countLink(connect(p, &CheckCamAliveThread::emitHumanTrackingMaxModeInfo, this,
                      &MainWindow::handleHumanTrackingMaxModeInfo, q));
    countLink(connect(p, &CheckCamAliveThread::emitPtzMoving, this, &MainWindow::handlePtzMoving, q));
    countLink(connect(p, &CheckCamAliveThread::updateCameraCertificateRefused, this,
                      &MainWindow::handleCameraCertificateRefused, q));
}

// Only the device list's display and the logs change here; the slot, its poller and the stored
// group stay as they are. The mode goes into the debug trace alone.
void MainWindow::handleCameraDisconnect(QString strIp, int did, int mode)
{
    qInfo() << "handleCameraDisconnect:" << strIp << did << mode;
    deviceListPanel->updateCameraState(getIdx(did), 0, QStringLiteral("OFFLINE: camera disconnect"));
    Util::writeLog(QStringLiteral("handleCameraDisconnect"),
                   QStringLiteral("handleCameraDisconnect strIp = %1, did = %2").arg(strIp).arg(did));
}

// Stores the camera's name and addresses first, then decides whether its tracking capability must
// be stored too, and finally rebuilds the group list and refreshes the page if this group is
// selected. An unknown device id or a failed database write ends it early.
void MainWindow::updateIpCameraInfo(int modelType, int deviceId, QString cameraIp, QString cameraName,
                                    QString cameraMAC)
{
    qInfo() << "updateIpCameraInfo:" << modelType << deviceId << cameraIp << cameraName << cameraMAC;
    CameraCapability capability = CameraCapability::fromReport(modelType, cameraName);
    DispatchState &state = dispatch.state();
    const int i = getIdx(deviceId);
    if (i < 0)
        return;
    // A copy, not a reference: the list is rebuilt further down, while the previous camera id, MAC
    // and capability are still needed for comparison and storing.
    const PTZDevice stored = state.deviceList.at(i);
    const QString previousCameraId = stored.cameraID;
    const QString previousMac = stored.cameraMAC;
    bool isFinalDevice = true;
    // The reply is the final one when every other group already has a supportTracking text. With
    // three groups holding "1", "" and "", a reply from the third is not final because the second
    // is still empty. The replying group itself is left out, and a single group is final at once.
    for (const PTZDevice &group : qAsConst(state.deviceList)) {
        if (group.did != stored.did && group.supportTracking.isEmpty())
            isFinalDevice = false;
    }
    PTZDevice reply;
    reply.did = stored.did;
    reply.cameraName = cameraName;
    reply.cameraIP = cameraIp;
    reply.cameraMAC = cameraMAC;
    // Nothing visible has changed up to here, so a failed write leaves the panel, the list and the
    // capability as they were.
    if (!dbManager || !dbManager->updateReplyDeviceInfo(reply, deviceId))
        return;
    deviceListPanel->updateItem(i, QString(), cameraName, QString(), cameraIp);
    // With an unchanged MAC the stored capability replaces the one derived from model and name, so
    // values the camera once answered are not overwritten by the derived ones.
    const bool sameCamera = cameraMAC == previousMac;
    if (sameCamera)
        capability = CameraCapability::storedIn(stored);
    Util::writeLog(QStringLiteral("updateIpCameraInfo"),
                   QStringLiteral("updateIpCameraInfo .. modelType=%1, deviceId=%2, cameraIP=%3, cameraName=%4, "
                                  "cameraMAC=%5, supportTracking=%6, supportTrackingMode=%7, maxModeValue=%8, "
                                  "isCreateNewDb=%9, isFinalDevice=%10, originalCameraMAC=%11")
                       .arg(modelType)
                       .arg(deviceId)
                       .arg(cameraIp, cameraName, cameraMAC)
                       .arg(capability.supportTracking)
                       .arg(capability.supportTrackingMode)
                       .arg(capability.maxModeValue)
                       .arg(isCreateNewDb ? 1 : 0)
                       .arg(isFinalDevice ? 1 : 0)
                       .arg(originalCameraMAC));
    // Stores under the camera id held before this reply, since the reply record carries none.
    // Capturing by reference lets it see the capability chosen above; it is called only within
    // this method.
    auto store = [&]() {
        updateHumanTracking(previousCameraId, deviceId, capability.supportTracking, capability.supportTrackingMode,
                            capability.maxModeValue);
    };
    // While the database is new, each reply stores its capability, whatever its MAC. The flag
    // falls only with the final reply, so later replies take the MAC comparison instead.
    if (isCreateNewDb) {
        store();
        if (isFinalDevice) {
            const PTZDevice &first = state.deviceList.constFirst();
            // The preset page is refreshed only if the first group is the one that replied, is
            // selected and has a connection type other than 0. The list cannot be empty here
            // because the lookup above found an index.
            if (first.connectType.toInt() != 0 && int(first.did) == deviceId && currentDeviceIndex == 0)
                pairPresetPage->handleDevicePresetUpdate(0);
            isCreateNewDb = false;
        }
    } else if (originalCameraMAC != cameraMAC) {
        // createGroup sets originalCameraMAC to the text "new device", which equals no MAC
        // address, so the first reply after a group is created comes through here unless the
        // database is still new.
        store();
        originalCameraMAC.clear();
        resetGetPtz(i);
    }
    generateDeviceList();
    // Looked up again because the rebuild may have moved or dropped the group. The page is touched
    // only when the group is the selected one.
    const int now = getIdx(deviceId);
    if (now >= 0 && now == currentDeviceIndex) {
        pairPresetPage->setHumanTrackingMode(state.deviceList.at(now).cameraName, capability.supportTracking,
                                             capability.supportTrackingMode, capability.maxModeValue, 0);
    }
    // Only a camera whose MAC differs from the stored one is asked through its poller; for a known
    // camera the stored values stand.
    if (state.isSlotIndex(i) && !sameCamera && state.containerItemList[i].checkCamAliveThread)
        state.containerItemList[i].checkCamAliveThread->getSmartShot();
}

// Common end of both capability answers: the group in memory is changed first, then the tracking
// store, then the list is rebuilt and the page updated. An unknown device id changes nothing.
void MainWindow::storeCapabilityAnswer(int deviceId, const CameraCapability &capability)
{
    DispatchState &state = dispatch.state();
    const int i = getIdx(deviceId);
    if (i < 0)
        return;
    state.changeGroup(i, [&capability](PTZDevice &group) { capability.writeTo(group); });
    updateHumanTracking(state.deviceList.at(i).cameraID, deviceId, capability.supportTracking,
                        capability.supportTrackingMode, capability.maxModeValue);
    generateDeviceList();
    // The page is refreshed only if the rebuild left the group at the same index and that index is
    // selected; the short-circuit also keeps the read below within the list.
    if (getIdx(deviceId) == i && i == currentDeviceIndex) {
        pairPresetPage->setHumanTrackingMode(state.deviceList.at(i).cameraName, capability.supportTracking,
                                             capability.supportTrackingMode, capability.maxModeValue, 0);
    }
}

// The arrival of the answer counts, not its value: whatever was reported, the group is stored with
// tracking 0, mode 0 and maximum 0.
void MainWindow::handleSmartShot(int deviceId, int smartShotValue)
{
    Q_UNUSED(smartShotValue)
    if (getIdx(deviceId) < 0)
        return;
    Util::writeLog(QStringLiteral("handleSmartShot"), QStringLiteral("handleSmartShot deviceId = %1").arg(deviceId));
    storeCapabilityAnswer(deviceId, {0, 0, 0});
}

// An answer here means that tracking is supported. A maxModeValue of 3, for example, is stored as
// support 1, mode 1, maximum 3; dualLens has no effect.
void MainWindow::handleHumanTrackingMaxModeInfo(int deviceId, int maxModeValue, bool dualLens)
{
    Q_UNUSED(dualLens)
    if (getIdx(deviceId) < 0)
        return;
    Util::writeLog(QStringLiteral("handleHumanTrackingMaxModeInfo"),
                   QStringLiteral("handleHumanTrackingMaxModeInfo deviceId = %1").arg(deviceId));
    storeCapabilityAnswer(deviceId, {1, 1, maxModeValue});
}

// The tracking store decides: updateHumanTrackingMaxMode runs only when store returns true.
void MainWindow::updateHumanTracking(QString cameraId, int deviceId, int supportTracking, int supportTrackingMode,
                                     int maxModeValue)
{
    if (trackingStore.store(cameraId, deviceId, {supportTracking, supportTrackingMode, maxModeValue}))
        updateHumanTrackingMaxMode(cameraId, deviceId, supportTracking, supportTrackingMode, maxModeValue);
}

void MainWindow::handleFlipInfo(int flip, int deviceId, QString cameraIp)
{
    Q_UNUSED(flip)
    Q_UNUSED(deviceId)
    Q_UNUSED(cameraIp)
}

void MainWindow::handleMirrorInfo(int mirror, int deviceId, QString cameraIp)
{
    Q_UNUSED(mirror)
    Q_UNUSED(deviceId)
    Q_UNUSED(cameraIp)
}

void MainWindow::handleFocusModeIpCamera(QString cameraIP, int connectType, int focusMode)
{
    Q_UNUSED(cameraIP)
    Q_UNUSED(connectType)
    Q_UNUSED(focusMode)
}

// An index outside the slots or the group list is logged. A valid index whose slot has no poller
// returns silently, as there is no address to open.
void MainWindow::handleOpenDeviceWeb(int devIndex)
{
    DispatchState &state = dispatch.state();
    if (devIndex >= 0 && state.isSlotIndex(devIndex) && devIndex < state.deviceList.size()) {
        if (CheckCamAliveThread *poller = state.containerItemList[devIndex].checkCamAliveThread)
            WebLink::open(poller->getWebURL(), QStringLiteral("handleOpenDeviceWeb"));
        return;
    }
    Util::writeLog(QStringLiteral("handleOpenDeviceWeb"),
                   QStringLiteral("handleOpenDeviceWeb .. devIndex = %1 .. return").arg(devIndex));
}

// Asks only for groups with connection type 1; an index outside the list is ignored.
void MainWindow::queryHumanTrackingInfo(int index, QString cameraId, int did)
{
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    if (index >= 0 && index < list.size() && list.at(index).connectType.toInt() == 1)
        sendCmdGetHumanTrackingMode(cameraId, did);
}

// The command is composed only for a camera id that is among the USB cameras listed at this
// moment. An empty or unlisted id returns without a log line; the two methods below keep the same
// rule.
void MainWindow::sendCmdGetHumanTrackingMode(QString cameraId, int did)
{
    if (cameraId.isEmpty() || !getUsbCameraIdList().contains(cameraId))
        return;
    Util::writeLog(QStringLiteral("sendCmdGetHumanTrackingMode"),
                   QStringLiteral("sendCmdGetHumanTrackingMode .. cameraId=%1, deviceId=%2").arg(cameraId).arg(did));
    SendLocalServerMessage(SettingToolCommands::getTrackingMode(cameraId, did));
}

void MainWindow::sendCmdSetHumanTrackingMode(QString cameraId, int mode)
{
    if (cameraId.isEmpty() || !getUsbCameraIdList().contains(cameraId))
        return;
    Util::writeLog(QStringLiteral("sendCmdSetHumanTrackingMode"),
                   QStringLiteral("sendCmdSetHumanTrackingMode .. cameraId=%1, modeValue=%2").arg(cameraId).arg(mode));
    SendLocalServerMessage(SettingToolCommands::setTrackingMode(cameraId, mode));
}

void MainWindow::sendCmdGetPanTiltZoomValue(QString cameraId, int deviceId)
{
    if (cameraId.isEmpty() || !getUsbCameraIdList().contains(cameraId))
        return;
    Util::writeLog(QStringLiteral("sendCmdGetPanTiltZoomValue"),
                   QStringLiteral("sendCmdGetPanTiltZoomValue .. cameraId=%1, deviceId=%2").arg(cameraId).arg(deviceId));
    SendLocalServerMessage(SettingToolCommands::getPanTiltZoom(cameraId, deviceId));
}

void MainWindow::SendLocalServerMessage(QString message)
{
    // The camera setting tool is not part of this program: no link carries
    // the command, the log keeps it.
    Util::writeLog(QStringLiteral("SendLocalServerMessage"),
                   QStringLiteral("SendLocalServerMessage .. not sent .. message=%1").arg(message));
}
