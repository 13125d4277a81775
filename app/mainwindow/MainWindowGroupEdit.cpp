// A group edited in the device list: the changed record stored, the slot
// moved with the group when its new name sorts elsewhere, the engine and
// the poller restarted with the new data, and the trust remembered for an
// address the edit left behind forgotten.
#include "mainwindow/MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "groups/GroupStartRules.h"
#include "groups/GroupTrustRelease.h"
#include "mic/SocketTcpConnect.h"
#include "net/CertificatePinStore.h"
#include "net/SshKnownHosts.h"
#include "setup/PairPresetWidget.h"

// The device list's saveRecord signal lands here. The camera kind is completed from the stored
// record and everything is passed on to editGroupWith with both deviceTb ids as 0, so a group
// stored with other ids counts as changed and gets them reset.
void MainWindow::editGroup(int did, QString cam, QString mic, int chNum, QString name, QString account,
                           QString password, QString uniqueString, QString micBrand)
{
    // The device list's dialogs report no camera of their own yet: the
    // group keeps its stored camera (a USB group stays a USB group).
    EditedCamera camera;
    const int i = dispatch.state().getIdx(did);
    if (i >= 0) {
        const PTZDevice &stored = dispatch.state().deviceList.at(i);
        // toInt gives 0 for "0", for empty text and for text that is no number, so in all three
        // cases the camera stays as constructed and no ids are taken over.
        if (stored.connectType.toInt() != 0) {
            camera.connectType = stored.connectType;
            camera.uniqueID = stored.uniqueID;
            camera.cameraID = stored.cameraID;
        }
    }
    editGroupWith(did, cam, mic, chNum, name, account, password, uniqueString, micBrand, 0, 0, camera);
}

// The old and new values are compared first, then the record is written, the list reloaded, the
// slot moved, and only then are engine and poller restarted. A failed write therefore returns
// while both still run on the data they had.
void MainWindow::editGroupWith(int did, QString cam, QString mic, int chNum, QString name, QString account,
                               QString password, QString uniqueString, QString micBrand, int deviceTbCamDid,
                               int deviceTbMicDid, const EditedCamera &camera)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    // The record list and the slot list run in parallel, so the group needs a valid index in both
    // before either is touched.
    if (i < 0 || i >= state.deviceList.size() || !state.isSlotIndex(i) || !dbManager)
        return;

    sendUsageData(BigData::Event_EditLink, i, -1, -1, -1, -1, -1);
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_EditLink, i, -1, -1, -1, -1, -1);
    originalCameraMAC = uniqueString;

    // This must be a copy: generateDeviceList below clears the list, and the old addresses and ids
    // are still needed after that.
    const PTZDevice before = state.deviceList.at(i);
    const bool cameraAddressChanged = before.cameraIP != cam;
    const bool micAddressChanged = before.MicIP != mic;
    const bool channelCountChanged = before.chNum != QString::number(chNum);
    // The test is containment without regard to case, so a stored "MXA920-S" edited with "mxa920"
    // is no change. An empty micBrand is contained in every string and never counts as one.
    const bool brandChanged = !before.channelPickupMicModel.contains(micBrand, Qt::CaseInsensitive);
    // Both kinds are compared as numbers, so empty text and "0" are the same kind. The two ids
    // count only when the new kind is not 0; for kind 0, leftover ids do not make the camera look
    // changed.
    const bool cameraKindChanged = before.connectType.toInt() != camera.connectType.toInt()
        || (camera.connectType.toInt() != 0
            && (before.uniqueID != camera.uniqueID || before.cameraID != camera.cameraID));
    if (channelCountChanged) {
        sendUsageData(BigData::Event_SetChannelNumber, chNum, -1, -1, -1, -1, -1);
        emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_SetChannelNumber, chNum, -1, -1, -1, -1,
                                                       -1);
    }
    // Saving the edit is the way to trust a device's new certificate or host
    // key: the refused one is forgotten and the group set up again, even
    // when nothing else changed.
    bool trustRefused = false;
    {
        // The slot is still at the old index here. The block ends this reference before the slot
        // list is rearranged further down.
        const ContainerItem &slot = state.containerItemList.at(i);
        CertificatePinStore pins;
        SshKnownHosts knownHosts;
        trustRefused = GroupTrustRelease::releaseRefused(before, slot.socket, slot.checkCamAliveThread, pins,
                                                         knownHosts);
    }
    // trustRefused is one of the conditions, so the release above has to run before this test;
    // otherwise an edit with unchanged values would return without restarting the group.
    const bool changed = cameraAddressChanged || micAddressChanged || before.cameraAccount != account
        || before.cameraPassword != password || before.deviceName != name || channelCountChanged
        || before.deviceTbCamDid != deviceTbCamDid || before.deviceTbMicDid != deviceTbMicDid || brandChanged
        || cameraKindChanged || trustRefused;
    if (!changed)
        return;

    // Starting from the full old record keeps the fields the edit does not carry, such as the link
    // state and the microphone account, at their stored values.
    PTZDevice record = before;
    record.deviceName = name;
    record.cameraIP = cam;
    record.MicIP = mic;
    record.cameraAccount = account;
    record.cameraPassword = password;
    record.chNum = QString::number(chNum);
    record.connectType = camera.connectType;
    // Empty, not null: the columns refuse NULL.
    const QString none = QStringLiteral("");
    record.cameraName = none;
    record.cameraMAC = none;
    record.uniqueID = camera.uniqueID.isNull() ? none : camera.uniqueID;
    record.cameraID = camera.cameraID.isNull() ? none : camera.cameraID;
    record.deviceTbCamDid = deviceTbCamDid;
    record.deviceTbMicDid = deviceTbMicDid;
    if (!dbManager->editDevice(record, did)) {
        Util::writeLog(QStringLiteral("editGroup"),
                       QStringLiteral("editGroup .. the edited group could not be stored, did=%1").arg(did), false,
                       TraceHub::ERROR);
        return;
    }
    if (brandChanged) {
        Util::writeLog(QStringLiteral("editGroup"),
                       QStringLiteral("editGroup isMicBiandChanged = true .. micBrand=%1").arg(micBrand));
        // The brand has a write of its own, made only after the main record was stored.
        record.channelPickupMicModel = micBrand;
        if (!dbManager->editDeviceMicBrand(record, did))
            return;
    }
    // This decides about the calibration here and about the camera state and pickup mode further
    // down. A new name, channel count, microphone address or brand alone leaves it false; a
    // non-empty uniqueString sets it even when the address is the same.
    const bool cameraChanged = cameraAddressChanged || before.cameraAccount != account
        || before.cameraPassword != password || !uniqueString.isEmpty() || before.deviceTbCamDid != deviceTbCamDid
        || cameraKindChanged;
    if (cameraChanged)
        dbManager->deleteCalibrationInfo(did);

    generateDeviceList();
    // The reload may have put the group at another position, so the index is looked up again by
    // did; i now stands only for the place its slot still has.
    const int j = state.getIdx(did);
    if (j < 0 || !state.isSlotIndex(j))
        return;
    // The slot follows its record. With slots A B C D, i = 1 and j = 3, removing B gives A C D and
    // inserting at 3 gives A C D B; the other way, i = 3 and j = 1 gives A D B C. The slot is
    // copied first because removeAt drops the element.
    if (j != i) {
        const ContainerItem moved = state.containerItemList.at(i);
        state.containerItemList.removeAt(i);
        state.containerItemList.insert(j, moved);
    }

    // The trust of an address no group uses any more goes with it.
    const PTZDevice group = state.deviceList.at(j);
    ContainerItem &slot = state.containerItemList[j];
    if (cameraAddressChanged) {
        CertificatePinStore pins;
        // The old address is checked against the reloaded list. In the list before the reload, the
        // edited group itself would still have held that address.
        GroupTrustRelease::releaseCamera(before.cameraIP, state.deviceList, pins);
    }
    if (micAddressChanged) {
        CertificatePinStore pins;
        SshKnownHosts knownHosts;
        // A group without an engine has no seam of its own, so the production one stands in.
        const MicConnectionSeam &seam = slot.socket ? slot.socket->connectionSeam() : MicConnectionSeam::production();
        GroupTrustRelease::releaseMicrophone(before.MicIP, state.deviceList, seam, pins, knownHosts);
    }

    // For a group whose output is not known the edit ends here: the record is stored and old trust
    // released, but engine and poller are not restarted.
    if (!state.outputs.contains(group.outputId))
        return;
    resetGetPtz(j);
    deviceListPanel->updateAllItems(false);
    generatePriorityDeviceIdList();
    if (!uniqueString.isEmpty())
        queryHumanTrackingInfo(j, QString(), did);

    // The engine is marked unlinked and disconnected before it gets the new addresses. Whether it
    // connects again is decided further down from the stored link state.
    if (SocketTcpConnect *socket = slot.socket) {
        socket->setLinkState(QStringLiteral("false"));
        socket->socketDisconnect();
        socket->modifySocketInfo(did, GroupStartRules::engineMicAddress(group.MicIP), group.cameraIP,
                                 group.micUsername, group.micPassword, group.chNum);
        if (brandChanged)
            socket->setBrand(micBrand);
    }
    if (CheckCamAliveThread *poller = slot.checkCamAliveThread) {
        // The poller is stopped before its address and record are replaced, and runs again only
        // for a linked group. The OFFLINE text is shown for kind 0 alone.
        poller->stopCheckAlive();
        if (group.connectType.toInt() == 0)
            deviceListPanel->updateCameraState(j, 0, QStringLiteral("OFFLINE: edit device"));
        poller->initThreadInfo(group.cameraIP, did, group, group.connectType.toInt());
    }
    // The record is asked, not the engine, which was just set to "false" for the restart.
    const bool linked = group.linkState == QLatin1String("true");
    if (linked) {
        if (SocketTcpConnect *socket = slot.socket) {
            socket->setLinkState(QStringLiteral("true"));
            socket->socketConnect();
            socket->setDeviceList(state.deviceList);
        }
        if (CheckCamAliveThread *poller = slot.checkCamAliveThread) {
            // The seam gets the poller after it is set up and before it runs.
            if (pollerSeam)
                pollerSeam(poller);
            poller->run();
        }
    }
    const bool isCurrentRow = deviceListPanel->getCurrentDeviceIndex() == j;
    // The stored calibration was deleted with the camera change, so the engine goes back to pickup
    // mode 0. If the page shows this group in mode 1, it returns to the channel page as well.
    if (cameraChanged) {
        handleCameraConnectState(group.outputId, did, linked, true);
        if (slot.socket)
            slot.socket->setChannelPickup(0, true);
        if (isCurrentRow && group.modePage.toInt() == 1) {
            pairPresetPage->setAutoFocusUI(false, 0);
            pairPresetPage->showChannelPage();
        }
    } else {
        handleCameraConnectState(group.outputId, -1, false, false);
    }
    if (isCurrentRow)
        pairPresetPage->setPage(chNum);
}
