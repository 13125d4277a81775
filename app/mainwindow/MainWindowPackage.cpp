// The settings package in the window: export, the first import stage, the
// self-restart that follows it and the two steps of the next start
// (SettingsPackage holds the file work).
#include "mainwindow/MainWindow.h"

#include "database/DBManager.h"
#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "settings/SettingDialog.h"
#include "settings/TransferDataDialog.h"
#include "startup/SettingsPackage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

namespace {

// The function name goes through fromLatin1, so callers pass plain Latin-1 literals; text with
// other characters belongs in message.
void logLine(const char *function, const QString &message)
{
    Util::writeLog(QString::fromLatin1(function), message);
}

} // namespace

// Nothing is exported without a settings dialog or with an empty export path. Where the dialog
// exists it gets handleSubDialogClose(0) on this early exit too, just as it does after an export.
void MainWindow::exportSettingData()
{
    const QString folder = settingDialog ? settingDialog->getExportFilePath() : QString();
    if (folder.isEmpty()) {
        if (settingDialog)
            settingDialog->handleSubDialogClose(0);
        return;
    }
    const QString packagePath = SettingsPackage::fileName(folder, QDateTime::currentDateTime());
    logLine("exportSettingData", QStringLiteral("exportSettingData .. cmvxFileName=%1").arg(packagePath));

    const bool written = SettingsPackage::exportTo(*dbManager, *ensureSettings(), packagePath);
    if (written)
        logLine("exportSettingData", QStringLiteral("exportSettingData .. done .."));
    // Success and failure share one dialog, so the type has to be set before show() for the right
    // text to appear.
    transferDataDialog->setDialogType(written ? SettingsPackage::Exported : SettingsPackage::ExportFailed);
    transferDataDialog->show();
    if (settingDialog)
        settingDialog->handleSubDialogClose(0);
}

void MainWindow::generateImportedIniFile()
{
    const QString packagePath = settingDialog ? settingDialog->getImportFilePath() : QString();
    if (packagePath.isEmpty()) {
        logLine("generateImportedIniFile",
                QStringLiteral("generateImportedIniFile .. cmvxFileName is NULL .. return .."));
        return;
    }
    logLine("generateImportedIniFile",
            QStringLiteral("generateImportedIniFile .. prepare to create imported ini file .. cmvxFileName=%1")
                .arg(packagePath));
    // The import is prepared in importedSettingsFilePath while settingsFilePath is not passed at
    // all; handleImportedIniFile brings the two together later.
    const SettingsPackage::Result result =
        SettingsPackage::prepareImport(packagePath, importedSettingsFilePath, AppVersion::text());
    transferDataDialog->setDialogType(result);
    transferDataDialog->show();
}

void MainWindow::restartApp()
{
    logLine("restartApp", QStringLiteral("restartApp .. restart app now .. "));
    // The new process must not find this one's server still listening.
    closeSingleInstanceServer();
    // quit() only asks the event loop to end, so control returns here and the start below still
    // runs. restartQuit and restartStart, when set, take the place of the Qt calls.
    if (restartQuit)
        restartQuit();
    else
        QCoreApplication::quit();
    if (restartStart)
        restartStart();
    else
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}

void MainWindow::handleSubDialogClose()
{
    if (settingDialog)
        settingDialog->handleSubDialogClose(0);
}

void MainWindow::handleImportedIniFile()
{
    SettingsPackage::applyImportedSettings(importedSettingsFilePath, settingsFilePath);
}

void MainWindow::handleImportedDatabase()
{
    // dataFolderPath is joined without a separator, so it must already end in one: "C:/data/"
    // gives "C:/data/CamvoxDB.db".
    SettingsPackage::adoptImportedDatabase(settingsFilePath, dataFolderPath + QStringLiteral("CamvoxDB.db"));
}
