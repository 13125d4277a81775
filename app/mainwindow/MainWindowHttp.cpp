// The main window's part of remote control: pause or resume voice tracking
// of all groups, enable or disable all groups or one, the paused state kept
// in every group's record, the cameras sent to preset 0 when the user chose
// that, the links taken down or brought up one after another, and the
// status hint.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "database/DBManager.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/Util.h"
#include "remote/RemoteControlNotice.h"
#include "settings/SettingDialog.h"

#include <QSettings>

namespace {

// Carries out a remote request in the main window. handleHttpRequest takes id -1 as all groups and
// another id as one group: for all, it stores the held flag and then switches the links in
// staggered steps; for one, it leaves the switching to the list panel. The link steps end in
// handleLinkConnect, which does not bring up a group whose record still says it is held, so the
// flag has to be stored and the list regenerated before those steps run.
constexpr int kHintMs = 5000;
constexpr int kRelinkStepMs = 200;

} // namespace

QLabel *MainWindow::remoteControllerStatusHintLabel() const
{
    return ui->remoteControllerStatusHint;
}

void MainWindow::handleHttpRequest(bool enable, int id, bool showMsg)
{
    Util::writeLog(QStringLiteral("handleHttpRequest"), QStringLiteral("handleHttpRequest enable=%1, id=%2, showMsg=%3")
                                                            .arg(enable ? 1 : 0)
                                                            .arg(id)
                                                            .arg(showMsg ? 1 : 0));
    QLabel *hint = ui->remoteControllerStatusHint;
    const QString notice = RemoteControlNotice::text(enable, id);
    // The flag works in opposite senses in the two branches: with id -1, enable=true holds the
    // groups and takes links down, while for one group it is enable=false that also moves the
    // cameras.
    if (id == -1) {
        updateRemoteControl(enable);
        hint->setText(notice);
        if (enable)
            handlePauseTracking(-1);
    } else {
        deviceListPanel->triggerToggleRecordClicked(enable, id);
        hint->setText(notice);
        if (!enable)
            handlePauseTracking(id);
    }
    if (showMsg) {
        remoteControlNotice = notice;
        shellAfter(kHintMs, [this]() { hideRemoteControllerStatusHint(); });
        hint->show();
        activateWindow();
        hint->raise();
    }
    if (id == -1) {
        const QList<PTZDevice> groups = dispatch.state().deviceList;
        const int slotCount = dispatch.state().containerItemList.size();
        for (int i = 0; i < groups.size(); ++i) {
            const PTZDevice &group = groups.at(i);
            // A group whose stored link state is not "true" is left alone in both directions, so
            // ending the hold does not start a group that was switched off.
            if (group.outputId == 1 && group.linkState == QLatin1String("true") && i < slotCount)
                handleLinkConnectAsync(i, !enable);
        }
        handleCameraConnectState(1, -1, false, false);
        deviceListPanel->updateList();
    }
    checkAllGroupLinkState();
}

void MainWindow::updateRemoteControl(bool enabled)
{
    const QString value = enabled ? QStringLiteral("true") : QStringLiteral("false");
    if (dbManager) {
        const QList<PTZDevice> groups = dispatch.state().deviceList;
        for (const PTZDevice &group : groups) {
            PTZDevice copy = group;
            copy.remoteControl = value;
            // A failed write is rolled back and the loop still tries the remaining groups.
            if (!dbManager->updateRemoteControl(copy, int(copy.did)))
                dbManager->rollback();
        }
        generateDeviceList();
    }
    if (settingDialog)
        settingDialog->setRemoteControlEnable(enabled);
}

void MainWindow::handlePauseTracking(int index)
{
    QSettings *s = ensureSettings();
    // QSettings resolves keys inside the open group: with a group "A" left open, the key below
    // would be read as "A/PauseTracking".
    while (!s->group().isEmpty())
        s->endGroup();
    const QString key = QStringLiteral("PauseTracking");
    // Absent or "0": the cameras stay where they are.
    if (!s->contains(key) || s->value(key).toString() == QLatin1String("0"))
        return;
    const QList<PTZDevice> groups = dispatch.state().deviceList;
    auto toDefault = [this](const PTZDevice &group) {
        setPreset(int(group.did), group.cameraID, group.cameraIP, -1, 0, false);
    };
    if (index == -1) {
        for (const PTZDevice &group : groups)
            toDefault(group);
    } else if (index >= 0 && index < groups.size()) {
        toDefault(groups.at(index));
    }
}

// The index is a position in the list, not a device id. Position 0 waits 0 ms and position 3 waits
// 3 * 200 = 600 ms; groups the caller skipped leave gaps, because the delay counts positions and
// not links switched.
void MainWindow::handleLinkConnectAsync(int index, bool enable)
{
    if (index < 0 || index >= dispatch.state().containerItemList.size())
        return;
    // The delay follows the position; the group is looked up when it fires.
    shellAfter(index * kRelinkStepMs, [this, index, enable]() {
        const QList<PTZDevice> &groups = dispatch.state().deviceList;
        // The list may have become shorter during the wait; a position past its end is dropped.
        if (index < groups.size())
            handleLinkConnect(int(groups.at(index).did), enable, false);
    });
}

void MainWindow::hideRemoteControllerStatusHint()
{
    ui->remoteControllerStatusHint->hide();
}
