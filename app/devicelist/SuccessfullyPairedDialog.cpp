/*
 * Shows a fixed-size notice whose OK button tells the owner to update the main layout, then
 * closes.
 */
#include "devicelist/SuccessfullyPairedDialog.h"

#include "ui_SuccessfullyPairedDialog.h"
#include "widgets/UtilWidgets.h"

SuccessfullyPairedDialog::SuccessfullyPairedDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SuccessfullyPairedDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(450, 220);
    UtilWidgets::setDialogAttribute(this, false);
    connect(ui->OkButton, &QPushButton::clicked, this, &SuccessfullyPairedDialog::okButtonClicked);
}

SuccessfullyPairedDialog::~SuccessfullyPairedDialog()
{
    delete ui;
}

void SuccessfullyPairedDialog::updateString()
{
    ui->retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
}

// The signal is sent only from here: leaving the dialog with Escape closes it without asking for
// the layout update.
void SuccessfullyPairedDialog::okButtonClicked()
{
    UtilWidgets::buttonHoverEvent(ui->OkButton);
    emit emitUpdateMainLayoutSign();
    close();
}
