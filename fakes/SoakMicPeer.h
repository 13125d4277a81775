#pragma once

#include "SoakBrandTable.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

class FakeBoschRest;
class FakeMicServer;
class FakeTccm;
class FakeTesiraServer;

// One group's microphone system in the soak peers: the fake of the group's
// brand on 127.0.0.1 (or the address set) at an ephemeral port (or the port
// set), or, for a black-holed group, an
// endpoint of the target's transport that accepts connections (or swallows
// datagrams) and never sends a byte.
//
// setTalker() makes one channel the talker, ending the one before, the way
// the brand's device shows it:
//   Shure             gate report of the channel (the old gate closes first)
//   AudioTechnica     camera-control notice over TCP (off for the old
//                     channel, on for the new one, in one write); the
//                     announced multicast port is 0, so no group is joined
//   Clearone BMA360D  beam bits answered to the next poll
//   Yamaha RM-CG      output level (loud or silent) and beam direction
//   Nureva            audio location pushed (power 75 talking, 0 silent)
//   Biamp             published Parlé audio-source report, zone per channel
//                     (intensity 1 talking, 0 silent)
//   Bosch DICENTIS    discussion list changed: event, then the list on request
//   Bosch CCS         speakers list answered to the next poll
//   Sennheiser TCC2   beam azimuth and peak (-10 talking, -60 silent),
//                     answered to the next poll
//   Sennheiser TCCM   beam direction and peak, answered to the next poll
//   Clearone Converge beam report pushed (also answered to each "BEAM" command)
//   Sennheiser EW-DX  transmitter mute notices (old one muted first)
// A black-holed peer ignores setTalker().
class SoakMicPeer : public QObject
{
    Q_OBJECT

public:
    SoakMicPeer(const SoakBrandTable::Entry &entry, bool blackHoled, int deviceId, const QString &password,
                QObject *parent = nullptr);
    ~SoakMicPeer() override;

    // Where start() listens: an address of 127.0.0.0/8 and a port (0: a free
    // one). Call before start().
    void setListenAddress(const QHostAddress &address, quint16 port = 0);
    // Starts listening; false (and the reason) on failure.
    bool start(QString *error);
    quint16 port() const;

    const SoakBrandTable::Entry &entry() const { return brand; }
    bool isBlackHoled() const { return blackHole; }
    // The device account the group needs (empty: the handler's default).
    QString micUsername() const { return user; }
    QString micPassword() const { return password; }

    // Makes the channel (from 0) the talker, ending the talker before; -1
    // ends the talker.
    void setTalker(int channel);
    int talker() const { return current; }

    // Drops what the fake has recorded so far (bounded memory in long runs).
    void trimRecords();

private:
    bool startFake(QString *error);
    void change(int from, int to);

    SoakBrandTable::Entry brand;
    bool blackHole = false;
    QString user;
    QString password;
    int current = -1;
    QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 listenPort = 0;

    FakeMicServer *micServer = nullptr;
    FakeTesiraServer *tesira = nullptr;
    FakeBoschRest *boschRest = nullptr;
    FakeTccm *tccm = nullptr;
};
