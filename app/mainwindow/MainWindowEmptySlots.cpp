// Slots the tables of links name whose behaviour later steps bring; empty
// here so that every link is made. handleCameraAlive is the poller's alive
// report.
#include "mainwindow/MainWindow.h"

#include "camera/CheckCamAliveThread.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "mic/SocketTcpConnect.h"

void MainWindow::handleUpdatePresetInfo(int index, bool state)
{
    Q_UNUSED(index)
    Q_UNUSED(state)
}

void MainWindow::handleUpdateAutoFocusInfo(int index)
{
    Q_UNUSED(index)
}

void MainWindow::deleteGroup(int index)
{
    Q_UNUSED(index)
}

void MainWindow::editGroup(int did, QString deviceName, QString micIp, int chNum, QString cameraIp,
                           QString account, QString password, QString micUsername, QString micPassword)
{
    Q_UNUSED(did)
    Q_UNUSED(deviceName)
    Q_UNUSED(micIp)
    Q_UNUSED(chNum)
    Q_UNUSED(cameraIp)
    Q_UNUSED(account)
    Q_UNUSED(password)
    Q_UNUSED(micUsername)
    Q_UNUSED(micPassword)
}

void MainWindow::handleLinkConnect(int did, bool linked, bool userAction)
{
    Q_UNUSED(did)
    Q_UNUSED(linked)
    Q_UNUSED(userAction)
}

void MainWindow::updateSelectLinkState(int did, bool linked)
{
    Q_UNUSED(did)
    Q_UNUSED(linked)
}

void MainWindow::updateOtherLinkState(int did)
{
    Q_UNUSED(did)
}

void MainWindow::changeUI()
{
}

void MainWindow::handleShowSettingTool(QString cameraId)
{
    Q_UNUSED(cameraId)
}

void MainWindow::updateRemoteControl(bool enabled)
{
    Q_UNUSED(enabled)
}

void MainWindow::sendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5,
                               QVariant v6)
{
    Q_UNUSED(kind)
    Q_UNUSED(v1)
    Q_UNUSED(v2)
    Q_UNUSED(v3)
    Q_UNUSED(v4)
    Q_UNUSED(v5)
    Q_UNUSED(v6)
}

void MainWindow::updateMicAccount(int did, QString user, QString password)
{
    Q_UNUSED(did)
    Q_UNUSED(user)
    Q_UNUSED(password)
}

void MainWindow::updatePresetData(int did, int channel, int preset)
{
    Q_UNUSED(did)
    Q_UNUSED(channel)
    Q_UNUSED(preset)
}

void MainWindow::updateHumanTrackingData(int did, int channel, int mode)
{
    Q_UNUSED(did)
    Q_UNUSED(channel)
    Q_UNUSED(mode)
}

void MainWindow::handleTimeDisplay(int did, int goPreset, int goBack, int multiple, int multipleTrigger,
                                   int multipleQuit, int farEnd)
{
    Q_UNUSED(did)
    Q_UNUSED(goPreset)
    Q_UNUSED(goBack)
    Q_UNUSED(multiple)
    Q_UNUSED(multipleTrigger)
    Q_UNUSED(multipleQuit)
    Q_UNUSED(farEnd)
}

void MainWindow::reconfigChannelUi(int did)
{
    Q_UNUSED(did)
}

void MainWindow::updateRemarks(int did, QString remarks, bool isChannel)
{
    Q_UNUSED(did)
    Q_UNUSED(remarks)
    Q_UNUSED(isChannel)
}

void MainWindow::activePositionClicked()
{
}

void MainWindow::channelClicked(bool checked)
{
    Q_UNUSED(checked)
}

void MainWindow::editSetupBtnClicked()
{
}

void MainWindow::updateSelectCoverageIdx(int index)
{
    Q_UNUSED(index)
}

void MainWindow::handleChannelConfigButton()
{
}

void MainWindow::updateCoverageData(int did, int coverage, int x, int y, int width, int height)
{
    Q_UNUSED(did)
    Q_UNUSED(coverage)
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(width)
    Q_UNUSED(height)
}

void MainWindow::handleMicSocketStateChanged(int did, bool connected)
{
    Q_UNUSED(did)
    Q_UNUSED(connected)
}

void MainWindow::prepareSetPreset(int did)
{
    // The group's engine gets the current list to pick its focused
    // channel's preset from; an unknown group or an empty slot: nothing.
    DispatchState &state = dispatch.state();
    const int index = state.getIdx(did);
    if (!state.isSlotIndex(index))
        return;
    if (SocketTcpConnect *socket = state.containerItemList[index].socket)
        socket->prepareSetPreset(QList<PTZDevice>(state.deviceList));
}

void MainWindow::configAudioIndicatorShow(int channel, int did)
{
    Q_UNUSED(channel)
    Q_UNUSED(did)
}

void MainWindow::configAudioIndicatorHide(int channel, int did)
{
    Q_UNUSED(channel)
    Q_UNUSED(did)
}

void MainWindow::configChannelLabelFocus(int channel, int did, QVariant micData)
{
    Q_UNUSED(channel)
    Q_UNUSED(did)
    Q_UNUSED(micData)
}

void MainWindow::configChannelLabelUnfocus(int channel, int did, QVariant micData)
{
    Q_UNUSED(channel)
    Q_UNUSED(did)
    Q_UNUSED(micData)
}

void MainWindow::enableAutoFocus(int did, bool enable)
{
    Q_UNUSED(did)
    Q_UNUSED(enable)
}

void MainWindow::transferCoordinate(QStringList list, int did, QString content)
{
    Q_UNUSED(list)
    Q_UNUSED(did)
    Q_UNUSED(content)
}

void MainWindow::enableMoveDefault(int did)
{
    Q_UNUSED(did)
}

void MainWindow::handleMuteAll(bool muted, int did)
{
    Q_UNUSED(muted)
    Q_UNUSED(did)
}

void MainWindow::handleMuteChannelPage(int did, bool muted, int page, bool enablePage)
{
    Q_UNUSED(did)
    Q_UNUSED(muted)
    Q_UNUSED(page)
    Q_UNUSED(enablePage)
}

void MainWindow::micModelReady(QString micInfo, int did)
{
    Q_UNUSED(micInfo)
    Q_UNUSED(did)
}

void MainWindow::micAccountNg(int did)
{
    Q_UNUSED(did)
}

void MainWindow::nurevaCoordinate(int did, float x, float y, bool micChannelOn)
{
    Q_UNUSED(did)
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(micChannelOn)
}

void MainWindow::clearPosition(int did)
{
    Q_UNUSED(did)
}

void MainWindow::handleMicConsoleLog(int did, QString log)
{
    Q_UNUSED(did)
    Q_UNUSED(log)
}

void MainWindow::findTakeOverBosch(int did)
{
    Q_UNUSED(did)
}

void MainWindow::handleCameraAlive(int deviceId, bool isLoginOk, bool isOnAirConnected, bool isNoResponse)
{
    Q_UNUSED(isOnAirConnected)
    Q_UNUSED(isNoResponse)
    DispatchState &state = dispatch.state();
    int i = -1;
    for (int k = 0; k < state.deviceList.size(); ++k) {
        if (int(state.deviceList.at(k).did) == deviceId) {
            i = k;
            break;
        }
    }
    if (i < 0)
        return;
    Util::writeLog(QStringLiteral("handleCameraAlive"),
                   QStringLiteral("handleCameraAlive .. deviceId=%1, isLoginOk=%2").arg(deviceId).arg(isLoginOk ? 1 : 0));
    const PTZDevice &group = state.deviceList.at(i);
    if (group.linkState != QLatin1String("true")
        || !(group.remoteControl.isEmpty() || group.remoteControl == QLatin1String("false")))
        return;
    if (Util::getCameraModelSupportedValue(group.cameraName) != 0)
        deviceListPanel->updateCameraState(i, isLoginOk ? 1 : 2,
                                           isLoginOk ? QStringLiteral("ONLINE: handleCameraAlive")
                                                     : QStringLiteral("WITHOUT_LOGIN: handleCameraAlive"));
    if (!state.isSlotIndex(i))
        return;
    if (SocketTcpConnect *socket = state.containerItemList[i].socket)
        socket->setCameraLoginState(isLoginOk);
    if (CheckCamAliveThread *poller = state.containerItemList[i].checkCamAliveThread)
        poller->noResponseTimerStart();
}
