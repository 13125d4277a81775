/*
 * Runs one fake microphone per brand and one fake camera on loopback ports, and builds device
 * records that spread a given number of groups over them. start() has to succeed before records
 * are asked for: while the set of microphones is incomplete, the list stays empty. brandOf() ties
 * the two sides together, since it picks the fake whose brand text, channels and login a group's
 * record carries. Connection counts come from the kernel's TCP table, not from the fakes.
 */
#include "IdlePeers.h"

#include "FakeCamera.h"
#include "SoakBrandTable.h"
#include "SoakGroupRig.h"
#include "SoakMicPeer.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QStringList>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kCameraPassword = QStringLiteral("idle");

// One target per brand key: the loopback seam of the program dials every
// target of a key at the one port listed for it.
const SoakBrandTable::Brand kBrands[] = {
    SoakBrandTable::Shure,          SoakBrandTable::AudioTechnica, SoakBrandTable::ClearoneBeamformer,
    SoakBrandTable::Yamaha,         SoakBrandTable::Nureva,        SoakBrandTable::Biamp,
    SoakBrandTable::BoschCcs,       SoakBrandTable::SennheiserTcc2, SoakBrandTable::SennheiserTccm,
};
constexpr int kBrandCount = int(sizeof(kBrands) / sizeof(kBrands[0]));
constexpr int kFirstDeviceId = 201;
// The fake Tesira holds one SSH session well: one Biamp group, at its place
// in the first round; the other groups go round the other brands.
constexpr int kBiampIndex = 5;

// The brand (index into kBrands) of group `index`.
int brandOf(int index)
{
    if (index == kBiampIndex)
        return kBiampIndex;
    // The other groups take turns over the eight remaining brands: n runs from 0 to 7, and values
    // from 5 up move one on to step over Biamp. Group 6 gives n = 5 and so brand 6, group 9 gives
    // n = 0 and brand 0.
    const int others = kBrandCount - 1;
    const int n = (index < kBiampIndex ? index : index - 1) % others;
    return n < kBiampIndex ? n : n + 1;
}

// Accepted (established) TCP connections per local port on 127.0.0.1.
QHash<quint16, int> establishedByLocalPort()
{
    // A loopback connection stands in the table twice, once per end. Counting by local port puts
    // the accepted end under the fake's port and the dialling end under its own.
    QHash<quint16, int> counts;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return counts;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // The state is hexadecimal: 01 is established, so listening sockets (0A) drop out.
        if (fields.size() < 4 || fields.at(3) != "01")
            continue;
        const QList<QByteArray> local = fields.at(1).split(':');
        if (local.size() != 2 || local.at(0) != "0100007F")
            continue;
        bool ok = false;
        const quint16 port = quint16(local.at(1).toUInt(&ok, 16));
        if (ok)
            ++counts[port];
    }
    return counts;
}

} // namespace

IdlePeers::IdlePeers(QObject *parent)
    : QObject(parent)
{
}

IdlePeers::~IdlePeers() = default;

bool IdlePeers::start(QString *error)
{
    camera = new FakeCamera(FakeCamera::CgiBin, this);
    camera->setCredentials(QStringLiteral("any"), kCameraPassword);
    // The records carry a camera account per group (group201, group202 and so on), not the one
    // name set above.
    camera->setCheckAuthorization(false);
    if (!camera->setListenAddress(QHostAddress(kLoopback)) || !camera->listenHttp()) {
        *error = QStringLiteral("the fake camera cannot listen: %1").arg(camera->listenError());
        return false;
    }
    for (int b = 0; b < kBrandCount; ++b) {
        auto *peer = new SoakMicPeer(SoakBrandTable::entry(kBrands[b]), false, kFirstDeviceId + b, kCameraPassword,
                                     this);
        // The coverage map is offered for this Nureva model only.
        if (kBrands[b] == SoakBrandTable::Nureva)
            peer->setModel(QStringLiteral("hdl410"));
        peer->setListenAddress(QHostAddress(kLoopback), 0);
        // A fake that fails is not appended, so the list stays short of nine and records() returns
        // nothing.
        if (!peer->start(error))
            return false;
        peers.append(peer);
    }
    return true;
}

QList<PTZDevice> IdlePeers::records(int count) const
{
    SoakGroupRig::Options options;
    options.triggerMs = 1000;
    options.cameraPassword = kCameraPassword;
    QList<PTZDevice> list;
    for (int i = 0; i < count && peers.size() == kBrandCount; ++i) {
        const SoakMicPeer *peer = peers.at(brandOf(i));
        SoakPeerLineup::Group group;
        group.index = i;
        // Group numbers run on past those of the fakes: group 9 becomes device 210 but uses fake
        // 0, which was made with 201.
        group.deviceId = kFirstDeviceId + i;
        group.brandText = peer->entry().brandText;
        group.channels = peer->entry().channels;
        group.cameraAccount = QStringLiteral("group%1").arg(group.deviceId);
        group.object.insert(QStringLiteral("micUsername"), peer->micUsername());
        group.object.insert(QStringLiteral("micPassword"), peer->micPassword());
        PTZDevice d = SoakGroupRig::makeDevice(group, options);
        d.deviceName = QStringLiteral("Idle %1 %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(peer->entry().name);
        list.append(d);
    }
    return list;
}

int IdlePeers::mapGroup()
{
    // Nureva stands at index 4, before Biamp's place, so the search ends at group 4 and needs no
    // started fakes.
    for (int i = 0; i < 25; ++i) {
        if (kBrands[brandOf(i)] == SoakBrandTable::Nureva)
            return i;
    }
    return 0;
}

QString IdlePeers::micPorts() const
{
    QStringList pairs;
    for (const SoakMicPeer *peer : peers)
        pairs.append(QStringLiteral("%1=%2").arg(peer->entry().targetKey).arg(peer->port()));
    return pairs.join(QLatin1Char(','));
}

quint16 IdlePeers::cameraPort() const
{
    return camera ? camera->httpPort() : 0;
}

int IdlePeers::takeCameraRequests()
{
    if (!camera)
        return 0;
    // Reading also clears, so a second caller sees only what arrived after the first call.
    const int seen = camera->requestCount();
    camera->clearRequests();
    return seen;
}

QString IdlePeers::linksUp() const
{
    const QHash<quint16, int> established = establishedByLocalPort();
    QStringList parts;
    int total = 0;
    for (const SoakMicPeer *peer : peers) {
        // A port without established connections has no entry and counts as 0.
        const int n = established.value(peer->port());
        total += n;
        parts.append(QStringLiteral("%1 %2").arg(peer->entry().name).arg(n));
    }
    return QStringLiteral("%1 (%2)").arg(total).arg(parts.join(QStringLiteral(", ")));
}

void IdlePeers::trim()
{
    for (SoakMicPeer *peer : qAsConst(peers))
        peer->trimRecords();
}
