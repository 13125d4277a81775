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
//   Clearone Converge beam report pushed once the handler switched beam reports
//                     on (also answered to each "BEAM" command)
//   Sennheiser EW-DX  transmitter mute notices (old one muted first)
// A black-holed peer ignores setTalker().
class SoakMicPeer : public QObject
{
    Q_OBJECT

public:
    // Ways a device ends its link (the soak's link-end scenario, the
    // link-end tests):
    //   Close        TCP: orderly close; WebSocket: close frame 1000
    //   Reset        TCP reset
    //   Drop         the connection closes under the protocol: no WebSocket
    //                close frame, no TLS close, no SSH disconnect
    //   InvalidText  WebSocket text frame that is no UTF-8 (closed with 1007)
    //   ShellExit    the SSH shell ends, the session stays up
    //   SessionEnd   the SSH session ends (disconnect)
    //   Silent       the device answers nothing, links up, until comeBack()
    //   Restart      connections reset, nothing listens for a while, then the
    //                device is back with its sessions forgotten
    enum class Ending { Close, Reset, Drop, InvalidText, ShellExit, SessionEnd, Silent, Restart };
    static constexpr int kRestartDownMs = 2000;

    static QString endingName(Ending ending);
    static bool endingFromName(const QString &name, Ending *ending);

    SoakMicPeer(const SoakBrandTable::Entry &entry, bool blackHoled, int deviceId, const QString &password,
                QObject *parent = nullptr);
    ~SoakMicPeer() override;

    // Where start() listens: an address of 127.0.0.0/8 and a port (0: a free
    // one). Call before start().
    void setListenAddress(const QHostAddress &address, quint16 port = 0);
    // The model a Shure or Nureva fake reports (MXA920, HDL300 unless set).
    // Call before start().
    void setModel(const QString &reported);
    // Starts listening; false (and the reason) on failure.
    bool start(QString *error);
    quint16 port() const;
    // The fake that start() made (a FakeMicServer, FakeTesiraServer,
    // FakeBoschRest or FakeTccm), for watching what reaches it; null before.
    QObject *fake() const;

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

    // The ways this brand's device ends its link, in the order the soak
    // takes them.
    QList<Ending> endings() const;
    // Ends the link that way; false when the brand has no such way (or the
    // peer is black-holed). Silent lasts until comeBack(); a restart is back
    // by itself after downMs.
    bool end(Ending ending, int downMs = kRestartDownMs);
    void comeBack();
    // EW-DX: the lifetime after which the fake ends each subscription
    // (60000 ms, the lifetime the handler asks for).
    void setSubscriptionLifetimeMs(int ms);

private:
    bool startFake(QString *error);
    void change(int from, int to);
    void setHttpSilent(bool silent);
    void restartHttp(int downMs);

    SoakBrandTable::Entry brand;
    bool blackHole = false;
    QString user;
    QString password;
    int current = -1;
    // Bosch CCS: the session the fake gives now; a restart makes a new one.
    int sessionNumber = 0;
    // ClearOne Converge: the connection that switched beam reports on.
    int beamConnection = -1;
    QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 listenPort = 0;
    QString model;

    FakeMicServer *micServer = nullptr;
    FakeTesiraServer *tesira = nullptr;
    FakeBoschRest *boschRest = nullptr;
    FakeTccm *tccm = nullptr;
};
