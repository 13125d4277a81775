#include "update/SwUpgradeDialog.h"

SwUpgradeDialog::SwUpgradeDialog(QWidget *parent)
    : QDialog(parent)
{
}
