/*
 * Shows one replaceable text in a fixed-size box; the label itself holds the text, so no separate
 * copy has to be kept in step.
 */
#include "setup/WarningDialog.h"
#include "ui_WarningDialog.h"

#include "widgets/UtilWidgets.h"

WarningDialog::WarningDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::WarningDialog)
{
    ui->setupUi(this);
    setFixedSize(450, 220);
    UtilWidgets::setDialogAttribute(this, false);
    connect(ui->OkButton, &QPushButton::clicked, this, &WarningDialog::on_OkButton_clicked);
}

WarningDialog::~WarningDialog()
{
    // The form object is no QObject, so Qt's parent ownership does not free it.
    delete ui;
}

void WarningDialog::setContentText(QString text)
{
    ui->lbContext->setText(text);
}

QString WarningDialog::contentText() const
{
    return ui->lbContext->text();
}

void WarningDialog::updateString()
{
    ui->retranslateUi(this);
}

void WarningDialog::on_OkButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->OkButton);
    close();
}
