/*
 * Wraps a generated form: the constructor builds and links it, texts are read and renewed straight
 * from it, and the destructor frees it.
 */
#include "mainwindow/GroupLimitDialog.h"
#include "ui_GroupLimitDialog.h"

#include "widgets/UtilWidgets.h"

GroupLimitDialog::GroupLimitDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::GroupLimitDialog)
{
    ui->setupUi(this);
    UtilWidgets::setDialogAttribute(this, false);
    setFixedSize(450, 220);
    // The handler is not declared as a slot, so setupUi cannot connect it by name; this line makes
    // the link.
    connect(ui->OkButton, &QPushButton::clicked, this, &GroupLimitDialog::on_OkButton_clicked);
}

GroupLimitDialog::~GroupLimitDialog()
{
    delete ui;
}

void GroupLimitDialog::updateString()
{
    ui->retranslateUi(this);
}

QString GroupLimitDialog::messageText() const
{
    return ui->label->text();
}

void GroupLimitDialog::on_OkButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->OkButton);
    close();
}
