// Steps of the virtual camera, the USB cameras and the camera setting tool
// that the dispatch already calls. They do nothing yet; the call seam sees
// each call.
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowCallSeam.h"

void MainWindow::reportCall(const QString &name, const QVariantList &args)
{
    if (callSeam)
        callSeam->called(name, args);
}

void MainWindow::callStCameraPreset(int deviceId, QString cameraId, int channelId, int presetValue)
{
    reportCall(QStringLiteral("callStCameraPreset"), {deviceId, cameraId, channelId, presetValue});
}

void MainWindow::sendCmdStartAIFrontFace(QList<int> deviceIds)
{
    QVariantList ids;
    for (int id : qAsConst(deviceIds))
        ids.append(id);
    reportCall(QStringLiteral("sendCmdStartAIFrontFace"), {QVariant(ids)});
}

void MainWindow::backToDefaultGroupImage(int outputId)
{
    reportCall(QStringLiteral("backToDefaultGroupImage"), {outputId});
}

void MainWindow::printVirtualCamInfo(int outputId, QString text)
{
    reportCall(QStringLiteral("printVirtualCamInfo"), {outputId, text});
}

bool MainWindow::getVirtualCamLayout(int outputId)
{
    reportCall(QStringLiteral("getVirtualCamLayout"), {outputId});
    return false;
}
