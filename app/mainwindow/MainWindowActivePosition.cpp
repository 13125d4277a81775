// The Active Position set-up on the window side: the pairing page's mode
// switch, the set-up request to the camera setting tool and its replies
// (the calibration computed with the group's Calibration), the USB ids, the
// microphone's coordinate events, the talker highlight and the command that
// sends a camera position. The widget-free rules are ActivePositionSetup.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "calibration/ActivePositionSetup.h"
#include "calibration/Calibration.h"
#include "calibration/CalibrationMath.h"
#include "camera/SettingToolFrame.h"
#include "database/DBManager.h"
#include "devicelist/DeviceListWidget.h"
#include "dispatch/UsbCameraPresets.h"
#include "foundation/Util.h"
#include "mic/SocketTcpConnect.h"
#include "setup/PairPresetWidget.h"
#include "setup/WarningDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <cmath>

namespace {
void apLog(const char *function, const QString &message)
{
    Util::writeLog(QString::fromLatin1(function), message);
}

// The lookup uses the context name "QMainWindow", so a translation is found only if it is filed
// under that context. With no match, Qt returns the source text itself.
QString notice(const char *text)
{
    return QCoreApplication::translate("QMainWindow", text);
}
} // namespace

// True only when the index fits the device list, the slot list and kSlotCount at once. Callers
// rely on this before using at() or [] on either list, since Qt does not allow an index outside
// the list there. A negative index is refused as well.
bool MainWindow::isUsableIndex(int index) const
{
    const DispatchState &state = dispatch.state();
    return index >= 0 && index < state.deviceList.size() && index < DispatchState::kSlotCount
           && index < state.containerItemList.size();
}

void MainWindow::showWarningDialog(QString text)
{
    // One dialog is created on first use and then kept, so a later warning replaces the text of an
    // earlier one instead of opening a second window.
    if (!warningDialog)
        warningDialog = std::make_unique<WarningDialog>();
    warningDialog->setContentText(text);
    warningDialog->show();
}

void MainWindow::activePositionClicked()
{
    showWarningDialog(notice("Camera through IP connection is not supported with this feature, please switch to USB "
                             "connection to enable the function."));
}

void MainWindow::updateModePage(int mode)
{
    if (!isUsableIndex(currentDeviceIndex) || !dbManager)
        return;
    const PTZDevice &group = dispatch.state().deviceList.at(currentDeviceIndex);
    // The record carries just the group's id and the new mode; its other fields keep their
    // defaults.
    PTZDevice record;
    record.did = group.did;
    record.modePage = QString::number(mode);
    dbManager->updateModePage(record, int(group.did));
    // The rebuild comes last because group refers to an entry of the device list and must not be
    // read after the list changes.
    generateDeviceList();
}

void MainWindow::channelClicked(bool isQueryMicStatus)
{
    if (!isUsableIndex(currentDeviceIndex))
        return;
    // The index and the mode are copied first, because updateModePage rebuilds the device list
    // before the rest of this method runs.
    const int index = currentDeviceIndex;
    const QString modePage = dispatch.state().deviceList.at(index).modePage;
    // An empty mode, "0" or text that is no number means there is nothing to switch back, so
    // neither the database nor the microphone socket is touched. A mode of "2", for instance, is
    // written back as 0.
    if (!modePage.isEmpty() && modePage.toInt() != 0) {
        updateModePage(0);
        if (SocketTcpConnect *socket = dispatch.state().containerItemList.at(index).socket) {
            socket->setCurrentMode(0);
            if (isQueryMicStatus) {
                socket->stopGoDefaultPresetTimer();
                socket->queryAudioLocation();
            }
        }
    }
    if (dispatch.state().isSlotIndex(index))
        dispatch.state().containerItemList[index].clearActivePositionSamples();
    handleChannelConfigButton();
}

void MainWindow::editSetupBtnClicked()
{
    if (!isUsableIndex(currentDeviceIndex))
        return;
    const int index = currentDeviceIndex;
    const PTZDevice group = dispatch.state().deviceList.at(index);
    const int did = int(group.did);
    const bool cameraOnline = deviceListPanel->isCameraDeviceIdOnline(did);
    const bool micOnline = deviceListPanel->isMicDeviceIdOnline(did);
    // All four conditions must hold before the setting tool is asked: calibration state "1", auto
    // focus support "1", and both the camera and the microphone online.
    const bool ready = group.calibrationState == QLatin1String("1") && group.supportAutoFocus == QLatin1String("1")
                       && cameraOnline && micOnline;
    if (!ready) {
        if (cameraOnline && micOnline) {
            // With both devices online, a message appears only for support "0". If just the
            // calibration state is not "1", the method returns without one.
            if (group.supportAutoFocus == QLatin1String("0"))
                showWarningDialog(notice("The microphone is not supported with this feature."));
        } else {
            showWarningDialog(notice("Camera or microphone is not connected."));
        }
        return;
    }
    showBlockView();
    const int kind = checkCalibrationMicType(group.port);
    QStringList fields;
    if (!ActivePositionSetup::requestFields(group, kind, &fields))
        return;
    // The language goes out ahead of the first set-up request. The flag is a member, so later
    // requests leave it out.
    if (!isLanguageSent) {
        sendSettingToolLanguage();
        isLanguageSent = true;
    }
    SendLocalServerMessage(SettingToolFrame::compose(QStringLiteral("Setup_Mic_Pos"), fields, QStringLiteral("/ccBrena")));
    if (dispatch.state().isSlotIndex(index))
        dispatch.state().containerItemList[index].clearActivePositionSamples();
}

// Turns the tool's reply into a camera position: the fields are split, the readings go through the
// Calibration of the replying group, and the resulting pan, tilt and zoom are sent back as whole
// numbers. The extended field list stays in setupReplyFields for saveAutoFocusData.
void MainWindow::handleAutoFocusInfo(QString info)
{
    // Nothing is shown: stop before reading a model (see the note of 33).
    if (!isUsableIndex(currentDeviceIndex))
        return;
    const int kind = checkCalibrationMicType(dispatch.state().deviceList.at(currentDeviceIndex).channelPickupMicModel);
    // Empty parts are kept because the fields are read by position; dropping one would shift all
    // those after it. The split replaces whatever an earlier reply left in the member.
    setupReplyFields = info.split(QStringLiteral("/ccBrena"), Qt::KeepEmptyParts);
    if (setupReplyFields.size() < ActivePositionSetup::requiredReplyFields(kind))
        return;
    const int did = setupReplyFields.at(1).toInt();
    // Just the value 1 means ceiling mounted. Text that is no number converts to 0 and so counts
    // as not ceiling mounted.
    const int ceiling = setupReplyFields.at(2).toInt();
    const QList<double> readings = ActivePositionSetup::readings(setupReplyFields, kind);
    apLog("handleAutoFocusInfo", QStringLiteral("User input : %1").arg(ActivePositionSetup::userInputText(setupReplyFields)));
    const int idx = getIdx(did);
    if (!isUsableIndex(idx))
        return;
    Calibration *calibration = dispatch.state().containerItemList.at(idx).calibration;
    if (!calibration) {
        apLog("handleAutoFocusInfo", QStringLiteral("handleAutoFocusInfo -> containerItemList[idx].calibration == NULL, return"));
        return;
    }
    // The microphone kind and the mounting are set before startCalculation, so that it runs with
    // the values of this reply and not those of an earlier one.
    calibration->setMicType(kind);
    calibration->setCameraCeilingMounted(ceiling == 1);
    const QList<double> result = calibration->startCalculation(readings);
    // Positions 0, 1 and 2 are read below as pan, tilt and zoom, so at least three values are
    // needed.
    if (result.size() <= 2)
        return;
    double pan = result.at(0);
    double tilt = result.at(1);
    // If either angle is not a number, both become 0: a pan of 12 with an undefined tilt gives 0
    // and 0. NaN has no integer value, so it has to be replaced before the conversion below.
    if (std::isnan(pan) || std::isnan(tilt)) {
        pan = 0;
        tilt = 0;
        apLog("handleAutoFocusInfo", QStringLiteral("## get unmeaningful result"));
    }
    const QString panText = QString::number(ActivePositionSetup::truncated(pan));
    const QString tiltText = QString::number(ActivePositionSetup::truncated(tilt));
    const QString zoomText = QString::number(ActivePositionSetup::truncated(result.at(2)));
    // The position goes behind the reply's own fields; saveAutoFocusData later adds the
    // calibration parameters after it. Readers of the list depend on this order.
    setupReplyFields << panText << tiltText << zoomText;
    if (isUsableIndex(currentDeviceIndex))
        SendLocalServerMessage(SettingToolFrame::compose(
            QStringLiteral("SET_PTZ_Value"),
            {dispatch.state().deviceList.at(currentDeviceIndex).cameraID, panText, tiltText, zoomText}));
}

// The blocking view is removed whatever the text says. The second field then decides whether the
// set-up is kept: "x/p1" splits into "x" and "1" and leads to saveAutoFocusData, while "x/p0" only
// closes the view.
void MainWindow::releaseModal(QString type)
{
    blockViewDialog->hide();
    ui->labelBlock->hide();
    const QStringList fields = type.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    if (fields.size() >= 2 && isUsableIndex(currentDeviceIndex) && fields.at(1) == QLatin1String("1")) {
        saveAutoFocusData();
        showWarningDialog(notice("Camera through IP connection is not supported with this feature, please switch to "
                                 "USB connection to enable the function."));
    }
}

// Works on the fields that handleAutoFocusInfo left behind, so a reply must have arrived first;
// with none, it logs and stops.
void MainWindow::saveAutoFocusData()
{
    if (setupReplyFields.isEmpty()) {
        apLog("saveAutoFocusData", QStringLiteral("## data error, saveAutoFocusData failed"));
        return;
    }
    // value(1) yields an empty string when the list is too short, where at(1) would be out of
    // range. The id then converts to 0.
    const int idx = getIdx(setupReplyFields.value(1).toInt());
    if (!isUsableIndex(idx))
        return;
    Calibration *calibration = dispatch.state().containerItemList.at(idx).calibration;
    if (!calibration) {
        apLog("saveAutoFocusData", QStringLiteral("saveAutoFocusData -> containerItemList[idx].calibration == NULL, return"));
        return;
    }
    setupReplyFields += calibration->getParameter();
    handleCalibrationInfo(setupReplyFields);
}

void MainWindow::handleCalibrationInfo(QStringList info)
{
    // The calibration columns are only read in this system: nothing stored.
    if (!ActivePositionSetup::isResultSizeValid(info.size()))
        apLog("handleCalibrationInfo", QStringLiteral("handleCalibrationInfo size error"));
}

// Reads the group id, product id and vendor id from fields 1 to 3. For "x/p7/p12/p34", group 7
// gets product 12 and vendor 34.
void MainWindow::handlePidVidInfo(QString info)
{
    const QStringList fields = info.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    // Four fields are read: a shorter reply is ignored (see the note of 33).
    if (fields.size() < 4)
        return;
    const int did = fields.at(1).toInt();
    const int idx = getIdx(did);
    if (did == -1 || !isUsableIndex(idx))
        return;
    if (Calibration *calibration = dispatch.state().containerItemList.at(idx).calibration)
        calibration->mappingUSBCameraDevice(fields.at(2), fields.at(3));
    else
        apLog("handlePidVidInfo", QStringLiteral("handlePidVidInfo -> containerItemList[idx].calibration == NULL, return"));
    // This runs even when the slot has no calibration, so the ids still reach the database.
    updatePidVidInfo(uint(did), fields.at(2).toInt(), fields.at(3).toInt());
}

void MainWindow::updatePidVidInfo(uint did, int productId, int vendorId)
{
    if (!dbManager)
        return;
    PTZDevice record;
    record.did = did;
    // The ids have passed through int, so they are stored in plain decimal form: "0012" arrives as
    // 12 and is written as "12".
    record.productId = QString::number(productId);
    record.venderId = QString::number(vendorId);
    dbManager->updatePidVid(record, int(did));
    generateDeviceList();
}

void MainWindow::resetModalView()
{
    blockViewDialog->hide();
    ui->labelBlock->hide();
}

// Leaves a log entry only; neither argument is stored or passed on.
void MainWindow::enableAutoFocus(int did, bool enable)
{
    apLog("enableAutoFocus",
          QStringLiteral("enableAutoFocus() deviceID = %1, talkerPosition = %2").arg(did).arg(enable ? 1 : 0));
}

void MainWindow::transferCoordinate(QStringList list, int did, QString content)
{
    Q_UNUSED(list)
    if (activePositionEnabled)
        apLog("transferCoordinate", QStringLiteral("transferCoordinate() deviceID = %1, content = %2").arg(did).arg(content));
}

void MainWindow::enableMoveDefault(int did)
{
    const int idx = getIdx(did);
    if (isUsableIndex(idx))
        dispatch.state().containerItemList[idx].moveDefaultEnabled = true;
}

// Empties the slot's position lists and sets the count to 0 in the same step, so that the count
// does not outlive the entries.
void MainWindow::clearPosition(int did)
{
    const int idx = getIdx(did);
    if (!isUsableIndex(idx))
        return;
    ContainerItem &slot = dispatch.state().containerItemList[idx];
    slot.activePositionList1.clear();
    slot.activePositionList3.clear();
    slot.activePositionList4.clear();
    slot.activePositionCount = 0;
}

void MainWindow::handleUpdateAutoFocusInfo(int index)
{
    Q_UNUSED(index)
}

void MainWindow::updateSelectCoverageIdx(int index)
{
    if (dispatch.state().deviceList.isEmpty() || !isUsableIndex(currentDeviceIndex) || !dbManager)
        return;
    const PTZDevice &group = dispatch.state().deviceList.at(currentDeviceIndex);
    PTZDevice record;
    record.did = group.did;
    // setHighlight later reads this column to decide how a talker's point is drawn.
    record.selectCoverage = QString::number(index);
    dbManager->updateSelectCoverage(record, int(group.did));
    generateDeviceList();
}

void MainWindow::setHighlight(int index, QStringList list, bool adjusted)
{
    // Only the group now selected in the window may draw on the pairing page; events for other
    // groups are dropped here.
    if (!isUsableIndex(index) || index != currentDeviceIndex || list.isEmpty())
        return;
    const PTZDevice &group = dispatch.state().deviceList.at(index);
    if (group.linkState != QLatin1String("true"))
        return;
    const int selected = group.selectCoverage.toInt();
    // A selected coverage of 0 accepts every area. With 2 selected, a point whose first entry is
    // "3" is drawn with state 1, while "2" gives state 0.
    if (selected != list.at(0).toInt() && selected != 0)
        updateAutoFocusPage(list, 1, adjusted);
    else
        updateAutoFocusPage(list, 0, adjusted);
    if (!highlightTimer) {
        // The window is the parent, so Qt deletes the timer with it.
        highlightTimer = new QTimer(this);
        highlightTimer->setInterval(3000);
        connect(highlightTimer, &QTimer::timeout, this, &MainWindow::hideHighlight);
    }
    // Starting a running timer restarts it, so the point disappears three seconds after the latest
    // highlight, not the first.
    highlightTimer->start(3000);
}

void MainWindow::updateAutoFocusPage(QStringList list, int state, bool adjusted)
{
    pairPresetPage->drawAutoFocusPoint(list, state, adjusted);
}

// The timer is a repeating one, so it is stopped here; otherwise it would fire every three
// seconds.
void MainWindow::hideHighlight()
{
    pairPresetPage->hideAutoFocusPoint();
    if (highlightTimer && highlightTimer->isActive())
        highlightTimer->stop();
}

// Sends pan, tilt and zoom, the first three entries of the list, to the camera of the given group.
// With needCheck, the position is also queried after a delay.
void MainWindow::sendCoordinate(QStringList list, int deviceID, QString uniqueString, bool needCheck)
{
    const int idx = getIdx(deviceID);
    if (!isUsableIndex(idx) || list.size() < 3)
        return;
    DispatchState &state = dispatch.state();
    const PTZDevice group = state.deviceList.at(idx);
    if (state.consoleLogEnabled)
        deliverConsoleLog(DispatchState::consolePrefix(group)
                          + QStringLiteral("Active Position coordinate is focused to set camera position to Pan=%1, "
                                           "Tilt=%2, Zoom=%3.")
                                .arg(list.at(0), list.at(1), list.at(2)));
    SendLocalServerMessage(
        SettingToolFrame::compose(QStringLiteral("SET_PTZ_Value"), {group.cameraID, list.at(0), list.at(1), list.at(2)}));
    if (needCheck) {
        state.containerItemList[idx].armReadBack();
        // The camera id is looked up when the delay ends, because the device list may have been
        // rebuilt by then. If the list has become too short for idx, no query is sent.
        followUps.after(UsbCameraPresets::kReadBackMs, [this, idx, deviceID] {
            const DispatchState &now = dispatch.state();
            if (idx < now.deviceList.size())
                sendCmdGetPanTiltZoomValue(now.deviceList.at(idx).cameraID, deviceID);
        });
    }
    // Runs straight after the command and does not wait for the delayed query.
    handleCameraState(deviceID, uniqueString);
}

// Applies a correction to the slot's last coordinates, computes a new camera position from them,
// then sends it and redraws the point. In "x/p7/py/p4/p1" the group is 7, the correction 4 and the
// adjust state 1, which is only logged.
void MainWindow::sendAdjustedCoordinate(QString dataList)
{
    const QStringList fields = dataList.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    if (fields.size() != 5) {
        apLog("sendAdjustedCoordinate", QStringLiteral("sendAdjustedCoordinate() data size error"));
        return;
    }
    const int did = fields.at(1).toInt();
    const double correction = fields.at(3).toDouble();
    const double adjustState = fields.at(4).toDouble();
    apLog("sendAdjustedCoordinate",
          QStringLiteral("get adjust state = %1").arg(ActivePositionSetup::truncated(adjustState)));
    const int idx = getIdx(did);
    // A correction of 0 changes nothing. Text that is no number also converts to 0 and ends here.
    if (correction == 0 || !isUsableIndex(idx))
        return;
    ContainerItem &slot = dispatch.state().containerItemList[idx];
    // Without a calibration nothing changes (see the note of 33).
    if (slot.lastCoordinateList.size() <= 3 || !slot.calibration)
        return;
    // The corrected value is written back to the slot, so corrections add up: a stored "30" with a
    // correction of 4 becomes "26", and the same correction again gives "22".
    slot.lastCoordinateList[3] =
        QString::number(ActivePositionSetup::truncated(
        CalibrationMath::roundHalfUp(slot.lastCoordinateList.at(3).toDouble() - correction)));
    // Entries 1 to 3 are the coordinates. Entry 0 is left out here; setHighlight compares it with
    // the selected coverage.
    const QList<double> position = slot.calibration->getTrackingVoicePos(
        slot.lastCoordinateList.at(1).toDouble(), slot.lastCoordinateList.at(2).toDouble(),
        slot.lastCoordinateList.at(3).toDouble());
    // The copy keeps the corrected coordinates for setHighlight, whatever the calls made by
    // sendCoordinate do to the slot in between.
    const QStringList lastCoordinates = slot.lastCoordinateList;
    if (position.size() < 3)
        return;
    sendCoordinate({QString::number(ActivePositionSetup::truncated(position.at(0))),
                    QString::number(ActivePositionSetup::truncated(position.at(1))),
                    QString::number(ActivePositionSetup::truncated(position.at(2)))},
                   did, QString(), false);
    setHighlight(idx, lastCoordinates, true);
}
