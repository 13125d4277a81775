#pragma once

#include <QStringList>

class Calibration;
class ChannelMapDialog;
class CheckCamAliveThread;
class SocketTcpConnect;

// One group slot: slot i belongs to entry i of the window's group list.
// GUI thread only.
//
// Ownership: the slot owns what it points to, but releasing the engine, the
// poller, the calibration and the coverage map is the group life cycle's
// job (start-up, delete, shutdown); the dispatch only reads the pointers.
// Calibration and ChannelMapDialog are opaque here: the dispatch never
// touches them.
struct ContainerItem
{
    SocketTcpConnect *socket = nullptr;
    CheckCamAliveThread *checkCamAliveThread = nullptr;
    // What the camera was last told for this group (shared by all groups on
    // one camera address).
    int channelId = -1;
    int presetValue = -1;
    // Human-tracking mode the camera was last set to for this group.
    int humanTrackingMode = 0;
    // PTZ read-back: last reading and the countdown of unchanged readings.
    int lastPan = -1;
    int lastTilt = -1;
    int lastZoom = -1;
    int stableReadCount = 2;
    Calibration *calibration = nullptr;
    QStringList activePositionList1;
    QStringList activePositionList2;
    QStringList activePositionList3;
    int activePositionCount = 0;
    QStringList activePositionList4;
    QStringList lastCoordinateList;
    ChannelMapDialog *channelMapDialog = nullptr;
    // Lets one request of a group on the Active Position page through.
    bool moveDefaultEnabled = false;

    // Empties the four Active Position lists and zeroes the count.
    void clearActivePositionSamples();
    // The read-back fields and what the camera was last told, back to their
    // initial values; pointers and lists stay.
    void resetGetPtz();
    // Arms the read-back: countdown 2, last reading unknown.
    void armReadBack();
};
