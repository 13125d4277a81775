/*
 * Tears down a group slot's engine first and its poller second. Each object is told to stop before
 * it is deleted.
 */
#include "groups/GroupSlotRelease.h"

#include "camera/CheckCamAliveThread.h"
#include "dispatch/ContainerItem.h"
#include "mic/SocketTcpConnect.h"

void GroupSlotRelease::dropSocket(SocketTcpConnect *socket)
{
    if (!socket)
        return;
    socket->setLinkState(QStringLiteral("false"));
    socket->socketDisconnect();
    socket->setCameraConnectState(false, QString());
    delete socket;
}

void GroupSlotRelease::dropPoller(CheckCamAliveThread *poller)
{
    if (!poller)
        return;
    poller->stopCheckAlive();
    delete poller;
}

void GroupSlotRelease::releaseCore(ContainerItem &slot)
{
    dropSocket(slot.socket);
    // dropSocket() receives a copy of the pointer, so the slot's own must be cleared here or a
    // second release would delete the engine again.
    slot.socket = nullptr;
    dropPoller(slot.checkCamAliveThread);
    slot.checkCamAliveThread = nullptr;
    slot.resetGetPtz();
    slot.clearActivePositionSamples();
}
