#include "devicelist/ConnectDeviceWidgetIp.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

ConnectDeviceWidgetIp::ConnectDeviceWidgetIp(QWidget *parent)
    : QWidget(parent)
{
    int y = 20;
    for (const char *name : {"CameraIpLineEdit", "MicIpLineEdit", "DeviceNameLineEdit", "CameraAccountLineEdit",
                             "CameraPasswordLineEdit"}) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(20, y, 270, 36);
        y += 56;
    }
    auto *link = new QToolButton(this);
    link->setObjectName(QStringLiteral("LinkToolButton"));
    link->setGeometry(20, y, 270, 36);
    for (const char *name : {"CameraIpIncorrectLabel", "MicIpIncorrectLabel"}) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->hide();
    }
}
