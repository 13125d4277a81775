/*
 * Shows one of two refusal texts in a fixed-size dialog whose single button closes it;
 * updateString picks the text before each showing.
 */
#include "mainwindow/NotSupportDialog.h"
#include "ui_NotSupportDialog.h"

#include "widgets/UtilWidgets.h"

NotSupportDialog::NotSupportDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::NotSupportDialog)
{
    ui->setupUi(this);
    UtilWidgets::setDialogAttribute(this, false);
    setFixedSize(450, 220);
    // The handler is a plain method, not a declared slot, so setupUi does not connect it by name;
    // declaring it as one would make each click run it twice.
    connect(ui->button, &QPushButton::clicked, this, &NotSupportDialog::on_button_clicked);
}

NotSupportDialog::~NotSupportDialog()
{
    delete ui;
}

void NotSupportDialog::updateString(int reason)
{
    // Must come first, because it puts the form's own text back into the message.
    ui->retranslateUi(this);
    if (reason == -3)
        ui->message->setText(tr("USB connection is not supported on macOS."));
    else if (reason == -2)
        ui->message->setText(tr("Only up to 25 groups can be added."));
}

QString NotSupportDialog::messageText() const
{
    return ui->message->text();
}

void NotSupportDialog::on_button_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->button);
    close();
}

void NotSupportDialog::closeSteps()
{
    UtilWidgets::buttonHoverEvent(ui->button);
}
