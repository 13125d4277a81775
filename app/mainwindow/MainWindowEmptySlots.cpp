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

void MainWindow::updateMicAccount(int did, QString user, QString password)
{
    Q_UNUSED(did)
    Q_UNUSED(user)
    Q_UNUSED(password)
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

void MainWindow::handleMicConsoleLog(int did, QString log)
{
    Q_UNUSED(did)
    Q_UNUSED(log)
}

void MainWindow::findTakeOverBosch(int did)
{
    Q_UNUSED(did)
}
