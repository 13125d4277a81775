#pragma once

#include "RigWindow.h"
#include "SoakPeerLineup.h"
#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class CheckCamAliveThread;
class MainWindow;
class SocketTcpConnect;
class TestMicSeam;

// The program side of the soak: every group the soak peers announce, stored
// in the window's encrypted database and started by the program's own main
// window with the real vendor handlers.
//
// Per group: the stored record (brand text, channel n stored as "n#0", the
// camera's account on 127.0.0.1, all groups on output 1), the window's
// engine with a connection seam of its own that sends the group's target
// to its fake and every other target to a closed port, and the window's
// camera poller and dispatch. All camera links go to the peers' one fake
// camera (port override).
//
// What each brand needs on loopback is arranged here: the Audio-Technica
// multicast joins the loopback interface only, the EW-DX socket binds to
// 127.0.0.1 on a free port of its own, the Biamp host key and the TLS
// certificate pins (DICENTIS, TCCM) of the fakes' addresses are forgotten
// before the start (each peers process makes new keys), a Bosch log-in left
// in the settings by an earlier rig is dropped, and the microphone account
// comes from the group's "micUsername" / "micPassword" keys when the peers
// give them.
//
// Groups are known by the peers' device ids (deviceId()); the window's own
// ids are its database's. The data root must be a throw-away folder (see
// RigWindow). GUI thread only.
class SoakGroupRig : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The engines' trigger time, also below the 500 ms the trigger-time
        // dialog starts at (RigWindow::setEngineTimes).
        int triggerMs = 300;
        QString cameraPassword = QStringLiteral("soak");
        // The engines' connection times (production: 3000, 300, 5000, 5000).
        int reconnectMs = 3000;
        int connectWaitMs = 300;
        int udpIdentityMs = 5000;
        int sshTimeoutMs = 5000;
        // The camera pollers' tick and no-response time (production: 5000,
        // 15000).
        int cameraCheckMs = 5000;
        int cameraNoResponseMs = 15000;
        // The line-up's group (index) that is output 1's priority group; -1:
        // none. Every group shares the camera address, so all others queue
        // behind it.
        int priorityGroup = -1;
    };

    explicit SoakGroupRig(const Options &options, QObject *parent = nullptr);
    ~SoakGroupRig() override;

    // Builds the window over every group of the line-up and waits until each
    // live group's microphone is online and every group's camera is logged
    // in; false (and what is missing) when that does not happen in time.
    bool start(const SoakPeerLineup &lineup, int timeoutMs, QString *error);
    // Closes the window with every engine and poller (also done by the
    // destructor).
    void stop();

    // The record the rig stores for a group of the line-up.
    static PTZDevice makeDevice(const SoakPeerLineup::Group &group, const Options &options);

    const SoakPeerLineup &lineup() const { return peers; }
    // The groups of the running window; 0 after stop().
    int groupCount() const { return host ? peers.groups().size() : 0; }
    // The peers' id of a group (its camera account); -1 when unknown.
    int deviceId(int group) const;
    SocketTcpConnect *engine(int group) const { return host ? host->engine(group) : nullptr; }
    CheckCamAliveThread *poller(int group) const { return host ? host->poller(group) : nullptr; }
    MainWindow *window() const { return host ? host->window() : nullptr; }

    bool isMicOnline(int deviceId) const;
    // Device ids whose microphone is online now.
    QList<int> onlineDeviceIds() const;
    // Preset requests the group's engine handed to the window since the
    // start.
    int forwardedCount(int deviceId) const { return forwarded.value(deviceId); }
    // Times the group's microphone went from online to offline since the
    // start.
    int dropCount(int deviceId) const { return drops.value(deviceId); }
    // What ready() is still waiting for; empty when ready.
    QString missing() const;
    bool ready() const { return missing().isEmpty(); }

private:
    void forgetTrust(const SoakPeerLineup::Group &group) const;
    void watchEngine(int group);
    int groupOfDevice(int deviceId) const;

    Options options;
    SoakPeerLineup peers;
    std::unique_ptr<RigWindow> host;
    QList<std::shared_ptr<TestMicSeam>> seams;
    QHash<int, bool> lastOnline;
    QHash<int, int> forwarded;
    QHash<int, int> drops;
    bool started = false;
};
