#include "setup/SettingTriggerTimeWidget.h"

#include "database/DBManager.h"

SettingTriggerTimeWidget::SettingTriggerTimeWidget(DBManager *db, QWidget *parent)
    : QWidget(parent)
    , manager(db)
{
}

void SettingTriggerTimeWidget::generateDeviceList()
{
    if (!manager)
        return;
    deviceList.clear();
    manager->getDevice(deviceList);
}

void SettingTriggerTimeWidget::loadDeviceTriggerTime(int index)
{
    if (index < 0 || index >= deviceList.size())
        return;
    const PTZDevice &group = deviceList.at(index);
    loadedIndex = index;
    loadedTimes = {group.goPresetTime.toInt(),   group.goBackDefaultTime.toInt(),
                   group.multipleSpeaker,        group.multipleSpeakerTriggerTime,
                   group.multipleSpeakerQuitTime, group.farEndSpeakerTriggerTime};
}

void SettingTriggerTimeWidget::setTriggerTimeToSocketControl()
{
    if (loadedIndex < 0)
        return;
    emit emitUpdateTimeSocket(loadedIndex, loadedTimes.at(0), loadedTimes.at(1), loadedTimes.at(2),
                              loadedTimes.at(3), loadedTimes.at(4), loadedTimes.at(5));
}
