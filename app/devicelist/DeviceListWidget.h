#pragma once

#include "dispatch/OnlineCameraList.h"
#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class ActionWidget;
class BigDataGA4;
class ComboboxItem;
class ComplexListWidget;
class DBManager;
class DeleteConfirmDialog;
class DeviceEditDialogIp;
class DeviceEditDialogUsb;
class MicAccountDialog;
class PriorityInfoDialog;
class QPushButton;
class QSettings;
class QStyledItemDelegate;

namespace Ui {
class DeviceListWidget;
}

// The device list panel: one ComboboxItem row per group (the groups in the
// database's order, by name), the current row, the camera and microphone
// states the main window reports and the two online lists kept from them,
// the hover rules of the rows' action buttons and the panel's texts; and
// what the user starts from it: a row's on/off switch (also thrown by
// remote control), the Edit/Delete/Priority pop-up with the edit dialogs,
// the delete question and the priority explanation, the microphone log-in
// prompt after a refusal, "Set Preset", help and "Link more devices".
//
// The panel reads groups through DBManager::getDevice only and never writes
// the database; what it wants changed it reports by signal. Row i always
// shows group i of the panel's list. The current row is kept in the
// settings file (top-level `indexSelected`); KeepMicCommand/`OnlineDevice`
// 1 turns on the verbose online-list log block (read at every show).
//
// Every counted action is reported twice with the same key: by
// emitSendUsageData (BigData numbering; the window relays it) and on
// BigDataGA4::RequireBigData()'s sendCommand (GA4 numbering).
//
// GUI thread only. Owns its form, its settings object, (through the list
// widget) its rows, the four dialogs (made without a parent, deleted with the
// panel) and the open microphone log-in prompts (its children, at most one
// per group). The database manager is not owned and may be null (then the
// groups come only from setDeviceList). The window must handle
// emitDeleteGroup directly: the panel reads the groups again right after.
//
// Sources by role: DeviceListWidget.cpp (the panel: groups, rows, current
// row, hover, texts), DeviceListWidgetStates.cpp (camera and microphone
// states, online lists), DeviceListWidgetActions.cpp (pop-up, edit, delete,
// priority, switch), DeviceListWidgetButtons.cpp ("Set Preset", help, "Link
// more devices", dialog flags, setting tool texts),
// DeviceListWidgetMicPrompts.cpp (microphone log-in prompts).
class DeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    // Usage event codes this panel sends (BigData numbering; the GA4 codes
    // differ from Event_Priority on).
    static constexpr int kEventSelectLink = 0x1100000D;
    static constexpr int kEventCamDeviceConnected = 0x11000016;
    // Delays before the delete question, the priority explanation and a
    // microphone log-in prompt show.
    static constexpr int kDialogDelayMs = 200;
    static constexpr int kMicPromptDelayMs = 100;
    // Rows beyond this index are never restored as the current row.
    static constexpr int kMaxIndex = 24;
    // The hidden text browser keeps the camera setting tool's last texts
    // only: one paragraph (block) each, the oldest dropped beyond this.
    static constexpr int kSettingToolTextBlocks = 500;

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
    // Every micAccountNg call for a known group, in order (read by tests).
    QList<int> getMicAccountRequests() const { return micAccountRequests; }
    QList<OnlineItem> getOnlineCameraList() const { return onlineCameraList; }
    QList<OnlineItem> getOnlineMicList() const { return onlineMicList; }
    int getCurrentDeviceIndex() const { return currentIndex; }
    // Makes `index` current (0 when out of range), frames it, scrolls to it,
    // reports updatePresetSignToRoot(index, true) and stores it.
    void changeFocus(int index);
    // Re-applies the texts in the current language.
    void updateString();
    // False shows both restriction overlays and hides the action pop-up.
    void permissionChange(bool hasPermission);
    bool getPermission() const { return hasPermission; }
    // Hides the row action pop-up and lets hovering move it again.
    void hideActionWidget();
    // Hides the action button of every row.
    void hideActionButton();

    // Throws the switch of row `row` (-2: every row) to `state` as a click
    // would; rows already there, and rows that do not exist, are left alone.
    void triggerToggleRecordClicked(bool state, int row);
    // The group's microphone refused the log-in: the row shows MIC_NG and,
    // unless the window is minimised or the group's prompt is open, a
    // prompt opens kMicPromptDelayMs later. Unknown dids are ignored.
    void micAccountNg(int deviceId);
    void setIsWindowMinimized(bool minimized) { isWindowMinimized = minimized; }
    bool getIsWindowMinimized() const { return isWindowMinimized; }
    // The stay-on-top setting changed: delete question, IP edit, USB edit
    // and priority dialogs, in this order (not the log-in prompts).
    void handleWindowFlagChanged(bool onTop);

    // The dialogs the panel owns; the window refills the USB dialog's
    // SelectCameraComboBox.
    DeviceEditDialogIp *deviceEditDialogIp() const { return editDialogIp.get(); }
    DeviceEditDialogUsb *deviceEditDialogUsb() const { return editDialogUsb.get(); }
    DeleteConfirmDialog *deleteConfirmDialog() const { return deleteDialog.get(); }
    PriorityInfoDialog *priorityInfoDialog() const { return priorityDialog.get(); }
    QList<MicAccountDialog *> micAccountDialogs() const { return micAccountDialogList; }
    bool getIsHoverChangeAllow() const { return isHoverChangeAllow; }
    int getEditDeviceId() const { return editDeviceId; }

    // The groups as the panel holds them, and its rows.
    QList<PTZDevice> getDeviceList() const { return deviceList; }
    int rowCount() const;
    ComboboxItem *rowAt(int index) const;
    ComplexListWidget *listWidget() const;
    // The "Link more devices" button the window connects.
    QPushButton *linkMoreButton() const;
    ActionWidget *actionWidget() const;
    QWidget *restrictedLinkMoreWidget() const;
    QWidget *restrictedSetPresetWidget() const;
    QWidget *helpButton() const;
    bool isOnlineInfoLoggingOn() const { return isOnlineInfoLogged; }
    // The camera setting tool's reports: the unique ids of its USB cameras,
    // the rows of the USB edit dialog's camera selector ("Select Camera"
    // first; kept for the dialog), and each received text as a paragraph
    // of the panel's text browser (the last kSettingToolTextBlocks kept).
    void setCameraUniqueList(const QStringList &ids) { cameraUniqueList = ids; }
    QStringList getCameraUniqueList() const { return cameraUniqueList; }
    void setUsbCameraRows(const QStringList &rows) { usbCameraRows = rows; }
    QStringList getUsbCameraRows() const { return usbCameraRows; }
    void appendSettingToolText(const QString &text);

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
    // An accepted edit: the group's did, camera address (empty for USB),
    // microphone address, channel count, trimmed name, camera account and
    // password (empty for USB), cameraMAC (IP) or uniqueID (USB), brand key.
    void saveRecord(int index, QString cam, QString mic, int chNum, QString name, QString account,
                    QString password, QString uniqueString, QString micBrand);
    // A switch was thrown: (did, new state, new state).
    void updateLinkConnect(int deviceId, bool linkState, bool isToggle);
    void updateLinkData(int deviceId, bool linkState);
    void updateOtherLinkData(int deviceId);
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

    // The rows' switch (after the row flipped it) and action button.
    void toggleRecordClicked(ComboboxItem *item);
    void actionButtonClicked(ComboboxItem *item);
    // The pop-up's entries, each with the pop-up's row.
    void actionWidgetEditButtonClick(int row);
    void actionWidgetDeleteButtonClick(int row);
    void actionWidgetPriorityButtonClick(int row);
    // Both edit dialogs' emitSaveEdit (their fields are read here, while
    // the dialog is still open).
    void saveEdit(int idx, bool isIpCamera, int chNum, QString micBrand);
    // The delete question's delComboItem; a null row (rebuilt away while
    // the question was open) deletes nothing.
    void deleteComboItem(ComboboxItem *item);
    // The delete and priority dialogs' closing; also hides every action
    // button.
    void setIsHoverChangeAllow(bool isAllow);
    void showDeleteConfirmDialog();
    void showPriorityInfoDialog();
    // From the log-in prompts.
    void updateMicAccount(int deviceId, QString username, QString password, bool isUpdate);
    void micAccountDialogClosed(int deviceId);
    void on_SetPresetToolButton_clicked();
    void on_labelHelp_clicked();
    // The looks of "Link more devices" (the window handles its click).
    void btnLinkMorePressed();
    void btnLinkMoreClicked();
    void btnLinkMoreEnter();
    void btnLinkMoreLeave();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // A group's decimal field (connectType, chNum) as a number; 0 when it
    // does not read as one.
    static int toNumber(const QString &text);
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
    // One usage event to both reporters, by key name.
    void sendUsage(const char *key, const QVariant &data1);
    int indexOfDevice(int deviceId) const;
    void closeMicAccountDialog(int deviceId);
    void removeRow(int row);
    void setLinkMoreLook(const QString &textColour, const QString &icon);
    void wireDialogs();
    void log(const QString &function, const QString &message) const;
    void applyShadow();

    std::unique_ptr<Ui::DeviceListWidget> ui;
    std::unique_ptr<QSettings> settings;
    BigDataGA4 *usageReporter = nullptr;
    DBManager *manager = nullptr;
    std::unique_ptr<DeviceEditDialogIp> editDialogIp;
    std::unique_ptr<DeviceEditDialogUsb> editDialogUsb;
    std::unique_ptr<PriorityInfoDialog> priorityDialog;
    std::unique_ptr<DeleteConfirmDialog> deleteDialog;
    // Given to the USB dialog's camera box on Edit; made once, a child of
    // the box (which deletes a delegate it replaces).
    QPointer<QStyledItemDelegate> usbCameraDelegate;
    QStringList cameraUniqueList;
    int editDeviceId = -1;
    QList<MicAccountDialog *> micAccountDialogList;
    bool isWindowMinimized = false;
    QList<PTZDevice> deviceList;
    int currentIndex = 0;
    bool showCameraName = false;
    QList<OnlineItem> onlineCameraList;
    QList<OnlineItem> onlineMicList;
    bool isHoverChangeAllow = true;
    bool hasPermission = true;
    bool isOnlineInfoLogged = false;

    QHash<int, QString> cameraStateTexts;
    QStringList usbCameraRows;
    QStringList lastUpdate;
    int actionWidgetHides = 0;
    int allItemUpdates = 0;
    int listUpdates = 0;
    QList<int> micAccountRequests;
    int retranslations = 0;
};
