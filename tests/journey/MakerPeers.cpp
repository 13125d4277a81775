/*
 * Brings up the journey's base peers and one fake microphone system per requested brand, then
 * publishes all their ports together. Camera addresses are added on demand, one per group, and
 * presetsAt() uses them to sort the received commands by group.
 */
#include "MakerPeers.h"

#include "FakeCamera.h"
#include "PresetCommand.h"
#include "SoakMicPeer.h"

namespace {

constexpr int kFirstCameraHost = 20;

} // namespace

MakerPeers::MakerPeers() = default;

MakerPeers::~MakerPeers()
{
    qDeleteAll(peers);
}

bool MakerPeers::start(const QList<SoakBrandTable::Brand> &brands, QString *error)
{
    if (!base.start()) {
        *error = QStringLiteral("the journey's camera or Shure array cannot listen");
        return false;
    }
    for (SoakBrandTable::Brand brand : brands) {
        auto *peer = new SoakMicPeer(SoakBrandTable::entry(brand), false, 0, QString::fromLatin1(kBiampPassword));
        // Stored before it is started, so the destructor frees it even when start() fails.
        peers.insert(int(brand), peer);
        if (!peer->start(error))
            return false;
        // Every target of a brand key (the DICENTIS and the REST target of
        // Bosch, telnet and TCP of ClearOne) is dialled at this port.
        base.addMicPort(peer->entry().targetKey, peer->port());
    }
    // Written last, because the list must hold the port of every brand added above.
    base.apply();
    return true;
}

QString MakerPeers::cameraAddress(int n)
{
    // Group 3 gets 127.0.0.23. Asking again for the same group returns the address without
    // listening a second time.
    const QHostAddress address(QStringLiteral("127.0.0.%1").arg(kFirstCameraHost + n));
    if (!cameraAddresses.contains(address)) {
        if (!base.camera().alsoListenHttpOn(address))
            return QString();
        cameraAddresses.append(address);
    }
    return address.toString();
}

QList<int> MakerPeers::presetsAt(const QString &address) const
{
    QList<int> presets;
    for (const FakeCameraRequest &request : base.camera().requests()) {
        const QByteArray host = request.header("Host");
        if (host.left(host.indexOf(':')) != address.toLatin1())
            continue;
        const int preset = PresetCommand::presetOf(request);
        if (preset >= 0)
            presets.append(preset);
    }
    return presets;
}

SoakMicPeer *MakerPeers::peer(SoakBrandTable::Brand brand) const
{
    return peers.value(int(brand));
}
