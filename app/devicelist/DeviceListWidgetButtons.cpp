/*
 * Handles the device panel's buttons, the colours of its link-more label and icon, and the output
 * of the setting tool. A press on Set Preset leads to one of two signals, chosen by the connection
 * type of the current group. The link-more looks all go through setLinkMoreLook; eventFilter
 * drives the enter and leave looks, while the pressed and clicked looks have handlers of their
 * own.
 */
#include "devicelist/DeviceListWidget.h"

#include "ui_DeviceListWidget.h"

#include "devicelist/ComboboxItem.h"
#include "devicelist/DeleteConfirmDialog.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceEditDialogUsb.h"
#include "devicelist/PriorityInfoDialog.h"
#include "widgets/UtilWidgets.h"

// The panel's buttons ("Set Preset", help, the looks of "Link more devices"),
// its dialogs' stay-on-top hint and the camera setting tool's texts.

namespace {

const char *const kLinkMoreText = "QLabel {font:18px;color:%1;background-color:transparent;}";
const char *const kLinkMoreIcon =
    "QLabel {border-image: url(:/resource/%1.png);border:0px;background-color:transparent;margin-top:2px;}";

} // namespace

void DeviceListWidget::on_SetPresetToolButton_clicked()
{
    // Valid indexes run from 0 to size - 1: with three groups, 3 is refused just like -1. This
    // must come before deviceList.at, which needs an index in range.
    if (currentIndex < 0 || currentIndex >= deviceList.size()) {
        log(QStringLiteral("on_SetPresetToolButton_clicked"),
            QStringLiteral("on_SetPresetToolButton_clicked .. currentIndex = -1 .. return"));
        return;
    }
    sendUsage("Event_SetPreset", currentIndex);
    const PTZDevice &group = deviceList.at(currentIndex);
    // Type 0 is passed on by list index, other types by cameraID, so receivers of the two signals
    // get different kinds of number.
    if (toNumber(group.connectType) == 0)
        emit openDeviceWebSignal(currentIndex);
    else
        emit showSettingToolSignal(group.cameraID);
}

void DeviceListWidget::on_labelHelp_clicked()
{
    emit sendHelpInfoClick();
}

// setStyleSheet replaces a widget's whole sheet, so both templates carry the full rule and only
// the colour or the image name varies.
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
    // The pointer is still over the button after a click, so this returns to the hover look, not
    // the normal one.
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
    // Enter and leave are only observed: the event goes on to the base filter, so the button still
    // gets its own handling.
    return QWidget::eventFilter(watched, e);
}

void DeviceListWidget::handleWindowFlagChanged(bool onTop)
{
    UtilWidgets::windowFlagChanged(deleteDialog.get(), onTop);
    UtilWidgets::windowFlagChanged(editDialogIp.get(), onTop);
    UtilWidgets::windowFlagChanged(editDialogUsb.get(), onTop);
    UtilWidgets::windowFlagChanged(priorityDialog.get(), onTop);
}

void DeviceListWidget::appendSettingToolText(const QString &text)
{
    ui->textBrowser->append(text);
}
