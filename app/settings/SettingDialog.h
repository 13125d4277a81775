#pragma once

#include "foundation/PTZDevice.h"

#include <QDialog>
#include <QList>
#include <QVariant>

// The settings dialog, so far a stand-in with what the main window asks of
// it: the export button of the settings package (enabled while groups
// exist), the group list pointer, the remote-control pause flag, the
// language and mini-window choices read from the settings, and the signals
// the window connects. The dialog itself comes later. GUI thread only.
class SettingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingDialog(QWidget *parent = nullptr);

    void setExportButtonEnable(bool enabled) { exportEnabled = enabled; }
    bool isExportButtonEnabled() const { return exportEnabled; }
    // Kept, not owned; the window's list outlives the dialog.
    void setDeviceList(QList<PTZDevice> *list) { deviceList = list; }
    QList<PTZDevice> *getDeviceList() const { return deviceList; }
    void setRemoteControlEnable(bool paused) { remoteControlPaused = paused; }
    bool getRemoteControlEnable() const { return remoteControlPaused; }
    // Applies the stored language (settings.ini `languageSelected`, else the
    // system locale) to the program's translations and the language entry:
    // 0 English, 1 Traditional Chinese, 2 Ukrainian (SettingDialogLanguage.cpp).
    void initLanguage();
    int getLanguageIndex() const { return languageIndex; }
    // Mini-window box from ScreenWidget ("0" written when absent): entry 0
    // for "1", entry 1 otherwise.
    void initScreenWidget();
    int getCbScreenWidgetValue() const { return screenWidgetIndex; }

signals:
    void languageChanged();
    void emitHttpRequest(bool enable, int id);
    void emitExportSettingData();
    void emitImport();
    void updateScreenWidgetState();
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);
    void emitEnableGoogleAnalytic(bool enable);
    void emitSetVirtualCamLayout(int layoutIdx, int outputId);
    void emitSetVirtualCamRemarks(bool isShowRemarks);
    void emitSetVirtualCamMirror(bool isMirror);
    void emitSetVirtualCamCenterCharacter(bool isCC);
    void emitSetVirtualCamSwitchDelayTime(int switchDelayTime);
    void emitOpenConsoleWindow();

private:
    bool exportEnabled = false;
    QList<PTZDevice> *deviceList = nullptr;
    bool remoteControlPaused = false;
    int languageIndex = 0;
    int screenWidgetIndex = 0;
};
