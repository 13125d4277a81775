// Slots the tables of links name whose behaviour later steps bring; empty
// here so that every link is made.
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

void MainWindow::handleShowSettingTool(QString cameraId)
{
    Q_UNUSED(cameraId)
}

void MainWindow::updateRemoteControl(bool enabled)
{
    Q_UNUSED(enabled)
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

void MainWindow::findTakeOverBosch(int did)
{
    Q_UNUSED(did)
}

