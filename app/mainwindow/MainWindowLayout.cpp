// The two layout animations that switch the left column between the connect
// form and the group list.
#include "mainwindow/MainWindow.h"

#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"

#include <QLabel>
#include <QPropertyAnimation>

namespace {

constexpr int kAnimationMs = 200;

void animateGeometry(QWidget *target, QObject *owner, const QRect &from, const QRect &to)
{
    auto *animation = new QPropertyAnimation(target, "geometry", owner);
    animation->setDuration(kAnimationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void MainWindow::resizeConnectDeviceLayout()
{
    animateGeometry(connectDeviceWidgetIp, this, QRect(0, 0, 310, 634), QRect(0, 0, 310, 70));
}

void MainWindow::resizeSelectDeviceLayout()
{
    animateGeometry(deviceListPanel, this, QRect(0, 0, 310, 70), QRect(0, 0, 310, 660));
    connectDeviceWidgetIp->hide();
    deviceListPanel->show();
    if (retranslatePending) {
        deviceListPanel->updateString();
        retranslatePending = false;
    }
    logo->setStyleSheet(QStringLiteral("QLabel {background-color:#282828;border:0px;padding-bottom:17px;}"));
}
