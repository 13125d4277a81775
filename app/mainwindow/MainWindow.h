#pragma once

#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchFollowUps.h"
#include "dispatch/DispatchHost.h"
#include "dispatch/SettingToolHost.h"

#include "camera/UsbCameraList.h"

#include "groups/HumanTrackingStore.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class BigData;
class BigDataGA4;
class HelperProgram;
class CheckCamAliveThread;
class CloseConfirmDialog;
class ConsoleDialog;
class GroupLimitDialog;
class DatabaseNoticeDialog;
class NavigationDialog;
class NotSupportDialog;
class PermissionInfoWidget;
class QListWidget;
class QListWidgetItem;
class QAction;
class QMenu;
class QTimer;
class SWUpdater;
class SwUpgradeDialog;
class TourDialog;
class TransferDataDialog;
class WarningDialog;
namespace Ui {
class MainWindow;
}
class DBManager;
class DeviceListWidget;
class PairPresetWidget;
class QSettings;
class ChannelPickupDialog;
class ConnectDeviceWidgetIp;
class QLabel;
class QLocalServer;
class ScreenWidget;
class SettingDialog;
class SettingTriggerTimeWidget;
class SocketTcpConnect;
class LocalSocket;
class QProcess;
class UsbCameraPresets;
class VirtualCameraOutputs;

// The main window: a thin shell over the classes that hold the program's
// rules. Its slots keep the names the engines, pollers and screens connect
// to (by signature, queued) and forward to those classes.
//
// Built in two stages: the constructor makes the form (Ui::MainWindow), the
// fixed size and flags and the two camera outputs; createMainWindow() then
// prepares the shared data folder and settings, opens the database, takes
// the usage reporters, builds the pages and dialogs and starts every stored
// group (MainWindowStartup.cpp). The window is shown later by main.
//
// It carries the tracking dispatch (DispatchCore): the 25 group
// slots, the two camera outputs with their six 50 ms single-shot timers,
// and the way from a group's preset request to its camera; and the stored
// groups' start-up: list reload, slots, engines, pollers and coverage maps
// (MainWindowGroups.cpp), the pollers' camera reports (MainWindowCameras.cpp).
//
// GUI thread only. Owns its settings object, the dispatch core, the device
// list panel and the pairing page; the engines and pollers in the slots are
// owned by whoever put them there (the group start-up, or a test).
class MainWindow : public QMainWindow, private DispatchHost, private SettingToolHost
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // What createGroup reports to the connect form.
    enum class CreateGroupResult { Created = 0, WriteFailed = -1, GroupLimit = -2 };

    // ---- Start-up (MainWindowStartup.cpp) -----------------------------------
    // The second stage; called once, before the window is shown. Every
    // failure inside is logged and the start goes on.
    void createMainWindow();
    void confirmUserDataLocation();
    // Owner and the shared group read and write; see FilePermissions.
    void modifyFilePermission(QDir dir, bool recurseIntoFolders);
    // 1: first is older, -1: first is newer, 0: equal (integer parts).
    static int compareAppVerison(QString first, QString second);
    // Deletes the settings file, sets the database aside as a backup.
    void removeUserData();
    void init();
    void initLayout();
    void initMenu();
    void initPermission();
    void loadCenterCharacter();
    void loadAiFrontFace();
    // The start's usage events (run once, 10 s after createMainWindow).
    void reportLaunchUsage();
    void initDeviceCalibration();
    bool isSupportActivePositionCameraModel(int index) const;
    // Test seams: the two delayed tasks of createMainWindow go through
    // `timers` (null: the window's own single-shot timers).
    void setCreateTimers(DispatchFollowUps *timers) { createTimers = timers; }
    bool getIsAdmin() const { return isAdmin; }
    bool getIsSendGetHtCmdLater() const { return isSendGetHtCmdLater; }
    bool getActivePositionEnabled() const { return activePositionEnabled; }
    int getCurrentDeviceIndex() const { return currentDeviceIndex; }
    QString getCurrentVersion() const { return currentVersion; }
    int getAddDeviceMode() const { return addDeviceMode; }
    int getLastVirtualCamDeviceId() const;
    DBManager *databaseManager() const { return dbManager; }
    SettingDialog *settingsDialog() const { return settingDialog; }
    NotSupportDialog *notSupportMessageDialog() const { return notSupportDialog.get(); }
    // The notice of a database that could not be used at start; null when
    // it opened (MainWindowDatabaseNotice.cpp).
    DatabaseNoticeDialog *databaseNoticeDialog() const { return databaseNotice; }
    CloseConfirmDialog *closeConfirmationDialog() const { return closeConfirmDialog.get(); }
    TransferDataDialog *transferResultDialog() const { return transferDataDialog.get(); }
    QDialog *blockView() const { return blockViewDialog; }
    QListWidget *connectTypeListWidget() const { return connectTypeList; }
    QTimer *highlightTimerObject() const { return highlightTimer; }
    PermissionInfoWidget *permissionInfo() const { return permissionInfoWidget; }

    // ---- Group slots and outputs ------------------------------------------
    int getIdx(int deviceId) const { return dispatch.state().getIdx(deviceId); }
    void resetGetPtz(int index) { dispatch.state().resetGetPtz(index); }
    DispatchState &dispatchState() { return dispatch.state(); }
    DispatchCore &dispatchCore() { return dispatch; }
    DeviceListWidget *deviceListWidget() const { return deviceListPanel; }
    PairPresetWidget *pairPresetWidget() const { return pairPresetPage; }
    // The settings object (opened on first use).
    QSettings *windowSettings();

    // Test seam for a window whose stored groups were not loaded (no
    // createMainWindow()): the group list (also handed to the panel and the
    // pairing page) and the priority lists rebuilt from it.
    void setDeviceListForTest(const QList<PTZDevice> &list);
    // Test seam: the engine and poller of slot `index` (not owned).
    void setGroupSlotForTest(int index, SocketTcpConnect *socket, CheckCamAliveThread *poller);
    // Links an engine's preset request and focus release to the window, and
    // a poller's PTZ and moving reports, queued, as the start-up will.
    void connectGroupSignals(SocketTcpConnect *socket, CheckCamAliveThread *poller);

    // ---- Stored groups: list, slots and start-up ----------------------------
    // The database the groups are read from; not owned, null: none opened.
    // Recreates the device list panel with it.
    void setDatabaseManager(DBManager *manager);
    void setSettingDialog(SettingDialog *dialog) { settingDialog = dialog; }
    void setCreateNewDb(bool created) { isCreateNewDb = created; }
    bool getCreateNewDb() const { return isCreateNewDb; }
    void setOriginalCameraMAC(const QString &mac) { originalCameraMAC = mac; }
    QString getOriginalCameraMAC() const { return originalCameraMAC; }
    void setCurrentDeviceIndex(int index) { currentDeviceIndex = index; }
    const QList<PTZDevice> &groups() const { return dispatch.state().deviceList; }

    void generateDeviceList();
    void initContainerItem(int index);
    void initDeviceListWidget();
    void initPairPresetWidget();
    // The microphone kind of a stored model text for the calibration (0
    // square, 1 and 2 the round arrays).
    int checkCalibrationMicType(QString model) const;
    void initGroups();
    void initDeviceSocket(int did, QString micIp, QString cameraIp, QString micUsername, QString micPassword,
                          QString chNum, SocketTcpConnect *socket);
    bool isIpCamera(int index) const;
    // Tracking is on when at least one group's row switch is on; the mini
    // window shows it.
    void checkAllGroupLinkState();
    ChannelPickupDialog *channelPickupDialog() const { return pickupDialog; }
    ConnectDeviceWidgetIp *connectDeviceWidget() const { return connectDeviceWidgetIp; }
    QLabel *logoLabel() const { return logo; }
    // The panel's texts are re-applied when it is next shown.
    void setRetranslatePending(bool pending) { retranslatePending = pending; }
    bool getRetranslatePending() const { return retranslatePending; }
    ScreenWidget *screenWidget() const { return miniWindow; }
    SettingTriggerTimeWidget *settingTriggerTimeWidget() const { return triggerTimeWidget; }
    // Test seams (production sets none): each engine the window creates is
    // handed here before initSocketInfo, each poller before run; the delayed
    // microphone connects of the start-up go through `timers` (null: the
    // window's own single-shot timers).
    void setSocketSeam(std::function<void(SocketTcpConnect *)> seam) { socketSeam = std::move(seam); }
    void setPollerSeam(std::function<void(CheckCamAliveThread *)> seam) { pollerSeam = std::move(seam); }
    void setStartTimers(DispatchFollowUps *timers) { startTimers = timers; }
    // Links of tables made so far that failed (0 in a sound build).
    int failedLinkCount() const { return failedLinks; }

    // ---- Usage-data consent -------------------------------------------------
    // The analytics helper follows the consent from here on (not owned; null:
    // none). The consent as the reporters reconciled it at construction, or
    // as the user set it since (false before createMainWindow).
    void setAnalyticsHelper(HelperProgram *helper);
    bool usageConsent() const;

    // ---- Camera pollers and camera identity ---------------------------------
    void initCameraAliveThread(int outputId, QString cameraIp, int did, CheckCamAliveThread *poller,
                               PTZDevice device);
    void queryHumanTrackingInfo(int index, QString cameraId, int did);
    void sendCmdGetHumanTrackingMode(QString cameraId, int did);
    // Stores a group's capabilities (then updateHumanTrackingMaxMode).
    void updateHumanTracking(QString cameraId, int deviceId, int supportTracking, int supportTrackingMode,
                             int maxModeValue);
    void updateHumanTrackingMaxMode(QString cameraId, int deviceId, int supportTracking, int supportTrackingMode,
                                    int maxModeValue);
    // The camera setting tool's sink: no link carries a command (that tool
    // is not part of this program); each one is logged.
    void SendLocalServerMessage(QString message);
    // The unique ids of the USB cameras the setting tool reports connected
    // (its camera list reply; empty while no list has come).
    QStringList getUsbUniqueIdList() const { return usbUniqueIds; }
    void setUsbUniqueIdListForTest(const QStringList &ids) { usbUniqueIds = ids; }
    QStringList getUsbCameraModelList() const;
    QVector<bool> getUsbIsNewList() const;
    QList<UsbCameraItem> getUsbCameraList() const { return usbCameraList; }
    // Camera states and the virtual-camera image of one output.
    void handleCameraConnectState(int outputId, int deviceId, bool linkState, bool isChanged);
    // The camera an edit dialog reports with its save: the connect type
    // (0 network, 1 USB) and, for a USB camera, its ids.
    struct EditedCamera
    {
        QString connectType = QStringLiteral("0");
        QString uniqueID;
        QString cameraID;
    };
    // editGroup with the camera's and microphone's table ids and the edited
    // camera; the slot passes 0, 0 and the group's stored camera.
    void editGroupWith(int did, QString cam, QString mic, int chNum, QString name, QString account, QString password,
                       QString uniqueString, QString micBrand, int deviceTbCamDid, int deviceTbMicDid,
                       const EditedCamera &camera);
    // Stores the microphone model a connection reports in the group's port.
    void updateMicModel(int deviceId, QString micModel);
    // ---- Channel pick-up and coverage (MainWindowPickup.cpp) ----------------
    // The group's pick-up mode to its engine (mode only) and, while a group
    // is shown, mode, description and stored coverage rows to its map.
    void loadCoverageData(int deviceId);
    // Area `coverageIdx` on (or off) and tracking done, to the group's engine.
    void highLightDone(int deviceId, int coverageIdx, bool isContainHighLight);
    // The setting tool's camera ids (its camera list reply; empty while no
    // list has come).
    QStringList getUsbCameraIdList() const { return usbCameraIds; }
    // Test seam: the list as if the setting tool had sent it.
    void setUsbCameraIdListForTest(const QStringList &ids) { usbCameraIds = ids; }

    // ---- Preset dispatch and priority outputs ------------------------------
    void resetPriorityIgnore(int outputId);
    void initPriorityDeviceIdList(int outputId);
    bool isUsbCamera(int index) const;

    // ---- Network camera preset call and read-back --------------------------
    void callIpCameraPreset(int deviceId, QString cameraIp, int channelId, int presetValue);
    int getHumanTrackingMode(int channelId, int deviceId) const;
    void controlPtzTimer(int pan, int tilt, int zoom, int deviceId, QString cameraId, QString cameraIp);

    // ---- AI front-face path -------------------------------------------------
    void handleAiSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue);
    void handleAiFrontFaceMovingCamera(int outputId);

    // ---- USB cameras and the virtual camera
    void callStCameraPreset(int deviceId, QString cameraId, int channelId, int presetValue) override;
    void backToDefaultGroupImage(int outputId) override;
    void printVirtualCamInfo(int outputId, QString text) override;
    // CameraSetting/VirtualCamLayout "1": SideBySide (true); read every time.
    bool getVirtualCamLayout(int outputId) override;
    void sendCmdSetHumanTrackingMode(QString cameraId, int mode) override;

    // ---- Channel indicators, focus lines and mute marks
    // (MainWindowIndicators.cpp) ----
    // Redraws the mute marks of the current group from its connection.
    void resetMuteStatus();
    // Reads KeepMicCommand/AudioLocation (1: the indicator and focus slots
    // write their log lines); run each time the window is shown.
    void refreshAudioLocationLogSwitch();
    bool getAudioLocationLogEnabled() const { return audioLocationLogEnabled; }
    bool getConsoleLogEnabled() const { return dispatch.state().consoleLogEnabled; }

    // ---- Program entry: single instance (MainWindowInstance.cpp) -----------
    // True when an instance of this user account already runs: its server
    // accepts a connection at once (which also brings it to the front).
    bool isSingleInstanceRunning();
    // (Re)creates singleInstanceServer, owner-only, and listens; first
    // makes the cache folder when missing and removes a socket file left
    // behind (call under the start-up semaphore, after the check).
    void startSingleInstanceServer();
    // Closes the server, so that a new process started now finds no
    // instance (before every self-restart).
    void closeSingleInstanceServer();
    QLocalServer *instanceServer() const { return singleInstanceServer; }


    // ---- Camera setting tool link (MainWindowSettingTool.cpp) --------------
    // The tool's Windows install path; nothing exists there on this system.
    static QString settingToolPath();
    void openBrenaCameraSettingTool();
    LocalSocket *settingToolLink() const { return settingToolSocket; }
    bool getIsLanguageSent() const { return isLanguageSent; }
    // "CMVX_SET_Lang" with the settings dialog's language (every
    // retranslation; the tool start's first one through the callers).
    void sendSettingToolLanguage();
    QString settingToolLanguage() const;

    // ---- USB cameras (MainWindowUsbCameras.cpp) ----------------------------
    void communicateLocalSocket(int deviceId, int channelId, int presetValue, QStringList argumentList);
    void handleCameraMoving(int deviceId, QString cameraKey, int channelId, int presetValue,
                            QStringList argumentList);
    QString getRemarksByChannelId(int deviceId, int channelId) const;
    void deliverConsoleLog(const QString &log);
    void handleCameraState(int deviceId, QString cameraKey);
    void handleCameraDataChange();
    void updateCameraIdCameraName(int index, QString cameraId, QString cameraModel);

    // ---- Virtual camera (MainWindowVirtualCam.cpp) -------------------------
    VirtualCameraOutputs &virtualCamera() { return *virtualCam; }
    bool isDeviceOnAirAvailable(int outputId);
    bool isRoomOverAllocate(int outputId);
    int getOnAirDeviceCount(int outputId) const;
    QList<int> getVirtualIdxList(int outputId) const;
    void startVirtualCam(int deviceId, int channelId, int presetValue, QStringList argumentList, bool sendNow);
    void stopVirtualCam(int deviceId, int replacementDeviceId, bool keepImage);
    void handleGroupChange(int deviceId, int newDeviceId);
    void handleAutoModeLayoutChange(int targetLayoutNumber, int outputId);
    QList<QueuedPresetItem> communicateStartVC(int deviceId);
    QList<QueuedPresetItem> communicateStopVC(int outputId);
    QueuedPresetItem handleStartDeviceList(int outputId);
    QueuedPresetItem handleStopDeviceList(int outputId);
    void changeConnectUsbType();
    void changeConnectIpType();
    // KeepMicCommand/VirtualCam 1 turns on the virtual lists' log dump.
    void loadVirtualCamLog();
    int getVirtualCamSwitchDelayTime() const;

    // ---- Active Position set-up (MainWindowActivePosition.cpp) --------------
    void updateModePage(int mode);
    void saveAutoFocusData();
    void handleCalibrationInfo(QStringList info);
    void updatePidVidInfo(uint did, int productId, int vendorId);
    void showWarningDialog(QString text);
    void setHighlight(int index, QStringList list, bool adjusted);
    void updateAutoFocusPage(QStringList list, int state, bool adjusted);
    void sendCoordinate(QStringList list, int deviceID, QString uniqueString, bool needCheck = false) override;
    QStringList getSetupReplyFields() const { return setupReplyFields; }
    WarningDialog *warningNotice() const { return warningDialog.get(); }

public slots:
    // ---- Camera setting tool link: the link object's 15 links -----------
    void handleReopenSettingTool();
    void handleConnectSettingTool();
    void handleStCameraList(QString cameraList);
    void handleHumanTrackingModeInfo(QString infoString);
    void handlePanTiltZoomInfo(QString infoString);
    void handlePtzFlipInfo(QString infoString);
    void handlePtzMirrorInfo(QString infoString);
    void handleErrorMsg(QString errorMsg);
    void handleShowString(QString getString);
    void handleFocusMode(QString infoString);
    void handleAiFrontFace(QString infoString);
    void sendCmdSetPreset(int deviceId, QString uniqueString, int channelId, int presetValue, int humanTrackingMode);
    void sendCmdStartVirtualCam(int deviceId, bool isClearVirtualDeviceListAfterCloseAllCmd = false);
    void sendCmdStopVirtualCam(int deviceId);
    void handleCameraPreview(QString infoString);
    void setVirtualCamSettings();
    // Active Position replies and overlays.
    void handleAutoFocusInfo(QString info);
    void releaseModal(QString type);
    void handlePidVidInfo(QString info);
    void resetModalView();
    void sendAdjustedCoordinate(QString dataList);

public:

    // ---- Window shell (MainWindowShell*.cpp) -------------------------------
    // The tray menu (exists after initMenu; a tray icon only where the
    // platform has one) and the text of its screen-widget entry, which also
    // records whether the mini window is switched on.
    QMenu *trayContextMenu() const { return trayMenu; }
    QSystemTrayIcon *systemTrayIcon() const { return trayIcon; }
    QString getScreenWidgetMenuText() const { return screenWidgetMenuText; }
    bool getIsMinimized() const { return isMinimized; }
    bool getVirtualCamLogEnabled() const { return virtualCamLogEnabled; }
    QLabel *remoteControllerStatusHintLabel() const;
    WarningDialog *warningMessageDialog() const { return warningDialog.get(); }
    NavigationDialog *introductionDialog() const { return navigationDialog.get(); }
    TourDialog *guidedTourDialog() const { return tourDialog.get(); }
    // Test seams (production sets none): the shell's single shots (the
    // 300 ms quit, the remote-control re-links and the hint's 5000 ms) go
    // through `timers` (null: the window's own single-shot timers); `quit`
    // replaces QCoreApplication::quit.
    void setShellTimers(DispatchFollowUps *timers) { shellTimers = timers; }
    void setQuitSeam(std::function<void()> quit) { quitSeam = std::move(quit); }
    void reTranslateMenu();
    // The tray menu's Exit: the window comes back, then the confirmation.
    void closeProgram();
    // The tray menu's screen-widget entry (the value is not used).
    void handleScreenWidgetState(bool state);
    void handleWindowStateChange(bool minimized);
    void showNavigationAd();
    // Remote control (MainWindowHttp.cpp).
    void handlePauseTracking(int index);
    void handleLinkConnectAsync(int index, bool enable);
    void hideRemoteControllerStatusHint();
    // ---- Settings package, administrator status, console, updates
    // (MainWindowPackage.cpp, MainWindowAdmin.cpp, MainWindowConsole.cpp,
    // MainWindowUpdate.cpp) ----
    // Test seams of the self-restart (null: QCoreApplication::quit and a
    // detached start of the program's own file without arguments); the
    // single-instance server is closed before either runs.
    void setRestartActions(std::function<void()> quit, std::function<void()> restart)
    {
        restartQuit = std::move(quit);
        restartStart = std::move(restart);
    }
    // Test seam: the time of console lines (null: the local clock).
    void setConsoleClock(std::function<QDateTime()> clock) { consoleClock = std::move(clock); }
    // The console window, created by the first openConsoleWindow (owned).
    ConsoleDialog *consoleWindow() const { return consoleDialog.get(); }
    SwUpgradeDialog *upgradeDialog() const { return swUpgradeDialog.get(); }
    SWUpdater *updater() const { return swUpdater.get(); }
    bool getIsFirstShow() const { return isFirstShow; }
    // The update offer at the first show (once per run).
    void startupUpdateCheck();

signals:
    void appendToConsoleWindow(QString log);
    // The outcome of a createGroup, for the form that asked (a value of
    // CreateGroupResult).
    void emitCreateGroupResult(int result);
    // Relays one usage event to the older reporter (BigData::receiveCommand,
    // connected only while sendUsageData emits it).
    void sendCommand(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4, QVariant data5,
                     QVariant data6);

public slots:
    // ---- Slots of the start-up's wiring tables ----
    // Stores a new group (all 25 used: the limit dialog, nothing stored),
    // gives it a slot, starts it; reports the outcome.
    void createGroup(QString micBrand, QString micIp, QString cameraIp, QString account, QString password, int chNum,
                     QString deviceName, int selectCameraIdx);
    void startLinkMoreDevices();
    void tourDialogShow();
    void cancelLinkMoreDevices();
    void aboutClicked();
    void updateString();
    void exportSettingData();
    void generateImportedIniFile();
    void updateScreenWidgetState();
    void enableGoogleAnalytic(bool enable);
    void setVirtualCamLayout(int layoutIdx, int outputId);
    void setVirtualCamRemarks(bool isShowRemarks);
    void setVirtualCamMirror(bool isMirror);
    void setVirtualCamCenterCharacter(bool isCC);
    void setVirtualCamSwitchDelayTime(int switchDelayTime);
    void openConsoleWindow();
    void handleCloseSystemState();
    void handleShowHelpInfoWidget();
    void currentIndexChanged(int index);
    void permissionStatusHoverChange(int type);
    void permissionStatusHoverLeave(int type);
    void permissionStatusClick();
    void setChannelPickup(int mode);
    void setTalkerPositionOnly(bool enabled);
    void setChannelIntensityThreshold(int threshold);
    void showChannelMapDialog();
    void hideHighlight();
    void handleUpdateTime(int index, int triggerTime, int returnTime, int multipleSpeaker, int multipleTrigger,
                          int multipleQuit, int farEnd);
    void restartApp();
    void handleSubDialogClose();
    void handleShowNormal();
    void handleVoiceTracking(bool running);
    void iconActive(QSystemTrayIcon::ActivationReason reason);
    // Show or hide the dark cover behind modal views.
    void enableBlockView(bool enable);

    // ---- Remote control (MainWindowHttp.cpp) ----
    // Carries out a remote-control action on the GUI thread: id -1 pauses or
    // resumes all groups, -2 switches every group, 0 or more the group at
    // that position of the list; with showMsg the notice is kept for the
    // remote-control status hint.
    void handleHttpRequest(bool enable, int id, bool showMsg = true);
    // A second start connected to the server: the window comes to the front.
    void instanceSocketConnected();
    // ---- Group start-up and small slots ----
    void handleShowNotSupportMessage(int reason);
    void handleShowChannelPickupDialog();
    void handleSendEdit(QString text);
    // Layout animations of the left column (200 ms, geometry).
    void resizeConnectDeviceLayout();
    void resizeSelectDeviceLayout();
    // Where the pairing page sits beside the left column, at start and after
    // a group is added alike.
    static QRect pairPresetPageGeometry();
    // The modal shield over the window while the setting tool's set-up dialog
    // runs: clear where a compositor blends it, else the window's dark cover.
    QDialog *createBlockView();
    void showBlockView();
    // Trigger times posted for a group's engine (reach the slot's socket).
    void handleUpdateTimeSocket(int index, int triggerTime, int returnTime, int multipleSpeaker, int multipleTrigger,
                                int multipleQuit, int farEnd);
    // ---- Camera pollers ----
    void handleCameraDisconnect(QString strIp, int did, int mode);
    void handleCameraCertificateRefused(QString strIp, int did);
    void updateIpCameraInfo(int modelType, int deviceId, QString cameraIp, QString cameraName, QString cameraMAC);
    void handleSmartShot(int deviceId, int smartShotValue);
    void handleHumanTrackingMaxModeInfo(int deviceId, int maxModeValue, bool dualLens);
    void handleFlipInfo(int flip, int deviceId, QString cameraIp);
    void handleMirrorInfo(int mirror, int deviceId, QString cameraIp);
    void handleFocusModeIpCamera(QString cameraIP, int connectType, int focusMode);
    void handleOpenDeviceWeb(int devIndex);
    void handleCameraAlive(int deviceId, bool isLoginOk, bool isOnAirConnected, bool isNoResponse);
    // ---- Slots of the device list panel, the pairing page, the coverage map
    // and the engines ----
    // Device list panel.
    void handleUpdatePresetInfo(int index, bool state);
    void handleUpdateAutoFocusInfo(int index);
    // Deletes the group's rows first; only then releases its objects and
    // shifts the slots after it (a failed delete changes nothing).
    void deleteGroup(int deviceId);
    // Applies an edit from the device list (camera and microphone address,
    // channel count, name, camera account, the stored camera MAC when the
    // camera was picked again, microphone brand key); see
    // MainWindowGroupEdit.cpp.
    void editGroup(int did, QString cam, QString mic, int chNum, QString name, QString account, QString password,
                   QString uniqueString, QString micBrand);
    void handleLinkConnect(int did, bool linked, bool userAction);
    void updateSelectLinkState(int did, bool linked);
    void updateOtherLinkState(int did);
    void changeUI();
    void handleShowSettingTool(QString cameraId);
    void updateRemoteControl(bool enabled);
    void sendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);
    void updateMicAccount(int did, QString user, QString password);
    // Pairing page.
    void updatePresetData(int did, int channel, int preset);
    void updateHumanTrackingData(int did, int channel, int mode);
    void handleTimeDisplay(int did, int goPreset, int goBack, int multiple, int multipleTrigger, int multipleQuit,
                           int farEnd);
    void reconfigChannelUi(int did);
    void updateRemarks(int did, QString remarks, bool isChannel);
    void activePositionClicked();
    void channelClicked(bool checked);
    void editSetupBtnClicked();
    void updateSelectCoverageIdx(int index);
    void handleChannelConfigButton();
    // Coverage map.
    void updateCoverageData(int did, int coverage, int x, int y, int width, int height);
    // Engines.
    void handleMicSocketStateChanged(int did, bool connected);
    void prepareSetPreset(int did);
    void configAudioIndicatorShow(int channel, int did);
    void configAudioIndicatorHide(int channel, int did);
    void configChannelLabelFocus(int channel, int did, QVariant micData);
    void configChannelLabelUnfocus(int channel, int did, QVariant micData);
    void enableAutoFocus(int did, bool enable);
    void transferCoordinate(QStringList list, int did, QString content);
    void enableMoveDefault(int did);
    void handleMuteAll(bool muted, int did);
    void handleMuteChannelPage(int did, bool muted, int page, bool enablePage);
    void micModelReady(QString micInfo, int did);
    void micAccountNg(int did);
    void micTrustRefused(int did, bool hostKey);
    void nurevaCoordinate(int did, float x, float y, bool micChannelOn);
    void clearPosition(int did);
    void handleMicConsoleLog(int did, QString log);
    void findTakeOverBosch(int did);

    void setPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue,
                   bool defaultPresetTimerTriggered = false);
    void handleSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue);
    void handleQueuedPresetItem1();
    void handleQueuedPresetItem2();
    void handlePriorityIgnore1();
    void handlePriorityIgnore2();
    void handleFocusedDeviceFinish(int deviceId, QString cameraId, QString cameraIp);
    void generatePriorityDeviceIdList();
    void handlePtzInfo(int panValue, int tiltValue, int zoomValue, int deviceId, QString cameraIp);
    void handleAiFrontFaceQueuedPresetItem1();
    void handleAiFrontFaceQueuedPresetItem2();
    void handlePtzMoving(int deviceId, bool isMoving);
    void setConsoleLogEnabled(bool enabled);
    // The settings dialog's Check for Update: a fresh update dialog.
    void checkNewSwVersion();
    void sendCmdStartAIFrontFace(QList<int> deviceIds) override;
    void sendCmdGetPanTiltZoomValue(QString cameraId, int deviceId) override;

public:
    // The notice of the last remote-control action shown (empty at first).
    QString lastRemoteControlNotice() const { return remoteControlNotice; }

protected:
    // Each show centres the window; the first also runs the start-up update
    // check (MainWindowShellEvents.cpp).
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A settings package chosen in the last run replaces the settings file
    // and the database (MainWindowPackage.cpp).
    void handleImportedIniFile();
    void handleImportedDatabase();
    void createMenu();
    void permissionChange();
    // The badge's hover and leave reports to their slots.
    void linkPermissionBadge();
    // The settings object, opened on first use (createMainWindow opens it
    // after the data folder is prepared).
    QSettings *ensureSettings();
    void linkCreateTables();
    void linkPickupDialog();
    // The connect-type selector over its row list; choosing a row opens its form.
    void initConnectTypeSelector();
    void after(int delayMs, std::function<void()> task);
    // A negative open result of the database: the notice, shown once the
    // window is first shown, and its first line on the empty page
    // (MainWindowDatabaseNotice.cpp).
    void noticeDatabaseOpenFailure(int result, bool fileHadContent);
    // The text under the empty page's picture.
    QString notPairedText() const;

    QString remoteControlNotice;
    // DispatchHost: the panel, the pairing page and the console.
    bool getComboBoxItemEnable(int deviceId) const override;
    bool hasOnlineCamera() const override;
    bool isCameraDeviceIdOnline(int deviceId) const override;
    QStringList getChListByIndex(int index) const override;
    void consoleLine(const QString &line) override;

    void initDispatch();
    // The stored-change step of every set-up slot (MainWindowSetupChanges.cpp):
    // stores `record` through `update` for its did, then reloads the group
    // list (when `reload`) on success or rolls back on failure.
    bool storeGroupChange(PTZDevice &record, bool (DBManager::*update)(PTZDevice &, int), bool reload = true);
    // The channel index on page row `row` (-1 when no row or channel 0 .. 127).
    int channelOfRow(int row) const;
    // The current group's index when `did` is that group, else -1.
    int shownGroupIndex(int did) const;
    // The USB camera and virtual-camera rules over the dispatch state.
    void initSettingToolParts();
    // Counts a link of the tables that could not be made.
    void countLink(const QMetaObject::Connection &link);
    void startGroupLater(int index, int delayMs);
    void linkSocket(SocketTcpConnect *socket);
    void linkPoller(CheckCamAliveThread *poller);
    void linkDeviceListPanel();
    void initTriggerTimeWidget();
    void linkPairPresetPage();
    void applyStoredCalibration(const PTZDevice &group);
    // handleSmartShot / handleHumanTrackingMaxModeInfo.
    void storeCapabilityAnswer(int deviceId, const CameraCapability &capability);

    Ui::MainWindow *ui = nullptr;
    QSettings *settings = nullptr;
    QString dataFolderPath;
    QString settingsFilePath;
    QString importedSettingsFilePath;
    QString currentVersion;
    bool isAdmin = true;
    bool screenWidgetUnplaced = true;
    bool isFirstShow = true;
    bool isSendGetHtCmdLater = false;
    bool activePositionEnabled = false;
    bool sshInitialised = false;
    int addDeviceMode = 0;
    BigData *bigData = nullptr;
    BigDataGA4 *bigDataGA4 = nullptr;
    HelperProgram *analyticsHelper = nullptr;
    std::unique_ptr<DBManager> ownedDbManager;
    std::unique_ptr<SettingDialog> ownedSettingDialog;
    std::unique_ptr<WarningDialog> warningDialog;
    std::unique_ptr<NavigationDialog> navigationDialog;
    std::unique_ptr<TourDialog> tourDialog;
    std::unique_ptr<TransferDataDialog> transferDataDialog;
    std::unique_ptr<NotSupportDialog> notSupportDialog;
    DatabaseNoticeDialog *databaseNotice = nullptr; // child of the window
    std::unique_ptr<GroupLimitDialog> upLimitDialog;
    std::unique_ptr<CloseConfirmDialog> closeConfirmDialog;
    std::unique_ptr<SwUpgradeDialog> swUpgradeDialog;
    std::unique_ptr<SWUpdater> swUpdater;
    std::unique_ptr<ConsoleDialog> consoleDialog;
    std::function<void()> restartQuit;
    std::function<void()> restartStart;
    std::function<QDateTime()> consoleClock;
    PermissionInfoWidget *permissionInfoWidget = nullptr;
    QDialog *blockViewDialog = nullptr;
    QListWidget *connectTypeList = nullptr;
    QTimer *highlightTimer = nullptr;
    QMenu *trayMenu = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    DispatchFollowUps *createTimers = nullptr;
    TimerFollowUps followUps;
    DispatchCore dispatch;
    DeviceListWidget *deviceListPanel = nullptr;
    PairPresetWidget *pairPresetPage = nullptr;
    DBManager *dbManager = nullptr;
    SettingDialog *settingDialog = nullptr;
    ChannelPickupDialog *pickupDialog = nullptr;
    ConnectDeviceWidgetIp *connectDeviceWidgetIp = nullptr;
    QLabel *logo = nullptr;
    bool retranslatePending = false;
    ScreenWidget *miniWindow = nullptr;
    SettingTriggerTimeWidget *triggerTimeWidget = nullptr;
    HumanTrackingStore trackingStore;
    bool isCreateNewDb = false;
    QString originalCameraMAC;
    int currentDeviceIndex = 0;
    QStringList usbCameraIds;
    QStringList usbUniqueIds;
    std::function<void(SocketTcpConnect *)> socketSeam;
    std::function<void(CheckCamAliveThread *)> pollerSeam;
    DispatchFollowUps *startTimers = nullptr;
    int failedLinks = 0;
    bool audioLocationLogEnabled = false;
    QLocalServer *singleInstanceServer = nullptr;
    // Window shell.
    QAction *openAction = nullptr;
    QAction *screenWidgetAction = nullptr;
    QAction *exitAction = nullptr;
    QString screenWidgetMenuText;
    bool isMinimized = false;
    bool exitEventSent = false;
    bool virtualCamLogEnabled = false;
    DispatchFollowUps *shellTimers = nullptr;
    std::function<void()> quitSeam;
    // Shell helpers (MainWindowShell.cpp).
    void placeScreenWidget();
    void shellAfter(int delayMs, std::function<void()> task);
    void reportShellUsage(int olderCode, int ga4Code, const QVariant &value);
    void bringToFront();
    // Engines and pollers the start-up created (released with the window;
    // those a test filed stay the test's).
    QSet<const QObject *> startedObjects;

    // Camera setting tool link, USB cameras, virtual camera, Active Position.
    // SettingToolHost: the sink, the device list rows and the layout.
    void sendToTool(const QString &message) override { SendLocalServerMessage(message); }
    int rowState(int deviceId) const override;
    void updateCameraState(int index, int state, const QString &reason) override;
    bool sideBySide(int outputId) override { return getVirtualCamLayout(outputId); }
    QStringList usbCameraUniqueIds() const override { return getUsbUniqueIdList(); }
    bool isBlockViewShown() const override;
    int shownGroupIndex() const override { return currentDeviceIndex; }
    bool isUsableIndex(int index) const;
    void setUsbCameraList(const QList<UsbCameraItem> &list);
    QProcess *settingToolProcess = nullptr;
    LocalSocket *settingToolSocket = nullptr;
    QDataStream settingToolStream;
    bool isLanguageSent = false;
    QList<UsbCameraItem> usbCameraList;
    std::unique_ptr<VirtualCameraOutputs> virtualCam;
    std::unique_ptr<UsbCameraPresets> usbPresets;
    QStringList setupReplyFields;
};
