// The window's side of a device database that could not be used at start:
// one notice naming the file, and the empty page saying so instead of
// looking like a first start.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "database/DBManager.h"
#include "mainwindow/DatabaseNoticeDialog.h"

void MainWindow::noticeDatabaseOpenFailure(int result, bool fileHadContent)
{
    const DatabaseNoticeDialog::Kind kind = DatabaseNoticeDialog::kindOf(result, fileHadContent);
    databaseNotice = new DatabaseNoticeDialog(kind, dbManager->getDatabaseFileName(), this);
    ui->NotPairedStringLabel->setText(notPairedText());
    databaseNotice->showWhenShown(this);
}

QString MainWindow::notPairedText() const
{
    if (databaseNotice)
        return databaseNotice->headline();
    return tr("You have not paired the camera with microphone.");
}
