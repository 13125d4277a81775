#include "MakerPeers.h"

#include "FakeCamera.h"
#include "PresetCommand.h"
#include "SoakMicPeer.h"

#include <QStringList>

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
    fakeCamera = std::make_unique<FakeCamera>(FakeCamera::CgiBin);
    fakeCamera->setCredentials(QString::fromLatin1(kCameraAccount), QString::fromLatin1(kCameraPassword));
    fakeCamera->setCheckAuthorization(true);
    if (!fakeCamera->listenHttp()) {
        *error = QStringLiteral("the fake camera cannot listen: %1").arg(fakeCamera->listenError());
        return false;
    }
    for (SoakBrandTable::Brand brand : brands) {
        auto *peer = new SoakMicPeer(SoakBrandTable::entry(brand), false, 0, biampPassword());
        peers.insert(int(brand), peer);
        if (!peer->start(error))
            return false;
    }
    return true;
}

void MakerPeers::exportEnvironment() const
{
    // One port per brand key: every target of that key (the DICENTIS and
    // the REST target of Bosch, telnet and TCP of ClearOne) is dialled there.
    QStringList pairs;
    for (auto it = peers.cbegin(); it != peers.cend(); ++it)
        pairs << QStringLiteral("%1=%2").arg(it.value()->entry().targetKey).arg(it.value()->port());
    qputenv("CAMVOX_MIC_PORTS", pairs.join(QLatin1Char(',')).toUtf8());
    qputenv("CAMVOX_CAMERA_HTTP_PORT", QByteArray::number(fakeCamera->httpPort()));
}

QString MakerPeers::cameraAddress(int n)
{
    const QHostAddress address(QStringLiteral("127.0.0.%1").arg(kFirstCameraHost + n));
    if (!cameraAddresses.contains(address)) {
        if (!fakeCamera->alsoListenHttpOn(address))
            return QString();
        cameraAddresses.append(address);
    }
    return address.toString();
}

SoakMicPeer *MakerPeers::peer(SoakBrandTable::Brand brand) const
{
    return peers.value(int(brand));
}

QList<int> MakerPeers::presetsAt(const QString &address) const
{
    QList<int> presets;
    for (const FakeCameraRequest &request : fakeCamera->requests()) {
        const QByteArray host = request.header("Host");
        if (host.left(host.indexOf(':')) != address.toLatin1())
            continue;
        const int preset = PresetCommand::presetOf(request);
        if (preset >= 0)
            presets.append(preset);
    }
    return presets;
}
