#include "devicelist/DeviceListWidget.h"

#include "ui_DeviceListWidget.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "devicelist/ActionWidget.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "devicelist/DeleteConfirmDialog.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/MicAccountDialog.h"
#include "devicelist/PriorityInfoDialog.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "widgets/UtilWidgets.h"

#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHoverEvent>
#include <QListWidgetItem>
#include <QMetaEnum>
#include <QScrollBar>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

using RowSignal = void (ComboboxItem::*)(ComboboxItem *);

QString cameraStateName(int state)
{
    const char *key = QMetaEnum::fromType<ComboboxItem::CameraConnectState>().valueToKey(state);
    return key ? QString::fromLatin1(key) : QString();
}

QString micStateName(int state)
{
    const char *key = QMetaEnum::fromType<ComboboxItem::MicConnectState>().valueToKey(state);
    return key ? QString::fromLatin1(key) : QString();
}

int toNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

bool isOnlineState(int state)
{
    return state == 1 || state == 3 || state == 4 || state == 51 || state == 52;
}

template <typename Reporter>
int codeOf(const char *key)
{
    return QMetaEnum::fromType<typename Reporter::EVENT>().keyToValue(key);
}

const char *const kLinkMoreText = "QLabel {font:18px;color:%1;background-color:transparent;}";
const char *const kLinkMoreIcon =
    "QLabel {border-image: url(:/resource/%1.png);border:0px;background-color:transparent;margin-top:2px;}";

} // namespace

DeviceListWidget::DeviceListWidget(DBManager *manager, bool showCameraName, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DeviceListWidget)
    , settings(new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat))
    , usageReporter(BigDataGA4::RequireBigData())
    , manager(manager)
    , editDialogIp(new DeviceEditDialogIp)
    , editDialogUsb(new DeviceEditDialogUsb)
    , priorityDialog(new PriorityInfoDialog)
    , deleteDialog(new DeleteConfirmDialog)
    , showCameraName(showCameraName)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    applyShadow();
    ui->listWidget->verticalScrollBar()->setFixedWidth(8);
    hide();
    readGroups();

    connect(ui->listWidget, &QAbstractItemView::clicked, this, &DeviceListWidget::on_listWidget_clicked);
    connect(ui->listWidget, &ComplexListWidget::emitScrollbarValueChanged, this,
            &DeviceListWidget::listWidgetScrollbarValueChanged);
    connect(ui->listWidget, &ComplexListWidget::emitHoverMove, this, &DeviceListWidget::listWidgetHoverMove);
    connect(ui->listWidget, &ComplexListWidget::emitHoverLeave, this, &DeviceListWidget::listWidgetHoverLeave);
    connect(ui->labelHelp, &QPushButton::clicked, this, &DeviceListWidget::on_labelHelp_clicked);
    connect(ui->SetPresetToolButton, &QToolButton::clicked, this, &DeviceListWidget::on_SetPresetToolButton_clicked);
    connect(ui->btnLinkMore, &QPushButton::pressed, this, &DeviceListWidget::btnLinkMorePressed);
    connect(ui->btnLinkMore, &QPushButton::clicked, this, &DeviceListWidget::btnLinkMoreClicked);
    ui->btnLinkMore->installEventFilter(this);
    wireDialogs();

    isHoverChangeAllow = true;
    hasPermission = true;
    ui->actionWidget->setRow(-1);
    ui->actionWidget->hide();
    setAttribute(Qt::WA_Hover, true);
    ui->RestrictedLinkMoreWidget->hide();
    ui->RestrictedSetPresetWidget->hide();
}

DeviceListWidget::~DeviceListWidget()
{
    // The dialogs outlive nothing of the panel: no report reaches it while
    // they and the log-in prompts go.
    for (QObject *dialog : std::initializer_list<QObject *>{editDialogIp.get(), editDialogUsb.get(),
                                                           priorityDialog.get(), deleteDialog.get()})
        disconnect(dialog, nullptr, this, nullptr);
    for (MicAccountDialog *dialog : qAsConst(micAccountDialogList))
        disconnect(dialog, nullptr, this, nullptr);
}

void DeviceListWidget::wireDialogs()
{
    ActionWidget *popup = ui->actionWidget;
    connect(popup, &ActionWidget::emitEditButtonClick, this, &DeviceListWidget::actionWidgetEditButtonClick);
    connect(popup, &ActionWidget::emitDeleteButtonClick, this, &DeviceListWidget::actionWidgetDeleteButtonClick);
    connect(popup, &ActionWidget::emitPriorityButtonClick, this, &DeviceListWidget::actionWidgetPriorityButtonClick);
    // Direct: the fields and the row are read before the dialogs close.
    connect(editDialogIp.get(), &DeviceEditDialogIp::emitSaveEdit, this, &DeviceListWidget::saveEdit,
            Qt::DirectConnection);
    connect(editDialogUsb.get(), &DeviceEditDialogUsb::emitSaveEdit, this, &DeviceListWidget::saveEdit,
            Qt::DirectConnection);
    connect(editDialogIp.get(), &DeviceEditDialogIp::emitClose, this, &DeviceListWidget::hideActionButton);
    connect(editDialogUsb.get(), &DeviceEditDialogUsb::emitClose, this, &DeviceListWidget::hideActionButton);
    connect(deleteDialog.get(), &DeleteConfirmDialog::delComboItem, this, &DeviceListWidget::deleteComboItem,
            Qt::DirectConnection);
    connect(deleteDialog.get(), &DeleteConfirmDialog::emitHoverChangeAllow, this,
            &DeviceListWidget::setIsHoverChangeAllow);
    connect(priorityDialog.get(), &PriorityInfoDialog::emitHoverChangeAllow, this,
            &DeviceListWidget::setIsHoverChangeAllow);
}

void DeviceListWidget::applyShadow()
{
    auto *shadow = new QGraphicsDropShadowEffect(ui->SelectDeviceLabel);
    shadow->setBlurRadius(3);
    shadow->setOffset(1, 1.7);
    shadow->setColor(QColor(0, 0, 0, 191));
    ui->SelectDeviceLabel->setGraphicsEffect(shadow);
}

void DeviceListWidget::log(const QString &function, const QString &message) const
{
    Util::writeLog(function, message, false, TraceHub::MAJOR_MSG);
}

void DeviceListWidget::readGroups()
{
    deviceList.clear();
    if (manager)
        manager->getDevice(deviceList);
}

void DeviceListWidget::generateDeviceList()
{
    readGroups();
    // Rows that no longer match the groups would send every state report
    // to the wrong group or drop it: they are built again.
    if (!rowsMatchGroups())
        updateAllItems(false);
}

void DeviceListWidget::setDeviceList(const QList<PTZDevice> &list)
{
    removeAllRows();
    deviceList = list;
    if (!deviceList.isEmpty())
        updateAllItems(true);
}

int DeviceListWidget::rowCount() const
{
    return ui->listWidget->count();
}

ComboboxItem *DeviceListWidget::rowAt(int index) const
{
    return ui->listWidget->getItemByRow(index);
}

ComplexListWidget *DeviceListWidget::listWidget() const
{
    return ui->listWidget;
}

QPushButton *DeviceListWidget::linkMoreButton() const
{
    return ui->btnLinkMore;
}

ActionWidget *DeviceListWidget::actionWidget() const
{
    return ui->actionWidget;
}

QWidget *DeviceListWidget::restrictedLinkMoreWidget() const
{
    return ui->RestrictedLinkMoreWidget;
}

QWidget *DeviceListWidget::restrictedSetPresetWidget() const
{
    return ui->RestrictedSetPresetWidget;
}

QWidget *DeviceListWidget::helpButton() const
{
    return ui->labelHelp;
}

bool DeviceListWidget::rowsMatchGroups() const
{
    return ui->listWidget->count() == deviceList.size();
}

ComboboxItem *DeviceListWidget::rowOfDevice(int deviceId) const
{
    for (int i = 0; i < deviceList.size(); ++i) {
        if (int(deviceList.at(i).did) == deviceId)
            return rowAt(i);
    }
    return nullptr;
}

void DeviceListWidget::removeAllRows()
{
    ComplexListWidget *list = ui->listWidget;
    while (list->count() > 0) {
        QListWidgetItem *item = list->item(0);
        if (auto *row = qobject_cast<ComboboxItem *>(list->itemWidget(item))) {
            disconnect(row, static_cast<RowSignal>(&ComboboxItem::toggleRecordClicked), this, nullptr);
            disconnect(row, &ComboboxItem::emitActionButtonClicked, this, nullptr);
            list->removeItemWidget(item);
            row->setListWidgetItem(nullptr);
            row->deleteLater();
        }
        delete list->takeItem(0);
    }
    list->clear();
}

void DeviceListWidget::updateList()
{
    ++listUpdates;
    removeAllRows();
    readGroups();
    if (!deviceList.isEmpty())
        updateAllItems(true);

    int stored = settings->value(QStringLiteral("indexSelected"), 0).toInt();
    if (stored < 0 || stored > kMaxIndex || stored >= deviceList.size()) {
        log(QStringLiteral("updateList"),
            QStringLiteral("DeviceListWidget .. updateList ..  indexSelected should be recorrected .. "
                           "indexSelected in file=%1")
                .arg(stored));
        stored = 0;
    }
    currentIndex = stored;
    writeCurrentIndex(currentIndex);
    log(QStringLiteral("updateList"),
        QStringLiteral("DeviceListWidget .. updateList .. currentIndex= %1").arg(currentIndex));
    if (!deviceList.isEmpty()) {
        QTimer::singleShot(0, this, [this]() { markCurrentRow(currentIndex, true); });
    }
}

QString DeviceListWidget::cameraLabel(const QString &cameraName, const QString &cameraIp) const
{
    if (!cameraName.isEmpty() && (Util::getCameraModelSupportedValue(cameraName) != 0 || showCameraName))
        return cameraName;
    return cameraIp;
}

bool DeviceListWidget::priorityMarked(int deviceId)
{
    bool marked = false;
    bool stale = false;
    Util::beginGroup(settings.get(), QStringLiteral("Priority"));
    if (settings->contains(QStringLiteral("PriorityDeviceId"))) {
        const int priority = settings->value(QStringLiteral("PriorityDeviceId"), -1).toInt();
        if (priority < 0) {
            settings->remove(QStringLiteral("PriorityDeviceId"));
            stale = true;
        }
        else
            marked = priority == deviceId;
    }
    if (settings->contains(QStringLiteral("PinDeviceId"))) {
        settings->remove(QStringLiteral("PinDeviceId"));
        stale = true;
    }
    settings->endGroup();
    if (stale)
        settings->sync();
    return marked;
}

void DeviceListWidget::fillRow(ComboboxItem *row, const PTZDevice &group, int index)
{
    row->setLinkName(group.deviceName);
    row->setCamName(cameraLabel(group.cameraName, group.cameraIP));
    row->setCamIP(group.cameraIP);
    row->setMicName(QStringLiteral("MIC"));
    row->setMicIP(group.MicIP);

    const bool enabled = group.linkState == QLatin1String("true")
        && (group.remoteControl == QLatin1String("false") || group.remoteControl.isEmpty());
    row->setTextColor(enabled);
    row->setLinkEnabled(enabled);

    row->setMicStatus(0);
    row->setCamDeviceID(int(group.did));
    row->setDeviceTbCamDid(group.deviceTbCamDid);
    row->setPrioritization(group.prioritization);
    row->setDeviceTbCamDid2(group.deviceTbCamDid2);
    const int ct = toNumber(group.connectType);
    row->setConnectType(ct);
    row->setChNum(toNumber(group.chNum));
    row->setCamStatus(0, ct, QStringLiteral("OFFLINE: init"));

    row->setDivider2Visibility(index == deviceList.size() - 1);
    row->setSelectFrameVisibility(index == currentIndex);
    row->setPriorityIndicatorVisibility(priorityMarked(int(group.did)));

    connect(row, static_cast<RowSignal>(&ComboboxItem::toggleRecordClicked), this,
            &DeviceListWidget::toggleRecordClicked);
    connect(row, &ComboboxItem::emitActionButtonClicked, this, &DeviceListWidget::actionButtonClicked);

    const int did = int(group.did);
    for (const OnlineItem &entry : qAsConst(onlineMicList)) {
        if (entry.deviceId == did && ComboboxItem::keepsMicState(entry.status))
            row->setMicStatus(entry.status);
    }
    const bool remote = group.remoteControl == QLatin1String("true");
    for (const OnlineItem &entry : qAsConst(onlineCameraList)) {
        if (entry.deviceId != did)
            continue;
        switch (entry.status) {
        case 1:
            if (remote)
                row->setCamStatus(0, ct, QStringLiteral("OFFLINE: online, online item but remote control is true"));
            else
                row->setCamStatus(1, ct, QStringLiteral("ONLINE: online item"));
            break;
        case 2:
            row->setCamStatus(2, ct, QStringLiteral("WITHOUT_LOGIN: without_login, online item"));
            break;
        case 3:
        case 52:
            if (remote)
                row->setCamStatus(0, ct, QStringLiteral("OFFLINE: onair, online item but remote control is true"));
            else
                row->setCamStatus(3, ct, QStringLiteral("ONAIR: online item"));
            break;
        case 4:
        case 51:
            if (remote)
                row->setCamStatus(0, ct, QStringLiteral("OFFLINE: virtual, online item but remote control is true"));
            else
                row->setCamStatus(4, ct, QStringLiteral("VIRTUAL: online item"));
            break;
        default:
            break;
        }
    }
}

void DeviceListWidget::updateAllItems(bool build)
{
    ++allItemUpdates;
    // A refresh needs one row per group; after the database lost or gained
    // a group the rows are built again instead of guessing which to skip.
    if (!build && !rowsMatchGroups()) {
        removeAllRows();
        build = true;
    }
    for (int i = 0; i < deviceList.size(); ++i) {
        ComboboxItem *row = nullptr;
        if (build) {
            row = new ComboboxItem(this);
        } else {
            row = rowAt(i);
            disconnect(row, static_cast<RowSignal>(&ComboboxItem::toggleRecordClicked), this, nullptr);
            disconnect(row, &ComboboxItem::emitActionButtonClicked, this, nullptr);
        }
        fillRow(row, deviceList.at(i), i);
        if (build)
            ui->listWidget->addItem(row);
    }
    ui->listWidget->viewport()->update();
}

void DeviceListWidget::updateItem(int index, QString deviceName, QString cameraName, QString micIp,
                                  QString cameraIp)
{
    ComboboxItem *row = rowAt(index);
    if (!row)
        return;
    lastUpdate = QStringList{QString::number(index), deviceName, cameraName, micIp, cameraIp};
    if (!deviceName.isEmpty())
        row->setLinkName(deviceName);
    row->setCamName(cameraLabel(cameraName, cameraIp));
    if (!micIp.isEmpty())
        row->setMicIP(micIp);
    row->setCamIP(cameraIp);
}

void DeviceListWidget::sendUsage(const char *key, const QVariant &data1)
{
    const QVariant none(-1);
    emit emitSendUsageData(codeOf<BigData>(key), data1, none, none, none, none, none);
    if (usageReporter)
        emit usageReporter->sendCommand(codeOf<BigDataGA4>(key), data1, none, none, none, none, none);
}

void DeviceListWidget::updateCameraState(int index, int state, QString reason)
{
    if (index < 0 || index >= deviceList.size() || !rowsMatchGroups())
        return;
    const PTZDevice &group = deviceList.at(index);
    const int did = int(group.did);
    cameraStateTexts.insert(did, reason);
    ComboboxItem *first = rowOfDevice(did);
    const int current = first ? first->getCamStatus() : 0;
    if (current == state) {
        if (isOnlineState(state))
            addCameraOnlineArray(did, state);
        else if (state == 0 || state == 50)
            deleteCameraOnlineArray(did);
        return;
    }
    log(QStringLiteral("updateCameraState"),
        QStringLiteral("=> updateCameraState .. deviceId=%1, connectState=%2, reason=%3").arg(did).arg(state).arg(reason));
    ComboboxItem *row = rowAt(index);
    row->setCamDeviceID(did);
    row->setDeviceTbCamDid(group.deviceTbCamDid);
    row->setPrioritization(group.prioritization);
    row->setDeviceTbCamDid2(group.deviceTbCamDid2);
    row->setDeviceTbMicDid(group.deviceTbMicDid);
    const int ct = toNumber(group.connectType);
    row->setConnectType(ct);

    if (state == 0 || state == 50) {
        row->setCamStatus(state, ct, QStringLiteral("OFFLINE: updateCameraState"));
        deleteCameraOnlineArray(did);
        emit updateAutoFocusState(did);
    } else if (isOnlineState(state)) {
        if (row->getCamStatus() != state) {
            const QString kind = row->getConnectType() != 0 ? QStringLiteral("USB") : QStringLiteral("IP");
            sendUsage("Event_CamDeviceConnected", kind + QLatin1Char(':') + row->getCamName());
            row->setCamStatus(state, ct, QStringLiteral("ONLINE/VIRTUAL/ONAIR: updateCameraState"));
        }
        addCameraOnlineArray(did, state);
        emit updateAutoFocusState(did);
    } else if (state == 2) {
        row->setCamStatus(2, ct, QStringLiteral("WITHOUT_LOGIN: updateCameraState"));
        addCameraOnlineArray(did, 2);
    } else if (state == 5) {
        row->setCamStatus(5, ct, QStringLiteral("OCCUPIED: updateCameraState"));
    } else if (state == 6) {
        row->setCamStatus(6, ct, QStringLiteral("NOT_ENOUGH: updateCameraState"));
    } else if (state == ComboboxItem::CAMERA_CERTIFICATE_CHANGED) {
        // Not online: the camera refused the link on its certificate. A
        // rebuild shows it offline until its next refusal is reported.
        row->setCamStatus(state, ct, QStringLiteral("CERTIFICATE_CHANGED: updateCameraState"));
        deleteCameraOnlineArray(did);
        emit updateAutoFocusState(did);
    }
    ui->listWidget->viewport()->update();
}

void DeviceListWidget::addCameraOnlineArray(int deviceId, int state)
{
    const QString function = QStringLiteral("addCameraOnlineArray");
    if (isCameraDeviceIdOnline(deviceId)) {
        if (isOnlineInfoLogged)
            log(function, QStringLiteral("+addCameraOnlineArray .. isRepeatDevice .. remove original device item .. "
                                         "deviceId=%1, onlineCameraList size=%2")
                              .arg(deviceId)
                              .arg(onlineCameraList.size()));
        deleteCameraOnlineArray(deviceId);
    }
    onlineCameraList.append(OnlineItem{1, deviceId, state});
    if (isOnlineInfoLogged)
        log(function, QStringLiteral("*****+addCameraOnlineArray .. add .. deviceId=%1, status=%2, size=%3")
                          .arg(deviceId)
                          .arg(cameraStateName(state))
                          .arg(onlineCameraList.size()));
    printOnlineInfo(QStringLiteral("+addCameraOnlineArray"));
}

void DeviceListWidget::deleteCameraOnlineArray(int deviceId)
{
    const QString function = QStringLiteral("deleteCameraOnlineArray");
    if (isOnlineInfoLogged)
        log(function, QStringLiteral("====-deleteCameraOnlineArray .. before deviceId=%1, size=%2")
                          .arg(deviceId)
                          .arg(onlineCameraList.size()));
    for (int i = onlineCameraList.size() - 1; i >= 0; --i) {
        if (onlineCameraList.at(i).deviceId == deviceId)
            onlineCameraList.removeAt(i);
    }
    if (isOnlineInfoLogged)
        log(function, QStringLiteral("====-deleteCameraOnlineArray .. after deviceId=%1, size=%2")
                          .arg(deviceId)
                          .arg(onlineCameraList.size()));
    printOnlineInfo(QStringLiteral("-deleteCameraOnlineArray"));
}

void DeviceListWidget::printOnlineInfo(const QString &caller)
{
    if (!isOnlineInfoLogged)
        return;
    const QString function = QStringLiteral("printOnlineInfo");
    log(function, QStringLiteral("***** <printOnlineInfo> *****"));
    for (const OnlineItem &entry : qAsConst(onlineCameraList))
        log(function, QStringLiteral("***** ") + caller + QStringLiteral(" .. onlineCameraList .. deviceId=")
                          + QString::number(entry.deviceId) + QStringLiteral(", status=")
                          + cameraStateName(entry.status) + QStringLiteral(", size=")
                          + QString::number(onlineCameraList.size()));
    for (const OnlineItem &entry : qAsConst(onlineMicList))
        log(function, QStringLiteral("***** ") + caller + QStringLiteral(" .. onlineMicList .. deviceId=")
                          + QString::number(entry.deviceId) + QStringLiteral(", status=")
                          + micStateName(entry.status) + QStringLiteral(", size=")
                          + QString::number(onlineMicList.size()));
    log(function, QStringLiteral("****************************"));
}

void DeviceListWidget::updateMicState(int index, int state)
{
    if (index < 0 || index >= deviceList.size() || !rowsMatchGroups())
        return;
    const int did = int(deviceList.at(index).did);
    log(QStringLiteral("updateMicState"),
        QStringLiteral("updateMicState .. deviceId=%1, connectState=%2").arg(did).arg(micStateName(state)));
    ComboboxItem *row = rowAt(index);
    if (ComboboxItem::keepsMicState(state)) {
        row->setMicStatus(state);
        for (int i = 0; i < onlineMicList.size(); ++i) {
            if (onlineMicList.at(i).deviceId == did) {
                onlineMicList.removeAt(i);
                break;
            }
        }
        onlineMicList.append(OnlineItem{2, did, state});
    } else {
        row->setMicStatus(0);
        for (int i = onlineMicList.size() - 1; i >= 0; --i) {
            if (onlineMicList.at(i).deviceId == did)
                onlineMicList.removeAt(i);
        }
        closeMicAccountDialog(did);
    }
    emit updateAutoFocusState(did);
    ui->listWidget->viewport()->update();
    printOnlineInfo(QStringLiteral("updateMicState"));
}

int DeviceListWidget::getComboBoxItemState(int deviceId) const
{
    const ComboboxItem *row = rowOfDevice(deviceId);
    return row ? row->getCamStatus() : 0;
}

bool DeviceListWidget::getComboBoxItemEnable(int deviceId) const
{
    const ComboboxItem *row = rowOfDevice(deviceId);
    return row && row->getLinkEnabled();
}

void DeviceListWidget::setComboBoxItemEnable(int deviceId, bool enabled)
{
    if (ComboboxItem *row = rowOfDevice(deviceId)) {
        row->setLinkEnabled(enabled);
        row->setTextColor(enabled);
    }
}

bool DeviceListWidget::isCameraDeviceIdOnline(int deviceId) const
{
    for (const OnlineItem &entry : onlineCameraList) {
        if (entry.deviceId == deviceId)
            return true;
    }
    return false;
}

bool DeviceListWidget::isMicDeviceIdOnline(int deviceId) const
{
    for (const OnlineItem &entry : onlineMicList) {
        if (entry.deviceId == deviceId && entry.status == ComboboxItem::MIC_ONLINE)
            return true;
    }
    return false;
}

void DeviceListWidget::markCurrentRow(int index, bool scroll)
{
    ComboboxItem *target = rowAt(index);
    if (!target)
        return;
    const int count = rowCount();
    for (int row = 0; row < count; ++row)
        rowAt(row)->setSelectFrameVisibility(row == index);
    if (index != count - 1)
        rowAt(count - 1)->setDivider2Visibility(true);
    if (scroll)
        ui->listWidget->scrollToItem(ui->listWidget->item(index), QAbstractItemView::EnsureVisible);
}

void DeviceListWidget::writeCurrentIndex(int index)
{
    settings->setValue(QStringLiteral("indexSelected"), index);
    settings->sync();
}

void DeviceListWidget::changeFocus(int index)
{
    currentIndex = (index < 0 || index > kMaxIndex || index >= deviceList.size()) ? 0 : index;
    markCurrentRow(currentIndex, true);
    emit updatePresetSignToRoot(currentIndex, true);
    writeCurrentIndex(currentIndex);
}

void DeviceListWidget::hideActionPopup()
{
    isHoverChangeAllow = true;
    ui->actionWidget->setRow(-1);
    ui->actionWidget->hide();
}

void DeviceListWidget::hideActionWidget()
{
    ++actionWidgetHides;
    hideActionPopup();
}

void DeviceListWidget::showActionButtonOnly(int row)
{
    const int count = rowCount();
    for (int i = 0; i < count; ++i)
        rowAt(i)->setActionButtonVisibility(i == row && hasPermission);
}

void DeviceListWidget::on_listWidget_clicked(const QModelIndex &index)
{
    const int row = index.row();
    log(QStringLiteral("on_listWidget_clicked"), QStringLiteral("on_listWidget_clicked .. idx=%1").arg(row));
    hideActionPopup();
    showActionButtonOnly(row);
    sendUsage("Event_SelectLink", row);
    currentIndex = row;
    emit updatePresetSignToRoot(row, true);
    markCurrentRow(row, false);
    writeCurrentIndex(currentIndex);
}

void DeviceListWidget::listWidgetScrollbarValueChanged(int value)
{
    Q_UNUSED(value)
    hideActionPopup();
    showActionButtonOnly(-1);
}

void DeviceListWidget::listWidgetHoverMove(int row)
{
    if (!isHoverChangeAllow)
        return;
    ui->actionWidget->hoverChange(-1);
    if (ui->actionWidget->isHidden())
        showActionButtonOnly(row);
}

void DeviceListWidget::listWidgetHoverLeave(int row)
{
    if (row == -1 && isHoverChangeAllow && ui->actionWidget->isHidden())
        showActionButtonOnly(-1);
}

bool DeviceListWidget::event(QEvent *e)
{
    const QEvent::Type type = e->type();
    if (type == QEvent::HoverEnter || type == QEvent::HoverLeave || type == QEvent::HoverMove) {
        const QPoint pos = static_cast<QHoverEvent *>(e)->pos();
        const QRect list = ui->listWidget->geometry();
        const bool inside = pos.x() >= list.x() && pos.x() <= list.x() + list.width() && pos.y() >= list.y()
            && pos.y() <= list.y() + list.height();
        if (!inside && isHoverChangeAllow && ui->actionWidget->isHidden())
            showActionButtonOnly(-1);
    }
    return QWidget::event(e);
}

void DeviceListWidget::showEvent(QShowEvent *e)
{
    isHoverChangeAllow = true;
    emit emitSelectDeviceWidgetShow();
    Util::beginGroup(settings.get(), QStringLiteral("KeepMicCommand"));
    isOnlineInfoLogged = settings->value(QStringLiteral("OnlineDevice"), 0).toInt() == 1;
    settings->endGroup();
    QWidget::showEvent(e);
}

void DeviceListWidget::updateString()
{
    ++retranslations;
    for (const OnlineItem &entry : qAsConst(onlineCameraList)) {
        if (entry.status != ComboboxItem::CAMERA_ONLINE_WITHOUT_LOGIN)
            continue;
        if (ComboboxItem *row = rowOfDevice(entry.deviceId))
            row->setCamName(tr("ACC/PW Error"));
    }
    // The refused states' texts and tool tips.
    for (int i = 0; i < ui->listWidget->count(); ++i) {
        if (auto *row = qobject_cast<ComboboxItem *>(ui->listWidget->itemWidget(ui->listWidget->item(i))))
            row->updateString();
    }
    ui->retranslateUi(this);
    ui->actionWidget->updateString();
}

void DeviceListWidget::permissionChange(bool permission)
{
    hasPermission = permission;
    ui->RestrictedLinkMoreWidget->setVisible(!permission);
    ui->RestrictedSetPresetWidget->setVisible(!permission);
    if (!permission)
        hideActionPopup();
}

int DeviceListWidget::indexOfDevice(int deviceId) const
{
    for (int i = 0; i < deviceList.size(); ++i) {
        if (int(deviceList.at(i).did) == deviceId)
            return i;
    }
    return -1;
}

void DeviceListWidget::hideActionButton()
{
    showActionButtonOnly(-1);
}

void DeviceListWidget::setIsHoverChangeAllow(bool isAllow)
{
    isHoverChangeAllow = isAllow;
    hideActionButton();
}

// ---- The pop-up -------------------------------------------------------

void DeviceListWidget::actionButtonClicked(ComboboxItem *item)
{
    const int row = ui->listWidget->getRowByItem(item);
    if (row < 0)
        return;
    ActionWidget *popup = ui->actionWidget;
    if (popup->isVisible() && popup->getRow() == row) {
        hideActionPopup();
        return;
    }
    popup->setRow(row);
    popup->init();
    popup->setEditButtonEnable(true);

    bool priority = false;
    Util::beginGroup(settings.get(), QStringLiteral("Priority"));
    if (settings->contains(QStringLiteral("PriorityDeviceId")))
        priority = settings->value(QStringLiteral("PriorityDeviceId"), -1).toInt() == item->getCamDeviceID();
    settings->endGroup();
    popup->setPriorityButtonCheck(priority);

    popup->hoverChange(-1);
    popup->move(ui->listWidget->x() + item->x() + 142, ui->listWidget->y() + item->y() + 30);
    if (hasPermission) {
        popup->show();
        popup->raise();
    }
}

void DeviceListWidget::actionWidgetEditButtonClick(int row)
{
    hideActionPopup();
    ComboboxItem *item = rowAt(row);
    if (!item || row < 0 || row >= deviceList.size())
        return;
    const PTZDevice &group = deviceList.at(row);
    editDeviceId = int(group.did);
    if (toNumber(group.connectType) == 0) {
        DeviceEditDialogIp *dialog = editDialogIp.get();
        dialog->updateString();
        dialog->CameraIpLineEdit->setText(item->getCamIP());
        dialog->MicIpLineEdit->setText(item->getMicIP());
        dialog->DeviceNameLineEdit->setText(item->getLinkName());
        dialog->setMicChannelComboboxIndex(group.chNum);
        dialog->setMicBrandComboboxIndex(group.channelPickupMicModel);
        dialog->CameraAccountLineEdit->setText(group.cameraAccount);
        dialog->CameraPasswordLineEdit->setText(group.cameraPassword);
        dialog->setEditIndex(row);
        dialog->buttonHoverEvent();
        dialog->show();
        return;
    }
    DeviceEditDialogUsb *dialog = editDialogUsb.get();
    dialog->updateString();
    dialog->MicIpLineEdit->setText(item->getMicIP());
    dialog->DeviceNameLineEdit->setText(item->getLinkName());
    dialog->setMicChannelComboboxIndex(group.chNum);
    dialog->setMicBrandComboboxIndex(group.channelPickupMicModel);
    for (int i = 0; i < cameraUniqueList.size(); ++i) {
        if (cameraUniqueList.at(i) != group.uniqueID)
            continue;
        dialog->SelectCameraComboBox->setCurrentIndex(i + 1);
        // One delegate serves every opening: the box looks the same. The box
        // deletes the delegate it replaces, so it is set only when not yet
        // in place, and it lives with the box.
        QComboBox *box = dialog->SelectCameraComboBox;
        if (!usbCameraDelegate)
            usbCameraDelegate = new QStyledItemDelegate(box);
        if (box->itemDelegate() != usbCameraDelegate)
            box->setItemDelegate(usbCameraDelegate);
    }
    dialog->setEditIndex(row);
    dialog->buttonHoverEvent();
    dialog->show();
}

void DeviceListWidget::saveEdit(int idx, bool isIpCamera, int chNum, QString micBrand)
{
    if (currentIndex != -1 && idx == currentIndex)
        emit updatePresetSignToRoot(idx, false);
    const int found = indexOfDevice(editDeviceId);
    if (idx != found)
        log(QStringLiteral("saveEdit"),
            QStringLiteral("saveEdit .. warning .. idx=%1, passIdx=%2").arg(idx).arg(found));
    if (found == -1)
        return;
    const PTZDevice &group = deviceList.at(found);
    if (isIpCamera) {
        const DeviceEditDialogIp *d = editDialogIp.get();
        emit saveRecord(editDeviceId, d->CameraIpLineEdit->text(), d->MicIpLineEdit->text(), chNum,
                        d->DeviceNameLineEdit->text().trimmed(), d->CameraAccountLineEdit->text(),
                        d->CameraPasswordLineEdit->text(), group.cameraMAC, micBrand);
    } else {
        const DeviceEditDialogUsb *d = editDialogUsb.get();
        emit saveRecord(editDeviceId, QString(), d->MicIpLineEdit->text(), chNum,
                        d->DeviceNameLineEdit->text().trimmed(), QString(), QString(), group.uniqueID, micBrand);
    }
}

void DeviceListWidget::actionWidgetDeleteButtonClick(int row)
{
    hideActionPopup();
    ComboboxItem *item = rowAt(row);
    if (!item)
        return;
    deleteDialog->setComboboxItem(item);
    deleteDialog->updateString();
    isHoverChangeAllow = false;
    QTimer::singleShot(kDialogDelayMs, this, &DeviceListWidget::showDeleteConfirmDialog);
}

void DeviceListWidget::showDeleteConfirmDialog()
{
    deleteDialog->show();
}

void DeviceListWidget::removeRow(int row)
{
    ComplexListWidget *list = ui->listWidget;
    QListWidgetItem *listItem = list->item(row);
    if (!listItem)
        return;
    if (auto *widget = qobject_cast<ComboboxItem *>(list->itemWidget(listItem))) {
        disconnect(widget, static_cast<RowSignal>(&ComboboxItem::toggleRecordClicked), this, nullptr);
        disconnect(widget, &ComboboxItem::emitActionButtonClicked, this, nullptr);
        list->removeItemWidget(listItem);
        widget->setListWidgetItem(nullptr);
        widget->deleteLater();
    }
    delete list->takeItem(row);
    list->viewport()->update();
}

void DeviceListWidget::deleteComboItem(ComboboxItem *item)
{
    if (!item) {
        // The rows were rebuilt while the question was open: the row asked
        // about is gone, and no other group is deleted in its place.
        log(QStringLiteral("deleteComboItem"), QStringLiteral("deleteComboItem .. the row is gone .. nothing deleted"));
        return;
    }
    const int row = ui->listWidget->getRowByItem(item);
    sendUsage("Event_DeleteLink", row);
    if (row < 0 || row >= deviceList.size())
        return;
    bool changed = false;
    if (currentIndex < 0) {
        currentIndex = 0;
        changed = true;
    } else if (row <= currentIndex) {
        currentIndex = qMax(0, currentIndex - 1);
        changed = true;
    }
    const int did = int(deviceList.at(row).did);
    closeMicAccountDialog(did);
    emit emitDeleteGroup(did);
    removeRow(row);
    readGroups();
    if (!deviceList.isEmpty())
        updateAllItems(false);
    else
        emit changeUI();
    markCurrentRow(currentIndex, changed);
    emit updatePresetSignToRoot(currentIndex, changed);
    writeCurrentIndex(currentIndex);
}

void DeviceListWidget::actionWidgetPriorityButtonClick(int row)
{
    hideActionPopup();
    Util::beginGroup(settings.get(), QStringLiteral("Priority"));
    ComboboxItem *item = rowAt(row);
    if (!item) {
        settings->endGroup();
        return;
    }
    const int did = item->getCamDeviceID();
    if (settings->value(QStringLiteral("PriorityDeviceId"), -1).toInt() == did) {
        settings->remove(QStringLiteral("PriorityDeviceId"));
    } else {
        const QString info = settings->value(QStringLiteral("InfoChecked")).toString();
        if (!settings->contains(QStringLiteral("InfoChecked")) || info == QLatin1String("0")) {
            isHoverChangeAllow = false;
            QTimer::singleShot(kDialogDelayMs, this, &DeviceListWidget::showPriorityInfoDialog);
            priorityDialog->updateString();
        }
        sendUsage("Event_Priority", -1);
        settings->setValue(QStringLiteral("PriorityDeviceId"), QString::number(did));
    }
    settings->endGroup();
    settings->sync();
    emit emitPriorityIndexChange();
    updateAllItems(false);
}

void DeviceListWidget::showPriorityInfoDialog()
{
    priorityDialog->show();
}

// ---- The switch ---------------------------------------------------------

void DeviceListWidget::toggleRecordClicked(ComboboxItem *item)
{
    if (!item)
        return;
    const bool enabled = item->getLinkEnabled();
    const int row = ui->listWidget->getRowByItem(item);
    const int did = item->getCamDeviceID();
    sendUsage(enabled ? "Event_EnableLink" : "Event_DisableLink", row);
    log(QStringLiteral("toggleRecordClicked"), QStringLiteral("toggleRecordClicked .. idx=%1, deviceId=%2, enable=%3")
                                                   .arg(row)
                                                   .arg(did)
                                                   .arg(enabled ? 1 : 0));
    if (!enabled)
        closeMicAccountDialog(did);
    emit emitUpdateRemoteControl(false);
    emit updateOtherLinkData(did);
    emit updateLinkConnect(did, enabled, enabled);
    emit updateLinkData(did, enabled);
}

void DeviceListWidget::triggerToggleRecordClicked(bool state, int row)
{
    QList<ComboboxItem *> rows;
    if (row == -2) {
        for (int i = 0; i < rowCount(); ++i)
            rows.append(rowAt(i));
    } else if (row >= 0 && row < rowCount()) {
        rows.append(rowAt(row));
    }
    for (ComboboxItem *item : qAsConst(rows)) {
        if (!item || item->getLinkEnabled() == state)
            continue;
        item->setLinkEnabled(state);
        item->setTextColor(state);
        emit item->toggleRecordClicked(item);
    }
}

// ---- Buttons ------------------------------------------------------------

void DeviceListWidget::on_SetPresetToolButton_clicked()
{
    if (currentIndex < 0 || currentIndex >= deviceList.size()) {
        log(QStringLiteral("on_SetPresetToolButton_clicked"),
            QStringLiteral("on_SetPresetToolButton_clicked .. currentIndex = -1 .. return"));
        return;
    }
    sendUsage("Event_SetPreset", currentIndex);
    const PTZDevice &group = deviceList.at(currentIndex);
    if (toNumber(group.connectType) == 0)
        emit openDeviceWebSignal(currentIndex);
    else
        emit showSettingToolSignal(group.cameraID);
}

void DeviceListWidget::on_labelHelp_clicked()
{
    emit sendHelpInfoClick();
}

void DeviceListWidget::setLinkMoreLook(const QString &textColour, const QString &icon)
{
    ui->labelLinkMore->setStyleSheet(QString::fromLatin1(kLinkMoreText).arg(textColour));
    ui->labelLinkMoreIcon->setStyleSheet(QString::fromLatin1(kLinkMoreIcon).arg(icon));
}

void DeviceListWidget::btnLinkMoreEnter()
{
    setLinkMoreLook(QStringLiteral("#ffffff"), QStringLiteral("add_hover"));
}

void DeviceListWidget::btnLinkMorePressed()
{
    setLinkMoreLook(QStringLiteral("#44b3ff"), QStringLiteral("add_pressed"));
}

void DeviceListWidget::btnLinkMoreClicked()
{
    setLinkMoreLook(QStringLiteral("#ffffff"), QStringLiteral("add_hover"));
}

void DeviceListWidget::btnLinkMoreLeave()
{
    setLinkMoreLook(QStringLiteral("#8c8c8c"), QStringLiteral("add_normal"));
}

bool DeviceListWidget::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ui->btnLinkMore) {
        if (e->type() == QEvent::Enter)
            btnLinkMoreEnter();
        else if (e->type() == QEvent::Leave)
            btnLinkMoreLeave();
    }
    return QWidget::eventFilter(watched, e);
}

void DeviceListWidget::handleWindowFlagChanged(bool onTop)
{
    UtilWidgets::windowFlagChanged(deleteDialog.get(), onTop);
    UtilWidgets::windowFlagChanged(editDialogIp.get(), onTop);
    UtilWidgets::windowFlagChanged(editDialogUsb.get(), onTop);
    UtilWidgets::windowFlagChanged(priorityDialog.get(), onTop);
}

// ---- Microphone log-in prompts ----------------------------------------

void DeviceListWidget::micAccountNg(int deviceId)
{
    const int i = indexOfDevice(deviceId);
    if (i < 0)
        return;
    micAccountRequests.append(deviceId);
    updateMicState(i, ComboboxItem::MIC_NG);
    if (isWindowMinimized)
        return;
    for (MicAccountDialog *open : qAsConst(micAccountDialogList)) {
        if (open->getDeviceId() == deviceId)
            return;
    }
    const PTZDevice &group = deviceList.at(i);
    auto *dialog = new MicAccountDialog(this);
    connect(dialog, &MicAccountDialog::emitUpdateMicAccount, this, &DeviceListWidget::updateMicAccount);
    connect(dialog, &MicAccountDialog::emitMicAccountDialogClosed, this, &DeviceListWidget::micAccountDialogClosed);
    dialog->setInfo(deviceId, group.deviceName, group.MicIP);
    micAccountDialogList.append(dialog);
    QTimer::singleShot(kMicPromptDelayMs, this, [this, deviceId]() {
        for (MicAccountDialog *listed : qAsConst(micAccountDialogList)) {
            if (listed->getDeviceId() == deviceId) {
                listed->show();
                return;
            }
        }
    });
}

void DeviceListWidget::updateMicAccount(int deviceId, QString username, QString password, bool isUpdate)
{
    if (isUpdate)
        emit emitUpdateMicAccount(deviceId, username, password);
}

void DeviceListWidget::micAccountDialogClosed(int deviceId)
{
    for (int i = 0; i < micAccountDialogList.size(); ++i) {
        MicAccountDialog *dialog = micAccountDialogList.at(i);
        if (dialog->getDeviceId() != deviceId)
            continue;
        micAccountDialogList.removeAt(i);
        disconnect(dialog, nullptr, this, nullptr);
        dialog->deleteLater();
        return;
    }
}

void DeviceListWidget::closeMicAccountDialog(int deviceId)
{
    for (MicAccountDialog *dialog : qAsConst(micAccountDialogList)) {
        if (dialog->getDeviceId() == deviceId) {
            dialog->close();
            return;
        }
    }
}

void DeviceListWidget::appendSettingToolText(const QString &text)
{
    ui->textBrowser->append(text);
}
