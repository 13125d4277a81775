/*
 * Loads the balloon's form and fixes its place and window flags at construction; afterwards only
 * the texts change.
 */
#include "devicelist/PermissionInfoWidget.h"

#include "ui_PermissionInfoWidget.h"

PermissionInfoWidget::PermissionInfoWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PermissionInfoWidget)
{
    ui->setupUi(this);
    move(610, 36);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
}

PermissionInfoWidget::~PermissionInfoWidget()
{
    // The form is a raw pointer, so it is deleted by hand.
    delete ui;
}

void PermissionInfoWidget::updateString()
{
    ui->retranslateUi(this);
}
