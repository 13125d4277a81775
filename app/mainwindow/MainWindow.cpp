/*
 * Sets up and takes down the window's core: the form, the dispatch state with its slots and output
 * timers, and the panels that work on one group list. Engines and pollers report through queued
 * signals once connectGroupSignals has linked them, and the output timers through their timeouts.
 * The dispatch core asks back through the DispatchHost overrides, which forward to the device list
 * panel and the pairing page. Settings open on first use, and setDatabaseManager hands a database
 * to the panels after construction.
 */
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "calibration/Calibration.h"
#include "database/DBManager.h"
#include "foundation/AppVersion.h"
#include "mainwindow/CloseConfirmDialog.h"
#include "mainwindow/GroupLimitDialog.h"
#include "mainwindow/NotSupportDialog.h"
#include "mic/QSshSocket.h"
#include "settings/SettingDialog.h"
#include "settings/TransferDataDialog.h"
#include "setup/NavigationDialog.h"
#include "console/ConsoleDialog.h"
#include "devicelist/PermissionInfoWidget.h"
#include "setup/TourDialog.h"
#include "setup/WarningDialog.h"
#include "dispatch/UsbCameraPresets.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "update/SWUpdater.h"
#include "update/SwUpgradeDialog.h"

#include "camera/CheckCamAliveThread.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "groups/GroupSlotRelease.h"
#include "setup/ChannelMapDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/ScreenWidget.h"
#include "setup/SettingTriggerTimeWidget.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"
#include "setup/PairPresetWidget.h"

#include <QLabel>
#include <QSettings>
#include <QTimer>

// Members initialise in the order the header declares them: followUps, then dispatch, which takes
// it, then trackingStore, which takes the dispatch's list. Moving those declarations would pass on
// objects not yet constructed.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , currentVersion(AppVersion::text())
    , followUps(this)
    , dispatch(*this, followUps)
    , trackingStore(dbManager, dispatch.state().deviceList)
{
    ui->setupUi(this);
    // Index -1 leaves the camera model box without a selection.
    ui->SelectCameraModelComboBox->setCurrentIndex(-1);
    setFixedSize(1024, 730);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    // The slots and the two outputs (keys 1 and 2) with their six timers.
    initDispatch();
    initSettingToolParts();

    // The panels and dialogs the dispatch and the group start-up talk to
    // exist from construction (the group tests drive them without
    // createMainWindow); init() places, fills and links them.
    connectDeviceWidgetIp = ui->connectDeviceWidgetIp;
    // Both pointers are borrowed from the form, so they need setupUi to have run and are not
    // deleted separately.
    logo = ui->Brena_logo;
    pickupDialog = new ChannelPickupDialog(this);
    miniWindow = new ScreenWidget(this);
    initTriggerTimeWidget();
    initDeviceListWidget();
    initPairPresetWidget();
}

MainWindow::~MainWindow()
{
    // The remote-control connection threads read the group list, which goes
    // with the dispatch core before the settings dialog (its listener's
    // owner) is destroyed: the listener is closed here first, and its close
    // returns only once every connection thread has finished its request.
    if (settingDialog)
        settingDialog->closeHttpListener();
    closeSingleInstanceServer();
    for (ContainerItem &slot : dispatch.state().containerItemList) {
        // Only engines and pollers in startedObjects are released; one filed through
        // setGroupSlotForTest is merely forgotten. The map dialog and calibration below are
        // deleted for each slot in either case.
        if (startedObjects.contains(slot.socket))
            GroupSlotRelease::dropSocket(slot.socket);
        if (startedObjects.contains(slot.checkCamAliveThread))
            GroupSlotRelease::dropPoller(slot.checkCamAliveThread);
        slot.socket = nullptr;
        slot.checkCamAliveThread = nullptr;
        delete slot.channelMapDialog;
        slot.channelMapDialog = nullptr;
        delete slot.calibration;
        slot.calibration = nullptr;
    }
    // The owning pointer destroys the dialog only after this body ends, so the plain alias is
    // cleared first. A dialog set from outside is not deleted here.
    if (settingDialog == ownedSettingDialog.get())
        settingDialog = nullptr;
    delete ui;
    // Runs after the slots have dropped their engines, and only if this window had initialised
    // SSH.
    if (sshInitialised)
        QSshSocket::sshFinalize();
}

QSettings *MainWindow::ensureSettings()
{
    // The first call creates the object as a child of the window and gives the same one to the
    // dispatch; later calls just return it.
    if (!settings) {
        settings = new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat, this);
        dispatch.setSettings(settings);
    }
    return settings;
}

QSettings *MainWindow::windowSettings()
{
    return ensureSettings();
}

void MainWindow::setDatabaseManager(DBManager *manager)
{
    // Settings and dbManager are in place before the panels are set up again; the pairing page is
    // kept and only given the new manager.
    ensureSettings();
    dbManager = manager;
    initTriggerTimeWidget();
    initDeviceListWidget();
    pairPresetPage->setDatabaseManager(manager);
}

void MainWindow::initDispatch()
{
    DispatchState &state = dispatch.state();
    state.initSlots();
    // The timers must exist before the connects below, which read their pointers. A timeout
    // carries no output number, so each output has its own slot.
    state.createTimers(this);
    connect(state.outputs[1].presetQueueTimer, &QTimer::timeout, this, &MainWindow::handleQueuedPresetItem1);
    connect(state.outputs[2].presetQueueTimer, &QTimer::timeout, this, &MainWindow::handleQueuedPresetItem2);
    connect(state.outputs[1].priorityIgnoreTimer, &QTimer::timeout, this, &MainWindow::handlePriorityIgnore1);
    connect(state.outputs[2].priorityIgnoreTimer, &QTimer::timeout, this, &MainWindow::handlePriorityIgnore2);
    connect(state.outputs[1].aiFrontFaceTimer, &QTimer::timeout, this,
            &MainWindow::handleAiFrontFaceQueuedPresetItem1);
    connect(state.outputs[2].aiFrontFaceTimer, &QTimer::timeout, this,
            &MainWindow::handleAiFrontFaceQueuedPresetItem2);
}

void MainWindow::setDeviceListForTest(const QList<PTZDevice> &list)
{
    ensureSettings();
    {
        // The inner block holds the write lock for the assignment alone; it is released before the
        // panels and engines receive the list.
        DeviceListLock::Writing lock;
        dispatch.state().deviceList = list;
    }
    deviceListPanel->setDeviceList(list);
    pairPresetPage->setDeviceList(list);
    // The priority lists are rebuilt from the list stored above, so this must follow the
    // assignment.
    generatePriorityDeviceIdList();
    for (ContainerItem &slot : dispatch.state().containerItemList) {
        if (slot.socket)
            slot.socket->setDeviceList(list);
    }
}

void MainWindow::setGroupSlotForTest(int index, SocketTcpConnect *socket, CheckCamAliveThread *poller)
{
    DispatchState &state = dispatch.state();
    // An index outside the slots is ignored. A valid one overwrites the earlier pair without
    // releasing it, and null empties the slot.
    if (!state.isSlotIndex(index))
        return;
    state.containerItemList[index].socket = socket;
    state.containerItemList[index].checkCamAliveThread = poller;
    if (socket)
        socket->setDeviceList(state.deviceList);
}

void MainWindow::connectGroupSignals(SocketTcpConnect *socket, CheckCamAliveThread *poller)
{
    if (socket) {
        // Queued delivery runs the window's slots later from its own event loop, whichever thread
        // emits. Linking the same object twice would handle each report twice, as these are not
        // unique connections.
        connect(socket, &SocketTcpConnect::emitSetPreset, this, &MainWindow::setPreset, Qt::QueuedConnection);
        connect(socket, &SocketTcpConnect::emitFocusedDeviceFinish, this, &MainWindow::handleFocusedDeviceFinish,
                Qt::QueuedConnection);
    }
    if (poller) {
        connect(poller, &CheckCamAliveThread::emitPtzInfo, this, &MainWindow::handlePtzInfo, Qt::QueuedConnection);
        connect(poller, &CheckCamAliveThread::emitPtzMoving, this, &MainWindow::handlePtzMoving,
                Qt::QueuedConnection);
    }
}

bool MainWindow::getComboBoxItemEnable(int deviceId) const
{
    return deviceListPanel->getComboBoxItemEnable(deviceId);
}

bool MainWindow::hasOnlineCamera() const
{
    return !deviceListPanel->getOnlineCameraList().isEmpty();
}

bool MainWindow::isCameraDeviceIdOnline(int deviceId) const
{
    return deviceListPanel->isCameraDeviceIdOnline(deviceId);
}

QStringList MainWindow::getChListByIndex(int index) const
{
    return pairPresetPage->getChListByIndex(index);
}

void MainWindow::consoleLine(const QString &line)
{
    // With the log switched off the line is dropped, not kept for later.
    if (dispatch.state().consoleLogEnabled)
        emit appendToConsoleWindow(line);
}
