// The channel pick-up of the current group (mode, talker-position-only
// switch, intensity threshold), the pick-up button and beta mark of the
// pairing page, the coverage rows of each group's map, and the Nureva talker
// position turned into a marker on the map and area hits for the engine.
#include "mainwindow/MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "foundation/CoverageData.h"
#include "groups/ChannelPickupRules.h"
#include "groups/NurevaCoverageGeometry.h"
#include "mic/SocketTcpConnect.h"
#include "setup/ChannelMapDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/PairPresetWidget.h"

// Brings the pick-up button, the beta mark and the pick-up dialog in line with the current group.
// With no valid current group all three keep their last state.
void MainWindow::handleChannelConfigButton()
{
    const DispatchState &state = dispatch.state();
    if (currentDeviceIndex < 0 || currentDeviceIndex >= state.deviceList.size())
        return;
    const PTZDevice &group = state.deviceList.at(currentDeviceIndex);
    const bool offered = ChannelPickupRules::offersPickupButton(group.modePage, group.port);
    // A group that is not offered the button hands the dialog an empty model, so the model of an
    // earlier group does not linger there.
    pickupDialog->setMicModel(offered ? group.port : QString());
    pairPresetPage->configChannelConfigBtnVisibility(offered);
    pairPresetPage->configBetaMicVisibility(ChannelPickupRules::showsBetaMark(group.port));
}

// Stores the mode for the current group, reloads the list and then pushes the mode to the
// connection and the channel map. The database and the connection are each optional; a missing one
// skips its own step.
void MainWindow::setChannelPickup(int mode)
{
    DispatchState &state = dispatch.state();
    const int i = currentDeviceIndex;
    // The index is used on two lists, the slots and the groups, so it is checked against both
    // before either is read.
    if (!state.isSlotIndex(i) || i < 0 || i >= state.deviceList.size())
        return;
    PTZDevice record = state.deviceList.at(i);
    const int did = int(record.did);
    const QString label = ChannelPickupRules::pickupLabel(record.channelPickupMicModel, mode);
    record.channelPickup = mode;
    if (dbManager) {
        dbManager->updateChannelPickup(record, did);
        // The reload has to come before loadCoverageData below, which reads the mode from the
        // group list again and not from this record.
        generateDeviceList();
    }
    if (SocketTcpConnect *socket = state.containerItemList[i].socket)
        socket->setChannelPickup(mode, true);
    resetMuteStatus();
    loadCoverageData(did);
    sendUsageData(BigData::Event_PickupMode, label, -1, -1, -1, -1, -1);
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_PickupMode, label, -1, -1, -1, -1, -1);
}

// The group in memory and the connection change only after the database took the value, so a
// failed store leaves both on the old setting. The usage event is sent in either case.
void MainWindow::setTalkerPositionOnly(bool enabled)
{
    DispatchState &state = dispatch.state();
    const int i = currentDeviceIndex;
    if (!state.isSlotIndex(i) || i < 0 || i >= state.deviceList.size())
        return;
    PTZDevice record = state.deviceList.at(i);
    record.talkerPositionOnly = enabled ? 1 : 0;
    if (dbManager && dbManager->updateTalkerPositionOnly(record, int(record.did))) {
        // Changes the one field in place of a full list reload, unlike setChannelPickup.
        state.changeGroup(i, [&record](PTZDevice &group) { group.talkerPositionOnly = record.talkerPositionOnly; });
        if (SocketTcpConnect *socket = state.containerItemList[i].socket)
            socket->setTalkerPositionOnly(enabled);
    }
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_SetTalkerPositionAdvanced,
                                                   enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"),
                                                   -1, -1, -1, -1, -1);
}

// Follows the same order as setTalkerPositionOnly: store first, then the group in memory, then the
// connection. The threshold is passed on as given, with no range check here.
void MainWindow::setChannelIntensityThreshold(int threshold)
{
    DispatchState &state = dispatch.state();
    const int i = currentDeviceIndex;
    if (!state.isSlotIndex(i) || i < 0 || i >= state.deviceList.size())
        return;
    PTZDevice record = state.deviceList.at(i);
    record.intensityThreshold = threshold;
    if (dbManager && dbManager->updateChannelIntensityThreshold(record, int(record.did))) {
        state.changeGroup(i, [threshold](PTZDevice &group) { group.intensityThreshold = threshold; });
        if (SocketTcpConnect *socket = state.containerItemList[i].socket)
            socket->setChannelIntensityThreshold(threshold);
    }
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_SetInensityThreshold, threshold, -1, -1, -1,
                                                   -1, -1);
}

void MainWindow::showChannelMapDialog()
{
    DispatchState &state = dispatch.state();
    if (!state.isSlotIndex(currentDeviceIndex))
        return;
    if (ChannelMapDialog *map = state.containerItemList[currentDeviceIndex].channelMapDialog)
        map->show();
}

// Coordinates for a group that is no longer in the list are dropped, so no coverage row is written
// for an unknown did. The coverage index goes both into the row and into the call as part of the
// key.
void MainWindow::updateCoverageData(int did, int coverage, int left, int right, int top, int bottom)
{
    if (dispatch.state().getIdx(did) < 0 || !dbManager)
        return;
    CoverageData row;
    row.did = unsigned(did);
    row.coverageIdx = coverage;
    row.left = left;
    row.right = right;
    row.top = top;
    row.bottom = bottom;
    dbManager->updateCoverageData(row, did, coverage);
}

// Hands a group's stored pick-up mode to its connection and its mode, model and coverage rows to
// its map. setChannelPickup relies on it to refresh both after a change.
void MainWindow::loadCoverageData(int did)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    if (i < 0 || !state.isSlotIndex(i))
        return;
    const PTZDevice group = state.deviceList.at(i);
    ContainerItem &slot = state.containerItemList[i];
    // Passes false where setChannelPickup passes true for the same call. It comes before the check
    // of the current index, so the connection gets its mode even while no group is selected.
    if (slot.socket)
        slot.socket->setChannelPickup(group.channelPickup, false);
    if (currentDeviceIndex < 0 || currentDeviceIndex >= state.deviceList.size())
        return;
    QList<CoverageData> rows;
    if (dbManager)
        dbManager->getCoverageData(rows, did);
    if (ChannelMapDialog *map = slot.channelMapDialog) {
        map->setChannelPickup(group.channelPickup);
        map->setMicModelName(group.port);
        // With no stored rows the map is not called, so it keeps the areas it already has.
        if (!rows.isEmpty())
            map->loadCoverageData(rows);
    }
}

// The first coverage row supplies the left and top reference for placing the talker; the rows
// after it are the areas that can be hit. Without any row there is no reference, and the position
// is dropped.
void MainWindow::nurevaCoordinate(int did, float x, float y, bool micChannelOn)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    if (i < 0 || !state.isSlotIndex(i) || !dbManager)
        return;
    QList<CoverageData> rows;
    dbManager->getCoverageData(rows, did);
    if (rows.isEmpty())
        return;
    const NurevaCoverageGeometry::Placement placement =
        NurevaCoverageGeometry::place(rows.first().left, rows.first().top, x, y);
    // The map gets the computed marker together with the raw position divided by 100, so an x of
    // 250 arrives as 2.5. The division is done in float and keeps the fraction.
    if (ChannelMapDialog *map = state.containerItemList[i].channelMapDialog)
        map->setHighLightPosition(placement.marker, QPointF(x / 100, y / 100), micChannelOn);
    // A single row is just the reference, so the marker has moved but there is no area to test.
    if (rows.size() < 2)
        return;
    const QList<int> held = NurevaCoverageGeometry::areasHolding(rows, placement.hit);
    // Areas may overlap, so one position can switch several channels. The areas that do not hold
    // it get no call from here.
    for (int area : held)
        highLightDone(did, area, micChannelOn);
    if (!held.isEmpty())
        return;
    if (SocketTcpConnect *socket = state.containerItemList[i].socket) {
        // The talker is outside every area, so all area channels go off. Row k belongs to channel
        // k - 1, as row 0 is the reference: four rows switch off channels 0, 1 and 2.
        for (int k = 1; k < rows.size(); ++k)
            socket->micChannelOff(k - 1);
    }
}

// Switches the channel of one coverage area and then reports that same index through
// voiceTrackingDone, for on and off alike. A group without a connection is skipped.
void MainWindow::highLightDone(int did, int coverageIdx, bool isContainHighLight)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    if (i < 0 || !state.isSlotIndex(i))
        return;
    SocketTcpConnect *socket = state.containerItemList[i].socket;
    if (!socket)
        return;
    if (isContainHighLight)
        socket->micChannelOn(coverageIdx);
    else
        socket->micChannelOff(coverageIdx);
    socket->voiceTrackingDone(coverageIdx);
}
