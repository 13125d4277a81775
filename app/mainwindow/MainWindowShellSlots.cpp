// The connect-type selector's row change: the add-device form of the
// chosen connect type opens.
#include "mainwindow/MainWindow.h"

void MainWindow::currentIndexChanged(int index)
{
    // The connect-type selector: any row but the first is a USB camera.
    if (index != 0)
        changeConnectUsbType();
    else
        changeConnectIpType();
}
