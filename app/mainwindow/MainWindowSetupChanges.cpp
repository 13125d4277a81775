// Set-up changes of the pairing page and the trigger-time widget reach the
// database, the group list and the group's live connection: channel presets
// and tracking modes, their reset when a camera offers fewer modes, remarks,
// trigger and return times, page changes and the switch to another group.
//
// Every slot that stores follows one pattern (storeGroupChange): find the
// group, build the record, store it through DBManager, reload the list on
// success or roll back on failure, then push to the engine and the pages.
#include "mainwindow/MainWindow.h"

#include "database/DBManager.h"
#include "foundation/Util.h"
#include "groups/ChannelString.h"
#include "mic/SocketTcpConnect.h"
#include "setup/PairPresetWidget.h"
#include "setup/SettingTriggerTimeWidget.h"

namespace {

// Channels are counted from 0 to 127 on the page side and from 1 to 128 in the group record, hence
// the + 1 wherever a record is read or written.
constexpr int kChannels = 128;
// The number of rows whose indicator and focus are cleared when the pairing page is refreshed for
// a group.
constexpr int kIndicatorRows = 8;

// Tells changedChannel which half of a stored channel string to replace; the other half is kept.
enum class ChannelPart { Preset, Mode };

} // namespace

// Runs one DBManager update, given as a member pointer, for the group named by record.did. It
// returns false without a database or after a failed update, which is rolled back. With reload
// false the group list still holds the old values, and the caller has to reload it.
bool MainWindow::storeGroupChange(PTZDevice &record, bool (DBManager::*update)(PTZDevice &, int), bool reload)
{
    if (!dbManager)
        return false;
    if (!(dbManager->*update)(record, int(record.did))) {
        dbManager->rollback();
        return false;
    }
    if (reload)
        generateDeviceList();
    return true;
}

// Translates a visible row into its channel, counted from 0, or -1 if either is out of range. With
// channels 4 and 9 on show, row 1 gives 9 and row 2 gives -1.
int MainWindow::channelOfRow(int row) const
{
    const QList<int> rows = pairPresetPage->getShowingChannelNumberList();
    if (row < 0 || row >= rows.size())
        return -1;
    const int channel = rows.at(row);
    return channel >= 0 && channel < kChannels ? channel : -1;
}

namespace {

// The shared steps of updatePresetData and updateHumanTrackingData: the
// changed channel string of a copy of the group, or an empty text when
// nothing is to be stored.
QString changedChannel(const PTZDevice &group, int channel, ChannelPart part, int value)
{
    // The channel comes in counted from 0, so channel 9 reads entry 10 of the record.
    const ChannelString::Value stored = ChannelString::read(group.channel(channel + 1));
    // An unchanged value gives the empty text, which spares the callers a database write and a
    // list reload.
    if (part == ChannelPart::Preset)
        return stored.preset == value ? QString() : ChannelString::write(value, stored.mode);
    return stored.mode == value ? QString() : ChannelString::write(stored.preset, value);
}

} // namespace

// Stores another preset for the channel in the given row and keeps its tracking mode. An unknown
// group, a row without a channel or an unchanged preset ends the call without a write.
void MainWindow::updatePresetData(int updateIndex, int row, int presetIdx)
{
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    if (updateIndex < 0 || updateIndex >= list.size())
        return;
    Util::writeLog(QStringLiteral("updatePresetData"),
                   QStringLiteral("updatePresetData ..  updateIndex=%1, row=%2, presetIdx=%3")
                       .arg(updateIndex)
                       .arg(row)
                       .arg(presetIdx));
    // Works on a copy: the group list is changed through the reload after a successful store, so a
    // failed store leaves it untouched.
    PTZDevice record = list.at(updateIndex);
    const int channel = channelOfRow(row);
    if (channel < 0)
        return;
    const QString text = changedChannel(record, channel, ChannelPart::Preset, presetIdx);
    if (text.isEmpty())
        return;
    record.setChannel(channel + 1, text);
    storeGroupChange(record, &DBManager::updateDevicePreset);
}

// The counterpart of updatePresetData for the other half of the channel string: the mode changes
// and the preset stays.
void MainWindow::updateHumanTrackingData(int updateIndex, int row, int humanTrackingIdx)
{
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    if (updateIndex < 0 || updateIndex >= list.size())
        return;
    Util::writeLog(QStringLiteral("updateHumanTrackingData"),
                   QStringLiteral("updateHumanTrackingData ..  updateIndex=%1, row=%2, humanTrackingIdx=%3")
                       .arg(updateIndex)
                       .arg(row)
                       .arg(humanTrackingIdx));
    PTZDevice record = list.at(updateIndex);
    const int channel = channelOfRow(row);
    if (channel < 0)
        return;
    // A selection of -1 is stored as mode 0. If the channel is already at 0, that makes it an
    // unchanged value and nothing is written.
    const int mode = humanTrackingIdx == -1 ? 0 : humanTrackingIdx;
    const QString text = changedChannel(record, channel, ChannelPart::Mode, mode);
    if (text.isEmpty())
        return;
    record.setChannel(channel + 1, text);
    storeGroupChange(record, &DBManager::updateDevicePreset);
}

// Puts channels back to mode 0 where the camera no longer offers their stored mode. Both the
// camera id and the group id must match, and the search ends with the first such group.
void MainWindow::updateHumanTrackingMaxMode(QString cameraId, int deviceId, int supportTracking,
                                            int supportTrackingMode, int maxModeValue)
{
    Util::writeLog(QStringLiteral("updateHumanTrackingMaxMode"),
                   QStringLiteral("updateHumanTrackingMaxMode .. cameraId=%1, deviceId=%2, supportTracking=%3, "
                                  "supportTrackingMode=%4, maxModeValue=%5")
                       .arg(cameraId)
                       .arg(deviceId)
                       .arg(supportTracking)
                       .arg(supportTrackingMode)
                       .arg(maxModeValue));
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    for (const PTZDevice &group : list) {
        if (group.cameraID != cameraId || int(group.did) != deviceId)
            continue;
        PTZDevice record = group;
        bool changed = false;
        for (int n = 1; n <= kChannels; ++n) {
            const ChannelString::Value value = ChannelString::read(record.channel(n));
            // Channels without a stored mode are left exactly as they are, so no mode is written
            // into them.
            if (!value.hasMode)
                continue;
            // Without tracking support any mode above 0 goes; otherwise just those above the
            // maximum. With a maximum of 2, mode 3 becomes 0 and mode 2 stays. The preset is kept
            // in both cases.
            if ((supportTracking == 0 && value.mode > 0) || value.mode > maxModeValue) {
                record.setChannel(n, ChannelString::write(value.preset, 0));
                // Changes are gathered in the one record, so the group is stored once however many
                // channels were reset.
                changed = true;
            }
        }
        // The caller reloads the list.
        if (changed)
            storeGroupChange(record, &DBManager::updateDevicePreset, false);
        return;
    }
}

// Stores the remark of a visible row for the current group and then refreshes that row. A failed
// store returns early and leaves the row as it is.
void MainWindow::updateRemarks(int row, QString text, bool isShowCompleteRemarks)
{
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    if (currentDeviceIndex < 0 || currentDeviceIndex >= list.size())
        return;
    const QList<int> rows = pairPresetPage->getShowingChannelNumberList();
    if (row < 0 || row >= rows.size())
        return;
    const int channel = rows.at(row);
    // A channel outside the range has no remark to store, but the list reload and the row refresh
    // below still take place.
    if (channel >= 0 && channel < kChannels) {
        PTZDevice record = list.at(currentDeviceIndex);
        record.setRemark(channel + 1, text);
        // Reload is off here because the reload below serves both paths; turning it on would load
        // the list twice.
        if (!storeGroupChange(record, &DBManager::updateAdditionalData, false))
            return;
    }
    generateDeviceList();
    pairPresetPage->configRemarks(row, channel, isShowCompleteRemarks);
}

void MainWindow::reconfigChannelUi(int selectIdx)
{
    DispatchState &state = dispatch.state();
    if (!state.isSlotIndex(selectIdx))
        return;
    if (SocketTcpConnect *socket = state.containerItemList[selectIdx].socket)
        socket->reconfigChannelUi();
}

// Six values of -1 mean that no times were supplied, so the widget loads those of the group and is
// shown. A single other value, even 0, makes this a call that hands over all six, and the widget
// is not shown from here.
void MainWindow::handleTimeDisplay(int currentIdx, int presetTime, int defaultTime, int multipleSpeaker,
                                   int multipleSpeakerTriggerTime, int multipleSpeakerQuitTime,
                                   int farEndSpeakerTriggerTime)
{
    // The widget is translated before either path, so its texts fit the current language when it
    // appears.
    triggerTimeWidget->updateString();
    const int values[] = {presetTime, defaultTime, multipleSpeaker, multipleSpeakerTriggerTime,
                          multipleSpeakerQuitTime, farEndSpeakerTriggerTime};
    bool allUnset = true;
    for (int v : values)
        allUnset = allUnset && v == -1;
    if (allUnset) {
        triggerTimeWidget->loadDeviceTriggerTime(currentIdx);
        triggerTimeWidget->show();
        return;
    }
    triggerTimeWidget->setDeviceTriggerTime(currentIdx, presetTime, defaultTime, multipleSpeaker,
                                            multipleSpeakerTriggerTime, multipleSpeakerQuitTime,
                                            farEndSpeakerTriggerTime);
}

// Stores the trigger and return times of one group and reloads the list on success.
void MainWindow::handleUpdateTime(int updateIndex, int presetTime, int goHomeTime, int multipleSpeaker,
                                  int multipleSpeakerTriggerTime, int multipleSpeakerQuitTime,
                                  int farEndSpeakerTriggerTime)
{
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    if (updateIndex < 0 || updateIndex >= list.size())
        return;
    // This record starts blank and carries just the did and the six times, not a copy of the
    // group. If DBManager::updateTime is extended to store more fields, they must be filled in
    // here too.
    PTZDevice record;
    record.did = list.at(updateIndex).did;
    // The first two times are kept as text in the record, the other four values as numbers.
    record.goPresetTime = QString::number(presetTime);
    record.goBackDefaultTime = QString::number(goHomeTime);
    record.multipleSpeaker = multipleSpeaker;
    record.multipleSpeakerTriggerTime = multipleSpeakerTriggerTime;
    record.multipleSpeakerQuitTime = multipleSpeakerQuitTime;
    record.farEndSpeakerTriggerTime = farEndSpeakerTriggerTime;
    storeGroupChange(record, &DBManager::updateTime);
}

// Fills the pairing page for a group. With isUpdateIdx set it first switches to currentIdx;
// without it the argument is ignored and the current group is shown afresh.
void MainWindow::handleUpdatePresetInfo(int currentIdx, bool isUpdateIdx)
{
    if (isUpdateIdx)
        currentDeviceIndex = currentIdx;
    Util::writeLog(QStringLiteral("handleUpdatePresetInfo"),
                   QStringLiteral("MainWindow::handleUpdatePresetInfo currentDeviceIndex= %1").arg(currentDeviceIndex));
    DispatchState &state = dispatch.state();
    if (currentDeviceIndex < 0 || currentDeviceIndex >= state.deviceList.size())
        return;
    const PTZDevice group = state.deviceList.at(currentDeviceIndex);
    // The capabilities come from the stored group and the mode is passed as 0;
    // handleHumanTrackingModeInfo supplies a reported mode when a reply arrives.
    pairPresetPage->setHumanTrackingMode(group.cameraName, group.supportTracking.toInt(),
                                         group.supportTrackingMode.toInt(), group.maxModeValue.toInt(), 0);
    pairPresetPage->handleDevicePresetUpdate(currentDeviceIndex);
    // Clears the marks the previous group may have left. This comes before updateChannelState
    // below, so the clearing cannot undo what the new group's connection shows.
    for (int index = 0; index < kIndicatorRows; ++index) {
        pairPresetPage->configAudioIndicatorVisibility(index, false);
        pairPresetPage->configChannelLabelFocus(index, false);
    }
    // A group without a slot has its presets on the page by now, but the connection, highlight,
    // mute and page steps below are skipped.
    if (!state.isSlotIndex(currentDeviceIndex))
        return;
    if (SocketTcpConnect *socket = state.containerItemList[currentDeviceIndex].socket)
        socket->updateChannelState();
    // An empty calibration state counts as no statement and does not switch the page; a filled one
    // other than "1" does.
    if (!group.calibrationState.isEmpty() && group.calibrationState != QLatin1String("1"))
        pairPresetPage->showChannelPage();
    hideHighlight();
    resetMuteStatus();
    // The stored page decides what is shown last: "1" goes through channelClicked(true), while an
    // empty or different value shows the channel page.
    if (group.modePage.isEmpty() || group.modePage.toInt() != 1)
        pairPresetPage->showChannelPage();
    else
        channelClicked(true);
}
