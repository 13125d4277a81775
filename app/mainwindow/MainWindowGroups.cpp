// The stored groups come alive: the group list reload, the slots, the
// device list panel and pairing page with their links, the start-up of
// every group (engine, poller, coverage map) and the small slots of the
// panel and the page.
#include "mainwindow/MainWindow.h"

#include "calibration/Calibration.h"
#include "calibration/CalibrationMicType.h"
#include "camera/CheckCamAliveThread.h"
#include "database/DBManager.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "groups/GroupSlotRelease.h"
#include "groups/GroupStartRules.h"
#include "mainwindow/NotSupportDialog.h"
#include "mic/SocketTcpConnect.h"
#include "settings/SettingDialog.h"
#include "setup/ChannelMapDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/ScreenWidget.h"
#include "setup/SettingTriggerTimeWidget.h"
#include "setup/PairPresetWidget.h"

#include "foundation/DeviceListLock.h"

#include <QDebug>
#include <QPointer>

// A Connection converts to false when connect failed. Such a failure is only counted here, so the
// set-up carries on with the remaining links.
void MainWindow::countLink(const QMetaObject::Connection &link)
{
    if (!link)
        ++failedLinks;
}

// The database is read again and the result handed to every holder of group data. Afterwards a
// group may sit at another index, so callers have to look it up by did again and must not keep
// references to records across this call.
void MainWindow::generateDeviceList()
{
    qInfo() << "*************************generateDeviceList*************************";
    // Without a database the list in memory stays as it was instead of being emptied.
    if (!dbManager)
        return;
    DispatchState &state = dispatch.state();
    {
        // Readers on other threads (the remote-control API) hold it too.
        DeviceListLock::Writing locker;
        // Clearing and refilling happen under one lock, so a reader that takes it never meets the
        // empty list in between. The lock is released before the widgets and engines below are
        // told.
        state.deviceList.clear();
        dbManager->getDevice(state.deviceList);
    }
    // A reload can come before some of these widgets have been created, hence a null check for
    // each.
    if (pairPresetPage)
        pairPresetPage->generateDeviceList();
    if (deviceListPanel)
        deviceListPanel->generateDeviceList();
    if (settingDialog)
        settingDialog->setExportButtonEnable(!state.deviceList.isEmpty());
    if (triggerTimeWidget)
        triggerTimeWidget->generateDeviceList();
    // The loop ends at the shorter of the two lists, so records beyond the last slot are left out.
    // Slots without an engine are passed over.
    for (int i = 0; i < state.deviceList.size() && state.isSlotIndex(i); ++i) {
        if (SocketTcpConnect *socket = state.containerItemList[i].socket)
            socket->setDeviceList(state.deviceList);
    }
}

// The slot is brought back to its empty state: engine and poller released, calibration and map
// dialog deleted, and the flag reset.
void MainWindow::initContainerItem(int index)
{
    DispatchState &state = dispatch.state();
    if (!state.isSlotIndex(index))
        return;
    ContainerItem &slot = state.containerItemList[index];
    // Both pointers leave startedObjects while they are still valid; after the release the set
    // would hold addresses of objects that are gone.
    startedObjects.remove(slot.socket);
    startedObjects.remove(slot.checkCamAliveThread);
    GroupSlotRelease::releaseCore(slot);
    delete slot.calibration;
    // Setting the pointer to null makes a repeated call harmless, since deleting null does
    // nothing, and lets the null checks elsewhere see that the object is gone.
    slot.calibration = nullptr;
    delete slot.channelMapDialog;
    slot.channelMapDialog = nullptr;
    slot.moveDefaultEnabled = false;
}

void MainWindow::initTriggerTimeWidget()
{
    // A repeated call replaces the widget. Its connections go with the old object, so linking the
    // new one does not deliver a signal twice.
    delete triggerTimeWidget;
    triggerTimeWidget = new SettingTriggerTimeWidget(dbManager, this);
    triggerTimeWidget->hide();
    // The two time updates are queued: their handlers run from the event loop, after the code that
    // emitted them has finished. initDeviceSocket relies on this.
    countLink(connect(triggerTimeWidget, &SettingTriggerTimeWidget::emitUpdateTimeSocket, this,
                      &MainWindow::handleUpdateTimeSocket, Qt::QueuedConnection));
    countLink(connect(triggerTimeWidget, &SettingTriggerTimeWidget::emitUpdateTime, this, &MainWindow::handleUpdateTime,
                      Qt::QueuedConnection));
    countLink(connect(triggerTimeWidget, &SettingTriggerTimeWidget::emitSendUsageData, this,
                      &MainWindow::sendUsageData));
}

// The new panel is given the group list as it stands, so the list should be loaded before; later
// reloads reach the panel through generateDeviceList.
void MainWindow::initDeviceListWidget()
{
    delete deviceListPanel;
    deviceListPanel = new DeviceListWidget(dbManager, false, this);
    deviceListPanel->setDeviceList(dispatch.state().deviceList);
    linkDeviceListPanel();
}

// Links made with q run their handler after the panel's own code has returned to the event loop.
// The others run inside the emit, so the panel continues only when the handler is done.
void MainWindow::linkDeviceListPanel()
{
    DeviceListWidget *p = deviceListPanel;
    const auto q = Qt::QueuedConnection;
    countLink(connect(p, &DeviceListWidget::updatePresetSignToRoot, this, &MainWindow::handleUpdatePresetInfo, q));
    countLink(connect(p, &DeviceListWidget::updateAutoFocusState, this, &MainWindow::handleUpdateAutoFocusInfo, q));
    countLink(connect(p, &DeviceListWidget::emitDeleteGroup, this, &MainWindow::deleteGroup));
    // This link is direct, so an edit is stored, and the list possibly reloaded, before the
    // panel's emit returns.
    countLink(connect(p, &DeviceListWidget::saveRecord, this, &MainWindow::editGroup));
    countLink(connect(p, &DeviceListWidget::updateLinkConnect, this, &MainWindow::handleLinkConnect, q));
    countLink(connect(p, &DeviceListWidget::updateLinkData, this, &MainWindow::updateSelectLinkState, q));
    countLink(connect(p, &DeviceListWidget::updateOtherLinkData, this, &MainWindow::updateOtherLinkState, q));
    countLink(connect(p, &DeviceListWidget::changeUI, this, &MainWindow::changeUI));
    countLink(connect(p, &DeviceListWidget::sendUserEdit, this, &MainWindow::handleSendEdit));
    countLink(connect(p, &DeviceListWidget::showSettingToolSignal, this, &MainWindow::handleShowSettingTool));
    countLink(connect(p, &DeviceListWidget::openDeviceWebSignal, this, &MainWindow::handleOpenDeviceWeb));
    countLink(connect(p, &DeviceListWidget::showUpNotSupportMessage, this, &MainWindow::handleShowNotSupportMessage));
    countLink(connect(p, &DeviceListWidget::emitUpdateRemoteControl, this, &MainWindow::updateRemoteControl));
    countLink(connect(p, &DeviceListWidget::emitSendUsageData, this, &MainWindow::sendUsageData));
    countLink(connect(p, &DeviceListWidget::emitPriorityIndexChange, this, &MainWindow::generatePriorityDeviceIdList));
    countLink(connect(p, &DeviceListWidget::emitUpdateMicAccount, this, &MainWindow::updateMicAccount));
}

// The page can be set up again at any time: an existing one only gets the current database and is
// refilled for the current group. Without groups it stays hidden.
void MainWindow::initPairPresetWidget()
{
    DispatchState &state = dispatch.state();
    // Created (and linked) once; later calls only place and fill it.
    const bool created = !pairPresetPage;
    if (created) {
        pairPresetPage = new PairPresetWidget(dbManager, false, this);
    } else {
        pairPresetPage->setDatabaseManager(dbManager);
    }
    if (!state.deviceList.isEmpty()) {
        pairPresetPage->setGeometry(pairPresetPageGeometry());
        pairPresetPage->show();
        // The current index may be negative or lie beyond a list that has become shorter; the page
        // is then shown without group data.
        if (currentDeviceIndex >= 0 && currentDeviceIndex < state.deviceList.size()) {
            // A copy: the page's answers can reload the group list.
            const PTZDevice group = state.deviceList.at(currentDeviceIndex);
            pairPresetPage->setCoverageComboIndex(group.selectCoverage.toInt());
            if (!isCreateNewDb)
                pairPresetPage->setHumanTrackingMode(group.cameraName, group.supportTracking.toInt(),
                                                     group.supportTrackingMode.toInt(), group.maxModeValue.toInt(),
                                                     0);
            pairPresetPage->handleDevicePresetUpdate(currentDeviceIndex);
            // Only the exact text "1" counts as calibrated; anything else leaves calibration
            // object and page without the stored set-up.
            if (group.calibrationState == QLatin1String("1"))
                applyStoredCalibration(group);
        }
    } else {
        pairPresetPage->hide(); // a child would otherwise show with the window
    }
    // Linking comes last, so signals emitted while a new page is being filled do not reach the
    // window. It is done once because a second connect would make each signal arrive twice.
    if (created)
        linkPairPresetPage();
}

// The stored Active Position set-up of the current group reaches its
// calibration object and the pairing page.
void MainWindow::applyStoredCalibration(const PTZDevice &group)
{
    DispatchState &state = dispatch.state();
    const int type = checkCalibrationMicType(group.channelPickupMicModel);
    // Mode 1 restores the stored set-up and hides the channel controls. Any other mode switches
    // the auto focus display off and goes through channelClicked.
    if (group.modePage.toInt() == 1) {
        // The parameters are one comma-separated text: "1,2,3" gives three parts. An empty text
        // still gives one part, an empty one, so the list is never empty.
        const QStringList parts = group.calibrationPara.split(QLatin1Char(','));
        if (state.isSlotIndex(currentDeviceIndex)) {
            // The slot may have no calibration object yet; the page below is set up all the same.
            if (Calibration *calibration = state.containerItemList[currentDeviceIndex].calibration) {
                calibration->setMicType(type);
                calibration->setParameter(parts);
            }
        }
        pickupDialog->setMicModel(QString());
        pairPresetPage->setAutoFocusUI(true, type);
        pairPresetPage->configChannelConfigBtnVisibility(false);
        pairPresetPage->configBetaMicVisibility(false);
        pairPresetPage->enableAutoFocus();
    } else {
        pairPresetPage->setAutoFocusUI(false, type);
        channelClicked(false);
    }
    pairPresetPage->setCoverageComboIndex(group.selectCoverage.toInt());
}

int MainWindow::checkCalibrationMicType(QString model) const
{
    // The leading :: picks the free function of the same name. Without it the method would call
    // itself without end.
    return ::checkCalibrationMicType(model);
}

// The caller makes these links just once per page. Queued handlers run after the page's code has
// returned, the direct ones during the emit.
void MainWindow::linkPairPresetPage()
{
    PairPresetWidget *p = pairPresetPage;
    const auto q = Qt::QueuedConnection;
    countLink(connect(p, &PairPresetWidget::emitUpdatePresetData, this, &MainWindow::updatePresetData, q));
    countLink(connect(p, &PairPresetWidget::emitUpdateHumanTrackingData, this, &MainWindow::updateHumanTrackingData,
                      q));
    countLink(connect(p, &PairPresetWidget::openSettingTriggerTimeWidget, this, &MainWindow::handleTimeDisplay, q));
    countLink(connect(p, &PairPresetWidget::openChannelPickupDialog, this, &MainWindow::handleShowChannelPickupDialog,
                      q));
    countLink(connect(p, &PairPresetWidget::emitReconfigChannelUi, this, &MainWindow::reconfigChannelUi, q));
    countLink(connect(p, &PairPresetWidget::emitUpdateRemarks, this, &MainWindow::updateRemarks, q));
    countLink(connect(p, &PairPresetWidget::activePositionClicked, this, &MainWindow::activePositionClicked));
    countLink(connect(p, &PairPresetWidget::channelClicked, this, &MainWindow::channelClicked));
    countLink(connect(p, &PairPresetWidget::editSetupBtnClicked, this, &MainWindow::editSetupBtnClicked));
    countLink(connect(p, &PairPresetWidget::updateCoverageIdx, this, &MainWindow::updateSelectCoverageIdx));
    countLink(connect(p, &PairPresetWidget::emitSendUsageData, this, &MainWindow::sendUsageData));
    countLink(connect(p, &PairPresetWidget::emitChannelConfigButton, this, &MainWindow::handleChannelConfigButton));
}

// Each group with a valid id gets an engine, a poller and, if it has a slot, a map dialog. Groups
// that start at load also have their poller run at once, while the engine's connection follows
// after a delay.
void MainWindow::initGroups()
{
    DispatchState &state = dispatch.state();
    // Looping over a copy keeps the records steady even if a call inside reloads the list. Qt
    // shares the data until one side changes, so the copy costs little.
    const QList<PTZDevice> groups = state.deviceList;
    for (int i = 0; i < groups.size(); ++i) {
        const PTZDevice &group = groups.at(i);
        // The delay depends on the position in the list, so a skipped group does not alter the
        // delay of those after it.
        const int delayMs = GroupStartRules::startDelayMs(i);
        if (!GroupStartRules::isGroupId(group.did))
            continue;
        const int did = int(group.did);
        auto *socket = new SocketTcpConnect();
        // The engine is registered before it is set up because initDeviceSocket takes it out again
        // when it has to delete it. After that call the local pointer must not be used, as the
        // engine may be gone.
        startedObjects.insert(socket);
        initDeviceSocket(did, group.MicIP, group.cameraIP, group.micUsername, group.micPassword, group.chNum,
                         socket);
        auto *poller = new CheckCamAliveThread();
        startedObjects.insert(poller);
        initCameraAliveThread(group.outputId, group.cameraIP, did, poller, group);
        if (state.isSlotIndex(i)) {
            ContainerItem &slot = state.containerItemList[i];
            // The dialog has no parent, so the slot owns it. An earlier one is deleted here first,
            // and initContainerItem deletes the last.
            delete slot.channelMapDialog;
            slot.channelMapDialog = new ChannelMapDialog();
            slot.channelMapDialog->setDeviceId(did);
            countLink(connect(slot.channelMapDialog, &ChannelMapDialog::emitUpdateCoverageData, this,
                              &MainWindow::updateCoverageData, Qt::QueuedConnection));
            countLink(connect(slot.channelMapDialog, &ChannelMapDialog::emitSendUsageData, this,
                              &MainWindow::sendUsageData));
        }
        // A group that does not start at load is still fully prepared, so it can be started later
        // without creating anything.
        if (!GroupStartRules::startsAtLoad(group))
            continue;
        Util::writeLog(QStringLiteral("initGroups"),
                       QStringLiteral("initGroups .. checkCamAliveThread->run() .. cameraIP=%1, i=%2")
                           .arg(group.cameraIP)
                           .arg(i));
        // The poller runs from its slot; one that could not be filed is gone.
        if (state.isSlotIndex(i) && state.containerItemList[i].checkCamAliveThread) {
            CheckCamAliveThread *filed = state.containerItemList[i].checkCamAliveThread;
            if (pollerSeam)
                pollerSeam(filed);
            filed->run();
        }
        // The slot index is passed on, not the engine, which may have been replaced when the delay
        // is over.
        startGroupLater(i, delayMs);
    }
}

// The task looks everything up when it fires. It connects whatever engine is in the slot by then
// and does nothing if the window, the slot or the engine is gone.
void MainWindow::startGroupLater(int index, int delayMs)
{
    // A QPointer turns null when the window is destroyed; a plain captured this would dangle if
    // the task outlived it.
    QPointer<MainWindow> window(this);
    auto task = [window, index]() {
        if (!window)
            return;
        DispatchState &state = window->dispatch.state();
        if (!state.isSlotIndex(index))
            return;
        SocketTcpConnect *socket = state.containerItemList[index].socket;
        if (!socket)
            return;
        // Something else may have started the engine during the delay. One that is connected or on
        // its way is left alone, so its connection is not begun twice.
        const int status = socket->getSocketStatus();
        if (status == int(SocketTcpConnect::SocketStatus::Connected)
            || status == int(SocketTcpConnect::SocketStatus::Connecting))
            return;
        socket->socketConnect();
        socket->setDeviceList(state.deviceList);
    };
    // Both ways take the same delay and task; followUps is used when no start timer has been set.
    if (startTimers)
        startTimers->after(delayMs, task);
    else
        followUps.after(delayMs, task);
}

// The method takes over the engine it is given: it either ends up in the group's slot or is
// deleted here. The caller has to look in the slot to learn which.
void MainWindow::initDeviceSocket(int did, QString micIp, QString cameraIp, QString micUsername, QString micPassword,
                                  QString chNum, SocketTcpConnect *socket)
{
    // The seam is applied before initSocketInfo, so it is in place when the engine receives its
    // addresses.
    if (socketSeam)
        socketSeam(socket);
    socket->initSocketInfo(did, GroupStartRules::engineMicAddress(micIp), cameraIp, micUsername, micPassword,
                           chNum);
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    // Both a slot and a record are needed: the slot to keep the engine, the record for the
    // settings applied at the end.
    if (!state.isSlotIndex(i) || i >= state.deviceList.size()) {
        startedObjects.remove(socket);
        delete socket; // neither linked nor filed
        return;
    }
    if (triggerTimeWidget) {
        // The times come back through emitUpdateTimeSocket to handleUpdateTimeSocket, which looks
        // in the slot for the engine. A direct call would find the previous engine there, or none.
        triggerTimeWidget->loadDeviceTriggerTime(i);
        triggerTimeWidget->setTriggerTimeToSocketControl(); // arrives queued, after filing
    }
    linkSocket(socket);
    ContainerItem &slot = state.containerItemList[i];
    // The old engine leaves startedObjects, is dropped, and only then is its pointer overwritten;
    // overwriting first would lose the only handle the slot has on it.
    startedObjects.remove(slot.socket);
    GroupSlotRelease::dropSocket(slot.socket);
    slot.socket = socket;
    // The remaining settings come from the list's record, not from the arguments, which carry just
    // addresses, account and channel count.
    const PTZDevice &group = state.deviceList.at(i);
    socket->setBrand(group.channelPickupMicModel);
    socket->setCurrentMode(group.modePage.toInt());
    socket->setTalkerPositionOnly(group.talkerPositionOnly == 1);
    socket->setChannelPickup(group.channelPickup, false);
    socket->setChannelIntensityThreshold(group.intensityThreshold);
    socket->setConsoleLogEnabled(state.consoleLogEnabled);
}

// Every link is queued, so the handlers run in the window's thread after the engine's emitting
// code has returned. The group can change in between, which is why handlers such as
// handleMicSocketStateChanged take a did and look it up on arrival.
void MainWindow::linkSocket(SocketTcpConnect *s)
{
    const auto q = Qt::QueuedConnection;
    countLink(connect(s, &SocketTcpConnect::connectSocketState, this, &MainWindow::handleMicSocketStateChanged, q));
    countLink(connect(s, &SocketTcpConnect::emitPrepareSetPreset, this, &MainWindow::prepareSetPreset, q));
    countLink(connect(s, &SocketTcpConnect::emitAudioIndicatorShow, this, &MainWindow::configAudioIndicatorShow, q));
    countLink(connect(s, &SocketTcpConnect::emitAudioIndicatorHide, this, &MainWindow::configAudioIndicatorHide, q));
    countLink(connect(s, &SocketTcpConnect::emitChannelLabelFocus, this, &MainWindow::configChannelLabelFocus, q));
    countLink(connect(s, &SocketTcpConnect::emitChannelLabelUnfocus, this, &MainWindow::configChannelLabelUnfocus, q));
    countLink(connect(s, &SocketTcpConnect::emitSetPreset, this, &MainWindow::setPreset, q));
    countLink(connect(s, &SocketTcpConnect::emitFocusedDeviceFinish, this, &MainWindow::handleFocusedDeviceFinish, q));
    countLink(connect(s, &SocketTcpConnect::supportAutoFocus, this, &MainWindow::enableAutoFocus, q));
    countLink(connect(s, &SocketTcpConnect::sendCoordinate, this, &MainWindow::transferCoordinate, q));
    countLink(connect(s, &SocketTcpConnect::enableMoveDefault, this, &MainWindow::enableMoveDefault, q));
    countLink(connect(s, &SocketTcpConnect::emitMuteAll, this, &MainWindow::handleMuteAll, q));
    countLink(connect(s, &SocketTcpConnect::emitMuteChannelPage, this, &MainWindow::handleMuteChannelPage, q));
    countLink(connect(s, &SocketTcpConnect::emitMicModelReady, this, &MainWindow::micModelReady, q));
    countLink(connect(s, &SocketTcpConnect::emitMicAccountNg, this, &MainWindow::micAccountNg, q));
    countLink(connect(s, &SocketTcpConnect::emitMicTrustRefused, this, &MainWindow::micTrustRefused, q));
    countLink(connect(s, &SocketTcpConnect::emitNurevaCoordinate, this, &MainWindow::nurevaCoordinate, q));
    countLink(connect(s, &SocketTcpConnect::emitClearPosition, this, &MainWindow::clearPosition, q));
    countLink(connect(s, &SocketTcpConnect::emitOutputConsoleLog, this, &MainWindow::handleMicConsoleLog, q));
    countLink(connect(s, &SocketTcpConnect::emitFindTakeOverBosch, this, &MainWindow::findTakeOverBosch, q));
}

bool MainWindow::isIpCamera(int index) const
{
    return GroupStartRules::isIpCamera(dispatch.state().deviceList, index);
}

void MainWindow::handleShowNotSupportMessage(int reason)
{
    if (!notSupportDialog)
        return;
    notSupportDialog->updateString(reason);
    notSupportDialog->show();
}

// The dialog is filled from the current group's record each time before it is shown; without a
// valid current group it does not open.
void MainWindow::handleShowChannelPickupDialog()
{
    DispatchState &state = dispatch.state();
    if (currentDeviceIndex < 0 || currentDeviceIndex >= state.deviceList.size()
        || !state.isSlotIndex(currentDeviceIndex))
        return;
    const PTZDevice &group = state.deviceList.at(currentDeviceIndex);
    const int pickup = group.channelPickup;
    const int threshold = group.intensityThreshold;
    // Both conditions must hold: a port text containing "hdl410" with pickup 1 shows the map
    // button, the same text with pickup 0 hides it. The comparison is case-sensitive.
    pickupDialog->configChannelMapBtnVisibility(pickup == 1 && group.port.contains(QLatin1String("hdl410")));
    const bool talkerOption = group.port.contains(QLatin1String("MXA920"));
    // The second value is tied to the first, so a setting stored for another model is never passed
    // on as switched on.
    pickupDialog->configTalkerPositionOnlyVisibility(talkerOption, talkerOption && group.talkerPositionOnly != 0);
    // Other pickup values have no entry to select, so the dialog keeps the index it had.
    if (pickup == 0 || pickup == 1)
        pickupDialog->setIndex(pickup, threshold);
    pickupDialog->show();
}

// The mini window shows tracking as running as soon as one group is enabled in the panel; with no
// groups it shows it as stopped.
void MainWindow::checkAllGroupLinkState()
{
    bool running = false;
    // qAsConst keeps the loop from detaching the shared list. Once one group is found enabled, the
    // || stops asking the panel: for off, on, on it is asked twice.
    for (const PTZDevice &group : qAsConst(dispatch.state().deviceList))
        running = running || deviceListPanel->getComboBoxItemEnable(int(group.did));
    miniWindow->setTrackingMode(running);
    miniWindow->setButtonState(running);
}

void MainWindow::handleUpdateTimeSocket(int index, int triggerTime, int returnTime, int multipleSpeaker,
                                        int multipleTrigger, int multipleQuit, int farEnd)
{
    DispatchState &state = dispatch.state();
    // The signal is queued, so the index is checked on arrival; the slot may be gone or hold no
    // engine by then.
    if (!state.isSlotIndex(index))
        return;
    if (SocketTcpConnect *socket = state.containerItemList[index].socket)
        socket->setTriggerTime(triggerTime, returnTime, multipleSpeaker, multipleTrigger, multipleQuit, farEnd);
}

void MainWindow::handleSendEdit(QString text)
{
    Q_UNUSED(text)
}
