#include "devicelist/ConnectDeviceWidgetIp.h"

#include <QLineEdit>

ConnectDeviceWidgetIp::ConnectDeviceWidgetIp(QWidget *parent)
    : QWidget(parent)
{
    for (const char *name : {"CameraIpLineEdit", "DeviceNameLineEdit", "MicIpLineEdit"}) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->hide();
    }
}
