#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QObject>
#include <QString>

class FakeCamera;
class SoakMicPeer;

// The quiet devices of the idle bench, in the bench's own process: one fake
// of each of nine microphone targets (pushing and polled brands, one target
// per brand key, since the program's loopback seam dials one port per brand
// key) and one fake camera, all on 127.0.0.1 at free ports. Several groups of
// one brand share its fake, each on a connection of its own; nobody talks.
//
// GUI thread only (the fakes run on this thread's event loop).
class IdlePeers : public QObject
{
    Q_OBJECT

public:
    explicit IdlePeers(QObject *parent = nullptr);
    ~IdlePeers() override;

    // Starts every fake; false (and why) when one cannot listen.
    bool start(QString *error);

    // The records of `count` groups, brands taken in turn.
    QList<PTZDevice> records(int count) const;
    // The first group whose microphone (a Nureva HDL410) has a coverage map.
    static int mapGroup();
    // CAMVOX_MIC_PORTS for the program: "brand key=port" of each fake.
    QString micPorts() const;
    quint16 cameraPort() const;
    // Camera requests received since the last call.
    int takeCameraRequests();
    // Established connections the fakes accepted, per brand name.
    QString linksUp() const;
    // Drops what the fakes recorded (bounded memory over long runs).
    void trim();

private:
    QList<SoakMicPeer *> peers;
    FakeCamera *camera = nullptr;
    int cameraSeen = 0;
};
