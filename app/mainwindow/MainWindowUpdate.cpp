// The update prompts: the offer at the first show (called from showEvent in
// MainWindowShellEvents.cpp), and the settings dialog's
// Check for Update on a fresh dialog each time.
#include "mainwindow/MainWindow.h"

#include "foundation/Util.h"
#include "settings/SettingDialog.h"
#include "update/SWUpdater.h"
#include "update/SwUpgradeDialog.h"

#include <QSettings>

// Runs its body on the first show only. The flag is cleared before the later early returns, so a
// missing updater, an older remote version or a declined offer is not tried again on the next
// show.
void MainWindow::startupUpdateCheck()
{
    if (!isFirstShow)
        return;
    isFirstShow = false;
    // Connected ahead of the updater test, so the settings dialog's check works even when no offer
    // can be made; the flag above keeps this from connecting twice.
    if (settingDialog)
        countLink(connect(settingDialog, &SettingDialog::emitCheckSwVersion, this, &MainWindow::checkNewSwVersion));
    if (!swUpdater || !swUpgradeDialog)
        return;
    QString remoteVersion;
    if (swUpdater->checkSWVersion(&remoteVersion) != SWUpdater::NewerAvailable)
        return;
    QSettings *s = ensureSettings();
    Util::beginGroup(s, QStringLiteral("Update"));
    const bool notRemind = s->value(QStringLiteral("UpdateNotRemindChecked"), false).toBool();
    const QString remindVersion = s->value(QStringLiteral("UpdateRemindVersion"), QStringLiteral("1.0.0.1")).toString();
    s->endGroup();
    // The stored opt-out alone does not silence the offer: isNeedShowUpdate must also turn down
    // the remembered version against the remote one. With nothing stored, notRemind is false and
    // the dialog shows.
    if (notRemind && !SWUpdater::isNeedShowUpdate(remindVersion, swUpdater->getRemoteSWVersion()))
        return;
    swUpgradeDialog->setupDialog();
    swUpgradeDialog->show();
}

void MainWindow::checkNewSwVersion()
{
    // Ownership is given up first, so the unique_ptr does not delete the old dialog at once;
    // deleteLater leaves that to the event loop, after any of its handlers still running.
    if (swUpgradeDialog)
        swUpgradeDialog.release()->deleteLater();
    swUpgradeDialog = std::make_unique<SwUpgradeDialog>();
    countLink(connect(swUpgradeDialog.get(), &SwUpgradeDialog::closeSystemApp, this,
                      &MainWindow::handleCloseSystemState));
    QSettings *s = ensureSettings();
    Util::beginGroup(s, QStringLiteral("Update"));
    const bool notRemind = s->value(QStringLiteral("UpdateNotRemindChecked"), false).toBool();
    s->endGroup();
    swUpgradeDialog->setupDialog();
    swUpgradeDialog->updateCheckedBox(notRemind);
    swUpgradeDialog->show();
}
