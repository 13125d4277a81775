#pragma once

#include "foundation/PTZDevice.h"
#include "ui_SettingTriggerTimeWidget.h"

#include "widgets/ClosingDialog.h"

#include <QList>
#include <QVariant>

class DBManager;

// The trigger-time dialog of one group: trigger time, return to Preset 0
// after a pause, the multiple-speakers mode with its two windows and the
// far-end speaker time. It keeps its own copy of the groups (by name, as the
// window's list) and never writes the database: Save reports the values by
// emitUpdateTimeSocket (for the live connection), then emitUpdateTime (to be
// stored). Unseen, loadDeviceTriggerTime + setTriggerTimeToSocketControl hand
// a group's stored times, normalised, to its connection.
//
// GUI thread only. The manager is not owned; the form is a public base so
// the window's tests reach its controls.
class SettingTriggerTimeWidget : public ClosingDialog, public Ui::SettingTriggerTimeWidget
{
    Q_OBJECT

public:
    explicit SettingTriggerTimeWidget(DBManager *manager = nullptr, QWidget *parent = nullptr);

    // Reloads the groups (all, by name); nothing without a manager.
    void generateDeviceList();
    // Makes group `currentIndex` current and shows its stored values; a
    // position outside the list is logged and changes nothing.
    void loadDeviceTriggerTime(int currentIndex);
    // Shows these values for group `index` without showing the dialog.
    void setDeviceTriggerTime(int index, int presetTime, int goBackTime, int multipleSpeaker,
                              int multipleSpeakerTriggerTime, int multipleSpeakerQuitTime,
                              int farEndSpeakerTriggerTime);
    // Emits the loaded values on emitUpdateTimeSocket (nothing before a load).
    void setTriggerTimeToSocketControl();
    void updateString();
    // The groups as a window without database holds them (its tests).
    void setDeviceList(const QList<PTZDevice> &list) { deviceList = list; }
    int getCurrentIndex() const { return currentIndex; }
    // What the window's tests read: the values last handed to
    // setDeviceTriggerTime as given (index first), the group and values of
    // the last load (-1 and empty before one), the retranslations.
    QList<int> getShownTimes() const { return shownTimes; }
    int getLoadedIndex() const { return loadedIndex; }
    QList<int> getLoadedTimes() const { return loadedTimes; }
    int getRetranslationCount() const { return retranslations; }

    // Handlers of the form's controls.
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();
    void on_triggerGoDefaultPresetTimeComboBox_currentIndexChanged(int index);
    void on_farEndSpeakerTriggerGoDefaultPresetTimeComboBox_currentIndexChanged(int index);
    void on_multipleSpeakerComboBox_currentIndexChanged(int index);
    void on_countByAudioSignalCheckBox_stateChanged(int state);
    void on_labelMultipleSpeakerInfo_clicked();
    void on_okBtn_clicked();

signals:
    void emitUpdateTime(int currentIndex, int getPresetTime, int getGoDefaultTime, int multipleSpeaker,
                        int multipleSpeakerTriggerTime, int multipleSpeakerQuitTime, int farEndSpeakerTriggerTime);
    void emitUpdateTimeSocket(int currentIndex, int getPresetTime, int getGoDefaultTime, int multipleSpeaker,
                              int multipleSpeakerTriggerTime, int multipleSpeakerQuitTime,
                              int farEndSpeakerTriggerTime);
    void emitSendUsageData(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4,
                           QVariant data5, QVariant data6);

protected:
    void closeSteps() override;

private:
    void fillLists();
    void showValues();
    void placeFarEndSection();
    void placeActivePositionLayout();
    void enableGoBackFields(bool enabled);
    void enableTimeWindows(bool enabled);
    bool isActivePositionGroup() const;
    void sendUsage(int oldCode, int ga4Code, const QVariant &value);

    DBManager *manager = nullptr;
    QList<PTZDevice> deviceList;
    int currentIndex = -1;
    QList<int> shownTimes;
    int loadedIndex = -1;
    QList<int> loadedTimes;
    int retranslations = 0;
    PTZDevice current;
    // The values as loaded (normalised where the lists do not hold them).
    int presetTime = 1000;
    int goBackTime = 0;
    int multipleSpeaker = 0;
    int multipleTrigger = 5000;
    int multipleQuit = 5000;
    int farEndTime = 0;
};
