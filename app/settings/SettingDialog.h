#pragma once

#include "foundation/PTZDevice.h"
#include "remote/HttpServerConfig.h"
#include "ui_SettingDialog.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QTranslator>
#include <QVariant>

class BigDataGA4;
class HttpRequestPasswordDialog;
class HttpRequestPortDialog;
class ImportConfirmDialog;
class QCloseEvent;
class QSettings;
class QStyle;
class RequestMapper;

namespace tideweb {
class HttpListener;
}

// The settings window: a column of navigation buttons on the left and a
// stack of pages on the right (System, HTTP Request, Help Center, About,
// Privacy Policy, and a Camera Setting page that is built but has no
// visible button). Every widget of the form is a direct member under its
// object name.
//
// This class is the frame: construction (options loaded from settings.ini
// without writing any root key; missing "CameraSetting" keys written),
// page switching with its usage events to both reporters, the Help Center,
// re-texting, closing (which only hides) and destruction. The option
// handlers, the remote-control settings and the settings package fill the
// hooks below in their own sources.
//
// Remote control (SettingDialogRemote.cpp): one account "raviz"; it is on
// exactly when its password is non-empty. The password is stored only
// encrypted (group "Http", key "CertificateEx"), never logged or shown; the
// port ("Http/port") is stored only after a bind to it succeeded. While on,
// the dialog owns a RequestMapper and an HttpListener (its children), made
// afresh at every open and deleted at every close; construction opens them
// when a password is stored, before the dialog is ever shown. The page shows
// the port in force, and its switch reads "Enable" only while the server
// listens: when it cannot (port in use, no permission) the switch reads
// "Disable" with the reason in red under the rows, the password and port
// stay stored, and picking "Enable" tries again. A new port that cannot be
// used leaves the server on the port in force.
//
// One instance per run, created hidden by the main window without parent
// and deleted by it. GUI thread only. The GA4 reporter is the process's
// (not owned); the older reporter is reached through emitSendUsageData.
// The password, port and import dialogs are top-level and owned.
class SettingDialog : public QDialog, public Ui::SettingDialog
{
    Q_OBJECT

public:
    explicit SettingDialog(QWidget *parent = nullptr);
    ~SettingDialog() override;

    // Before every show: captions let clicks through to their buttons, the
    // combo style is applied again, the System page is shown (Event_System).
    void initDialog();
    // Every text of the form again from the loaded translation; selections
    // stay as they were.
    void updateString();
    // The one style sheet and item delegate of the twelve option combo boxes.
    void initComboboxStyle();

    // The user manual's address: key "HelpCenter/UserManualAddress" of
    // settings.ini, or the maker's download address.
    static QString userManualAddress();
    static QString defaultUserManualAddress();

    // Settings package (the Export button, enabled while groups exist).
    void setExportButtonEnable(bool enabled);
    bool isExportButtonEnabled() const;
    // The main window's list of groups and the remote-control pause state,
    // kept and handed on to the request mapper if one exists (GUI thread).
    void setDeviceList(QList<PTZDevice> *list);
    QList<PTZDevice> *getDeviceList() const { return deviceList; }
    void setRemoteControlEnable(bool enable);
    bool getRemoteControlEnable() const { return remoteControlEnable; }

    // Test seam: the remote-control server's address and times for every
    // listener made afterwards (process-wide; the program keeps the defaults).
    static void setListenerConfig(const tideweb::HttpServerConfig &config);
    // The port the remote-control server listens on; 0 while it does not.
    quint16 listeningPort() const;
    // Why the last open of the server failed, for the page and the port
    // dialog (SettingDialogRemote.cpp); `port` is the text that was tried.
    static QString notListeningText(int socketError, const QString &port);
    static QString portRefusedText(int socketError, const QString &port);
    // Closes the remote-control server; returns once every connection thread
    // has finished its request (the main window calls it before its group
    // list goes away).
    void closeHttpListener();
    HttpRequestPasswordDialog *passwordDialog() const { return httpRequestPasswordDialog; }
    HttpRequestPortDialog *portDialog() const { return httpRequestPortDialog; }
    ImportConfirmDialog *importDialog() const { return importConfirmDialog; }
    // Language from the root key "languageSelected" (absent: the system
    // locale; other values: English): 0 English, 1 Traditional Chinese,
    // 2 Ukrainian; the program's translator follows (SettingDialogLanguage.cpp).
    void initLanguage();
    // The same with the given locale name in place of the system's.
    void initLanguage(const QString &localeName);
    int getLanguageIndex() const { return currentLanguageIndex; }
    // "en_US", "zh_TW" or "uk_UA"; empty before any choice.
    QString getNowLang() const { return currentLanguage; }
    // The folder of Camvox.qm, Camvox_zh_TW.qm and Camvox_uk_UA.qm: beside
    // the program, or what a test set (process-wide; empty: the default).
    static void setLanguageFolder(const QString &folder);
    static QString languageFolder();
    // Screen-widget box from the root key "ScreenWidget" ("0" written when
    // absent): "Enable" (0) for "1", "Disable" (1) otherwise. A change of the
    // box's index (here or through setCbScreenWidgetValue) runs its handler.
    void initScreenWidget();
    int getCbScreenWidgetValue() const;
    void setCbScreenWidgetValue(int index);
    // The loaded camera-setting options.
    int getVirtualCamLayout() const { return virtualCamLayout; }
    bool getVirtualCamRemarks() const { return virtualCamRemarks; }
    bool getVirtualCamMirror() const { return virtualCamMirror; }
    bool getVirtualCamCenterCharacter() const { return virtualCamCenterCharacter; }
    int getVirtualCamSwitchDelayTime() const { return virtualCamSwitchDelayTime; }
    void setIsWindowMinimized(bool minimized) { isWindowMinimized = minimized; }
    // Administrator (true) or standard user: shows or hides the six covers;
    // the user-name, password and port rows stay covered while remote
    // control is off.
    void permissionChange(bool isAdmin);
    // The window flags with the main window's stay-on-top choice, on this
    // dialog, then the password, port and import dialogs.
    void handleWindowFlagChanged(bool stayOnTop);

    // ---- Settings package and console (SettingDialogPackage.cpp) ----
    // The export folder (PathPicker: title "Brena Camvox", from the
    // Desktop); empty when cancelled.
    QString getExportFilePath();
    // The package chosen in the import warning's file chooser; empty when
    // none.
    QString getImportFilePath();
    ImportConfirmDialog *importConfirm() const { return importConfirmDialog; }

public slots:
    // A sub-dialog closed: 0 the import warning (or, through the main
    // window, the transfer result or a cancelled export), 1 the password
    // dialog (replaced by a fresh one holding the same password), 2 the port
    // dialog. Closes this dialog when its window is not visible.
    void handleSubDialogClose(int buttonClickedType = 0);
    // The import warning's Continue: relayed as emitImport().
    void handleImport();

signals:
    void languageChanged();
    void emitHttpRequest(bool enable, int id);
    void emitExportSettingData();
    void emitImport();
    void updateScreenWidgetState();
    void emitSendUsageData(int command, QVariant data1 = -1, QVariant data2 = -1, QVariant data3 = -1,
                           QVariant data4 = -1, QVariant data5 = -1, QVariant data6 = -1);
    void emitEnableGoogleAnalytic(bool enable);
    void emitSetVirtualCamLayout(int layoutIdx, int outputId);
    void emitSetVirtualCamRemarks(bool isShowRemarks);
    void emitSetVirtualCamMirror(bool isMirror);
    void emitSetVirtualCamCenterCharacter(bool isCC);
    void emitSetVirtualCamSwitchDelayTime(int switchDelayTime);
    void emitOpenConsoleWindow();
    void emitCheckSwVersion();

protected:
    // Accepts the close without the reject step: the window only hides.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void systemClicked();
    void httpRequestClicked();
    void helpCenterClicked();
    void aboutClicked();
    void policyClicked();
    void cameraSettingClicked();

    void on_PrivacyPolicyLabel_clicked();
    void on_ReadUserManualButton_clicked();
    void on_ResetButton_clicked();
    void on_EditButton_clicked();

    // Remote control (SettingDialogRemote.cpp).
    void handlePortCheck(const QString &port, bool pass);
    void setHttpRequestPassword(const QString &account, const QString &password);
    void setHttpRequestPort(const QString &port);
    void setHttpRequestEnable(bool isEnable);
    void handleHttpRequest(bool enable, int id);
    void handleVerify(bool pass);
    // A choice in the switch's list, also of the item already shown.
    void httpRequestActivated(int index);

    // The controls of the pages: options, remote control, settings package,
    // console and update check.
    void on_comboBox_currentIndexChanged(int index);
    void on_UsageDataComboBox_currentIndexChanged(int index);
    void on_HttpRequestComboBox_currentIndexChanged(int index);
    void on_HttpRequestComboBox_highlighted(int index);
    void on_ImportButton_clicked();
    void on_ExportButton_clicked();
    void on_ConsoleButton_clicked();
    void checkSwVersion();
    void startupComboBoxCurrentIndexChanged(int index);
    void screenWidgetComboBoxCurrentIndexChanged(int index);
    void pauseTrackingComboBoxCurrentIndexChanged(int index);
    void closeButtonBehaviorComboBoxCurrentIndexChanged(int index);
    void virtualCamerLayoutComboBoxCurrentIndexChanged(int index);
    void virtualCamerRemarksComboBoxCurrentIndexChanged(int index);
    void virtualCamerMirrorComboBoxCurrentIndexChanged(int index);
    void virtualCameaCCComboBoxCurrentIndexChanged(int index);
    void virtualCamerDelayComboBoxCurrentIndexChanged(int index);

private:
    // Checks `current` and unchecks the other five navigation buttons.
    void checkOnly(QToolButton *current);
    // Both reporters, each with its own code of `key`; −1 fills the values
    // that carry nothing.
    void reportUsage(const char *key, const QVariant &data1 = -1, const QVariant &data2 = -1);
    void showVersion();
    void loadConsent();
    void loadStartAtLogin();
    void loadRootOptions();
    void loadCameraSettings();
    void createPasswordDialog(const QString &password);

    // Remote control (SettingDialogRemote.cpp).
    void loadHttpRequestPort();
    void loadHttpRequestPassword();
    void configHttpRequest();
    void openHttpListener(const QString &port);
    // Makes a mapper and a listener and binds to `port`; on failure the
    // listener's socket error goes to *socketError.
    bool bindHttpListener(const QString &port, int *socketError);
    bool isHttpListening() const;
    // A password is stored: remote control is on.
    bool isRemoteControlOn() const;
    // The page after every open and close: the port, the switch (signals
    // held back) and the red reason while a stored password serves nothing.
    void showHttpListenState();
    void switchHttpOff();
    void writeHttp(const QString &key, const QVariant &value);
    void writeCameraSetting(const QString &key, const QVariant &value);

    int currentLanguageIndex = 0;
    ImportConfirmDialog *importConfirmDialog = nullptr;
    QTranslator translator;
    HttpRequestPasswordDialog *httpRequestPasswordDialog = nullptr;
    HttpRequestPortDialog *httpRequestPortDialog = nullptr;
    QMap<QString, QString> httpUsers;
    QString httpPort = QStringLiteral("80");
    // The last failed open: the port text tried and its socket error.
    QString httpFailedPort;
    int httpFailedError = -1;
    bool httpComboHighlighted = false;
    // Set while the switch's index change of the current pick is handled:
    // the activation that follows belongs to that change.
    bool httpSwitchChanging = false;
    tideweb::HttpListener *httpListener = nullptr;
    RequestMapper *requestMapper = nullptr;
    bool remoteControlEnable = false;
    QList<PTZDevice> *deviceList = nullptr;
    bool isWindowMinimized = false;
    QString currentLanguage;
    QSettings *settings = nullptr;
    bool hasPermission = true;
    BigDataGA4 *bigDataGA4 = nullptr;
    QStyle *windowsStyle = nullptr; // shared by eleven combo boxes, child of the dialog
    int virtualCamLayout = 0;
    bool virtualCamRemarks = false;
    bool virtualCamMirror = false;
    bool virtualCamCenterCharacter = false;
    int virtualCamSwitchDelayTime = 0;
};
