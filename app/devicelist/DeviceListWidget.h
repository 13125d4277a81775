#pragma once

#include "dispatch/OnlineCameraList.h"
#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>

class DBManager;
class QPushButton;

// The device list panel, so far only what the tracking dispatch asks of it:
// the rows' on/off switches and the online camera list. The rows, the forms
// and the database reload come with the panel itself.
//
// Until then the window hands its group list in (setDeviceList) instead of
// the panel reading the database; a row's switch starts as the group's
// stored linkState. GUI thread only.
class DeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    // The manager is not owned; null: the rows come only from setDeviceList.
    explicit DeviceListWidget(DBManager *manager = nullptr, bool supportAllModels = false,
                              QWidget *parent = nullptr);

    // The groups of the rows, in list order; switches start from linkState.
    void setDeviceList(const QList<PTZDevice> &list);
    // Reloads the rows from the database (all groups, by name); nothing
    // without a manager.
    void generateDeviceList();
    // Row `index` shows these texts (empty: unchanged); recorded until the
    // rows exist.
    void updateItem(int index, QString deviceName, QString cameraName, QString micIp, QString cameraIp);
    QStringList lastItemUpdate() const { return lastUpdate; }
    int rowCount() const { return deviceList.size(); }
    // The text shown with a row's camera state ("" before any report).
    QString getCameraStateText(int deviceId) const { return cameraStateTexts.value(deviceId); }
    // The selected row (0 while rows exist, -1 without rows until a row is
    // chosen); changeFocus selects a row of the list, other indexes do nothing.
    int getCurrentDeviceIndex() const { return deviceList.isEmpty() ? -1 : currentRow; }
    void changeFocus(int index);
    // A row's microphone link state, kept per group; nothing outside the list.
    void updateMicState(int index, bool connected);
    bool getMicState(int deviceId) const { return micStates.value(deviceId, false); }
    // Hides the row's action pop-up (counted until the rows exist).
    void hideActionWidget() { ++actionWidgetHides; }
    int getActionWidgetHideCount() const { return actionWidgetHides; }
    // Refreshes every row (counted until the rows exist).
    void updateAllItems(bool focus) { Q_UNUSED(focus) ++allItemUpdates; }
    int getAllItemUpdateCount() const { return allItemUpdates; }
    // Rebuilds the rows from the group list (counted until the rows exist).
    void updateList() { ++listUpdates; }
    int getListUpdateCount() const { return listUpdates; }
    // The "add a group" button ("btnLinkMore") the window connects.
    QPushButton *linkMoreButton() const { return btnLinkMore; }
    // Re-applies the panel's texts (counted until the texts exist).
    void updateString() { ++retranslations; }
    int getRetranslationCount() const { return retranslations; }

    // Camera state of row `index`, kept in the online camera list; nothing
    // for an index outside the group list.
    void updateCameraState(int index, int state, QString reason);
    int getComboBoxItemState(int deviceId) const;
    QList<OnlineItem> getOnlineCameraList() const { return onlineCameraList.entries(); }
    bool isCameraDeviceIdOnline(int deviceId) const { return onlineCameraList.contains(deviceId); }

    // The row's on/off switch; false when no row has the group.
    bool getComboBoxItemEnable(int deviceId) const;
    void setComboBoxItemEnable(int deviceId, bool enabled);

signals:
    // The user picked another priority group (settings already written).
    void emitPriorityIndexChange();
    void updatePresetSignToRoot(int index, bool state);
    void updateAutoFocusState(int index);
    void emitDeleteGroup(int deviceId);
    void saveRecord(int did, QString deviceName, QString micIp, int chNum, QString cameraIp, QString account,
                    QString password, QString micUsername, QString micPassword);
    void updateLinkConnect(int did, bool linked, bool userAction);
    void updateLinkData(int did, bool linked);
    void updateOtherLinkData(int did);
    void changeUI();
    void sendUserEdit(QString text);
    void showSettingToolSignal(QString cameraId);
    void openDeviceWebSignal(int index);
    void showUpNotSupportMessage(int reason);
    void emitUpdateRemoteControl(bool enabled);
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);
    void emitUpdateMicAccount(int did, QString user, QString password);
    void sendHelpInfoClick();

private:
    DBManager *manager = nullptr;
    QPushButton *btnLinkMore = nullptr;
    int listUpdates = 0;
    int actionWidgetHides = 0;
    int allItemUpdates = 0;
    QList<PTZDevice> deviceList;
    QStringList lastUpdate;
    QHash<int, QString> cameraStateTexts;
    int retranslations = 0;
    int currentRow = 0;
    QHash<int, bool> micStates;
    QHash<int, bool> linkEnabled;
    QHash<int, int> cameraStates;
    OnlineCameraList onlineCameraList;
};
