#include "devicelist/ConnectDeviceWidgetIp.h"

ConnectDeviceWidgetIp::ConnectDeviceWidgetIp(QWidget *parent)
    : QWidget(parent)
{
}
