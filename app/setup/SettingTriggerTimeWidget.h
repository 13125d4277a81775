#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QVariant>
#include <QWidget>

class DBManager;

// The trigger and return times of the current group, so far only what the
// group start-up asks of it: it reloads the groups from the database, loads
// one group's stored times and posts them to that group's engine. The form
// comes later. GUI thread only; the manager is not owned.
class SettingTriggerTimeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingTriggerTimeWidget(DBManager *db = nullptr, QWidget *parent = nullptr);

    // Reloads the groups (all, by name); nothing without a manager.
    void generateDeviceList();
    // Loads group `index`'s stored times; nothing for an index outside the list.
    void loadDeviceTriggerTime(int index);
    // Emits the loaded times on emitUpdateTimeSocket (nothing before a load).
    void setTriggerTimeToSocketControl();
    // Re-applies the texts (counted until the widget's form exists).
    void updateString() { ++retranslations; }
    int getRetranslationCount() const { return retranslations; }
    // Shows times handed over for group `index` (recorded: index and the
    // six times), without storing them.
    void setDeviceTriggerTime(int index, int triggerTime, int returnTime, int multipleSpeaker, int multipleTrigger,
                              int multipleQuit, int farEnd)
    {
        shownTimes = {index, triggerTime, returnTime, multipleSpeaker, multipleTrigger, multipleQuit, farEnd};
    }
    QList<int> getShownTimes() const { return shownTimes; }
    // The loaded group and its six times (-1 and empty before a load).
    int getLoadedIndex() const { return loadedIndex; }
    QList<int> getLoadedTimes() const { return loadedTimes; }

signals:
    // Group index, trigger time, return time, multiple-speaker mode, its
    // trigger and quit times, far-end time.
    void emitUpdateTimeSocket(int index, int triggerTime, int returnTime, int multipleSpeaker,
                              int multipleTrigger, int multipleQuit, int farEnd);
    void emitUpdateTime(int index, int triggerTime, int returnTime, int multipleSpeaker, int multipleTrigger,
                        int multipleQuit, int farEnd);
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);

private:
    DBManager *manager = nullptr;
    QList<PTZDevice> deviceList;
    int loadedIndex = -1;
    QList<int> loadedTimes;
    int retranslations = 0;
    QList<int> shownTimes;
};
