#include "devicelist/DeviceListWidget.h"

#include "ui_DeviceListWidget.h"

#include "database/DBManager.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QGraphicsDropShadowEffect>
#include <QHoverEvent>
#include <QListWidgetItem>
#include <QMetaEnum>
#include <QScrollBar>
#include <QSettings>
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

} // namespace

DeviceListWidget::DeviceListWidget(DBManager *manager, bool showCameraName, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DeviceListWidget)
    , settings(new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat))
    , manager(manager)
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
    connect(ui->labelHelp, &QPushButton::clicked, this, &DeviceListWidget::sendHelpInfoClick);

    isHoverChangeAllow = true;
    hasPermission = true;
    actionRow = -1;
    ui->actionWidget->hide();
    setAttribute(Qt::WA_Hover, true);
    ui->RestrictedLinkMoreWidget->hide();
    ui->RestrictedSetPresetWidget->hide();
}

DeviceListWidget::~DeviceListWidget() = default;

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

QWidget *DeviceListWidget::actionWidget() const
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
            &DeviceListWidget::rowSwitchClicked);
    connect(row, &ComboboxItem::emitActionButtonClicked, this, &DeviceListWidget::rowActionClicked);

    const int did = int(group.did);
    for (const OnlineItem &entry : qAsConst(onlineMicList)) {
        if (entry.deviceId == did && (entry.status == 1 || entry.status == 2))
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

void DeviceListWidget::sendUsage(int code, const QVariant &data1)
{
    const QVariant none(-1);
    emit emitSendUsageData(code, data1, none, none, none, none, none);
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
            sendUsage(kEventCamDeviceConnected, kind + QLatin1Char(':') + row->getCamName());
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
    if (state == 1 || state == 2) {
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
        // The group's microphone log-in prompt closes here once the row
        // actions own those prompts.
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
    actionRow = -1;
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
    sendUsage(kEventSelectLink, row);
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
    ui->retranslateUi(this);
}

void DeviceListWidget::permissionChange(bool permission)
{
    hasPermission = permission;
    ui->RestrictedLinkMoreWidget->setVisible(!permission);
    ui->RestrictedSetPresetWidget->setVisible(!permission);
    if (!permission)
        hideActionPopup();
}

void DeviceListWidget::rowSwitchClicked(ComboboxItem *row)
{
    int index = -1;
    for (int i = 0; i < rowCount(); ++i) {
        if (rowAt(i) == row)
            index = i;
    }
    if (index < 0 || index >= deviceList.size())
        return;
    const bool enabled = row->getLinkEnabled();
    const int did = int(deviceList.at(index).did);
    sendUsage(enabled ? kEventEnableLink : kEventDisableLink, index);
    log(QStringLiteral("toggleRecordClicked"), QStringLiteral("toggleRecordClicked .. idx=%1, deviceId=%2, enable=%3")
                                                   .arg(index)
                                                   .arg(did)
                                                   .arg(enabled ? 1 : 0));
    emit emitUpdateRemoteControl(false);
    emit updateOtherLinkData(did);
    emit updateLinkConnect(did, enabled, enabled);
    emit updateLinkData(did, enabled);
}

void DeviceListWidget::triggerToggleRecordClicked(bool enable, int row)
{
    QList<ComboboxItem *> rows;
    if (row == -2) {
        for (int i = 0; i < rowCount(); ++i)
            rows << rowAt(i);
    } else if (row >= 0 && row < rowCount()) {
        rows << rowAt(row);
    }
    for (ComboboxItem *item : qAsConst(rows)) {
        if (!item || item->getLinkEnabled() == enable)
            continue;
        item->setLinkEnabled(enable);
        item->setTextColor(enable);
        emit item->toggleRecordClicked(item);
    }
}

void DeviceListWidget::rowActionClicked(ComboboxItem *row)
{
    Q_UNUSED(row)
}
