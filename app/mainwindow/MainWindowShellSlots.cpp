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
