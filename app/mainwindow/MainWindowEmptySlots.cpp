// Slots the tables of links name whose behaviour later steps bring; empty
// here so that every link is made.
#include "mainwindow/MainWindow.h"

#include "camera/CheckCamAliveThread.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "mic/SocketTcpConnect.h"

void MainWindow::updateRemoteControl(bool enabled)
{
    Q_UNUSED(enabled)
}
