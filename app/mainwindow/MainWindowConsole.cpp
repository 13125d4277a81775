// The console window: created on the first request and kept for the run;
// every group's console lines get their time and group prefix here.
#include "mainwindow/MainWindow.h"

#include "console/ConsoleDialog.h"
#include "mic/SocketTcpConnect.h"
#include "settings/SettingDialog.h"

// The links are made only when the dialog is created. Making them on each request would deliver
// every console line several times.
void MainWindow::openConsoleWindow()
{
    if (!consoleDialog) {
        // Has no parent widget, so the unique_ptr is its only owner.
        consoleDialog = std::make_unique<ConsoleDialog>(nullptr);
        ConsoleDialog *console = consoleDialog.get();
        countLink(connect(console, &ConsoleDialog::enableConsole, this, &MainWindow::setConsoleLogEnabled));
        countLink(connect(this, &MainWindow::appendToConsoleWindow, console, &ConsoleDialog::appendToConsole));
        if (settingDialog)
            countLink(connect(settingDialog, &SettingDialog::languageChanged, console, &ConsoleDialog::updateString));
    }
    // show keeps a hidden window's state, while showNormal also brings a minimized one back.
    if (consoleDialog->isHidden())
        consoleDialog->show();
    else
        consoleDialog->showNormal();
    consoleDialog->raise();
    consoleDialog->activateWindow();
    consoleDialog->setWindowState(consoleDialog->windowState() | Qt::WindowActive);
}

// Only the first group with this id gets the line; an unknown id drops it. A result starts like
// "[time] [Group Hall CamA+MicB] ".
void MainWindow::handleMicConsoleLog(int did, QString log)
{
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    for (const PTZDevice &group : list) {
        if (int(group.did) != did)
            continue;
        const QDateTime now = consoleClock ? consoleClock() : QDateTime::currentDateTime();
        // The four values are filled in one pass, so a "%2" inside a name is not replaced. The log
        // text is appended afterwards for the same reason: its percent signs stay as they are.
        emit appendToConsoleWindow(QStringLiteral("[%1] [Group %2 %3+%4] ")
                                       .arg(now.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz")),
                                            group.deviceName, group.cameraName, group.channelPickupMicModel)
                                   + log);
        return;
    }
}

// setConsoleLogEnabled (every group's engine) lives with the indicators
// (MainWindowIndicators.cpp).
