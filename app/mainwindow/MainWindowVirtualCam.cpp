// The virtual camera on the window side: the rules and lists forwarded to
// VirtualCameraOutputs, the layout setting read at every use, the option
// slots of the settings dialog, and the add-device page's connect type.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "camera/SettingToolFrame.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "dispatch/UsbCameraPresets.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "foundation/Util.h"
#include "settings/SettingDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>

// Builds the two helpers that the forwarding methods of this class dereference without a null
// test, so it has to run before any of them. The order matters: the presets object is handed a
// reference to virtualCam, which must exist by then.
void MainWindow::initSettingToolParts()
{
    SettingToolHost &host = *this;
    virtualCam = std::make_unique<VirtualCameraOutputs>(dispatch, host);
    usbPresets = std::make_unique<UsbCameraPresets>(dispatch, host, *virtualCam);
    // Closes the loop between the helpers: virtualCam asks for a camera move, the window's
    // handleCameraMoving passes it to usbPresets. That pointer is read when the call happens, so
    // setting the callback before or after usbPresets is built makes no difference, but no move
    // may be requested earlier.
    virtualCam->setMoveCamera([this](int deviceId, QString key, int channelId, int presetValue, QStringList args) {
        handleCameraMoving(deviceId, key, channelId, presetValue, args);
    });
    // The set-up overlay exists from construction (the start-up makes the
    // one it shows; the link's slots may run before).
    blockViewDialog = createBlockView();
}

int MainWindow::getLastVirtualCamDeviceId() const
{
    return virtualCam->lastVirtualCamDeviceId;
}

int MainWindow::getVirtualCamSwitchDelayTime() const
{
    return virtualCam->virtualCamSwitchDelayTime;
}

void MainWindow::loadVirtualCamLog()
{
    QSettings *store = windowSettings();
    Util::beginGroup(store, QStringLiteral("KeepMicCommand"));
    // Only a stored 1 turns the log on. A missing key reads as 0, and without a store the test
    // stops early and leaves it off.
    virtualCam->virtualCamLogEnabled = store && store->value(QStringLiteral("VirtualCam"), 0).toInt() == 1;
    if (store)
        store->endGroup();
}

// One layout is stored for all outputs, so the output id does not affect the answer. No store, no
// key or any text other than "1" gives false.
bool MainWindow::getVirtualCamLayout(int outputId)
{
    Q_UNUSED(outputId)
    QSettings *store = windowSettings();
    if (!store)
        return false;
    Util::beginGroup(store, QStringLiteral("CameraSetting"));
    const QString layout = store->value(QStringLiteral("VirtualCamLayout"), QStringLiteral("0")).toString();
    store->endGroup();
    return layout == QLatin1String("1");
}

void MainWindow::printVirtualCamInfo(int outputId, QString text)
{
    virtualCam->printVirtualCamInfo(outputId, text);
}

void MainWindow::backToDefaultGroupImage(int outputId)
{
    virtualCam->backToDefaultGroupImage(outputId);
}

bool MainWindow::isDeviceOnAirAvailable(int outputId)
{
    return virtualCam->isDeviceOnAirAvailable(outputId);
}

bool MainWindow::isRoomOverAllocate(int outputId)
{
    return virtualCam->isRoomOverAllocate(outputId);
}

int MainWindow::getOnAirDeviceCount(int outputId) const
{
    return virtualCam->getOnAirDeviceCount(outputId);
}

QList<int> MainWindow::getVirtualIdxList(int outputId) const
{
    return virtualCam->getVirtualIdxList(outputId);
}

void MainWindow::startVirtualCam(int deviceId, int channelId, int presetValue, QStringList argumentList, bool sendNow)
{
    virtualCam->startVirtualCam(deviceId, channelId, presetValue, argumentList, sendNow);
}

void MainWindow::stopVirtualCam(int deviceId, int replacementDeviceId, bool keepImage)
{
    virtualCam->stopVirtualCam(deviceId, replacementDeviceId, keepImage);
}

void MainWindow::sendCmdStartVirtualCam(int deviceId, bool isClearVirtualDeviceListAfterCloseAllCmd)
{
    virtualCam->sendCmdStartVirtualCam(deviceId, isClearVirtualDeviceListAfterCloseAllCmd);
}

void MainWindow::sendCmdStopVirtualCam(int deviceId)
{
    virtualCam->sendCmdStopVirtualCam(deviceId);
}

void MainWindow::handleGroupChange(int deviceId, int newDeviceId)
{
    virtualCam->handleGroupChange(deviceId, newDeviceId);
}

void MainWindow::handleAutoModeLayoutChange(int targetLayoutNumber, int outputId)
{
    virtualCam->handleAutoModeLayoutChange(targetLayoutNumber, outputId);
}

void MainWindow::handleCameraPreview(QString infoString)
{
    virtualCam->handleCameraPreview(infoString);
}

QList<QueuedPresetItem> MainWindow::communicateStartVC(int deviceId)
{
    return virtualCam->communicateStartVC(deviceId);
}

QList<QueuedPresetItem> MainWindow::communicateStopVC(int outputId)
{
    return virtualCam->communicateStopVC(outputId);
}

QueuedPresetItem MainWindow::handleStartDeviceList(int outputId)
{
    return virtualCam->handleStartDeviceList(outputId);
}

QueuedPresetItem MainWindow::handleStopDeviceList(int outputId)
{
    return virtualCam->handleStopDeviceList(outputId);
}

// Reports the choice, applies it, tells the local server and stores it last. While
// handleAutoModeLayoutChange runs, getVirtualCamLayout therefore still reads the previous setting.
void MainWindow::setVirtualCamLayout(int layoutIdx, int outputId)
{
    // Only 1 is reported as SideBySide; 0 and any other index count as Single.
    const QString name = layoutIdx == 1 ? QStringLiteral("SideBySide") : QStringLiteral("Single");
    sendUsageData(BigData::Event_VirtualCamLayout, name, -1, -1, -1, -1, -1);
    if (bigDataGA4)
        emit bigDataGA4->sendCommand(BigDataGA4::Event_VirtualCamLayout, name, -1, -1, -1, -1, -1);
    // Only the change to layout 0 is carried out from here; for layout 1 nothing beyond the
    // message and the stored value happens in this method.
    if (layoutIdx == 0)
        handleAutoModeLayoutChange(0, outputId);
    Util::writeLog(QStringLiteral("setVirtualCamLayout"),
                   QStringLiteral("setVirtualCamLayout .. layoutIdx=%1").arg(layoutIdx));
    SendLocalServerMessage(
        SettingToolFrame::compose(QStringLiteral("SET_SetVirtualCam_Layout"), {QString::number(layoutIdx)}));
    // Written as text under the same group and key that getVirtualCamLayout reads, so index 1 is
    // stored as "1" and its next call returns true. Without a store the choice is still sent but
    // not kept.
    if (QSettings *store = windowSettings()) {
        Util::beginGroup(store, QStringLiteral("CameraSetting"));
        store->setValue(QStringLiteral("VirtualCamLayout"), QString::number(layoutIdx));
        store->endGroup();
    }
}

// The flag travels as "1" or "0", the same form setVirtualCamSettings uses for it.
void MainWindow::setVirtualCamRemarks(bool isShowRemarks)
{
    Util::writeLog(QStringLiteral("setVirtualCamRemarks"),
                   QStringLiteral("setVirtualCamRemarks .. isShowRemarks=%1").arg(isShowRemarks ? 1 : 0));
    SendLocalServerMessage(SettingToolFrame::compose(QStringLiteral("SET_SetVirtualCam_Remarks"),
                                                     {QString::number(isShowRemarks ? 1 : 0)}));
}

void MainWindow::setVirtualCamMirror(bool isMirror)
{
    Util::writeLog(QStringLiteral("setVirtualCamMirror"),
                   QStringLiteral("setVirtualCamMirror .. isMirror=%1").arg(isMirror ? 1 : 0));
    SendLocalServerMessage(
        SettingToolFrame::compose(QStringLiteral("SET_SetVirtualCam_Mirror"), {QString::number(isMirror ? 1 : 0)}));
}

// Kept in the shared dispatch state only; unlike the remarks and mirror options, no message goes
// to the local server.
void MainWindow::setVirtualCamCenterCharacter(bool isCC)
{
    Util::writeLog(QStringLiteral("setVirtualCamCenterCharacter"),
                   QStringLiteral("setVirtualCamCenterCharacter .. isCC=%1").arg(isCC ? 1 : 0));
    dispatch.state().virtualCamCenterCharacter = isCC;
}

// Takes effect through the field that getVirtualCamSwitchDelayTime returns; the value is stored as
// given, and nothing is sent or saved to the settings here.
void MainWindow::setVirtualCamSwitchDelayTime(int switchDelayTime)
{
    Util::writeLog(QStringLiteral("setVirtualCamSwitchDelayTime"),
                   QStringLiteral("setVirtualCamSwitchDelayTime .. switchDelayTime=%1").arg(switchDelayTime));
    virtualCam->virtualCamSwitchDelayTime = switchDelayTime;
}

// Takes all options from the settings dialog at once, in place of the single setters. Without a
// dialog it does nothing and the earlier delay stays in force.
void MainWindow::setVirtualCamSettings()
{
    if (!settingDialog)
        return;
    const int layoutIdx = settingDialog->getVirtualCamLayout();
    const bool remarks = settingDialog->getVirtualCamRemarks();
    const bool mirror = settingDialog->getVirtualCamMirror();
    virtualCam->virtualCamSwitchDelayTime = settingDialog->getVirtualCamSwitchDelayTime();
    Util::writeLog(QStringLiteral("setVirtualCamSettings"),
                   QStringLiteral("setVirtualCamSettings .. layoutIdx=%1, isShowRemarks=%2, isMirror=%3, "
                                  "virtualCamSwitchDelayTime=%4")
                       .arg(layoutIdx)
                       .arg(remarks ? 1 : 0)
                       .arg(mirror ? 1 : 0)
                       .arg(virtualCam->virtualCamSwitchDelayTime));
    // The server expects a fixed order of layout, remarks, mirror: layout 1 with remarks on and
    // mirror off is sent as 1, 1, 0. The delay is left out, as it is used on this side only.
    SendLocalServerMessage(SettingToolFrame::compose(
        QStringLiteral("SET_SetVirtualCam_Settings"),
        {QString::number(layoutIdx), QString::number(remarks ? 1 : 0), QString::number(mirror ? 1 : 0)}));
    // The dialog's layout carries no output id, so output 1 is used. Unlike setVirtualCamLayout,
    // this path neither reports usage nor writes the layout to the store.
    if (layoutIdx == 0)
        handleAutoModeLayoutChange(0, 1);
}

// Switches the add-device page to USB, mode 1, and asks the local server for the connect list. Its
// counterpart changeConnectIpType sets mode 0 and needs no such request.
void MainWindow::changeConnectUsbType()
{
    addDeviceMode = 1;
    ui->connectDeviceWidgetIp->hide();
    ui->connectDeviceWidgetUsb->show();
    ui->SelectCameraModelComboBox->setFocus();
    ui->connectDeviceWidgetUsb->setCurrentRow(0);
    SendLocalServerMessage(SettingToolFrame::compose(QStringLiteral("GET_ConnectList"), {}));
    // The page can be cancelled only when at least one group exists. With an empty list the label
    // and the button are left as they are, not hidden.
    if (!dispatch.state().deviceList.isEmpty()) {
        ui->ConnectDeviceLabel->setText(QCoreApplication::translate("QMainWindow", "Add your device"));
        ui->CancelButton->show();
        ui->CancelButton->activateWindow();
        ui->CancelButton->raise();
    }
}

void MainWindow::changeConnectIpType()
{
    addDeviceMode = 0;
    ui->connectDeviceWidgetIp->show();
    // Raised above their sibling widgets, so that the IP form just shown cannot cover the label
    // and the selector.
    ui->ConnectDeviceLabel->raise();
    ui->SelectCameraModelComboBox->raise();
    ui->connectDeviceWidgetUsb->hide();
    ui->SelectCameraModelComboBox->setFocus();
    // The selector offers one connect type and is disabled: the form's
    // first field takes what the user types.
    if (!ui->SelectCameraModelComboBox->isEnabled()) {
        // Looked up by object name within the form; if there is no such field the result is null
        // and the focus is left as it is.
        if (auto *field = ui->connectDeviceWidgetIp->findChild<QLineEdit *>(QStringLiteral("CameraIpLineEdit")))
            field->setFocus();
    }
    if (!dispatch.state().deviceList.isEmpty()) {
        ui->ConnectDeviceLabel->setText(QCoreApplication::translate("QMainWindow", "Add your device"));
        ui->CancelButton->show();
        ui->CancelButton->activateWindow();
        ui->CancelButton->raise();
    }
}
