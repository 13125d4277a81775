// What a live connection reports about its channels, shown on the pairing
// page when the reporting group is the one shown there: audio indicators,
// the focused talker (also as a line on the log console), the mute marks;
// and the console switch handed to every connection. Nothing is stored.
#include "mainwindow/MainWindow.h"

#include "foundation/Util.h"
#include "groups/ChannelFocusLine.h"
#include "mic/SocketTcpConnect.h"
#include "setup/PairPresetWidget.h"

#include <QDateTime>
#include <QMap>
#include <QSettings>

// Filters the reports of live connections down to what the pairing page can show. shownGroupIndex
// is the gate for the audio and focus slots: it gives the current index when the reporting group
// is the selected one, and -1 otherwise, also when the selection is out of range. The mute slots
// compare indexes themselves. The focus slots first offer a console line, which does not need the
// reporting group to be the selected one, and then touch the page. resetMuteStatus asks the
// connection for its mute marks instead of waiting for a report.
int MainWindow::shownGroupIndex(int did) const
{
    const QList<PTZDevice> &list = dispatch.state().deviceList;
    if (currentDeviceIndex < 0 || currentDeviceIndex >= list.size())
        return -1;
    return int(list.at(currentDeviceIndex).did) == did ? currentDeviceIndex : -1;
}

void MainWindow::refreshAudioLocationLogSwitch()
{
    QSettings *s = ensureSettings();
    // The result is kept in a field that the slots below read, so they need not go to the settings
    // for each report. A missing key reads as 0, which leaves the log off.
    audioLocationLogEnabled = s && s->value(QStringLiteral("KeepMicCommand/AudioLocation"), 0).toInt() == 1;
}

namespace {

void indicatorLogLine(bool enabled, const char *function, int triggerChId, int did, int currentDeviceIndex)
{
    if (!enabled)
        return;
    const QString name = QString::fromLatin1(function);
    Util::writeLog(name, QStringLiteral("%1 .. triggerChId=%2, deviceId=%3, currentDeviceIndex=%4")
                             .arg(name)
                             .arg(triggerChId)
                             .arg(did)
                             .arg(currentDeviceIndex));
}

} // namespace

void MainWindow::configAudioIndicatorShow(int triggerChId, int did)
{
    indicatorLogLine(audioLocationLogEnabled, "configAudioIndicatorShow", triggerChId, did, currentDeviceIndex);
    if (shownGroupIndex(did) >= 0 && pairPresetPage->getShowingChannelNumberList().contains(triggerChId))
        pairPresetPage->configAudioIndicatorVisibility(triggerChId, true);
}

void MainWindow::configAudioIndicatorHide(int triggerChId, int did)
{
    indicatorLogLine(audioLocationLogEnabled, "configAudioIndicatorHide", triggerChId, did, currentDeviceIndex);
    if (shownGroupIndex(did) >= 0 && pairPresetPage->getShowingChannelNumberList().contains(triggerChId))
        pairPresetPage->configAudioIndicatorVisibility(triggerChId, false);
}

namespace {

// Steps 2 and 3 of both focus slots: false when the page is shown for no
// group (then nothing follows); the console line when the switch is on.
bool focusConsoleLine(const DispatchState &state, int currentDeviceIndex, int triggerChId, int did, bool focused,
                      const QVariant &micData, QString *line)
{
    if (currentDeviceIndex < 0 || currentDeviceIndex >= state.deviceList.size())
        return false;
    // True with the line left empty: the caller sends nothing to the console but still updates the
    // page.
    if (!state.consoleLogEnabled)
        return true;
    for (const PTZDevice &group : qAsConst(state.deviceList)) {
        // The search goes by id over the whole list, so a talker of a group that is not selected
        // gets a console line too. An id that is not found leaves the line empty.
        if (int(group.did) == did) {
            *line = ChannelFocusLine::compose(QDateTime::currentDateTime(), group, triggerChId, focused, micData);
            break;
        }
    }
    return true;
}

} // namespace

void MainWindow::configChannelLabelFocus(int triggerChId, int did, QVariant micData)
{
    indicatorLogLine(audioLocationLogEnabled, "configChannelLabelFocus", triggerChId, did, currentDeviceIndex);
    QString line;
    if (!focusConsoleLine(dispatch.state(), currentDeviceIndex, triggerChId, did, true, micData, &line))
        return;
    if (!line.isEmpty())
        emit appendToConsoleWindow(line);
    if (shownGroupIndex(did) < 0)
        return;
    // Each shown channel is set, not just the new one, so the previous talker loses its mark. With
    // channels 1 to 4 shown and trigger 3, channel 3 gets true and 1, 2 and 4 get false; with
    // trigger 7 all four are cleared.
    for (int channel : pairPresetPage->getShowingChannelNumberList())
        pairPresetPage->configChannelLabelFocus(channel, channel == triggerChId);
}

void MainWindow::configChannelLabelUnfocus(int triggerChId, int did, QVariant micData)
{
    indicatorLogLine(audioLocationLogEnabled, "configChannelLabelUnfocus", triggerChId, did, currentDeviceIndex);
    QString line;
    if (!focusConsoleLine(dispatch.state(), currentDeviceIndex, triggerChId, did, false, micData, &line))
        return;
    if (!line.isEmpty())
        emit appendToConsoleWindow(line);
    // Only the reported channel is cleared. If channel 5 has taken the focus before the report for
    // channel 2 arrives, 5 keeps its mark.
    if (shownGroupIndex(did) >= 0 && pairPresetPage->getShowingChannelNumberList().contains(triggerChId))
        pairPresetPage->configChannelLabelFocus(triggerChId, false);
}

void MainWindow::handleMuteAll(bool isVisible, int deviceId)
{
    const int i = dispatch.state().getIdx(deviceId);
    // The test for i >= 0 matters when no group is selected: an unknown id and an empty selection
    // could both be negative and would otherwise count as a match.
    if (i >= 0 && i == currentDeviceIndex)
        pairPresetPage->configMuteAllVisibility(isVisible);
}

void MainWindow::handleMuteChannelPage(int deviceId, bool isVisible, int channelPageIndex, bool enableMutePage)
{
    const int i = dispatch.state().getIdx(deviceId);
    if (i >= 0 && i == currentDeviceIndex)
        pairPresetPage->configMuteVisibility(isVisible, channelPageIndex, enableMutePage);
}

void MainWindow::resetMuteStatus()
{
    DispatchState &state = dispatch.state();
    // Slots and groups are two lists sharing one index, so the index must be valid in both.
    if (!state.isSlotIndex(currentDeviceIndex) || currentDeviceIndex >= state.deviceList.size())
        return;
    bool muteAll = false;
    bool hasMarks = false;
    QMap<int, bool> marks;
    bool enableMutePage = false;
    if (SocketTcpConnect *socket = state.containerItemList[currentDeviceIndex].socket) {
        muteAll = socket->getIsMuteAll();
        // Mute-all takes precedence: while it is on, the marks of the single channel pages are not
        // even asked for.
        if (!muteAll)
            hasMarks = socket->getIsMuteChannelPage(marks, enableMutePage);
    }
    // Applied without a connection as well, so a mute-all sign left by the group shown before is
    // taken away.
    pairPresetPage->configMuteAllVisibility(muteAll);
    if (!hasMarks)
        return;
    // The map's key is the channel page and its value the visibility, the reverse of the argument
    // order here.
    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it)
        pairPresetPage->configMuteVisibility(it.value(), it.key(), enableMutePage);
}

void MainWindow::setConsoleLogEnabled(bool enabled)
{
    DispatchState &state = dispatch.state();
    // Kept in the shared state for focusConsoleLine, and also handed on because each connection
    // has its own switch.
    state.consoleLogEnabled = enabled;
    for (const ContainerItem &slot : state.containerItemList) {
        if (slot.socket)
            slot.socket->setConsoleLogEnabled(enabled);
    }
}
