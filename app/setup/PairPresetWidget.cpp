#include "setup/PairPresetWidget.h"

#include "devicelist/HelpInfoWidget.h"

PairPresetWidget::PairPresetWidget(QWidget *parent)
    : QWidget(parent)
    , helpInfoWidget(new HelpInfoWidget(parent ? parent : this))
{
    helpInfoWidget->hide();
}

QStringList PairPresetWidget::getChListByIndex(int index) const
{
    QStringList channels;
    if (!groupList || index < 0 || index >= groupList->size())
        return channels;
    const PTZDevice &group = groupList->at(index);
    channels.reserve(PTZDevice::kChannelCount);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        channels.append(group.channel(n));
    return channels;
}

void PairPresetWidget::setHumanTrackingMode(QString cameraName, int supportTracking, int supportTrackingMode,
                                            int maxModeValue, int mode)
{
    lastTrackingMode = {cameraName, supportTracking, supportTrackingMode, maxModeValue, mode};
}
