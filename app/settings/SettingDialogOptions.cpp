// The settings dialog's general options: usage-data consent, start at
// login, screen widget, pause tracking, close button, the Camera Setting
// options, the permission covers, window flags of the sub-dialogs, closed
// sub-dialogs, and the Console and Check for Update buttons. Each option is
// stored the moment it changes and reported to both usage reporters.
#include "settings/SettingDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "foundation/Util.h"
#include "platform/MacHelpers.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"
#include "settings/ImportConfirmDialog.h"
#include "widgets/UtilWidgets.h"

#include <QMetaEnum>
#include <QSettings>
#include <QTimer>

namespace {

// Indexed by the row of the delay box: row 3 gives 2000. Seven entries, so the range check in
// virtualCamerDelayComboBoxCurrentIndexChanged must change along with the table.
const int kDelays[] = {0, 500, 1000, 2000, 3000, 4000, 5000};

// Finds an event's number by its name in the reporter's own EVENT enum, so one name can serve two
// reporters whose numbers differ. The lookup happens at run time: a misspelt name still compiles
// and gives -1.
template<typename Reporter>
int codeOf(const char *key)
{
    return QMetaEnum::fromType<typename Reporter::EVENT>().keyToValue(key);
}

} // namespace

// Row 0 is consent, any other row is refusal. The order of the calls is mirrored between the two:
// consent switches reporting on before sending the event, refusal sends the event before switching
// it off, so that the choice itself is sent while reporting is on.
void SettingDialog::on_UsageDataComboBox_currentIndexChanged(int index)
{
    if (index == 0) {
        emit emitEnableGoogleAnalytic(true);
        // The older reporter hears of the consent once the window has
        // switched it on.
        QTimer::singleShot(10, this, [this] { emit emitSendUsageData(codeOf<BigData>("Event_UsageData"), 0); });
        // The newer reporter may be null. It is enabled by a direct call here, so its event can
        // follow at once without the timer.
        if (bigDataGA4) {
            bigDataGA4->enableGoogleAnalytics(true);
            emit bigDataGA4->sendCommand(codeOf<BigDataGA4>("Event_UsageData"), 0, -1, -1, -1, -1, -1);
        }
        return;
    }
    emit emitSendUsageData(codeOf<BigData>("Event_UsageData"), index);
    emit emitEnableGoogleAnalytic(false);
    if (bigDataGA4) {
        emit bigDataGA4->sendCommand(codeOf<BigDataGA4>("Event_UsageData"), index, -1, -1, -1, -1, -1);
        bigDataGA4->enableGoogleAnalytics(false);
    }
}

// Row 0 installs the login daemon, any other row removes it. The choice is reported before the
// attempt, so a failed attempt is counted too.
void SettingDialog::startupComboBoxCurrentIndexChanged(int index)
{
    reportUsage("Event_Startup", index);
    const bool install = index == 0;
    const bool done = install ? installDaemon() : uninstallDaemon();
    Util::writeLog(QStringLiteral("startupComboBoxCurrentIndexChanged"),
                   QStringLiteral("startupComboBoxCurrentIndexChanged .. AutoRun=%1, ret=%2")
                       .arg(install ? 1 : 0)
                       .arg(done ? 1 : 0),
                   false, TraceHub::MAJOR_MSG);
    if (done)
        return;
    // Back to what is installed, without running this handler again.
    const QSignalBlocker quiet(StartupComboBox);
    // A failed install (row 0) puts the box back to row 1, a failed removal back to row 0. With
    // signals on, this would start the opposite operation.
    StartupComboBox->setCurrentIndex(install ? 1 : 0);
}

// Row 0 means on and is stored as the string "1". The value is written before the signal goes out,
// so a directly connected receiver that reads the setting finds the new one.
void SettingDialog::screenWidgetComboBoxCurrentIndexChanged(int index)
{
    reportUsage("Event_ScreenWidget", index);
    settings->setValue(QStringLiteral("ScreenWidget"), index == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    emit updateScreenWidgetState();
}

// The polarity is the reverse of the screen widget's: row 0 stores "0" (stay put), any other row
// "1" (back to preset 0).
void SettingDialog::pauseTrackingComboBoxCurrentIndexChanged(int index)
{
    settings->setValue(QStringLiteral("PauseTracking"), index != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    reportUsage("Event_PauseTracking", index != 0 ? QStringLiteral("Back to Preset 0") : QStringLiteral("Stay put"));
}

void SettingDialog::closeButtonBehaviorComboBoxCurrentIndexChanged(int index)
{
    settings->setValue(QStringLiteral("CloseButtonBehavior"), index != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    reportUsage("Event_CloseButtonBehavior",
                index != 0 ? QStringLiteral("Close application") : QStringLiteral("Minimize application"));
}

// Writes one key inside the CameraSetting group. The group has to be closed again, or keys written
// later through the same settings object, such as PauseTracking, would land inside it.
void SettingDialog::writeCameraSetting(const QString &key, const QVariant &value)
{
    Util::beginGroup(settings, QStringLiteral("CameraSetting"));
    settings->setValue(key, value);
    settings->endGroup();
}

// Differs from the camera handlers below: it neither writes the setting nor reports usage, it only
// updates the field and passes the row on.
void SettingDialog::virtualCamerLayoutComboBoxCurrentIndexChanged(int index)
{
    // The main window stores the layout.
    virtualCamLayout = index;
    emit emitSetVirtualCamLayout(index, 1);
}

// Row 0 means on. Setting, field and signal must keep agreeing on that, since each derives it from
// the row separately.
void SettingDialog::virtualCamerRemarksComboBoxCurrentIndexChanged(int index)
{
    reportUsage("Event_VirtualCamRemarks", index);
    writeCameraSetting(QStringLiteral("VirtualCamRemarks"), index == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    virtualCamRemarks = index == 0;
    emit emitSetVirtualCamRemarks(virtualCamRemarks);
}

void SettingDialog::virtualCamerMirrorComboBoxCurrentIndexChanged(int index)
{
    reportUsage("Event_VirtualCamMirror", index);
    writeCameraSetting(QStringLiteral("VirtualCamMirror"), index == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    virtualCamMirror = index == 0;
    emit emitSetVirtualCamMirror(virtualCamMirror);
}

// Here row 1 means on, unlike remarks and mirror, and the value is stored as a bool and not as "1"
// or "0".
void SettingDialog::virtualCameaCCComboBoxCurrentIndexChanged(int index)
{
    reportUsage("Event_VirtualCamAutoCenterSpeaker", index);
    writeCameraSetting(QStringLiteral("VirtualCamCenterCharacter"), index == 1);
    virtualCamCenterCharacter = index == 1;
    emit emitSetVirtualCamCenterCharacter(virtualCamCenterCharacter);
}

void SettingDialog::virtualCamerDelayComboBoxCurrentIndexChanged(int index)
{
    // Row 0, a row past the table and the -1 of a box without a selection all give 0, so the table
    // is not read out of bounds.
    virtualCamSwitchDelayTime = index >= 1 && index <= 6 ? kDelays[index] : 0;
    reportUsage("Event_VirtualCamSwitchDelayTime", virtualCamSwitchDelayTime);
    writeCameraSetting(QStringLiteral("VirtualCamSwitchDelayTime"), virtualCamSwitchDelayTime);
    emit emitSetVirtualCamSwitchDelayTime(virtualCamSwitchDelayTime);
}

// Shows or lifts the covers over the restricted pages. The flag is stored first because
// configHttpRequest reads it later, when a password is set, to decide whether the three row covers
// may go.
void SettingDialog::permissionChange(bool isAdmin)
{
    hasPermission = isAdmin;
    if (!isAdmin) {
        // The cast gives the braced list a single element type, which the loop needs to deduce it.
        for (QWidget *cover : {static_cast<QWidget *>(RestrictedSystemPageWidget), RestrictedCameraSettingPageWidget,
                               RestrictedHttpRequestWidget, RestrictedUsernameWidget, RestrictedPasswordWidget,
                               RestrictedPortWidget})
            cover->show();
        return;
    }
    RestrictedSystemPageWidget->hide();
    RestrictedCameraSettingPageWidget->hide();
    RestrictedHttpRequestWidget->hide();
    // The rows stay covered while remote control is off (no password).
    if (isRemoteControlOn()) {
        RestrictedUsernameWidget->hide();
        RestrictedPasswordWidget->hide();
        RestrictedPortWidget->hide();
    }
}

// The sub-dialogs are windows of their own, so each needs the flag as well as this dialog.
void SettingDialog::handleWindowFlagChanged(bool stayOnTop)
{
    UtilWidgets::windowFlagChanged(this, stayOnTop);
    UtilWidgets::windowFlagChanged(httpRequestPasswordDialog, stayOnTop);
    UtilWidgets::windowFlagChanged(httpRequestPortDialog, stayOnTop);
    UtilWidgets::windowFlagChanged(importConfirmDialog, stayOnTop);
}

// Closes this dialog when Qt counts it as shown but the native check says it is not visible.
// Button type 1 then also replaces the password dialog.
void SettingDialog::handleSubDialogClose(int buttonClickedType)
{
    // A hidden dialog has nothing to close (and needs no native window made
    // for the question).
    if (!isHidden() && !isVisibleMac(this))
        close();
    if (buttonClickedType != 1 || !httpRequestPasswordDialog)
        return;
    // A fresh password dialog, holding the password in force.
    HttpRequestPasswordDialog *old = httpRequestPasswordDialog;
    // Read before the old dialog is given up. Its connections to this dialog are cut at once,
    // while the deletion waits for the event loop, as this call may have come from one of its own
    // signals.
    const QString password = old->getPassword();
    disconnect(old, nullptr, this, nullptr);
    old->deleteLater();
    createPasswordDialog(password);
}

void SettingDialog::handleImport()
{
    emit emitImport();
}

// The signal goes out before close(), so directly connected receivers run while this dialog is
// still open.
void SettingDialog::on_ConsoleButton_clicked()
{
    emit emitOpenConsoleWindow();
    close();
}

void SettingDialog::checkSwVersion()
{
    emit emitCheckSwVersion();
    close();
}
