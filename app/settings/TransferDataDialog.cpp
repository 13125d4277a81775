/*
 * Tells the user how a settings import or export ended, with one message and one button. The type
 * set by setDialogType picks the texts and is kept until closing, where closeSteps turns it into
 * signals. The button only calls close(), so it shares the closing path of the window's own
 * control.
 */
#include "settings/TransferDataDialog.h"
#include "ui_TransferDataDialog.h"

#include "widgets/UtilWidgets.h"

TransferDataDialog::TransferDataDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::TransferDataDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(450, 220);
    UtilWidgets::setDialogAttribute(this, false);
    connect(ui->button, &QPushButton::clicked, this, &TransferDataDialog::on_button_clicked);
}

TransferDataDialog::~TransferDataDialog()
{
    // Cuts the connections of this dialog's signals before the form goes.
    disconnect();
    delete ui;
}

void TransferDataDialog::setDialogType(int type)
{
    // Stored even when the switch below knows no text for it, because closeSteps decides by this
    // value alone.
    dialogType = type;
    switch (type) {
    case 0:
        ui->message->setText(tr("Incorrect import format, please try again."));
        ui->button->setText(tr("OK"));
        break;
    case 1:
        ui->message->setText(tr("The data you are trying to import is from a later \nversion of Camvox. You need "
                                "to upgrade the application \nfirst and try again."));
        ui->button->setText(tr("OK"));
        break;
    case 2:
        ui->message->setText(tr("Setting data has been successfully imported."));
        ui->button->setText(tr("Restart"));
        break;
    case 3:
        ui->message->setText(tr("Failed to export data, please try again."));
        ui->button->setText(tr("OK"));
        break;
    case 4:
        ui->message->setText(tr("Setting data has been successfully exported."));
        ui->button->setText(tr("OK"));
        break;
    default:
        break;
    }
}

void TransferDataDialog::updateString()
{
    // This overwrites the texts chosen by type while dialogType stays, so setDialogType has to run
    // again before the next show.
    ui->retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
}

QString TransferDataDialog::messageText() const
{
    return ui->message->text();
}

QString TransferDataDialog::buttonText() const
{
    return ui->button->text();
}

void TransferDataDialog::on_button_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->button);
    close();
}

void TransferDataDialog::closeSteps()
{
    UtilWidgets::buttonHoverEvent(ui->button);
    // Restart is asked for only after a prepared import, and before the owner hears of the
    // closing.
    if (dialogType == 2)
        emit emitRestartApp();
    emit emitCloseSubDialog();
}
