/*
 * Hands the parent to QWidget, so a given parent owns it.
 */
#include "setup/PermissionInfoWidget.h"

PermissionInfoWidget::PermissionInfoWidget(QWidget *parent)
    : QWidget(parent)
{
}
