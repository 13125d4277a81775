#pragma once

#include "JourneyPeers.h"
#include "SoakBrandTable.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

class SoakMicPeer;

// The devices a new user meets after the first group: the journey's camera
// and Shure array (JourneyPeers), and one fake system of each further maker
// the add form offers, the soak's peer of that brand (SoakMicPeer: one
// talker at a time, shown the way that maker's device shows it), all on
// loopback with ephemeral ports. apply() lists every maker's port in the
// program's environment, so the window started the program's way dials the
// right fake for whatever brand is chosen in the form.
//
// The camera answers on an address of its own per group
// (cameraAddress()), so a preset command tells which group sent it.
//
// The Biamp system asks for an account the form does not take: the user
// gives it in the window's microphone account prompt (kBiampUser,
// kBiampPassword). GUI thread only.
class MakerPeers
{
public:
    static constexpr const char *kBiampUser = "default";
    static constexpr const char *kBiampPassword = "tesira7";

    MakerPeers();
    ~MakerPeers();
    MakerPeers(const MakerPeers &) = delete;
    MakerPeers &operator=(const MakerPeers &) = delete;

    // Starts the journey's peers and the fakes of these brands, and writes
    // the environment; false (and why) when one cannot listen.
    bool start(const QList<SoakBrandTable::Brand> &brands, QString *error);

    // The camera address of group n (127.0.0.<20 + n>); empty when the
    // camera cannot answer there.
    QString cameraAddress(int n);
    // The preset commands the camera received at that address so far.
    QList<int> presetsAt(const QString &address) const;

    SoakMicPeer *peer(SoakBrandTable::Brand brand) const;
    JourneyPeers &journey() { return base; }

private:
    JourneyPeers base;
    QHash<int, SoakMicPeer *> peers;
    QList<QHostAddress> cameraAddresses;
};
