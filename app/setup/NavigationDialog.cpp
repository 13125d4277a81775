#include "setup/NavigationDialog.h"

NavigationDialog::NavigationDialog(QWidget *parent)
    : QDialog(parent)
{
}
