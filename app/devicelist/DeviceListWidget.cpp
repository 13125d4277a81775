/*
 * Keeps a list of groups and one row widget per group, where row i stands for deviceList[i];
 * lookups by device id depend on that shared index. readGroups() or setDeviceList() loads the
 * groups, updateAllItems() builds or refreshes the rows, and fillRow() puts the last known camera
 * and microphone states on them. Selecting a row moves the frame, announces the index with
 * updatePresetSignToRoot and stores it in the settings file. The action button of a row follows
 * the pointer only while isHoverChangeAllow is set and the action popup is hidden.
 */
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

#include <QGraphicsDropShadowEffect>
#include <QHoverEvent>
#include <QListWidgetItem>
#include <QMetaEnum>
#include <QScrollBar>
#include <QSettings>
#include <QTextDocument>
#include <QTimer>

namespace {

using RowSignal = void (ComboboxItem::*)(ComboboxItem *);

// Looks an event up by name in the reporter's own EVENT enum, so one key can stand for different
// numbers in two reporters. keyToValue() returns -1 for a name the enum does not have.
template <typename Reporter>
int codeOf(const char *key)
{
    return QMetaEnum::fromType<typename Reporter::EVENT>().keyToValue(key);
}

} // namespace

// The dialogs are created without a parent, so they are freed through their smart pointers and not
// by Qt's object tree. Only the groups are loaded here: with 3 groups there are still 0 rows, and
// the first generateDeviceList() sees the mismatch and builds them.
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
    // A plain QWidget subclass paints a style-sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    applyShadow();
    ui->listWidget->verticalScrollBar()->setFixedWidth(8);
    // Beyond this number of blocks the document drops its oldest ones, so the text cannot grow
    // without limit.
    ui->textBrowser->document()->setMaximumBlockCount(kSettingToolTextBlocks);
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
    // Without this attribute Qt sends the panel no hover events, and event() could not tell that
    // the pointer has left the list.
    setAttribute(Qt::WA_Hover, true);
    ui->RestrictedLinkMoreWidget->hide();
    ui->RestrictedSetPresetWidget->hide();
}

// Each disconnect() names neither signal nor slot and so removes every connection from that dialog
// to the panel, while connections to other objects stay.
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
    // Closing an edit dialog only hides the action buttons. The delete and priority dialogs report
    // to setIsHoverChangeAllow(), which hides them too but also sets the hover permission.
    connect(editDialogIp.get(), &DeviceEditDialogIp::emitClose, this, &DeviceListWidget::hideActionButton);
    connect(editDialogUsb.get(), &DeviceEditDialogUsb::emitClose, this, &DeviceListWidget::hideActionButton);
    // The direct call uses the row pointer before control returns to the event loop, where a row
    // given to deleteLater() would be destroyed. The pointer can be null.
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

// Empty text, text that is no number and a value too large for int all give 0; "24" gives 24.
int DeviceListWidget::toNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Only deviceList changes here, not the rows, so a caller has to bring the two back into step.
// Without a manager the list is left empty.
void DeviceListWidget::readGroups()
{
    deviceList.clear();
    if (manager)
        manager->getDevice(deviceList);
}

// When the counts agree, the rows keep their present content. Passing false is enough for a
// mismatch, because updateAllItems() finds it again, empties the list and switches to building.
void DeviceListWidget::generateDeviceList()
{
    readGroups();
    // Rows that no longer match the groups would send every state report
    // to the wrong group or drop it: they are built again.
    if (!rowsMatchGroups())
        updateAllItems(false);
}

// Takes the given groups as they are, without asking the database. The old rows go first, since
// updateAllItems(true) appends and would otherwise leave them in front of the new ones.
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

// Compares only the numbers: one group exchanged for another still counts as a match.
bool DeviceListWidget::rowsMatchGroups() const
{
    return ui->listWidget->count() == deviceList.size();
}

// Finds the group's index by its id and takes the row at that same index, so the answer is right
// only while rows and groups are in step. An unknown id gives null.
ComboboxItem *DeviceListWidget::rowOfDevice(int deviceId) const
{
    for (int i = 0; i < deviceList.size(); ++i) {
        if (int(deviceList.at(i).did) == deviceId)
            return rowAt(i);
    }
    return nullptr;
}

// Each row is disconnected first, so it can report nothing on its way out. Its pointer to the list
// item is cleared because the item is deleted at once, while the row lives on until the event loop
// runs. deleteLater() also allows this to be called from a slot of the row's own signal.
// takeItem() hands the item to the caller, hence the delete.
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

// Rebuilds everything from the database and then restores the stored selection. The rows are built
// while currentIndex still has its former value, so fillRow() may frame another row; the
// markCurrentRow() call at the end corrects that.
void DeviceListWidget::updateList()
{
    ++listUpdates;
    removeAllRows();
    readGroups();
    if (!deviceList.isEmpty())
        updateAllItems(true);

    int stored = settings->value(QStringLiteral("indexSelected"), 0).toInt();
    // A stored 5 with 3 groups fails the last test and becomes 0, and the 0 is written back. With
    // no groups any stored value fails, so the index is 0 there as well.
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
        // Deferred until control is back in the event loop, after the rows have been added.
        // currentIndex is read when the timer fires, not now, and with the panel as context the
        // call is dropped if the panel is gone by then.
        QTimer::singleShot(0, this, [this]() { markCurrentRow(currentIndex, true); });
    }
}

// A name is shown only if its model is supported or showCameraName is set. An empty name gives the
// address even with showCameraName set.
QString DeviceListWidget::cameraLabel(const QString &cameraName, const QString &cameraIp) const
{
    if (!cameraName.isEmpty() && (Util::getCameraModelSupportedValue(cameraName) != 0 || showCameraName))
        return cameraName;
    return cameraIp;
}

// Tells whether this group holds the priority, and tidies the settings on the way: a negative
// priority id and any PinDeviceId entry are removed. With 7 stored, only the group with id 7 is
// marked; with nothing stored, none is.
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
    // The group has to be closed before anything else uses the settings object: left open, a later
    // indexSelected would be looked up under Priority.
    settings->endGroup();
    // The file is synchronised only when an entry was removed, since this runs once for every row
    // filled.
    if (stale)
        settings->sync();
    return marked;
}

// Sets a row back to a known start, with microphone status 0 and camera offline, and then applies
// the entries of the two online lists. The reset matters for a reused row, which would otherwise
// keep a state that no entry supports any more. A reused row must arrive with its signals
// disconnected, or each click would be delivered twice.
void DeviceListWidget::fillRow(ComboboxItem *row, const PTZDevice &group, int index)
{
    row->setLinkName(group.deviceName);
    row->setCamName(cameraLabel(group.cameraName, group.cameraIP));
    row->setCamIP(group.cameraIP);
    row->setMicName(QStringLiteral("MIC"));
    row->setMicIP(group.MicIP);

    // linkState "true" with an empty or "false" remoteControl enables the row; "true" for both
    // leaves it disabled.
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
    // The loop does not stop at the first hit, so the last fitting entry decides. Statuses that
    // keepsMicState() rejects leave the row as it was.
    for (const OnlineItem &entry : qAsConst(onlineMicList)) {
        if (entry.deviceId == did && ComboboxItem::keepsMicState(entry.status))
            row->setMicStatus(entry.status);
    }
    const bool remote = group.remoteControl == QLatin1String("true");
    for (const OnlineItem &entry : qAsConst(onlineCameraList)) {
        if (entry.deviceId != did)
            continue;
        // Several incoming codes share one row state: 3 and 52 become 3, 4 and 51 become 4. A
        // group under remote control is shown as offline (0) for these and for 1, while 2 is shown
        // either way. Other codes change nothing.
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

// With build set, new rows are appended, so the list has to be empty before the call. Without it,
// the existing rows are filled again in place.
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
            // fillRow() connects both signals again, so the old connections have to go first.
            disconnect(row, static_cast<RowSignal>(&ComboboxItem::toggleRecordClicked), this, nullptr);
            disconnect(row, &ComboboxItem::emitActionButtonClicked, this, nullptr);
        }
        fillRow(row, deviceList.at(i), i);
        if (build)
            ui->listWidget->addItem(row);
    }
    ui->listWidget->viewport()->update();
}

// An empty device name or microphone address means no change, while camera name and address are
// always replaced, even by empty text. Only the row is altered; deviceList keeps its old values.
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

// Sends one event to two receivers, each with the code from its own enum. Only the first data
// field is used; the other five carry -1.
void DeviceListWidget::sendUsage(const char *key, const QVariant &data1)
{
    const QVariant none(-1);
    emit emitSendUsageData(codeOf<BigData>(key), data1, none, none, none, none, none);
    if (usageReporter)
        emit usageReporter->sendCommand(codeOf<BigDataGA4>(key), data1, none, none, none, none, none);
}

// Takes out one row in the same order as removeAllRows(). The rows below move up by one, while
// deviceList and currentIndex are left alone, so row i matches group i again only after the group
// is removed as well.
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

// Frames one row and clears the frame of the others. If there is no such row, nothing changes and
// the old frame stays. With 4 rows and index 1, row 1 gets the frame and row 3 its divider; when
// the last row itself is chosen, its divider is left as it is.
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

// The key is written relative to the current settings group, so this must not run between
// beginGroup() and endGroup().
void DeviceListWidget::writeCurrentIndex(int index)
{
    settings->setValue(QStringLiteral("indexSelected"), index);
    settings->sync();
}

// An index outside the list falls back to 0. With no groups there is no row to frame, but 0 is
// still announced and stored.
void DeviceListWidget::changeFocus(int index)
{
    currentIndex = (index < 0 || index > kMaxIndex || index >= deviceList.size()) ? 0 : index;
    markCurrentRow(currentIndex, true);
    emit updatePresetSignToRoot(currentIndex, true);
    writeCurrentIndex(currentIndex);
}

// Hiding the popup also allows hover changes again; otherwise the action buttons would stop
// following the pointer once it is gone.
void DeviceListWidget::hideActionPopup()
{
    isHoverChangeAllow = true;
    ui->actionWidget->setRow(-1);
    ui->actionWidget->hide();
}

// Counts only the calls that come through this method; the panel's own handlers call
// hideActionPopup() and leave the counter alone.
void DeviceListWidget::hideActionWidget()
{
    ++actionWidgetHides;
    hideActionPopup();
}

// Every row is set on each call, so at most one button can be visible. -1 matches no row and hides
// them all, as does a lack of permission for whatever row is given.
void DeviceListWidget::showActionButtonOnly(int row)
{
    const int count = rowCount();
    for (int i = 0; i < count; ++i)
        rowAt(i)->setActionButtonVisibility(i == row && hasPermission);
}

// The popup goes first, since it may belong to another row. currentIndex is set before the signal,
// so a receiver that asks the panel already finds the new selection.
void DeviceListWidget::on_listWidget_clicked(const QModelIndex &index)
{
    const int row = index.row();
    log(QStringLiteral("on_listWidget_clicked"), QStringLiteral("on_listWidget_clicked .. idx=%1").arg(row));
    hideActionPopup();
    showActionButtonOnly(row);
    sendUsage("Event_SelectLink", row);
    currentIndex = row;
    emit updatePresetSignToRoot(row, true);
    // No scrolling here, so the list does not move under the pointer during a click.
    markCurrentRow(row, false);
    writeCurrentIndex(currentIndex);
}

// Scrolling moves the rows while the popup stays in place, so it would end up beside a row it does
// not belong to. It is closed and the buttons are hidden until the pointer moves again.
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
    // While the popup is open the buttons are left alone, so the row it was opened from keeps its
    // own.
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
        // Both ends count as inside: for a list at x = 10 with width 300, x = 310 is still inside
        // and 311 is not.
        const bool inside = pos.x() >= list.x() && pos.x() <= list.x() + list.width() && pos.y() >= list.y()
            && pos.y() <= list.y() + list.height();
        if (!inside && isHoverChangeAllow && ui->actionWidget->isHidden())
            showActionButtonOnly(-1);
    }
    // The event is only observed here, so it still goes on to QWidget for its normal handling.
    return QWidget::event(e);
}

// A hover lock left from before the panel was hidden is lifted here. The logging switch is read on
// each show and not kept from the start; only the value 1 turns it on.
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
    // The error text stands in the camera name field and was translated when it was set, so it has
    // to be written again in the new language. Entries whose device has no row are skipped.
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

// The two cover widgets change at once. The action buttons follow at the next
// showActionButtonOnly() call, which reads hasPermission.
void DeviceListWidget::permissionChange(bool permission)
{
    hasPermission = permission;
    ui->RestrictedLinkMoreWidget->setVisible(!permission);
    ui->RestrictedSetPresetWidget->setVisible(!permission);
    if (!permission)
        hideActionPopup();
}

// Gives the group's position, which is also its row while the two are in step, or -1 for an
// unknown id.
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

// The buttons are hidden for either value: with false nothing brings one back through hover, and
// with true the next hover move over the list does.
void DeviceListWidget::setIsHoverChangeAllow(bool isAllow)
{
    isHoverChangeAllow = isAllow;
    hideActionButton();
}
