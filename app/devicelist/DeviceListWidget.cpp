#include "devicelist/DeviceListWidget.h"

#include "database/DBManager.h"

#include <QPushButton>

DeviceListWidget::DeviceListWidget(DBManager *manager, bool supportAllModels, QWidget *parent)
    : QWidget(parent)
    , manager(manager)
{
    Q_UNUSED(supportAllModels)
    btnLinkMore = new QPushButton(this);
    btnLinkMore->setObjectName(QStringLiteral("btnLinkMore"));
}

void DeviceListWidget::generateDeviceList()
{
    if (!manager)
        return;
    QList<PTZDevice> list;
    manager->getDevice(list);
    setDeviceList(list);
}

void DeviceListWidget::updateItem(int index, QString deviceName, QString cameraName, QString micIp,
                                  QString cameraIp)
{
    if (index < 0 || index >= deviceList.size())
        return;
    lastUpdate = QStringList{QString::number(index), deviceName, cameraName, micIp, cameraIp};
}

void DeviceListWidget::setDeviceList(const QList<PTZDevice> &list)
{
    deviceList = list;
    linkEnabled.clear();
    for (const PTZDevice &group : list)
        linkEnabled.insert(int(group.did), group.linkState == QLatin1String("true"));
}

void DeviceListWidget::updateCameraState(int index, int state, QString reason)
{
    if (index < 0 || index >= deviceList.size())
        return;
    const int did = int(deviceList.at(index).did);
    cameraStateTexts.insert(did, reason);
    static const QList<int> known{0, 1, 2, 3, 4, 5, 6, 50, 51, 52};
    if (!known.contains(state))
        return; // an unknown state changes neither the row nor the list
    cameraStates.insert(did, state);
    onlineCameraList.report(did, state);
}

int DeviceListWidget::getComboBoxItemState(int deviceId) const
{
    return cameraStates.value(deviceId, 0);
}

bool DeviceListWidget::getComboBoxItemEnable(int deviceId) const
{
    return linkEnabled.value(deviceId, false);
}

void DeviceListWidget::setComboBoxItemEnable(int deviceId, bool enabled)
{
    if (linkEnabled.contains(deviceId))
        linkEnabled.insert(deviceId, enabled);
}

void DeviceListWidget::changeFocus(int index)
{
    if (index >= 0 && index < deviceList.size())
        currentRow = index;
}

void DeviceListWidget::updateMicState(int index, bool connected)
{
    if (index < 0 || index >= deviceList.size())
        return;
    micStates.insert(int(deviceList.at(index).did), connected);
}
