#include "setup/TourDialog.h"

TourDialog::TourDialog(QWidget *parent)
    : QDialog(parent)
{
}
