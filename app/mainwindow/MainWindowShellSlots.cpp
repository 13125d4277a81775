// Slots the start-up's tables link whose behaviour later steps bring (group
// creation, the window shell, remote control, the settings package, the
// virtual camera, channel pick-up, administrator status); empty here so that
// every link is made.
#include "mainwindow/MainWindow.h"

void MainWindow::exportSettingData()
{
}

void MainWindow::generateImportedIniFile()
{
}

void MainWindow::openConsoleWindow()
{
}

void MainWindow::currentIndexChanged(int index)
{
    Q_UNUSED(index)
}

void MainWindow::permissionStatusHoverChange(int type)
{
    Q_UNUSED(type)
}

void MainWindow::permissionStatusHoverLeave(int type)
{
    Q_UNUSED(type)
}

void MainWindow::permissionStatusClick()
{
}





void MainWindow::restartApp()
{
}

void MainWindow::handleSubDialogClose()
{
}
