#include "setup/ScreenWidget.h"

ScreenWidget::ScreenWidget(QWidget *parent)
    : QWidget(parent)
{
    hide();
}
