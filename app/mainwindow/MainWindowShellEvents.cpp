// The window's own show, hide, close and state-change events, and the
// orderly shutdown that ends the program.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "camera/CheckCamAliveThread.h"
#include "calibration/Calibration.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "dispatch/VirtualCameraOutputs.h"
#include "foundation/Util.h"
#include "groups/GroupSlotRelease.h"
#include "groups/WindowShellRules.h"
#include "mainwindow/CloseConfirmDialog.h"
#include "mic/SocketTcpConnect.h"
#include "settings/SettingDialog.h"
#include "setup/ChannelMapDialog.h"
#include "setup/NavigationDialog.h"
#include "setup/ScreenWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>

namespace {

// Turns closing, hiding and minimising into steps that keep the program running, and holds the
// routine that ends it. A close is refused and becomes a question or a minimise, a hide may bring
// up the mini window, and a show puts that away again and rereads the log switches. The real end
// is handleCloseSystemState, which saves the selection, takes down each slot and quits after a
// short delay. The mini window and the list panel are used without a null check, so both must
// exist before the window is first shown.
constexpr int kQuitDelayMs = 300;

} // namespace

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close button never closes the window.
    event->ignore();
    QSettings *s = ensureSettings();
    // QSettings groups nest, and one left open would prefix the key. Unwinding them makes
    // CloseButtonBehavior a root key.
    while (!s->group().isEmpty())
        s->endGroup();
    if (WindowShellRules::closeAsks(s->value(QStringLiteral("CloseButtonBehavior")))) {
        if (closeConfirmDialog)
            closeConfirmDialog->show();
        return;
    }
    // This change of state then arrives in changeEvent, which reports it and tells the other
    // widgets.
    setWindowState(Qt::WindowMinimized);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // This runs at each show, so a window that had been moved returns to the centre of the
        // primary screen.
        move(WindowShellRules::centred(screen->geometry(), geometry()));
    }
    miniWindow->hide();
    showNormal();
    raise();
    activateWindow();

    QSettings *s = ensureSettings();
    Util::beginGroup(s, QStringLiteral("Introduction"));
    const bool introductionSeen = s->contains(QStringLiteral("FirstNavigationDone"));
    s->endGroup();
    if (!introductionSeen && navigationDialog)
        navigationDialog->hide();
    if (!deviceListPanel->isHidden())
        connectDeviceWidgetIp->hide();
    Util::beginGroup(s, QStringLiteral("KeepMicCommand"));
    // A missing key reads as 0, and only the value 1 turns a log on. virtualCam has a flag of its
    // own, which is set once the new value is known.
    audioLocationLogEnabled = s->value(QStringLiteral("AudioLocation"), 0).toInt() == 1;
    virtualCamLogEnabled = s->value(QStringLiteral("VirtualCam"), 0).toInt() == 1;
    s->endGroup();
    virtualCam->virtualCamLogEnabled = virtualCamLogEnabled;
    if (isFirstShow)
        startupUpdateCheck();
}

void MainWindow::hideEvent(QHideEvent *event)
{
    // Without a visible tray icon the hide goes through plainly and no mini window appears from
    // here.
    if (!trayIcon || !trayIcon->isVisible())
        return;
    if (settingDialog && settingDialog->getCbScreenWidgetValue() == 0)
        placeScreenWidget();
    hide();
    event->ignore();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // Minimised or full screen count as out of sight; normal and
        // maximised do not (the active flag says nothing of either).
        const Qt::WindowStates state = windowState() & ~(Qt::WindowMaximized | Qt::WindowActive);
        // A maximised, active window masks to nothing and gives false. One minimised from
        // maximised keeps its minimised bit and gives true.
        handleWindowStateChange(state != Qt::WindowNoState);
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::handleWindowStateChange(bool minimized)
{
    if (minimized)
        reportShellUsage(BigData::Event_Minimize, BigDataGA4::Event_Minimize, -1);
    else
        reportShellUsage(BigData::Event_Maximize, BigDataGA4::Event_Maximize, -1);
    Util::writeLog(QStringLiteral("handleWindowStateChange"),
                   QStringLiteral("handleWindowStateChange .. isMinimized=%1").arg(minimized ? 1 : 0));
    isMinimized = minimized;
    if (settingDialog)
        settingDialog->setIsWindowMinimized(minimized);
    deviceListPanel->setIsWindowMinimized(minimized);
}

void MainWindow::handleCloseSystemState()
{
    DispatchState &state = dispatch.state();
    QSettings *s = ensureSettings();
    while (!s->group().isEmpty())
        s->endGroup();
    // The number of groups goes along so that the selection can be checked against it; init checks
    // the stored index again at the next start.
    const int index = WindowShellRules::indexToStore(deviceListPanel->getCurrentDeviceIndex(), state.deviceList.size());
    s->setValue(QStringLiteral("indexSelected"), index);
    Util::writeLog(QStringLiteral("handleCloseSystemState"),
                   QStringLiteral("MainWindow::handleCloseSystemState save current index=%1").arg(index));
    if (settingDialog)
        s->setValue(QStringLiteral("languageSelected"), settingDialog->getLanguageIndex());
    // The close dialog and the upgrade dialog both lead here, so the flag keeps the exit event to
    // one.
    if (!exitEventSent) {
        exitEventSent = true;
        reportShellUsage(BigData::Event_ProgramExit, BigDataGA4::Event_ProgramExit, -1);
    }
    for (ContainerItem &slot : state.containerItemList) {
        if (slot.socket) {
            slot.socket->socketDisconnect();
            // Engines a test filed stay the test's; the window's own go.
            if (startedObjects.remove(slot.socket))
                GroupSlotRelease::dropSocket(slot.socket);
            // The pointer is cleared so that a second pass skips this slot instead of
            // disconnecting a dropped socket.
            slot.socket = nullptr;
        }
        if (slot.checkCamAliveThread) {
            // The poller is stopped before it is dropped, the same order as for the socket.
            slot.checkCamAliveThread->stopCheckAlive();
            if (startedObjects.remove(slot.checkCamAliveThread))
                GroupSlotRelease::dropPoller(slot.checkCamAliveThread);
            slot.checkCamAliveThread = nullptr;
        }
        delete slot.calibration;
        slot.calibration = nullptr;
        slot.activePositionList1.clear();
        slot.activePositionList2.clear();
        slot.activePositionList3.clear();
        slot.activePositionList4.clear();
        delete slot.channelMapDialog;
        slot.channelMapDialog = nullptr;
        slot.moveDefaultEnabled = false;
    }
    s->sync();
    // An empty path would make QDir mean the working directory, and the permission change would
    // then run through that. It follows the sync so that files written by then are covered.
    if (!dataFolderPath.isEmpty())
        modifyFilePermission(QDir(dataFolderPath), true);
    // Quitting waits 300 ms in the event loop, which gives queued work a turn. A quitSeam, when
    // set, runs in place of the real quit.
    shellAfter(kQuitDelayMs, [this]() {
        if (quitSeam)
            quitSeam();
        else
            QCoreApplication::quit();
    });
}
