/*
 * Plays one microphone brand on the local machine, so that detection can be tested against a fake
 * device instead of hardware. The brand given to the constructor decides which fake start()
 * creates, which target and log-in the test passes on, and which handler class and request count
 * as a correct detection. start() has to succeed first, because the later questions are put to the
 * fake it created and to the port it stored. prepare() tunes the engine rather than the fake.
 * While detection runs, nudge() can prompt the device, and isBrandHandler() and heardHandler()
 * judge the result from the engine's side and the device's side.
 */
#include "DetectionPeer.h"

#include "FakeAudioTechnica.h"
#include "FakeBoschRest.h"
#include "FakeClearOneTcp.h"
#include "FakeClearOneTelnet.h"
#include "FakeEwDx.h"
#include "FakeMicServer.h"
#include "FakeNureva.h"
#include "FakeSennheiserTcc2.h"
#include "FakeShureDevice.h"
#include "FakeTccm.h"
#include "FakeTesiraServer.h"
#include "FakeYamaha.h"
#include "mic/MulticastReceiver.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/AtHandler.h"
#include "mic/handlers/BiampHandler.h"
#include "mic/handlers/BoschHandler.h"
#include "mic/handlers/BoschWSSHandler.h"
#include "mic/handlers/ClearoneHandler.h"
#include "mic/handlers/ClearoneTcpHandler.h"
#include "mic/handlers/NurevaHandler.h"
#include "mic/handlers/SennheiserTCC2Handler.h"
#include "mic/handlers/SennheiserTCCMHandler.h"
#include "mic/handlers/ShureMicHandler.h"
#include "mic/handlers/YamahaHandler.h"

#include <QNetworkInterface>
#include <QUdpSocket>

namespace {

// start() sets this account on the fake server and user() and password() hand out the same
// constants, so both ends of the log-in agree.
const QString kBiampUser = QStringLiteral("default");
const QString kBiampPassword = QStringLiteral("tesira pass");

// Gives the first loopback interface, or an empty list if the machine reports none. prepare()
// passes this function by address, so its signature must go on matching what the receiver accepts.
QList<QNetworkInterface> loopbackOnly()
{
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : all) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            return {iface};
    }
    return {};
}

// Binding to port 0 lets the system pick an unused port. The probe socket closes on return, which
// frees that number for the caller to use. If the bind fails, localPort() gives 0.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

} // namespace

DetectionPeer::DetectionPeer(Brand brand)
    : kind(brand)
{
}

DetectionPeer::~DetectionPeer() = default;

// Holds each brand that the switches below handle. This list is kept by hand: a new brand left out
// here is simply not cycled through, and no switch will point that out.
QList<DetectionPeer::Brand> DetectionPeer::cycleOrder()
{
    return {Brand::Shure,          Brand::AudioTechnica, Brand::Nureva,        Brand::ClearoneTelnet,
            Brand::ClearoneTcp,    Brand::Yamaha,        Brand::SennheiserTccm, Brand::SennheiserTcp,
            Brand::SennheiserUdp,  Brand::Biamp,         Brand::BoschDicentis, Brand::BoschRest};
}

// The number separates brands that share a name: "Clearone" is telnet with 2 and TCP with 0,
// "Sennheiser" is TCP with 0 and UDP with 1, "Bosch" is Dicentis with 6 and REST with 3. Names
// that occur once carry -1. It takes the brand as an argument because prepare() looks up handlers
// for brands other than the current one.
MicBrandInfo DetectionPeer::targetOf(Brand brand)
{
    switch (brand) {
    case Brand::Shure: return MicBrandInfo::of(QStringLiteral("Shure"), -1);
    case Brand::AudioTechnica: return MicBrandInfo::of(QStringLiteral("AudioTechnica"), -1);
    case Brand::Nureva: return MicBrandInfo::of(QStringLiteral("Nureva"), -1);
    case Brand::ClearoneTelnet: return MicBrandInfo::of(QStringLiteral("Clearone"), 2);
    case Brand::ClearoneTcp: return MicBrandInfo::of(QStringLiteral("Clearone"), 0);
    case Brand::Yamaha: return MicBrandInfo::of(QStringLiteral("Yamaha"), -1);
    case Brand::SennheiserTccm: return MicBrandInfo::of(QStringLiteral("Sennheiser TCCM"), -1);
    case Brand::SennheiserTcp: return MicBrandInfo::of(QStringLiteral("Sennheiser"), 0);
    case Brand::SennheiserUdp: return MicBrandInfo::of(QStringLiteral("Sennheiser"), 1);
    case Brand::Biamp: return MicBrandInfo::of(QStringLiteral("Biamp"), -1);
    case Brand::BoschDicentis: return MicBrandInfo::of(QStringLiteral("Bosch"), 6);
    case Brand::BoschRest: return MicBrandInfo::of(QStringLiteral("Bosch"), 3);
    }
    return MicBrandInfo();
}

MicBrandInfo DetectionPeer::target() const
{
    return targetOf(kind);
}

// Each branch follows the same order. The fake goes into the owning member first, so an early
// return cannot leak it; canned settings come next, so the first client already meets them; the
// port is read only after listening has succeeded. On false, listenPort keeps its earlier value.
bool DetectionPeer::start()
{
    switch (kind) {
    case Brand::Shure: {
        auto *device = new FakeShureDevice;
        fake.reset(device);
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::AudioTechnica: {
        auto *device = new FakeAudioTechnica;
        fake.reset(device);
        // The port is chosen at run time, so the test does not depend on one fixed UDP port being
        // unused.
        device->setMulticast(QStringLiteral("239.255.17.9"), freeUdpPort());
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::Nureva: {
        auto *device = new FakeNureva;
        fake.reset(device);
        device->setTalker(10, 75);
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::ClearoneTelnet: {
        auto *device = new FakeClearOneTelnet;
        fake.reset(device);
        device->setUnits(FakeClearOneTelnet::tenUnits(2));
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::ClearoneTcp: {
        auto *device = new FakeClearOneTcp;
        fake.reset(device);
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::Yamaha: {
        auto *device = new FakeYamaha;
        fake.reset(device);
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::SennheiserTccm: {
        auto *device = new FakeTccm;
        fake.reset(device);
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::SennheiserTcp: {
        auto *device = new FakeSennheiserTcc2;
        fake.reset(device);
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::SennheiserUdp: {
        auto *device = new FakeEwDx;
        fake.reset(device);
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::Biamp: {
        auto *server = new FakeTesiraServer;
        fake.reset(server);
        server->setAccount(kBiampUser, kBiampPassword);
        server->setAliases({QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1")});
        server->setNumChannels(QStringLiteral("BrenaParleMic1"), 2);
        if (!server->start())
            return false;
        listenPort = server->port();
        return true;
    }
    case Brand::BoschDicentis: {
        // Made before the fake, so an invalid certificate returns false with the fake member
        // untouched.
        certificate = TestCertificate::create();
        if (!certificate.isValid())
            return false;
        auto *device = new FakeMicServer(FakeMicServer::Transport::WebSocket);
        fake.reset(device);
        device->setTls(certificate.serverConfiguration());
        // The quoted word is the text to look for in a request, and heardHandler() searches the
        // received bytes for the same text.
        device->addReply("\"Login\"", "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":true}}");
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    case Brand::BoschRest: {
        auto *device = new FakeBoschRest;
        fake.reset(device);
        // As a Bosch system answers: the probe wants a log-in.
        device->setReply(QStringLiteral("/api/ptztest"), 401, QByteArray());
        // Follows the 401 above: the log-in succeeds and yields a session id.
        device->setReply(QStringLiteral("/api/login"), 200, "{\"sid\":\"session-one\"}");
        device->setReply(QStringLiteral("/api/system-info"), 200, "{\"Device Type\":\"DCNm-SERVER\"}");
        device->setReply(QStringLiteral("/api/speakers"), 200, "[]");
        if (!device->listen())
            return false;
        listenPort = device->port();
        return true;
    }
    }
    return false;
}

// Brands other than Biamp get a null string, as does password().
QString DetectionPeer::user() const
{
    return kind == Brand::Biamp ? kBiampUser : QString();
}

QString DetectionPeer::password() const
{
    return kind == Brand::Biamp ? kBiampPassword : QString();
}

// Does not look at the current brand, so one prepared engine suits a run through all of them. Each
// lookup may come back null, and that adjustment is then skipped.
void DetectionPeer::prepare(SocketTcpConnect *engine)
{
    if (auto *receiver = engine->findChild<MulticastReceiver *>())
        receiver->setInterfaceSource(&loopbackOnly);
    auto *clearone = qobject_cast<ClearoneHandler *>(
        engine->handlerFor(targetOf(Brand::ClearoneTelnet)));
    if (clearone) {
        // Read, change one field, write back: the handler's other times stay as they were.
        ClearoneHandler::Times times = clearone->times();
        times.unitQuerySpacingMs = 5;
        clearone->setTimes(times);
    }
    // The identity query goes out at each poll tick: a tenth of the seam's
    // identity wait, as 1000 ms are of the 5000 ms in production.
    auto *tcc2 = qobject_cast<SennheiserTCC2Handler *>(engine->handlerFor(targetOf(Brand::SennheiserUdp)));
    if (tcc2)
        tcc2->setPollInterval(kTcc2PollMs);
}

// Meant to be called repeatedly while waiting. Calls made before the handler has asked for beam
// reports do nothing and leave the flag unset, so a later call can still send. After the one
// report, further calls return at once.
void DetectionPeer::nudge()
{
    if (nudged || kind != Brand::ClearoneTelnet)
        return;
    auto *device = as<FakeClearOneTelnet>();
    // Logged in and asking for beam reports: the device reports one.
    if (device->countLines(QStringLiteral("BEAM * 30 1")) < 1)
        return;
    device->sendBeamChannels({2});
    nudged = true;
}

// qobject_cast gives null for a null handler or an unrelated class, which becomes false. A
// subclass of the expected handler also passes.
bool DetectionPeer::isBrandHandler(const GetMicObjectHandler *handler) const
{
    switch (kind) {
    case Brand::Shure: return qobject_cast<const ShureMicHandler *>(handler);
    case Brand::AudioTechnica: return qobject_cast<const AtHandler *>(handler);
    case Brand::Nureva: return qobject_cast<const NurevaHandler *>(handler);
    case Brand::ClearoneTelnet: return qobject_cast<const ClearoneHandler *>(handler);
    case Brand::ClearoneTcp: return qobject_cast<const ClearoneTcpHandler *>(handler);
    case Brand::Yamaha: return qobject_cast<const YamahaHandler *>(handler);
    case Brand::SennheiserTccm: return qobject_cast<const SennheiserTCCMHandler *>(handler);
    // Both Sennheiser variants share a handler class, so this check cannot tell them apart;
    // heardHandler() can, since it asks a different fake for each.
    case Brand::SennheiserTcp:
    case Brand::SennheiserUdp: return qobject_cast<const SennheiserTCC2Handler *>(handler);
    case Brand::Biamp: return qobject_cast<const BiampHandler *>(handler);
    case Brand::BoschDicentis: return qobject_cast<const BoschWSSHandler *>(handler);
    case Brand::BoschRest: return qobject_cast<const BoschHandler *>(handler);
    }
    return false;
}

// Confirms from the device's side that a request typical of the brand's handler arrived, not
// merely that a connection was opened. The counts are compared with "at least 1" because a handler
// may repeat its query. Needs the fake from start().
bool DetectionPeer::heardHandler() const
{
    switch (kind) {
    case Brand::Shure: return as<FakeShureDevice>()->countCommands(QStringLiteral("< GET MODEL >")) >= 1;
    case Brand::AudioTechnica:
        return as<FakeAudioTechnica>()->commands().contains(QStringLiteral("g_permission O 0000 00 NC "));
    case Brand::Nureva: return as<FakeNureva>()->requestCount(QStringLiteral("v1/devices/info")) >= 1;
    // The same line nudge() waits for, so once this is true the beam report can be sent.
    case Brand::ClearoneTelnet: return as<FakeClearOneTelnet>()->countLines(QStringLiteral("BEAM * 30 1")) >= 1;
    case Brand::ClearoneTcp: return as<FakeClearOneTcp>()->countCommands(QStringLiteral("NAME")) >= 1;
    case Brand::Yamaha: return as<FakeYamaha>()->countCommand(QStringLiteral("devinfo productname")) >= 1;
    case Brand::SennheiserTccm: return as<FakeTccm>()->requestCount(FakeTccm::kIdentityPath) >= 1;
    case Brand::SennheiserTcp: return as<FakeSennheiserTcc2>()->queryCount(QStringLiteral("identity")) >= 1;
    case Brand::SennheiserUdp: return as<FakeEwDx>()->identityCount() >= 1;
    case Brand::Biamp:
        return as<FakeTesiraServer>()->receivedCommands().contains(QStringLiteral("SESSION get aliases"));
    case Brand::BoschDicentis: return as<FakeMicServer>()->receivedBytes().contains("\"Login\"");
    case Brand::BoschRest: return as<FakeBoschRest>()->count(QStringLiteral("/api/login")) >= 1;
    }
    return false;
}

// The Biamp server is asked through its own type, other fakes through FakeMicServer. A result of
// -1 means the fake keeps no count this way, which differs from 0, a count with no connections
// yet.
int DetectionPeer::connectionCount() const
{
    if (kind == Brand::Biamp)
        return as<FakeTesiraServer>()->connectionCount();
    if (auto *server = qobject_cast<FakeMicServer *>(fake.get()))
        return server->connectionCount();
    return -1;
}
