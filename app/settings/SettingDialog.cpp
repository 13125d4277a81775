#include "settings/SettingDialog.h"

SettingDialog::SettingDialog(QWidget *parent)
    : QDialog(parent)
{
}
