#include "devicelist/ConnectDeviceWidgetUsb.h"

#include <QLineEdit>

ConnectDeviceWidgetUsb::ConnectDeviceWidgetUsb(QWidget *parent)
    : QWidget(parent)
{
    for (const char *name : {"DeviceNameLineEdit", "MicIpLineEdit"}) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->hide();
    }
}
