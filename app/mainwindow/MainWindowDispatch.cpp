// The main window's dispatch slots: each forwards to the dispatch core.
#include "mainwindow/MainWindow.h"

// Differs from handleSetPreset in its last argument, which passes on whether the default preset
// timer caused the call.
void MainWindow::setPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue,
                           bool defaultPresetTimerTriggered)
{
    dispatch.setPreset(deviceId, cameraId, cameraIp, channelId, presetValue, defaultPresetTimerTriggered);
}

void MainWindow::handleSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue)
{
    dispatch.handleSetPreset(deviceId, cameraId, cameraIp, channelId, presetValue);
}

// Takes no argument, so it can be linked to a signal that carries none. The output number is
// therefore fixed here, and output 2 needs a slot of its own.
void MainWindow::handleQueuedPresetItem1()
{
    dispatch.handleQueuedPresetItem(1);
}

void MainWindow::handleQueuedPresetItem2()
{
    dispatch.handleQueuedPresetItem(2);
}

void MainWindow::handlePriorityIgnore1()
{
    dispatch.handlePriorityIgnore(1);
}

void MainWindow::handlePriorityIgnore2()
{
    dispatch.handlePriorityIgnore(2);
}

// Unlike the numbered pair above, this one gets the output from its caller.
void MainWindow::resetPriorityIgnore(int outputId)
{
    dispatch.resetPriorityIgnore(outputId);
}

void MainWindow::handleFocusedDeviceFinish(int deviceId, QString cameraId, QString cameraIp)
{
    dispatch.handleFocusedDeviceFinish(deviceId, cameraId, cameraIp);
}

// createGroup and deleteGroup call this for outputs 1 and 2 after the group list has changed.
void MainWindow::initPriorityDeviceIdList(int outputId)
{
    dispatch.initPriorityDeviceIdList(outputId);
}

void MainWindow::generatePriorityDeviceIdList()
{
    dispatch.generatePriorityDeviceIdList();
}

// Takes an index where most methods here take a device id; both are int, so the compiler does not
// notice a mix-up.
bool MainWindow::isUsbCamera(int index) const
{
    return dispatch.isUsbCamera(index);
}

void MainWindow::callIpCameraPreset(int deviceId, QString cameraIp, int channelId, int presetValue)
{
    dispatch.callIpCameraPreset(deviceId, cameraIp, channelId, presetValue);
}

// The channel comes before the device here, the reverse of setPreset. Swapped arguments would
// still compile.
int MainWindow::getHumanTrackingMode(int channelId, int deviceId) const
{
    return dispatch.getHumanTrackingMode(channelId, deviceId);
}

// Reached through a queued link from a camera poller, so the device id may name a group deleted in
// the meantime.
void MainWindow::handlePtzInfo(int panValue, int tiltValue, int zoomValue, int deviceId, QString cameraIp)
{
    dispatch.handlePtzInfo(panValue, tiltValue, zoomValue, deviceId, cameraIp);
}

// The device id comes fourth, after the three movement values, and the camera id stands before the
// address.
void MainWindow::controlPtzTimer(int pan, int tilt, int zoom, int deviceId, QString cameraId, QString cameraIp)
{
    dispatch.controlPtzTimer(pan, tilt, zoom, deviceId, cameraId, cameraIp);
}

void MainWindow::handleAiFrontFaceQueuedPresetItem1()
{
    dispatch.handleAiFrontFaceQueuedPresetItem(1);
}

void MainWindow::handleAiFrontFaceQueuedPresetItem2()
{
    dispatch.handleAiFrontFaceQueuedPresetItem(2);
}

// Has the same arguments as handleSetPreset but enters the core by a separate method, so a change
// to one path does not reach the other.
void MainWindow::handleAiSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue)
{
    dispatch.handleAiSetPreset(deviceId, cameraId, cameraIp, channelId, presetValue);
}

// Also arrives by a queued poller link, so the movement it reports may already be over.
void MainWindow::handlePtzMoving(int deviceId, bool isMoving)
{
    dispatch.handlePtzMoving(deviceId, isMoving);
}

void MainWindow::handleAiFrontFaceMovingCamera(int outputId)
{
    dispatch.handleAiFrontFaceMovingCamera(outputId);
}
