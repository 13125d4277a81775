// The window shell: the tray menu, the desktop mini window that stands in
// for the hidden window (its switch and its first place), the way back to
// the window, the local voice-tracking switch and a few small navigation
// slots.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "devicelist/DeviceListWidget.h"
#include "devicelist/HelpInfoWidget.h"
#include "groups/WindowShellRules.h"
#include "mainwindow/CloseConfirmDialog.h"
#include "settings/SettingDialog.h"
#include "setup/NavigationDialog.h"
#include "setup/PairPresetWidget.h"
#include "setup/ScreenWidget.h"
#include "setup/TourDialog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace {

// Moves between the main window and the mini window that takes its place, and builds the tray menu
// that controls both. The tray slots bring the window back through bringToFront, and the on/off
// switch runs through updateScreenWidgetState, which flips the state kept in screenWidgetMenuText.
// That text has to agree with the value held by settingDialog, where 0 means on and 1 means off,
// so settingDialog should be ready before createMenu reads it. The delay and reporting helpers
// here also serve the window's event handlers.
constexpr int kNavigationAdMs = 200;
const char *const kProductName = "Brena Camvox";

} // namespace

void MainWindow::shellAfter(int delayMs, std::function<void()> task)
{
    // shellTimers is not given the window as context, so the task carries its own check that the
    // window still exists. The plain QTimer below is tied to the window and drops the task with
    // it.
    if (shellTimers) {
        QPointer<MainWindow> window(this);
        shellTimers->after(delayMs, [window, task]() {
            if (window)
                task();
        });
        return;
    }
    QTimer::singleShot(delayMs, this, std::move(task));
}

void MainWindow::reportShellUsage(int olderCode, int ga4Code, const QVariant &value)
{
    // Both reporters get the same value under their own code. The GA4 half is skipped while
    // bigDataGA4 is null.
    sendUsageData(olderCode, value, -1, -1, -1, -1, -1);
    if (bigDataGA4)
        emit bigDataGA4->sendCommand(ga4Code, value, -1, -1, -1, -1, -1);
}

void MainWindow::bringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::createMenu()
{
    openAction = new QAction(tr("Open ") + QLatin1String(kProductName), this);
    exitAction = new QAction(tr("Exit"), this);
    const bool widgetOff = settingDialog && settingDialog->getCbScreenWidgetValue() == 1;
    // The entry names the action on offer, so a stored 1 (off) gives Enable Screen Widget. Without
    // a settingDialog the widget counts as on.
    screenWidgetMenuText = widgetOff ? tr("Enable Screen Widget") : tr("Disable Screen Widget");
    screenWidgetAction = new QAction(screenWidgetMenuText, this);
    countLink(connect(openAction, &QAction::triggered, this, &MainWindow::handleShowNormal));
    countLink(connect(exitAction, &QAction::triggered, this, &MainWindow::closeProgram));
    countLink(connect(screenWidgetAction, &QAction::triggered, this, &MainWindow::handleScreenWidgetState));
    // The desktop widget parents the menu, as a tray menu has no window.
    trayMenu = new QMenu(QApplication::desktop());
    // The menu is not a child of this window, so its end is tied to the window's here.
    connect(this, &QObject::destroyed, trayMenu, &QObject::deleteLater);
    // updateScreenWidgetState finds the widget entry by position: open is 0, the separator 1, the
    // widget 2. An entry added ahead of it would shift that index.
    trayMenu->addAction(openAction);
    trayMenu->addSeparator();
    trayMenu->addAction(screenWidgetAction);
    trayMenu->addSeparator();
    trayMenu->addAction(exitAction);
}

void MainWindow::reTranslateMenu()
{
    if (!openAction)
        return;
    openAction->setText(tr("Open ") + QLatin1String(kProductName));
    // The text is rebuilt from the stored value because the flip compares it with the translated
    // string. Text left in the former language would not match and would count as the widget being
    // on.
    const bool widgetOff = settingDialog && settingDialog->getCbScreenWidgetValue() == 1;
    screenWidgetMenuText = widgetOff ? tr("Enable Screen Widget") : tr("Disable Screen Widget");
    screenWidgetAction->setText(screenWidgetMenuText);
    exitAction->setText(tr("Exit"));
}

void MainWindow::iconActive(QSystemTrayIcon::ActivationReason reason)
{
    // A single click opens the menu through the platform.
    if (reason == QSystemTrayIcon::DoubleClick)
        bringToFront();
}

void MainWindow::handleShowNormal()
{
    bringToFront();
    deviceListPanel->updateList();
}

void MainWindow::closeProgram()
{
    // The exit entry does not quit by itself: it shows the window and asks. The shutdown starts
    // when the dialog emits closeSystemAndResetState.
    showNormal();
    if (!closeConfirmDialog)
        return;
    closeConfirmDialog->updateString();
    closeConfirmDialog->show();
    closeConfirmDialog->activateWindow();
}

void MainWindow::placeScreenWidget()
{
    if (screenWidgetUnplaced) {
        // One pixel inside the right edge of the whole screen and above the
        // bottom of its free area (inclusive coordinates).
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            miniWindow->move(WindowShellRules::miniWindowCorner(screen->geometry(), screen->availableGeometry(),
                                                                miniWindow->size()));
        // The corner is used once, so later shows leave the mini window where it was.
        screenWidgetUnplaced = false;
    }
    checkAllGroupLinkState();
    miniWindow->show();
}

void MainWindow::updateScreenWidgetState()
{
    // The menu text records the state: each call flips it.
    const QString enableText = tr("Enable Screen Widget");
    if (screenWidgetMenuText != enableText) {
        screenWidgetMenuText = enableText;
        // Hiding the mini window alone would leave nothing on the screen, so the main window comes
        // back with a fresh list.
        if (!miniWindow->isHidden()) {
            miniWindow->hide();
            bringToFront();
            deviceListPanel->updateList();
        }
    } else {
        screenWidgetMenuText = tr("Disable Screen Widget");
        // While the main window is visible only the text changes; hideEvent shows the mini window
        // later.
        if (isHidden())
            placeScreenWidget();
    }
    if (trayMenu && trayMenu->actions().size() > 2)
        trayMenu->actions().at(2)->setText(screenWidgetMenuText);
}

void MainWindow::handleScreenWidgetState(bool state)
{
    Q_UNUSED(state)
    if (!settingDialog) {
        updateScreenWidgetState();
        return;
    }
    // The dialog's own announcement of this change is not wanted: the flip
    // happens once, here.
    disconnect(settingDialog, &SettingDialog::updateScreenWidgetState, this, &MainWindow::updateScreenWidgetState);
    // The value is stored before the flip, while the text still tells the old state: with Disable
    // Screen Widget showing, 1 is stored and the text then becomes Enable Screen Widget.
    settingDialog->setCbScreenWidgetValue(screenWidgetMenuText == tr("Enable Screen Widget") ? 0 : 1);
    updateScreenWidgetState();
    countLink(connect(settingDialog, &SettingDialog::updateScreenWidgetState, this,
                      &MainWindow::updateScreenWidgetState, Qt::QueuedConnection));
}

void MainWindow::handleVoiceTracking(bool running)
{
    reportShellUsage(BigData::Event_ScreenWidgetClick, BigDataGA4::Event_ScreenWidgetClick, running);
    // The request takes the opposite of running, so true is passed on as false.
    handleHttpRequest(!running, -1, false);
}

void MainWindow::aboutClicked()
{
    if (settingDialog) {
        settingDialog->initDialog();
        settingDialog->show();
    }
    shellAfter(kNavigationAdMs, [this]() { showNavigationAd(); });
}

void MainWindow::showNavigationAd()
{
    if (navigationDialog)
        navigationDialog->hide();
}

void MainWindow::tourDialogShow()
{
    if (tourDialog)
        tourDialog->hide();
}

void MainWindow::handleShowHelpInfoWidget()
{
    reportShellUsage(BigData::Event_IconHint, BigDataGA4::Event_IconHint, -1);
    HelpInfoWidget *help = pairPresetPage->getHelpInfoWidget();
    if (!help)
        return;
    help->updateString();
    // The widget keeps its own x and takes only its height from the list panel.
    help->move(help->x(), deviceListPanel->y());
    help->show();
}
