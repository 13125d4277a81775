#include "settings/TransferDataDialog.h"

#include <QCloseEvent>

TransferDataDialog::TransferDataDialog(QWidget *parent)
    : QDialog(parent)
{
}

void TransferDataDialog::closeEvent(QCloseEvent *event)
{
    if (dialogType == 2)
        emit emitRestartApp();
    emit emitCloseSubDialog();
    QDialog::closeEvent(event);
}
