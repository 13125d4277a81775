/*
 * Passes the parent to QWidget and gives the channel-row hook an empty default.
 */
#include "devicelist/ConnectDeviceWidget.h"

ConnectDeviceWidget::ConnectDeviceWidget(QWidget *parent)
    : QWidget(parent)
{
}

void ConnectDeviceWidget::configMicChannelsCombobox()
{
}
