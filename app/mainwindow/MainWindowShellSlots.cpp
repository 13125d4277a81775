// Slots the start-up's tables link whose behaviour later steps bring (group
// creation, the window shell, remote control, the settings package, the
// virtual camera, channel pick-up, administrator status); empty here so that
// every link is made.
#include "mainwindow/MainWindow.h"

void MainWindow::tourDialogShow()
{
}

void MainWindow::aboutClicked()
{
}

void MainWindow::updateString()
{
}

void MainWindow::updateScreenWidgetState()
{
}

void MainWindow::enableGoogleAnalytic(bool enable)
{
    Q_UNUSED(enable)
}

void MainWindow::setVirtualCamLayout(int layoutIdx, int outputId)
{
    Q_UNUSED(layoutIdx)
    Q_UNUSED(outputId)
}

void MainWindow::setVirtualCamRemarks(bool isShowRemarks)
{
    Q_UNUSED(isShowRemarks)
}

void MainWindow::setVirtualCamMirror(bool isMirror)
{
    Q_UNUSED(isMirror)
}

void MainWindow::setVirtualCamCenterCharacter(bool isCC)
{
    Q_UNUSED(isCC)
}

void MainWindow::setVirtualCamSwitchDelayTime(int switchDelayTime)
{
    Q_UNUSED(switchDelayTime)
}

void MainWindow::handleCloseSystemState()
{
}

void MainWindow::handleShowHelpInfoWidget()
{
}

void MainWindow::currentIndexChanged(int index)
{
    Q_UNUSED(index)
}

void MainWindow::setChannelPickup(int mode)
{
    Q_UNUSED(mode)
}

void MainWindow::setTalkerPositionOnly(bool enabled)
{
    Q_UNUSED(enabled)
}

void MainWindow::setChannelIntensityThreshold(int threshold)
{
    Q_UNUSED(threshold)
}

void MainWindow::showChannelMapDialog()
{
}

void MainWindow::hideHighlight()
{
}

void MainWindow::handleUpdateTime(int index, int triggerTime, int returnTime, int multipleSpeaker, int multipleTrigger, int multipleQuit, int farEnd)
{
    Q_UNUSED(index)
    Q_UNUSED(triggerTime)
    Q_UNUSED(returnTime)
    Q_UNUSED(multipleSpeaker)
    Q_UNUSED(multipleTrigger)
    Q_UNUSED(multipleQuit)
    Q_UNUSED(farEnd)
}

void MainWindow::handleShowNormal()
{
}

void MainWindow::handleVoiceTracking(bool running)
{
    Q_UNUSED(running)
}

void MainWindow::iconActive(QSystemTrayIcon::ActivationReason reason)
{
    Q_UNUSED(reason)
}
