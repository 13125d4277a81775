/*
 * Shows the takeover notice and turns its closing into a signal. The OK handler only calls
 * close(); the signal comes from closeSteps(), the hook overridden from ClosingDialog, so emitting
 * it in the handler as well would report one click twice.
 */
#include "mainwindow/AnotherLoginDialog.h"
#include "ui_AnotherLoginDialog.h"

#include "widgets/UtilWidgets.h"

AnotherLoginDialog::AnotherLoginDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::AnotherLoginDialog)
{
    ui->setupUi(this);
    UtilWidgets::setDialogAttribute(this, false);
    setFixedSize(450, 220);
    connect(ui->OkButton, &QPushButton::clicked, this, &AnotherLoginDialog::on_OkButton_clicked);
}

AnotherLoginDialog::~AnotherLoginDialog()
{
    delete ui;
}

void AnotherLoginDialog::updateString()
{
    ui->retranslateUi(this);
}

QString AnotherLoginDialog::messageText() const
{
    return ui->label->text();
}

void AnotherLoginDialog::on_OkButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->OkButton);
    close();
}

void AnotherLoginDialog::closeSteps()
{
    emit emitAnotherLoginOk();
}
