#pragma once

#include "MainWindowStandIn.h"
#include "foundation/PTZDevice.h"
#include "PresetDispatchStandIn.h"
#include "SoakPeerLineup.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class CheckCamAliveThread;
class QTimer;
class SocketTcpConnect;
class TestMicSeam;

// The program side of the soak: every group the soak peers announce, built
// as the main window builds it, with the real vendor handlers.
//
// Per group: the stored record (brand text, channel n stored as "n#0", the
// camera's account on 127.0.0.1), one engine set up by the main-window
// stand-in, a connection seam of its own that sends the group's target to
// its fake and every other target to a closed port, and one camera poller;
// the dispatch stand-in hands each preset request to the group's poller. All
// camera links go to the peers' one fake camera (port override).
//
// What each brand needs on loopback is arranged here: the Audio-Technica
// multicast joins the loopback interface only, the EW-DX socket binds to
// 127.0.0.1 on a free port of its own, the Biamp host key and the TLS
// certificate pins (DICENTIS, TCCM) of the fakes' addresses are forgotten
// before the start (each peers process makes new keys), a Bosch log-in left
// in the registry by an earlier rig is dropped, and the microphone account
// comes from the group's "micUsername" / "micPassword" keys when the peers
// give them.
//
// The stand-ins record every report; the rig drops those records every few
// seconds (Options::trimRecordsMs) so a long run does not grow, and keeps
// instead small per-group counters (forwarded presets, drops of the
// microphone link).
class SoakGroupRig : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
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
        // How often the stand-ins' records are dropped; 0 keeps them.
        int trimRecordsMs = 5000;
    };

    explicit SoakGroupRig(const Options &options, QObject *parent = nullptr);
    ~SoakGroupRig() override;

    // Builds and links every group of the line-up and waits until each live
    // group's microphone is online and every group's camera is logged in;
    // false (and what is missing) when that does not happen in time.
    bool start(const SoakPeerLineup &lineup, int timeoutMs, QString *error);
    // Closes every engine and poller (also done by the destructor).
    void stop();

    // The record the rig stores for a group of the line-up.
    static PTZDevice makeDevice(const SoakPeerLineup::Group &group, const Options &options);

    const SoakPeerLineup &lineup() const { return peers; }
    int groupCount() const { return groups.size(); }
    int deviceId(int group) const;
    SocketTcpConnect *engine(int group) const;
    CheckCamAliveThread *poller(int group) const;
    MainWindowStandIn &window() { return standIn; }
    PresetDispatchStandIn &dispatch() { return presetDispatch; }

    bool isMicOnline(int deviceId) const { return standIn.isMicOnline(deviceId); }
    // Device ids whose microphone is online now.
    QList<int> onlineDeviceIds() const;
    // Preset requests handed to the group's poller since the start.
    int forwardedCount(int deviceId) const { return forwarded.value(deviceId); }
    // Times the group's microphone went from online to offline since the
    // start.
    int dropCount(int deviceId) const { return drops.value(deviceId); }
    // What ready() is still waiting for; empty when ready.
    QString missing() const;
    bool ready() const { return missing().isEmpty(); }

private slots:
    void trimRecords();
    void micStateChanged(int did, bool online);
    void presetForwarded(int deviceId);

private:
    struct Group
    {
        SoakPeerLineup::Group peer;
        PTZDevice device;
        std::shared_ptr<TestMicSeam> seam;
        SocketTcpConnect *engine = nullptr;
        CheckCamAliveThread *poller = nullptr;
    };

    void forgetTrust(const SoakPeerLineup::Group &group) const;
    bool cameraLoggedIn(int deviceId) const;

    Options options;
    SoakPeerLineup peers;
    MainWindowStandIn standIn;
    PresetDispatchStandIn presetDispatch;
    QList<Group> groups;
    QHash<int, bool> cameraLogin;
    QHash<int, bool> lastOnline;
    QHash<int, int> forwarded;
    QHash<int, int> drops;
    QTimer *trimTimer = nullptr;
    bool started = false;
};
