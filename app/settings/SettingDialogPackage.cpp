// The settings dialog's side of the settings package (the Import and Export
// buttons, the import warning, the folder and file choices), the console
// and update buttons, and the closing of its sub-dialogs.
#include "settings/SettingDialog.h"

#include "platform/MacHelpers.h"
#include "settings/ImportConfirmDialog.h"
#include "settings/PathPicker.h"

#include <QStandardPaths>

void SettingDialog::initImportConfirmDialog()
{
    importConfirmDialog = new ImportConfirmDialog();
    connect(importConfirmDialog, &ImportConfirmDialog::emitImport, this, &SettingDialog::handleImport);
    connect(importConfirmDialog, &ImportConfirmDialog::emitCloseSubDialog, this,
            [this]() { handleSubDialogClose(0); });
}

void SettingDialog::on_ImportButton_clicked()
{
    reportUsage("Event_ImportSetting");
    importConfirmDialog->show();
}

void SettingDialog::on_ExportButton_clicked()
{
    reportUsage("Event_ExportSetting");
    emit emitExportSettingData();
}

void SettingDialog::handleImport()
{
    emit emitImport();
}

QString SettingDialog::getExportFilePath()
{
    return PathPicker::folder(this, QStringLiteral("Brena Camvox"),
                              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString SettingDialog::getImportFilePath()
{
    return importConfirmDialog ? importConfirmDialog->getImportFilePath() : QString();
}

void SettingDialog::handleSubDialogClose(int buttonClickedType)
{
    Q_UNUSED(buttonClickedType) // 1: the password dialog's renewal comes with the remote-control settings
    if (!isVisibleMac(this))
        close();
}

void SettingDialog::on_ConsoleButton_clicked()
{
    emit emitOpenConsoleWindow();
    close();
}

void SettingDialog::checkSwVersion()
{
    emit emitCheckSwVersion();
    close();
}
