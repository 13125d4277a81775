#include "setup/WarningDialog.h"

WarningDialog::WarningDialog(QWidget *parent)
    : QDialog(parent)
{
}
