// The settings dialog's side of the settings package: the Import and Export
// buttons and the folder and file choices. The warning itself is made by the
// constructor; the closing of sub-dialogs, the import relay and the console
// and update buttons live with the options (SettingDialogOptions.cpp).
#include "settings/SettingDialog.h"

#include "settings/ImportConfirmDialog.h"
#include "settings/PathPicker.h"

#include <QStandardPaths>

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

QString SettingDialog::getExportFilePath()
{
    return PathPicker::folder(this, QStringLiteral("Brena Camvox"),
                              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString SettingDialog::getImportFilePath()
{
    return importConfirmDialog ? importConfirmDialog->getImportFilePath() : QString();
}
