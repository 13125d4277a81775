#include "mainwindow/MainWindow.h"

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

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , settings(new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat, this))
    , followUps(this)
    , dispatch(*this, followUps)
    , trackingStore(dbManager, dispatch.state().deviceList)
{
    dispatch.setSettings(settings);
    DispatchState &state = dispatch.state();
    Util::beginGroup(settings, QStringLiteral("AiSetting"));
    state.aiFrontFaceEnabled = settings->value(QStringLiteral("AiFrontFace"), false).toBool();
    Util::beginGroup(settings, QStringLiteral("CameraSetting"));
    state.virtualCamCenterCharacter = settings->value(QStringLiteral("VirtualCamCenterCharacter"), false).toBool();
    settings->endGroup();

    initDispatch();
    pickupDialog = new ChannelPickupDialog(this);
    connectDeviceWidgetIp = new ConnectDeviceWidgetIp(this);
    logo = new QLabel(this);
    miniWindow = new ScreenWidget(this);
    initTriggerTimeWidget();
    initDeviceListWidget();
    initPairPresetWidget();
}

MainWindow::~MainWindow()
{
    pairPresetPage->setDeviceList(nullptr);
    for (ContainerItem &slot : dispatch.state().containerItemList) {
        if (startedObjects.contains(slot.socket))
            GroupSlotRelease::dropSocket(slot.socket);
        if (startedObjects.contains(slot.checkCamAliveThread))
            GroupSlotRelease::dropPoller(slot.checkCamAliveThread);
        slot.socket = nullptr;
        slot.checkCamAliveThread = nullptr;
        delete slot.channelMapDialog;
        slot.channelMapDialog = nullptr;
    }
}

void MainWindow::setDatabaseManager(DBManager *manager)
{
    dbManager = manager;
    initTriggerTimeWidget();
    initDeviceListWidget();
}

void MainWindow::initDispatch()
{
    DispatchState &state = dispatch.state();
    state.initSlots();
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
    dispatch.state().deviceList = list;
    deviceListPanel->setDeviceList(list);
    generatePriorityDeviceIdList();
}

void MainWindow::setGroupSlotForTest(int index, SocketTcpConnect *socket, CheckCamAliveThread *poller)
{
    DispatchState &state = dispatch.state();
    if (!state.isSlotIndex(index))
        return;
    state.containerItemList[index].socket = socket;
    state.containerItemList[index].checkCamAliveThread = poller;
}

void MainWindow::connectGroupSignals(SocketTcpConnect *socket, CheckCamAliveThread *poller)
{
    if (socket) {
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

void MainWindow::setConsoleLogEnabled(bool enabled)
{
    dispatch.state().consoleLogEnabled = enabled;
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
    if (dispatch.state().consoleLogEnabled)
        emit appendToConsoleWindow(line);
}
