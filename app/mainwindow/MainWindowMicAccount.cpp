// What a group's microphone connection reports about the microphone system:
// a refused account (ask for a new one, store it, hand it to the
// connection), a refused certificate or host key (shown in its row), the model that answered (store it, report it, reset the
// channel pick-up when another model answers than the one it was set up
// for), and the end of a group that owned a shared Bosch log-in (hand the
// log-in to another online group on the same system, or drop it).
#include "mainwindow/MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/DeviceListWidget.h"
#include "foundation/BoschLoginRecord.h"
#include "foundation/Util.h"
#include "groups/ChannelPickupRules.h"
#include "mic/SocketTcpConnect.h"
#include "setup/PairPresetWidget.h"

void MainWindow::micAccountNg(int did)
{
    deviceListPanel->micAccountNg(did);
}

// The device's certificate or SSH host key is not the one first trusted: the
// row says so, and names the edit of the group as the way to trust the new
// one (the edit forgets the old one).
void MainWindow::micTrustRefused(int did, bool hostKey)
{
    const int i = dispatch.state().getIdx(did);
    if (i < 0)
        return;
    deviceListPanel->updateMicState(i, hostKey ? ComboboxItem::MIC_HOST_KEY_CHANGED
                                               : ComboboxItem::MIC_CERTIFICATE_CHANGED);
}

// No log line here: the account reaches only the database and the engine.
void MainWindow::updateMicAccount(int did, QString user, QString password)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    if (i < 0)
        return;
    const PTZDevice &group = state.deviceList.at(i);
    if (group.micUsername != user || group.micPassword != password) {
        if (!dbManager)
            return;
        PTZDevice record;
        record.did = quint32(did);
        record.micUsername = user;
        record.micPassword = password;
        if (!dbManager->updateMicAccount(record, did)) {
            dbManager->rollback();
            return;
        }
        generateDeviceList();
    }
    if (!state.isSlotIndex(i))
        return;
    if (SocketTcpConnect *socket = state.containerItemList[i].socket) {
        socket->setMicAccountData(user, password);
        socket->setMicAccount(user, password);
    }
}

void MainWindow::micModelReady(QString micInfo, int did)
{
    DispatchState &state = dispatch.state();
    if (state.getIdx(did) < 0)
        return;
    Util::writeLog(QStringLiteral("micModelReady"),
                   QStringLiteral("micModelReady .. deviceId=%1, micModel=%2").arg(did).arg(micInfo),
                   false, TraceHub::MAJOR_MSG);
    if (micInfo.isEmpty())
        return;
    updateMicModel(did, micInfo);
    sendUsageData(BigData::Event_MicDeviceConnected, micInfo, -1, -1, -1, -1, -1);
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_MicDeviceConnected, micInfo, -1, -1, -1, -1,
                                                   -1);
    loadCoverageData(did);

    // The list may have been reloaded above; the group keeps its place.
    const int u = state.getIdx(did);
    if (u < 0)
        return;
    if (state.deviceList.at(u).channelPickupMicModel != micInfo && dbManager) {
        dbManager->deleteCalibrationInfo(did);
        PTZDevice record = state.deviceList.at(u);
        record.channelPickupMicModel = micInfo;
        dbManager->updateChannelPickupMicModel(record, did);
        record.channelPickup = 0;
        dbManager->updateChannelPickup(record, did);
        if (state.isSlotIndex(u)) {
            if (SocketTcpConnect *socket = state.containerItemList[u].socket)
                socket->setChannelPickup(0, true);
        }
        generateDeviceList();
        if (u == currentDeviceIndex && u < state.deviceList.size() && state.deviceList.at(u).modePage.toInt() == 1) {
            pairPresetPage->setAutoFocusUI(false, 0);
            pairPresetPage->showChannelPage();
        }
    }
    if (u < state.deviceList.size() && u == currentDeviceIndex && state.deviceList.at(u).modePage.toInt() == 1
        && !ChannelPickupRules::supportsActivePosition(state.deviceList.at(u).port)) {
        pairPresetPage->setAutoFocusUI(false, 0);
        pairPresetPage->showChannelPage();
    }
}

void MainWindow::findTakeOverBosch(int did)
{
    DispatchState &state = dispatch.state();
    if (state.containerItemList.isEmpty())
        return;
    const BoschLoginRecord owned = Util::getBoschLogging(did, QString(), QString(), QString());
    const int count = qMin(state.deviceList.size(), state.containerItemList.size());
    for (int i = 0; i < count; ++i) {
        SocketTcpConnect *socket = state.containerItemList[i].socket;
        if (!socket || !socket->isBosch())
            continue;
        const int other = socket->getDeviceId();
        const QString ip = socket->getMicIp();
        const QString user = socket->getMicUsername();
        const QString password = socket->getMicPassword();
        if (ip == owned.ip && user == owned.user && password == owned.password
            && deviceListPanel->isMicDeviceIdOnline(other) && other != did) {
            Util::writeLog(QStringLiteral("findTakeOverBosch"),
                           QStringLiteral("findTakeOverBosch .. found take over deviceId .. socketDeviceId=%1")
                               .arg(other),
                           false, TraceHub::MAJOR_MSG);
            Util::setBoschDeviceId(other, ip, user, password);
            return;
        }
    }
    Util::removeBoschLogging(did, QString(), QString(), QString());
}
