/*
 * Puts the exit question to the user and reports only a yes: both buttons close the dialog, but
 * the signal is emitted from the OK handler alone.
 */
#include "mainwindow/CloseConfirmDialog.h"
#include "ui_CloseConfirmDialog.h"

#include "widgets/UtilWidgets.h"

CloseConfirmDialog::CloseConfirmDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CloseConfirmDialog)
{
    ui->setupUi(this);
    UtilWidgets::setDialogAttribute(this, false);
    setFixedSize(450, 220);
    // The handlers are not declared as slots, so Qt's connection by name does not pick them up and
    // these connects are needed.
    connect(ui->CancelButton, &QPushButton::clicked, this, &CloseConfirmDialog::on_CancelButton_clicked);
    connect(ui->OkButton, &QPushButton::clicked, this, &CloseConfirmDialog::on_OkButton_clicked);
}

CloseConfirmDialog::~CloseConfirmDialog()
{
    delete ui;
}

void CloseConfirmDialog::updateString()
{
    ui->retranslateUi(this);
}

QString CloseConfirmDialog::messageText() const
{
    return ui->label->text();
}

void CloseConfirmDialog::on_CancelButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    close();
}

void CloseConfirmDialog::on_OkButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->OkButton);
    close();
    // Emitted after close(), so the dialog is already hidden when directly connected receivers
    // run.
    emit closeSystemAndResetState();
}
