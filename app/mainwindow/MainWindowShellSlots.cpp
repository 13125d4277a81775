// Slots the start-up's tables link whose behaviour later steps bring (group
// creation, the window shell, remote control, the settings package, the
// virtual camera, channel pick-up, administrator status); empty here so that
// every link is made.
#include "mainwindow/MainWindow.h"

void MainWindow::currentIndexChanged(int index)
{
    // The connect-type selector: any row but the first is a USB camera.
    if (index != 0)
        changeConnectUsbType();
    else
        changeConnectIpType();
}
