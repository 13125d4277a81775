#include "settings/ImportConfirmDialog.h"

#include <QCloseEvent>

ImportConfirmDialog::ImportConfirmDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Brena Camvox"));
}

void ImportConfirmDialog::confirm()
{
    close();
    emit emitImport();
}

void ImportConfirmDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit emitCloseSubDialog();
}
