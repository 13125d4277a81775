// The left column's two layout animations (connect form, group list), the
// pairing page's place beside it, and the set-up shield over the window.
#include "mainwindow/MainWindow.h"

#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "widgets/WindowComposition.h"

#include <QDialog>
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

QRect MainWindow::pairPresetPageGeometry()
{
    // The page's own left margin is 10 px wider than its right one, so it
    // overlaps the 310 px column by 10 px to stand centred in the rest.
    return QRect(300, 60, 729, 675);
}

QDialog *MainWindow::createBlockView()
{
    auto *shield = new QDialog(this, Qt::Dialog | Qt::FramelessWindowHint);
    shield->setObjectName(QStringLiteral("blockViewDialog"));
    WindowComposition::makeTranslucent(shield, QColor(0x1a, 0x1a, 0x1a));
    shield->setModal(true);
    return shield;
}

void MainWindow::showBlockView()
{
    // Over the whole window, so that drawn opaque it reads as the window's
    // dark cover rather than a block of its own.
    blockViewDialog->setGeometry(geometry());
    blockViewDialog->show();
}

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
