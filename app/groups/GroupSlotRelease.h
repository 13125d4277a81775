#pragma once

struct ContainerItem;
class SocketTcpConnect;
class CheckCamAliveThread;

// Releasing the live objects of a group slot. GUI thread only.
class GroupSlotRelease
{
public:
    // Unlinks, disconnects and deletes an engine (link state "false",
    // disconnect, camera state not connected); null does nothing.
    static void dropSocket(SocketTcpConnect *socket);
    // Stops and deletes a poller; null does nothing.
    static void dropPoller(CheckCamAliveThread *poller);
    // Drops the slot's engine and poller, resets what the camera was told
    // and the read-back, empties the Active Position samples; the last
    // coordinates stay. Calibration and coverage map are the caller's.
    static void releaseCore(ContainerItem &slot);
};
