// The administrator status: the badge's hover, leave and click, the request
// for rights and what the status gives the panels.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "devicelist/PermissionInfoWidget.h"
#include "foundation/Util.h"
#include "platform/MacHelpers.h"
#include "settings/SettingDialog.h"
#include "setup/PairPresetWidget.h"

namespace {

// The pressed and hover images are added only for a non-administrator, so an administrator's badge
// keeps the normal icon whatever the mouse does.
QString badgeStyle(bool admin)
{
    QString style = QStringLiteral(
        "QRadioButton{background-color:rgba(0, 0, 0, 210);font: 14px \"Arial\";color:#acacac;"
        "border:1px solid #8c8c8c;border-radius:12px;}"
        "QRadioButton::indicator{width:21px;height:21px;margin-right:1px;image:url(:/resource/admin_normal.png);}");
    if (!admin)
        style += QStringLiteral("QRadioButton::indicator:pressed{image:url(:/resource/admin_pressed.png);}"
                                "QRadioButton::indicator:hover{image:url(:/resource/admin_hover.png);}");
    return style;
}

} // namespace

void MainWindow::linkPermissionBadge()
{
    countLink(connect(ui->permissionStatus, &BrenaRadioButton::emitHover, this,
                      &MainWindow::permissionStatusHoverChange));
    countLink(connect(ui->permissionStatus, &BrenaRadioButton::emitHoverLeave, this,
                      &MainWindow::permissionStatusHoverLeave));
}

// Does nothing once isAdmin is set. The leave handler has no such check, so a panel opened before
// the rights were granted is still hidden when the mouse leaves.
void MainWindow::permissionStatusHoverChange(int type)
{
    Q_UNUSED(type)
    if (isAdmin || !permissionInfoWidget)
        return;
    permissionInfoWidget->show();
    permissionInfoWidget->raise();
}

void MainWindow::permissionStatusHoverLeave(int type)
{
    Q_UNUSED(type)
    if (permissionInfoWidget)
        permissionInfoWidget->hide();
}

// A refusal changes neither the flag nor the panels. An existing administrator returns before the
// request, the usage events and the log line.
void MainWindow::permissionStatusClick()
{
    if (isAdmin)
        return;
    const bool granted = grantAdminPermissionMac();
    if (granted) {
        // Must be set before permissionChange, which takes no argument and reads isAdmin for the
        // badge, the restricted area and the panels.
        isAdmin = true;
        permissionChange();
    }
    // Reached after a refusal too, so the event counts requests, not grants; only the log line
    // below tells the two apart.
    sendUsageData(BigData::Event_UpgradePermission, -1, -1, -1, -1, -1, -1);
    if (bigDataGA4)
        emit bigDataGA4->sendCommand(BigDataGA4::Event_UpgradePermission, -1, -1, -1, -1, -1, -1);
    Util::writeLog(QStringLiteral("permissionStatusClick"),
                   QStringLiteral("permissionStatusClick .. ret=%1").arg(granted ? 1 : 0));
}

// Pushes the current isAdmin outwards without changing it, so calling it again with the same
// status is possible at any time. A panel that does not exist at the call is skipped and must get
// the status some other way.
void MainWindow::permissionChange()
{
    Util::writeLog(QStringLiteral("permissionChange"),
                   QStringLiteral("permissionChange .. isAdmin=%1").arg(isAdmin ? 1 : 0));
    ui->permissionStatus->setText(isAdmin ? tr("Admin") : tr("User"));
    ui->permissionStatus->show();
    ui->timeSplit->hide();
    // The whole style is replaced, which is how the hover and pressed rules disappear when a user
    // becomes an administrator.
    ui->permissionStatus->setStyleSheet(badgeStyle(isAdmin));
    if (isAdmin) {
        ui->RestrictedWidget->hide();
    } else {
        ui->RestrictedWidget->show();
        ui->RestrictedWidget->raise();
    }
    if (deviceListPanel)
        deviceListPanel->permissionChange(isAdmin);
    if (pairPresetPage)
        pairPresetPage->permissionChange(isAdmin);
    if (settingDialog)
        settingDialog->permissionChange(isAdmin);
    if (connectDeviceWidgetIp)
        connectDeviceWidgetIp->permissionChange(isAdmin);
}
