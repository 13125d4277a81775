/*
 * Stands between the user and a settings import. Both buttons end in close(), and closeSteps()
 * adds this dialog's own part to closing, while the file chooser is a separate method that neither
 * button calls.
 */
#include "settings/ImportConfirmDialog.h"
#include "ui_ImportConfirmDialog.h"

#include "settings/PathPicker.h"
#include "widgets/UtilWidgets.h"

#include <QStandardPaths>

ImportConfirmDialog::ImportConfirmDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::ImportConfirmDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(532, 332);
    UtilWidgets::setDialogAttribute(this, false);
    connect(ui->ContinueButton, &QPushButton::clicked, this, &ImportConfirmDialog::on_ContinueButton_clicked);
    connect(ui->CancelButton, &QPushButton::clicked, this, &ImportConfirmDialog::on_CancelButton_clicked);
}

ImportConfirmDialog::~ImportConfirmDialog()
{
    // Frees only the form's struct of pointers; the widgets themselves are children of the dialog.
    delete ui;
}

QString ImportConfirmDialog::getImportFilePath()
{
    return PathPicker::file(this, QStringLiteral("Brena Camvox"),
                            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                            tr("Camvox files(*.cmvx)"));
}

void ImportConfirmDialog::updateString()
{
    // retranslateUi() can set the window title from the form, so the fixed title is put back after
    // it.
    ui->retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
}

QString ImportConfirmDialog::messageText() const
{
    return ui->message->text();
}

void ImportConfirmDialog::on_ContinueButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->ContinueButton);
    // Closing first lets the settings dialog run handleSubDialogClose(0) before emitImport()
    // reaches its handleImport().
    close();
    emit emitImport();
}

void ImportConfirmDialog::on_CancelButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    close();
}

void ImportConfirmDialog::closeSteps()
{
    UtilWidgets::buttonHoverEvent(ui->ContinueButton);
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    emit emitCloseSubDialog();
}
