#pragma once

#include "dispatch/OnlineCameraList.h"
#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class ComboboxItem;
class ComplexListWidget;
class DBManager;
class QPushButton;
class QSettings;

namespace Ui {
class DeviceListWidget;
}

// The device list panel: one ComboboxItem row per group (the groups in the
// database's order, by name), the current row, the camera and microphone
// states the main window reports and the two online lists kept from them,
// the hover rules of the rows' action buttons and the panel's texts.
//
// The panel reads groups through DBManager::getDevice only and never writes
// the database; what it wants changed it reports by signal. Row i always
// shows group i of the panel's list. The current row is kept in the
// settings file (top-level `indexSelected`); KeepMicCommand/`OnlineDevice`
// 1 turns on the verbose online-list log block (read at every show).
//
// GUI thread only. Owns its form, its settings object and (through the list
// widget) its rows; the database manager is not owned and may be null (then
// the groups come only from setDeviceList).
class DeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    // Usage event codes this panel sends.
    static constexpr int kEventSelectLink = 0x1100000D;
    static constexpr int kEventCamDeviceConnected = 0x11000016;
    static constexpr int kEventEnableLink = 0x11000010;
    static constexpr int kEventDisableLink = 0x11000011;
    // Rows beyond this index are never restored as the current row.
    static constexpr int kMaxIndex = 24;

    // Builds the form, reads the groups (no row is built until updateList)
    // and hides itself. `showCameraName` true shows every non-empty camera
    // name, supported model or not.
    explicit DeviceListWidget(DBManager *manager = nullptr, bool showCameraName = false,
                              QWidget *parent = nullptr);
    ~DeviceListWidget() override;

    // Set by the main window while the texts wait for the next show.
    bool retranslatePending = false;

    // Removes all rows, reads the groups again, builds the rows and restores
    // the stored current row (its frame is drawn by a queued call).
    void updateList();
    // Reads the groups again; the rows stay as they are unless their count
    // no longer matches the groups (then they are rebuilt).
    void generateDeviceList();
    // Takes `list` as the groups (instead of reading the database) and
    // rebuilds the rows from it.
    void setDeviceList(const QList<PTZDevice> &list);
    // Fills the rows from the groups and the online lists; `build` creates
    // the rows, false refreshes them (a list without one row per group is
    // rebuilt instead).
    void updateAllItems(bool build);
    // Row `index` shows these texts (empty name or microphone address:
    // unchanged); nothing for an index without a row.
    void updateItem(int index, QString deviceName, QString cameraName, QString micIp, QString cameraIp);

    // Reports for an index outside the groups, or while the rows do not
    // match the groups, change nothing.
    void updateCameraState(int index, int state, QString reason);
    void updateMicState(int index, int state);

    // The camera state of the group's row; 0 without a row.
    int getComboBoxItemState(int deviceId) const;
    // The switch of the group's row; false without a row.
    bool getComboBoxItemEnable(int deviceId) const;
    // Sets the switch of the group's row (nothing without a row).
    void setComboBoxItemEnable(int deviceId, bool enabled);
    bool isCameraDeviceIdOnline(int deviceId) const;
    // True only while the group's microphone entry says online (1).
    bool isMicDeviceIdOnline(int deviceId) const;
    bool getMicState(int deviceId) const { return isMicDeviceIdOnline(deviceId); }
    QList<OnlineItem> getOnlineCameraList() const { return onlineCameraList; }
    QList<OnlineItem> getOnlineMicList() const { return onlineMicList; }
    int getCurrentDeviceIndex() const { return currentIndex; }
    // Makes `index` current (0 when out of range), frames it, scrolls to it,
    // reports updatePresetSignToRoot(index, true) and stores it.
    void changeFocus(int index);
    // Re-applies the texts in the current language.
    void updateString();
    // Remote control: row -2 every row, 0 or more that row (nothing for any
    // other). Each row whose switch differs from `enable` is switched as a
    // click on it would (usage event, then emitUpdateRemoteControl(false),
    // updateOtherLinkData, updateLinkConnect and updateLinkData).
    void triggerToggleRecordClicked(bool enable, int row);
    // While the main window is minimised the microphone-account prompts wait.
    void setIsWindowMinimized(bool minimized) { isWindowMinimized = minimized; }
    bool getIsWindowMinimized() const { return isWindowMinimized; }
    // False shows both restriction overlays and hides the action pop-up.
    void permissionChange(bool hasPermission);
    bool getPermission() const { return hasPermission; }
    // Hides the row action pop-up and lets hovering move it again.
    void hideActionWidget();

    // The groups as the panel holds them, and its rows.
    QList<PTZDevice> getDeviceList() const { return deviceList; }
    int rowCount() const;
    ComboboxItem *rowAt(int index) const;
    ComplexListWidget *listWidget() const;
    // The "Link more devices" button the window connects.
    QPushButton *linkMoreButton() const;
    QWidget *actionWidget() const;
    QWidget *restrictedLinkMoreWidget() const;
    QWidget *restrictedSetPresetWidget() const;
    QWidget *helpButton() const;
    bool isOnlineInfoLoggingOn() const { return isOnlineInfoLogged; }

    // What the window last reported, for its tests: the reason of the last
    // camera report per group, the last updateItem call, and counters.
    QString getCameraStateText(int deviceId) const { return cameraStateTexts.value(deviceId); }
    QStringList lastItemUpdate() const { return lastUpdate; }
    int getActionWidgetHideCount() const { return actionWidgetHides; }
    int getAllItemUpdateCount() const { return allItemUpdates; }
    int getListUpdateCount() const { return listUpdates; }
    int getRetranslationCount() const { return retranslations; }

signals:
    // The user picked another priority group (settings already written).
    void emitPriorityIndexChange();
    void updatePresetSignToRoot(int index, bool state);
    void updateAutoFocusState(int deviceId);
    void emitDeleteGroup(int deviceId);
    void saveRecord(int did, QString deviceName, QString micIp, int chNum, QString cameraIp, QString account,
                    QString password, QString micUsername, QString micPassword);
    void updateLinkConnect(int did, bool linked, bool userAction);
    void updateLinkData(int did, bool linked);
    void updateOtherLinkData(int did);
    void changeUI();
    // Declared for the window's wiring; the panel does not send them.
    void sendUserEdit(QString text);
    void showUpNotSupportMessage(int reason);
    void showSettingToolSignal(QString cameraId);
    void openDeviceWebSignal(int index);
    void emitUpdateRemoteControl(bool enabled);
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);
    void emitUpdateMicAccount(int did, QString user, QString password);
    void sendHelpInfoClick();
    void emitSelectDeviceWidgetShow();

public:
    // The list's handlers (connected by pointer in the constructor).
    void on_listWidget_clicked(const QModelIndex &index);
    void listWidgetScrollbarValueChanged(int value);
    void listWidgetHoverMove(int row);
    void listWidgetHoverLeave(int row);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private slots:
    // The rows' switch and action button; their handling comes with the
    // row actions.
    void rowSwitchClicked(ComboboxItem *row);
    void rowActionClicked(ComboboxItem *row);

private:
    void removeAllRows();
    void readGroups();
    bool rowsMatchGroups() const;
    ComboboxItem *rowOfDevice(int deviceId) const;
    QString cameraLabel(const QString &cameraName, const QString &cameraIp) const;
    bool priorityMarked(int deviceId);
    void fillRow(ComboboxItem *row, const PTZDevice &group, int index);
    void markCurrentRow(int index, bool scroll);
    void writeCurrentIndex(int index);
    void hideActionPopup();
    void showActionButtonOnly(int row);
    void addCameraOnlineArray(int deviceId, int state);
    void deleteCameraOnlineArray(int deviceId);
    void printOnlineInfo(const QString &caller);
    void sendUsage(int code, const QVariant &data1);
    void log(const QString &function, const QString &message) const;
    void applyShadow();

    std::unique_ptr<Ui::DeviceListWidget> ui;
    std::unique_ptr<QSettings> settings;
    DBManager *manager = nullptr;
    QList<PTZDevice> deviceList;
    int currentIndex = 0;
    bool showCameraName = false;
    QList<OnlineItem> onlineCameraList;
    QList<OnlineItem> onlineMicList;
    bool isHoverChangeAllow = true;
    bool hasPermission = true;
    bool isOnlineInfoLogged = false;
    int actionRow = -1;
    bool isWindowMinimized = false;

    QHash<int, QString> cameraStateTexts;
    QStringList lastUpdate;
    int actionWidgetHides = 0;
    int allItemUpdates = 0;
    int listUpdates = 0;
    int retranslations = 0;
};
