// The camera setting tool's link on the window side: starting the tool,
// (re)building the link object with its 15 links, the reply slots for the
// connection, the camera list, tracking capabilities, PTZ values and error
// codes, and the USB camera list the other steps read.
#include "mainwindow/MainWindow.h"

#include "devicelist/DeviceEditDialogUsb.h"
#include "ui_MainWindow.h"

#include "camera/LocalSocket.h"
#include "camera/SettingToolFrame.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/DeviceListWidget.h"
#include "dispatch/UsbCameraPresets.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "foundation/Util.h"
#include "settings/SettingDialog.h"
#include "setup/PairPresetWidget.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTextBrowser>

// A fixed absolute path: a tool installed elsewhere is not found, and openBrenaCameraSettingTool
// then returns without starting anything.
QString MainWindow::settingToolPath()
{
    return QStringLiteral("C:/Program Files (x86)/Brena/Camvox/settingtool/BrenaCameraSettingTool.exe");
}

// Replaces the process object and starts the tool with "-hide". A missing executable is noticed
// before anything is changed, so the existing process and the language flag then stay as they
// were.
void MainWindow::openBrenaCameraSettingTool()
{
    const QString path = settingToolPath();
    if (!QFile::exists(path))
        return;
    if (settingToolProcess) {
        // The old object is destroyed once the event loop runs again, and the QProcess destructor
        // kills a tool that is still running.
        settingToolProcess->deleteLater();
        settingToolProcess = nullptr;
    }
    settingToolProcess = new QProcess(this);
    settingToolProcess->start(path, {QStringLiteral("-hide")}, QIODevice::ReadWrite);
    // The new process has not heard a language yet. Clearing the flag makes
    // handleConnectSettingTool or handleShowSettingTool send it, whichever runs first.
    isLanguageSent = false;
}

// Drops the old link, starts the tool again and builds a fresh link with its connections. It also
// serves the link's own reopenSettingTool signal, so it can run on behalf of the very object it
// replaces.
void MainWindow::handleReopenSettingTool()
{
    if (settingToolSocket) {
        settingToolSocket->disconnect(this);
        // deleteLater keeps the old link alive until control is back in the event loop, which
        // matters because the request to reopen may have come from that link.
        settingToolSocket->deleteLater();
        settingToolSocket = nullptr;
    }
    openBrenaCameraSettingTool();
    settingToolSocket = new LocalSocket(this);
    // The stream would otherwise still refer to the device of the old link, so it moves to the new
    // socket each time the link is rebuilt.
    settingToolStream.setDevice(settingToolSocket->socket());
    // A data stream's format depends on its version, so this number has to agree with the one used
    // at the other end.
    settingToolStream.setVersion(16);

    LocalSocket *link = settingToolSocket;
    const auto q = Qt::QueuedConnection;
    countLink(connect(link, &LocalSocket::connectSettingToolSuccess, this, &MainWindow::handleConnectSettingTool, q));
    countLink(connect(link, &LocalSocket::showString, this, &MainWindow::handleShowString, q));
    countLink(connect(link, &LocalSocket::cameraList, this, &MainWindow::handleStCameraList, q));
    countLink(connect(link, &LocalSocket::humanTrackingModeInfo, this, &MainWindow::handleHumanTrackingModeInfo, q));
    countLink(connect(link, &LocalSocket::panTiltZoomInfo, this, &MainWindow::handlePanTiltZoomInfo, q));
    countLink(connect(link, &LocalSocket::ptzFlipInfo, this, &MainWindow::handlePtzFlipInfo, q));
    countLink(connect(link, &LocalSocket::ptzMirrorInfo, this, &MainWindow::handlePtzMirrorInfo, q));
    // The one connection without the queued type: in the same thread this slot runs during the
    // emission, while the others wait for the event loop.
    countLink(connect(link, &LocalSocket::emitCameraPreview, this, &MainWindow::handleCameraPreview));
    countLink(connect(link, &LocalSocket::errorMsg, this, &MainWindow::handleErrorMsg, q));
    countLink(connect(link, &LocalSocket::reopenSettingTool, this, &MainWindow::handleReopenSettingTool, q));
    countLink(connect(link, &LocalSocket::closeSetupPage, this, &MainWindow::releaseModal, q));
    countLink(connect(link, &LocalSocket::autoFocusInfo, this, &MainWindow::handleAutoFocusInfo, q));
    countLink(connect(link, &LocalSocket::pidVidInfo, this, &MainWindow::handlePidVidInfo, q));
    countLink(connect(link, &LocalSocket::enableBlockView, this, &MainWindow::enableBlockView, q));
    countLink(connect(link, &LocalSocket::resetModalView, this, &MainWindow::resetModalView, q));

    // Connecting comes after the signals are wired, so that an early connect signal or reply
    // already has its receiver.
    link->connectToServer();
    if (blockViewDialog && blockViewDialog->isVisible())
        blockViewDialog->hide();
}

QString MainWindow::settingToolLanguage() const
{
    // Before the dialog's first language choice its code is still empty;
    // the tool then hears the default language.
    const QString code = settingDialog ? settingDialog->getNowLang() : QString();
    return code.isEmpty() ? QStringLiteral("en_US") : code;
}

// Leaves isLanguageSent alone. Callers that send once per started tool test and set the flag
// themselves, while updateString sends regardless.
void MainWindow::sendSettingToolLanguage()
{
    SendLocalServerMessage(SettingToolFrame::compose(QStringLiteral("SET_Lang"), {settingToolLanguage()}));
}

// Asks for the camera list on each connect, but sends the language just once per started tool. The
// list comes back through the link's cameraList signal to handleStCameraList.
void MainWindow::handleConnectSettingTool()
{
    SendLocalServerMessage(SettingToolFrame::compose(QStringLiteral("GET_ConnectList"), {}));
    if (!isLanguageSent) {
        sendSettingToolLanguage();
        isLanguageSent = true;
    }
}

// Shows the tool for one camera. The language goes first if it is still owed, then the position,
// then the visible command, so the tool knows its place before it is told to appear.
void MainWindow::handleShowSettingTool(QString cameraId)
{
    if (!isLanguageSent) {
        sendSettingToolLanguage();
        isLanguageSent = true;
    }
    // The tool is placed relative to this window: with the window at 50, 40 it is sent to 350,
    // 140. Frame arguments are text, hence the conversion.
    SendLocalServerMessage(SettingToolFrame::compose(
        QStringLiteral("SET_WindowLayout"), {QString::number(x() + 300), QString::number(y() + 100)}));
    SendLocalServerMessage(
        SettingToolFrame::compose(QStringLiteral("Layout_Visible"), {QStringLiteral("1"), cameraId}));
}

// The camera list and the two id lists are kept parallel: index n means the same camera in all
// three. Replace them through this method, since changing one alone would break that match.
void MainWindow::setUsbCameraList(const QList<UsbCameraItem> &list)
{
    usbCameraList = list;
    usbCameraIds.clear();
    usbUniqueIds.clear();
    for (const UsbCameraItem &item : list) {
        usbCameraIds.append(item.cameraId);
        usbUniqueIds.append(item.uniqueId);
    }
}

// The names come in the order of usbCameraList, so an index into this result also fits the id
// lists and the flags of getUsbIsNewList.
QStringList MainWindow::getUsbCameraModelList() const
{
    QStringList models;
    for (const UsbCameraItem &item : usbCameraList)
        models.append(item.modelName);
    return models;
}

QVector<bool> MainWindow::getUsbIsNewList() const
{
    QVector<bool> flags;
    for (const UsbCameraItem &item : usbCameraList)
        flags.append(item.isNew);
    return flags;
}

// Rebuilds each camera selector from the tool's reply, stores the new cameras and then refreshes
// what depends on them. The order matters, since parsing needs the previous list and the later
// calls need the new one.
void MainWindow::handleStCameraList(QString cameraList)
{
    Util::writeLog(QStringLiteral("handleStCameraList"),
                   QStringLiteral("handleStCameraList .. cameraList=%1, isSendGetHtCmdLater=%2, isCreateNewDb=%3")
                       .arg(cameraList)
                       .arg(isSendGetHtCmdLater ? 1 : 0)
                       .arg(isCreateNewDb ? 1 : 0));
    // The reply is parsed against the cameras known so far, so this has to happen before
    // setUsbCameraList replaces them.
    const UsbCameraListReply reply = UsbCameraListReply::parse(cameraList, usbCameraList);
    const QString prompt = QCoreApplication::translate("QMainWindow", "Select Camera");
    ConnectDeviceWidgetUsb *form = ui->connectDeviceWidgetUsb;
    form->clearCameraList();
    // The prompt takes row 0, so selectorModels entry n sits in row n + 1. The device list and the
    // edit dialog below are filled with the same offset.
    form->createItem(prompt);
    for (const QString &model : reply.selectorModels)
        form->createItem(model);
    // The rows were just created anew and carry no styling, so colour and size are applied after
    // each rebuild.
    if (QListWidget *rows = form->cameraList()) {
        for (int i = 0; i < rows->count(); ++i) {
            rows->item(i)->setForeground(QBrush(Qt::white, Qt::SolidPattern));
            rows->item(i)->setSizeHint(QSize(270, 40));
        }
    }
    deviceListPanel->setUsbCameraRows(QStringList{prompt} + reply.selectorModels);
    if (DeviceEditDialogUsb *edit = deviceListPanel->deviceEditDialogUsb()) {
        // The USB edit dialog offers the same cameras: plain rows, no icon.
        edit->SelectCameraComboBox->clear();
        edit->SelectCameraComboBox->addItem(prompt);
        for (const QString &model : reply.selectorModels)
            edit->SelectCameraComboBox->addItem(model);
    }
    // From here on the new cameras are current; the unique ids handed over in the next line must
    // belong to this reply.
    setUsbCameraList(reply.cameras);
    deviceListPanel->setCameraUniqueList(getUsbUniqueIdList());
    handleCameraDataChange();
    handleCameraConnectState(1, -1, true, false);
    // The second call is made just where two outputs are supported.
    if (Util::doesSupportTwoOutput())
        handleCameraConnectState(2, -1, true, false);
    setVirtualCamSettings();
}

// Takes a "/p" separated reply: "cam1/p7/p1/p2/p3/p0" means camera cam1, group 7, support 1,
// support mode 2, highest mode 3 and current mode 0. It stores the capabilities, reloads the
// groups and updates the pairing page if that group is selected.
void MainWindow::handleHumanTrackingModeInfo(QString infoString)
{
    // Empty parts are kept because fields are read by position; dropping one would shift all that
    // follow. An empty or non-numeric number field reads as 0.
    const QStringList fields = infoString.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    if (fields.size() < 6)
        return;
    const QString cameraId = fields.at(0);
    const int did = fields.at(1).toInt();
    const int supportTracking = fields.at(2).toInt();
    const int supportTrackingMode = fields.at(3).toInt();
    const int maxModeValue = fields.at(4).toInt();
    const int modeValue = fields.at(5).toInt();
    DispatchState &state = dispatch.state();
    bool isFinalDevice = true;
    for (const PTZDevice &group : qAsConst(state.deviceList)) {
        // Looks for other groups still without a tracking answer. The replying group is left out
        // because its own value is stored further down. With groups 7 and 9 both unanswered, the
        // reply for 7 is not final, but the one for 9 then is.
        if (int(group.did) != did && group.supportTracking.isEmpty())
            isFinalDevice = false;
    }
    Util::writeLog(QStringLiteral("handleHumanTrackingModeInfo"),
                   QStringLiteral("handleHumanTrackingModeInfo .. cameraId=%1, deviceId=%2, supportTracking=%3, "
                                  "supportTrackingMode=%4, maxModeValue=%5, modeValue=%6, isCreateNewDb=%7, "
                                  "isFinalDevice=%8")
                       .arg(cameraId)
                       .arg(did)
                       .arg(supportTracking)
                       .arg(supportTrackingMode)
                       .arg(maxModeValue)
                       .arg(modeValue)
                       .arg(isCreateNewDb ? 1 : 0)
                       .arg(isFinalDevice ? 1 : 0));
    updateHumanTracking(cameraId, did, supportTracking, supportTrackingMode, maxModeValue);
    // The flag for a new database lasts until the last group has answered. The preset page is
    // refreshed at that point just when the reply concerns the first group, that group is selected
    // and its connection type is not "0".
    if (isCreateNewDb && isFinalDevice) {
        if (!state.deviceList.isEmpty() && state.deviceList.constFirst().connectType != QLatin1String("0")
            && int(state.deviceList.constFirst().did) == did && currentDeviceIndex == 0)
            pairPresetPage->handleDevicePresetUpdate(0);
        isCreateNewDb = false;
    }
    generateDeviceList();
    // The list was reloaded above, so the selected group is looked up again and its did compared
    // before the page is touched. A reply for another group must not change the modes on display.
    if (currentDeviceIndex >= 0 && currentDeviceIndex < state.deviceList.size()
        && int(state.deviceList.at(currentDeviceIndex).did) == did)
        pairPresetPage->setHumanTrackingMode(state.deviceList.at(currentDeviceIndex).cameraName, supportTracking,
                                             supportTrackingMode, maxModeValue, modeValue);
}

// The reply has group and camera first, but controlPtzTimer takes them after the values:
// "cam1/p7/p10/p20/p30" becomes 10, 20, 30, 7, "cam1". Replies with fewer than five fields are
// dropped.
void MainWindow::handlePanTiltZoomInfo(QString infoString)
{
    const QStringList fields = infoString.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    if (fields.size() < 5)
        return;
    controlPtzTimer(fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt(), fields.at(1).toInt(),
                    fields.at(0), QString());
}

// The reply is ignored; the slot gives the link's ptzFlipInfo signal a receiver.
void MainWindow::handlePtzFlipInfo(QString infoString)
{
    Q_UNUSED(infoString)
}

void MainWindow::handlePtzMirrorInfo(QString infoString)
{
    Q_UNUSED(infoString)
}

// The message names no camera, so the error is booked on the device last used for the virtual
// camera; a negative id means there is none.
void MainWindow::handleErrorMsg(QString errorMsg)
{
    if (errorMsg.size() != 1)
        return;
    // The code is the character's numeric value, not a digit: the text "4" has the value 52 and is
    // ignored.
    const ushort code = errorMsg.at(0).unicode();
    const int did = virtualCam->lastVirtualCamDeviceId;
    if ((code != 4 && code != 2) || did < 0)
        return;
    const int row = getIdx(did);
    deviceListPanel->updateCameraState(row, 5, QStringLiteral("OCCUPIED"));
    Util::writeLog(QStringLiteral("handleErrorMsg"), QStringLiteral("cam occupied, deviceId =[%1]").arg(did));
    // Code 2 sets state 5 first and then state 6, so the row ends on BANDWIDTH, while code 4
    // leaves it on OCCUPIED.
    if (code == 2) {
        deviceListPanel->updateCameraState(row, 6, QStringLiteral("BANDWIDTH"));
        Util::writeLog(QStringLiteral("handleErrorMsg"),
                       QStringLiteral(" cam bandwidth not enough, deviceId =[%1]").arg(did));
    }
}

void MainWindow::handleShowString(QString getString)
{
    deviceListPanel->appendSettingToolText(getString);
}

void MainWindow::handleFocusMode(QString infoString)
{
    Q_UNUSED(infoString)
}

void MainWindow::handleAiFrontFace(QString infoString)
{
    Q_UNUSED(infoString)
}

int MainWindow::rowState(int deviceId) const
{
    return deviceListPanel->getComboBoxItemState(deviceId);
}

void MainWindow::updateCameraState(int index, int state, const QString &reason)
{
    deviceListPanel->updateCameraState(index, state, reason);
}

// A dialog that was never created counts as not shown.
bool MainWindow::isBlockViewShown() const
{
    return blockViewDialog && blockViewDialog->isVisible();
}
