// A group created from the connect form and a group deleted from the device
// list, each keeping the database, the group list and the slots in step:
// slot i stays bound to entry i of the group list, with its objects.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "calibration/Calibration.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/CoverageData.h"
#include "foundation/Util.h"
#include "mainwindow/GroupLimitDialog.h"
#include "mic/SocketTcpConnect.h"
#include "setup/ChannelMapDialog.h"
#include "setup/PairPresetWidget.h"

#include <QLabel>
#include <QSettings>

namespace {

constexpr int kChannels = 128;

// Fills a record for a group that is not stored yet, so its did is left unset. Device name and
// microphone brand are trimmed; addresses, account and password are taken as given.
PTZDevice newGroupRecord(const QString &micBrand, const QString &micIp, const QString &cameraIp,
                         const QString &account, const QString &password, int chNum, const QString &deviceName,
                         int deviceTbCamDid, int deviceTbMicDid)
{
    PTZDevice d;
    d.deviceName = deviceName.trimmed();
    d.cameraAccount = account;
    d.cameraPassword = password;
    d.cameraIP = cameraIp;
    d.MicIP = micIp;
    d.linkState = QStringLiteral("true");
    // Channels count from 1, so the last one is 128 and not 127.
    for (int ch = 1; ch <= kChannels; ++ch)
        d.setChannel(ch, QStringLiteral("0#0"));
    d.chNum = QString::number(chNum);
    d.port = QString();
    d.goPresetTime = QStringLiteral("1000");
    d.goBackDefaultTime = QStringLiteral("0");
    d.connectType = QStringLiteral("0");
    d.supportAutoFocus = QStringLiteral("0");
    d.selectCoverage = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    d.productId = QStringLiteral("0");
    d.venderId = QStringLiteral("0");
    d.remoteControl = QStringLiteral("false");
    d.profileId = 0;
    d.deviceTbCamDid = deviceTbCamDid;
    d.deviceTbMicDid = deviceTbMicDid;
    d.channelPickup = 0;
    d.multipleSpeaker = 0;
    d.multipleSpeakerTriggerTime = 5000;
    d.multipleSpeakerQuitTime = 5000;
    d.channelPickupMicModel = micBrand.trimmed();
    d.intensityThreshold = 80;
    d.farEndSpeakerTriggerTime = 0;
    // Matches the output that createGroup hands to the poller and to handleCameraConnectState.
    d.outputId = 1;
    return d;
}

} // namespace

// The order matters: limit check, database, rebuilt group list, slot, panels, and only then the
// microphone socket and the camera poller, which need a filed slot. Each way out emits exactly one
// CreateGroupResult.
void MainWindow::createGroup(QString micBrand, QString micIp, QString cameraIp, QString account, QString password,
                             int chNum, QString deviceName, int selectCameraIdx)
{
    const int deviceTbCamDid = 0;
    const int deviceTbMicDid = 0;
    const int outputId = 1;
    Util::writeLog(QStringLiteral("createGroup"),
                   QStringLiteral("createGroup .. micBrand=%1, micIp=%2, cameraIp=%3, chNum=%4, deviceName=%5, "
                                  "selectCameraIdx=%6, deviceTbCamDid=%7, deviceTbMicDid=%8, outputId=%9")
                       .arg(micBrand, micIp, cameraIp)
                       .arg(chNum)
                       .arg(deviceName)
                       .arg(selectCameraIdx)
                       .arg(deviceTbCamDid)
                       .arg(deviceTbMicDid)
                       .arg(outputId));
    DispatchState &state = dispatch.state();
    // Checked before anything is written. With 25 slots, a list of 24 groups still takes one more
    // and a list of 25 is refused.
    if (state.deviceList.size() >= DispatchState::kSlotCount) {
        if (upLimitDialog)
            upLimitDialog->show();
        emit emitCreateGroupResult(int(CreateGroupResult::GroupLimit));
        return;
    }
    // Marks the next camera reply as that of a new group: updateIpCameraInfo compares this text
    // with the reported MAC, finds them different and stores the capability.
    originalCameraMAC = QStringLiteral("new device");
    PTZDevice record = newGroupRecord(micBrand, micIp, cameraIp, account, password, chNum, deviceName,
                                      deviceTbCamDid, deviceTbMicDid);
    // The group row, its additional row and its nine coverage rows (profile
    // 0, the icon row -1 and areas 0..7) are stored together or not at all.
    QList<CoverageData> coverageRows;
    for (int coverage = -1; coverage <= 7; ++coverage) {
        CoverageData row;
        row.profileId = 0;
        row.coverageIdx = coverage;
        row.left = row.right = row.top = row.bottom = 0;
        coverageRows.append(row);
    }
    if (!dbManager || !dbManager->storeGroup(record, coverageRows, DeviceManager::CalibrationRow::Skip)) {
        Util::writeLog(QStringLiteral("createGroup"), QStringLiteral("createGroup .. group not stored"), false,
                       TraceHub::ERROR);
        emit emitCreateGroupResult(int(CreateGroupResult::WriteFailed));
        return;
    }
    // Valid only after storeGroup has succeeded, since newGroupRecord sets no id. All the steps
    // below find the group by it.
    const int did = int(record.did);

    // Must come before the lookup, which would not find the new group in the old list. Its index
    // is looked up and not assumed to be the last.
    generateDeviceList();
    const int i = state.getIdx(did);
    if (i < 0 || i >= DispatchState::kSlotCount) {
        emit emitCreateGroupResult(int(CreateGroupResult::WriteFailed));
        return;
    }
    // The slots after i move up one, with their objects; there are 25 again.
    state.containerItemList.insert(i, ContainerItem());
    // For i = 3 the former slots 3 to 24 are now 4 to 25, and slot 25 is cleared and removed. No
    // group is lost, because fewer than 25 existed before and the last slot was spare.
    initContainerItem(i);
    const int last = state.containerItemList.size() - 1;
    initContainerItem(last);
    state.containerItemList.removeLast();

    deviceListPanel->updateList();
    initPriorityDeviceIdList(1);
    initPriorityDeviceIdList(2);
    resizeConnectDeviceLayout();
    resizeSelectDeviceLayout();
    pairPresetPage->setPage(chNum);
    pairPresetPage->setGeometry(pairPresetPageGeometry());
    pairPresetPage->show();
    // A language change that was put off is applied now that the page is shown; clearing the flag
    // keeps it from being repeated.
    if (pairPresetPage->retranslatePending) {
        pairPresetPage->updateString();
        pairPresetPage->retranslatePending = false;
    }
    ui->NotPairedStringLabel->hide();
    ui->NotPairedLabel->hide();

    auto *socket = new SocketTcpConnect();
    startedObjects.insert(socket);
    initDeviceSocket(did, micIp, cameraIp, QString(), QString(), QString::number(chNum), socket);
    auto *poller = new CheckCamAliveThread();
    startedObjects.insert(poller);
    initCameraAliveThread(1, cameraIp, did, poller, state.deviceList.at(i));
    // The reference is taken after the insertion and removal above, which could have invalidated
    // it. Code that uses it below must not add or remove slots.
    ContainerItem &slot = state.containerItemList[i];
    if (slot.socket) {
        slot.socket->socketConnect();
        slot.socket->setDeviceList(state.deviceList);
    }
    // Reads the slot and not the local pointer, because initCameraAliveThread deletes a poller
    // that it does not accept.
    if (slot.checkCamAliveThread) {
        if (pollerSeam)
            pollerSeam(slot.checkCamAliveThread);
        // A direct call, so it runs on the calling thread and the rest of the method waits for it
        // to return.
        slot.checkCamAliveThread->run();
    }
    handleCameraConnectState(1, did, true, false);

    // The list was rebuilt above, so the number sent includes the new group.
    sendUsageData(BigData::Event_LinkMore, state.deviceList.size(), -1, -1, -1, -1, -1);
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_LinkMore, state.deviceList.size(), -1, -1, -1,
                                                   -1, -1);
    sendUsageData(BigData::Event_SetChannelNumber, chNum, -1, -1, -1, -1, -1);
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_SetChannelNumber, chNum, -1, -1, -1, -1, -1);

    deviceListPanel->changeFocus(i);
    resetGetPtz(i);
    queryHumanTrackingInfo(i, QString(), did);
    // Deleting a null pointer does nothing, so this holds for a fresh slot as well as for one that
    // already has a calibration.
    delete slot.calibration;
    slot.calibration = new Calibration();
    slot.clearActivePositionSamples();
    slot.moveDefaultEnabled = false;
    delete slot.channelMapDialog;
    slot.channelMapDialog = new ChannelMapDialog();
    slot.channelMapDialog->setDeviceId(did);
    // Queued, so updateCoverageData runs only after the dialog's emit has returned. The usage link
    // below keeps the default type.
    countLink(connect(slot.channelMapDialog, &ChannelMapDialog::emitUpdateCoverageData, this,
                      &MainWindow::updateCoverageData, Qt::QueuedConnection));
    countLink(connect(slot.channelMapDialog, &ChannelMapDialog::emitSendUsageData, this, &MainWindow::sendUsageData));
    emit emitCreateGroupResult(int(CreateGroupResult::Created));
}

// After the rows are gone the group's objects are stopped and released, then its slot is removed,
// then the list is rebuilt and the priorities are cleaned. Without a slot or a database nothing
// happens at all.
void MainWindow::deleteGroup(int deviceId)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(deviceId);
    if (i < 0 || !state.isSlotIndex(i) || !dbManager)
        return;
    Util::writeLog(QStringLiteral("deleteGroup"), QStringLiteral("deleteGroup .. deviceId=%1, idx=%2").arg(deviceId).arg(i));
    // The rows go first, in one savepoint: a failure changes nothing.
    if (!dbManager->deleteDevice(unsigned(deviceId))) {
        Util::writeLog(QStringLiteral("deleteGroup"),
                       QStringLiteral("deleteGroup .. the group's rows could not be deleted, nothing changed, "
                                      "deviceId=%1")
                           .arg(deviceId),
                       false, TraceHub::ERROR);
        return;
    }
    // Valid only until the slot is removed below; the socket and the poller have to be stopped
    // through it before that.
    ContainerItem &slot = state.containerItemList[i];
    if (SocketTcpConnect *socket = slot.socket) {
        socket->setLinkState(QStringLiteral("false"));
        socket->socketDisconnect();
        socket->setCameraConnectState(false, QString());
    }
    deviceListPanel->updateMicState(i, false);
    if (slot.checkCamAliveThread)
        slot.checkCamAliveThread->stopCheckAlive();
    deviceListPanel->updateCameraState(i, 0, QStringLiteral("OFFLINE: delete device"));
    // A USB group's output learns that its camera is switched off.
    const PTZDevice removed = state.deviceList.at(i);
    // Uses the copy taken above, which still holds the output after the group has left the list.
    if (removed.connectType.toInt() == 1)
        handleCameraConnectState(removed.outputId, deviceId, false, false);
    // Has to precede the removal, which would otherwise discard the slot's pointers while their
    // objects still exist.
    initContainerItem(i); // releases the engine and the poller
    // For i = 3 the former slot 4 becomes 3 and slot 24 becomes 23; a blank slot is then appended
    // as 24, so the count stays the same.
    state.containerItemList.removeAt(i);
    state.containerItemList.append(ContainerItem());
    initContainerItem(state.containerItemList.size() - 1);

    // Between the slot removal and this rebuild, slots and list are one apart from i onwards, so
    // no step in between may use an index for both.
    generateDeviceList();
    // The index i now belongs to the group that moved up, if there is one.
    resetGetPtz(i);
    // Read back from the panel, because the deletion may have shifted the selected index.
    currentDeviceIndex = deviceListPanel->getCurrentDeviceIndex();

    QSettings *s = ensureSettings();
    Util::beginGroup(s, QStringLiteral("Priority"));
    const struct {
        const char *key;
        int output;
    } priorities[] = {{"PriorityDeviceId", 1}, {"PriorityDeviceId2", 2}};
    for (const auto &p : priorities) {
        const QString key = QString::fromLatin1(p.key);
        // Only a key that holds the deleted id is removed; a priority given to another group
        // stays. Both keys are checked, as one group may be named for both outputs.
        if (s->contains(key) && s->value(key, -1).toInt() == deviceId) {
            s->remove(key);
            state.outputs[p.output].priorityDeviceIdList.clear();
        }
    }
    // Closes the group opened above; without it later reads and writes on these settings would
    // still fall under "Priority".
    s->endGroup();
    // Both lists are set up again last, once the group list and the stored keys no longer contain
    // the deleted group.
    initPriorityDeviceIdList(1);
    initPriorityDeviceIdList(2);
}
