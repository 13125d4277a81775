/*
 * Puts one brand's fake device behind a common interface, so that a caller can start it, move the
 * talker and break the link without knowing the protocol. start() builds the fake and fills just
 * one of the pointers micServer, tesira, boschRest and tccm; the other methods find their way by
 * testing those pointers or by switching on the brand. setTalker() keeps the talker in current and
 * hands the step to change(), which turns it into the brand's messages or poll answers. end()
 * breaks the link in a way that endings() lists, and comeBack() lifts a silence. Address and model
 * must be set before start(), and talker changes need a started fake.
 */
#include "SoakMicPeer.h"

#include "FakeAudioTechnica.h"
#include "FakeBoschRest.h"
#include "FakeClearOneTcp.h"
#include "FakeClearOneTelnet.h"
#include "FakeEwDx.h"
#include "FakeNureva.h"
#include "FakeSennheiserTcc2.h"
#include "FakeShureDevice.h"
#include "FakeTccm.h"
#include "FakeTesiraServer.h"
#include "FakeYamaha.h"
#include "SoakAzimuth.h"
#include "SoakDicentis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>

namespace {

// The canned replies, the session gate and change() all use these constants: a path spelled
// differently in one of them would leave the gate guarding one address while the talker list is
// served at another.
const QString kSpeakersPath = QStringLiteral("/api/speakers");
const QString kSystemInfoPath = QStringLiteral("/api/system-info");
const QString kLoginPath = QStringLiteral("/api/login");
// EW-DX ends each subscription after the lifetime the handler asks for.
constexpr int kEwdxLifetimeMs = 60000;
const QString kParleTag = QStringLiteral("BrenaParleMic1");
const QString kBiampUser = QStringLiteral("default");
// Published lines leave the fake Tesira shell at most this long after the
// change.
constexpr int kTesiraShellPollMs = 2;
// Yamaha output levels: loud is above the handler's talking level (82).
constexpr int kYamahaLoud = 0x60;
// 0x60 is 96, which clears the talking level of 82 by 14, while silence sits at the bottom of the
// scale.
constexpr int kYamahaSilent = 0x00;
constexpr double kNurevaTalking = 75.0;
constexpr double kNurevaSilent = 0.0;
const QString kSennheiserTalking = QStringLiteral("-10");
const QString kSennheiserSilent = QStringLiteral("-60");
// TCC2 far end is azimuth 315 at elevation 90, TCCM far end azimuth 0 at
// elevation 90: the talkers stay below.
const QString kTcc2Elevation = QStringLiteral("0");
constexpr int kTccmElevation = 30;

// Channel 3 gives [{"seatName":"Seat 4"}], since seats count from 1. A negative channel gives [],
// the answer for nobody speaking.
QByteArray speakersBody(int channel)
{
    QJsonArray seats;
    if (channel >= 0) {
        QJsonObject seat;
        seat.insert(QStringLiteral("seatName"), QStringLiteral("Seat %1").arg(channel + 1));
        seats.append(seat);
    }
    return QJsonDocument(seats).toJson(QJsonDocument::Compact);
}

// Seventeen significant digits carry a double without loss, and the 'g' format drops trailing
// zeros, so an intensity of 1.0 is written as plain 1.
QString parleReport(int zone, double intensity)
{
    return QStringLiteral("! \"publishToken\":\"CamvoxAudioSource1\" \"value\":[{\"azimuth\":%1 \"intensity\":%2}]")
        .arg(SoakAzimuth::biampAzimuth(zone), 0, 'g', 17)
        .arg(intensity, 0, 'g', 17);
}

// Turns the "-1 is no talker" convention into an empty list, so callers that send a whole set of
// channels need no branch of their own.
QList<int> only(int channel)
{
    return channel >= 0 ? QList<int>{channel} : QList<int>{};
}

// Both the log-in reply and the gate build the session text here, which keeps the session handed
// out and the session accepted identical.
QString sessionId(int number)
{
    return QStringLiteral("soak-session-%1").arg(number);
}

// Number 0 gives {"sid":"soak-session-0"}, the reply in force until the first restart.
QByteArray loginBody(int number)
{
    return QStringLiteral("{\"sid\":\"%1\"}").arg(sessionId(number)).toUtf8();
}

// One table serves both directions of the name lookup. It is built on the first call and returned
// by reference, so the loops over it copy nothing. A new Ending needs a row here, or endingName()
// returns an empty string for it and endingFromName() cannot find it.
const QList<QPair<SoakMicPeer::Ending, QString>> &endingNames()
{
    static const QList<QPair<SoakMicPeer::Ending, QString>> names{
        {SoakMicPeer::Ending::Close, QStringLiteral("close")},
        {SoakMicPeer::Ending::Reset, QStringLiteral("reset")},
        {SoakMicPeer::Ending::Drop, QStringLiteral("drop")},
        {SoakMicPeer::Ending::InvalidText, QStringLiteral("invalid-text")},
        {SoakMicPeer::Ending::ShellExit, QStringLiteral("shell-exit")},
        {SoakMicPeer::Ending::SessionEnd, QStringLiteral("session-end")},
        {SoakMicPeer::Ending::Silent, QStringLiteral("silent")},
        {SoakMicPeer::Ending::Restart, QStringLiteral("restart")},
    };
    return names;
}

} // namespace

// Nothing listens yet: the constructor copies the brand entry and settles the account. Brands
// other than the two below keep an empty user and password; device 7 as a CCS group gets the user
// "soak7".
SoakMicPeer::SoakMicPeer(const SoakBrandTable::Entry &entry, bool blackHoled, int deviceId,
                         const QString &accountPassword, QObject *parent)
    : QObject(parent)
    , brand(entry)
    , blackHole(blackHoled)
{
    if (brand.brand == SoakBrandTable::Biamp) {
        user = kBiampUser;
        password = accountPassword;
    } else if (brand.brand == SoakBrandTable::BoschCcs) {
        // Groups on one address share a Bosch log-in when their accounts
        // match: each CCS group has an account of its own.
        user = QStringLiteral("soak%1").arg(deviceId);
        password = accountPassword;
    }
}

void SoakMicPeer::setModel(const QString &reported)
{
    model = reported;
}

// Only stored here. startFake() reads both values, and restartHttp() needs the address again to
// bring a TCCM back.
void SoakMicPeer::setListenAddress(const QHostAddress &address, quint16 port)
{
    listenAddress = address;
    listenPort = port;
}

SoakMicPeer::~SoakMicPeer()
{
    // The fakes are children of this object and are deleted by the QObject destructor, which runs
    // after this class's own members are gone. Stopping the Tesira server here ends its work while
    // the peer is still whole.
    if (tesira)
        tesira->stop();
}

// Zero means that no fake has been made, or that the fake has no port; start() treats it as a
// failure.
quint16 SoakMicPeer::port() const
{
    if (micServer)
        return micServer->port();
    if (tesira)
        return tesira->port();
    if (boschRest)
        return boschRest->port();
    if (tccm)
        return tccm->port();
    return 0;
}

QObject *SoakMicPeer::fake() const
{
    if (micServer)
        return micServer;
    if (tesira)
        return tesira;
    if (boschRest)
        return boschRest;
    return tccm;
}

bool SoakMicPeer::start(QString *error)
{
    if (blackHole) {
        // Only the exact text "udp" selects datagrams; any other transport name gets a TCP
        // endpoint.
        const bool udp = brand.transport == QLatin1String("udp");
        micServer = new FakeMicServer(udp ? FakeMicServer::Transport::Udp : FakeMicServer::Transport::Tcp, this);
        // Set before listen(), so that even the first connection meets the stalling behaviour.
        micServer->setBehaviour(FakeMicServer::Behaviour::Stall);
        if (!micServer->listen(listenAddress, listenPort)) {
            if (error)
                *error = QStringLiteral("the black hole of %1 cannot listen: %2").arg(brand.name, micServer->listenError());
            return false;
        }
        return true;
    }
    if (!startFake(error))
        return false;
    // Catches a fake that reported success without having a port, which would otherwise be
    // announced to clients as port 0.
    if (port() == 0) {
        if (error)
            *error = QStringLiteral("the fake %1 has no port").arg(brand.name);
        return false;
    }
    return true;
}

// Each case creates the fake with this peer as its parent, configures it and only then lets it
// listen, so the first client finds the model, account and replies in place. The pointer is stored
// even when listening fails, because the error text below is read from it. A brand without a case
// would leave listening false.
bool SoakMicPeer::startFake(QString *error)
{
    bool listening = false;
    switch (brand.brand) {
    case SoakBrandTable::Shure: {
        auto *fake = new FakeShureDevice(this);
        fake->setModel(model.isEmpty() ? QStringLiteral("MXA920") : model);
        fake->setChannelCount(brand.channels);
        micServer = fake;
        listening = fake->listen(listenAddress, listenPort);
        break;
    }
    case SoakBrandTable::AudioTechnica:
        micServer = new FakeAudioTechnica(this);
        listening = micServer->listen(listenAddress, listenPort);
        break;
    case SoakBrandTable::ClearoneBeamformer:
        micServer = new FakeClearOneTcp(this);
        listening = micServer->listen(listenAddress, listenPort);
        break;
    case SoakBrandTable::Yamaha: {
        auto *fake = new FakeYamaha(this);
        fake->setProduct(QStringLiteral("RM-CG"));
        micServer = fake;
        listening = fake->listen(listenAddress, listenPort);
        break;
    }
    case SoakBrandTable::Nureva: {
        auto *fake = new FakeNureva(this);
        fake->setModel(model.isEmpty() ? QStringLiteral("HDL300") : model);
        bool ok = false;
        // Starts with a valid direction, that of channel 0, at silent power: a client that
        // connects before the first talker change reads a location but sees nobody talking.
        fake->setTalker(SoakAzimuth::nurevaAzimuth(0, brand.channels, &ok), kNurevaSilent);
        micServer = fake;
        listening = fake->listen(listenAddress, listenPort);
        break;
    }
    case SoakBrandTable::Biamp:
        tesira = new FakeTesiraServer(this);
        tesira->setAccount(user, password);
        tesira->setAliases({kParleTag});
        // One Parlé channel: audio source 1, channels 0..7.
        tesira->setNumChannels(kParleTag, 1);
        tesira->setShellPollMs(kTesiraShellPollMs);
        // The && keeps start() from running when the address has been refused.
        listening = tesira->setListenAddress(listenAddress, listenPort) && tesira->start();
        break;
    case SoakBrandTable::BoschDicentis: {
        auto *fake = new SoakDicentis(this);
        micServer = fake;
        // Without a certificate listen() is not even tried, and the peer reports that it cannot
        // listen.
        listening = fake->hasCertificate() && fake->listen(listenAddress, listenPort);
        break;
    }
    case SoakBrandTable::BoschCcs:
        boschRest = new FakeBoschRest(this);
        // The probe asks for a log-in; the log-in gives a session.
        boschRest->setReply(QStringLiteral("/api/ptztest"), 401, QByteArray());
        boschRest->setReply(kLoginPath, 200, loginBody(sessionNumber));
        boschRest->setReply(kSystemInfoPath, 200, QByteArrayLiteral("{\"Device Type\":\"CCS 1000 D\"}"));
        // The empty list matches current, which begins at -1.
        boschRest->setReply(kSpeakersPath, 200, speakersBody(-1));
        // A request with a session the system does not know (one from
        // before a restart) is refused.
        boschRest->setGate([this](const FakeHttpServer::Request &request) {
            // Returning 0 lets the request through to its canned reply. The log-in and the probe
            // must pass without a session, since a client has none before it logs in.
            if (request.path != kSpeakersPath && request.path != kSystemInfoPath)
                return 0;
            // The number is read when the request arrives, not when the gate is set. After one
            // restart it is 1, so a request carrying soak-session-0 gets 401 and one carrying
            // soak-session-1 passes.
            return request.headers.value("bosch-sid") == sessionId(sessionNumber).toUtf8() ? 0 : 401;
        });
        listening = boschRest->setListenAddress(listenAddress, listenPort) && boschRest->listen();
        break;
    case SoakBrandTable::SennheiserTcc2: {
        auto *fake = new FakeSennheiserTcc2(this);
        // As with Nureva, the beam points at channel 0 from the start while the peak stays silent.
        fake->setBeam(QString::number(SoakAzimuth::sennheiserAzimuth(0, brand.channels)), kTcc2Elevation);
        fake->setPeak(kSennheiserSilent);
        micServer = fake;
        listening = fake->listen(listenAddress, listenPort);
        break;
    }
    case SoakBrandTable::SennheiserTccm:
        tccm = new FakeTccm(this);
        tccm->setDirection(SoakAzimuth::sennheiserAzimuth(0, brand.channels), kTccmElevation);
        tccm->setPeak(kSennheiserSilent.toDouble());
        listening = tccm->listen(listenAddress, listenPort);
        break;
    case SoakBrandTable::ClearoneConverge: {
        auto *fake = new FakeClearOneTelnet(this);
        // The handler switches the beam reports on (and repeats that every
        // 30 s): the current beams answer each time, and talker changes
        // are reported on that connection from then on (a new connection
        // reports nothing until it asks).
        connect(fake, &FakeMicServer::connectionOpened, this, [this]() { beamConnection = -1; });
        connect(fake, &FakeClearOneTelnet::lineReceived, this, [this, fake](int connection, const QString &text) {
            // The whole command has to match apart from white space around it; any other line
            // leaves beamConnection as it was.
            if (text.trimmed() != QLatin1String("BEAM * 30 1"))
                return;
            // change() sends later reports to this connection only. The reply carries the talker
            // of this moment, or an empty list when there is none, so a handler that asks late
            // still learns who is talking.
            beamConnection = connection;
            fake->sendBeamChannels(only(current), 1, connection);
        });
        micServer = fake;
        listening = fake->listen(listenAddress, listenPort);
        break;
    }
    case SoakBrandTable::SennheiserEwdx: {
        auto *fake = new FakeEwDx(this);
        fake->setSubscriptionLifetimeMs(kEwdxLifetimeMs);
        micServer = fake;
        listening = fake->listen(listenAddress, listenPort);
        break;
    }
    }
    if (!listening && error) {
        *error = QStringLiteral("the fake %1 cannot listen on %2:%3")
                     .arg(brand.name, listenAddress.toString())
                     .arg(listenPort);
        // The reason comes from micServer or boschRest; for the Tesira and TCCM fakes the message
        // ends after the port.
        const QString reason = micServer ? micServer->listenError() : boschRest ? boschRest->listenError() : QString();
        if (!reason.isEmpty())
            *error += QStringLiteral(": ") + reason;
    }
    return listening;
}

void SoakMicPeer::setTalker(int channel)
{
    // A repeated channel sends nothing, so a device never announces the same talker twice in a
    // row. It also means that with -1 as the only negative value, change() gets at least one real
    // channel.
    if (blackHole || channel == current)
        return;
    const int from = current;
    // Updated before the fake is touched, so that a "BEAM" command answered from now on reports
    // the new talker.
    current = channel;
    change(from, channel);
}

// The casts rely on startFake() having made the matching class for the same brand, which holds
// because brand is not changed after construction. Before start() the pointers are null, so the
// call order matters.
void SoakMicPeer::change(int from, int to)
{
    switch (brand.brand) {
    case SoakBrandTable::Shure: {
        auto *fake = static_cast<FakeShureDevice *>(micServer);
        // Gates count from 1. A change from channel 2 to 5 closes gate 3 and then opens gate 6, so
        // two gates are not shown open together.
        if (from >= 0)
            fake->setGate(from + 1, false);
        if (to >= 0)
            fake->setGate(to + 1, true);
        break;
    }
    case SoakBrandTable::AudioTechnica: {
        QStringList records;
        if (from >= 0)
            records << FakeAudioTechnica::cameraControlNotice(false, from + 1);
        if (to >= 0)
            records << FakeAudioTechnica::cameraControlNotice(true, to + 1);
        static_cast<FakeAudioTechnica *>(micServer)->pushText(records);
        break;
    }
    case SoakBrandTable::ClearoneBeamformer:
        // Replaces the whole bit set, which clears the old talker's beam without a separate step.
        static_cast<FakeClearOneTcp *>(micServer)->setBeamBits(FakeClearOneTcp::bitsFor(only(to)));
        break;
    case SoakBrandTable::Yamaha: {
        auto *fake = static_cast<FakeYamaha *>(micServer);
        // When the talk ends there is no new channel, so the direction of the last one goes out
        // with the silent level: from 2 to -1 sends beam 2.
        const int beam = to >= 0 ? to : from;
        fake->pushOutputLevel(to >= 0 ? kYamahaLoud : kYamahaSilent);
        fake->pushBeamDirection(SoakAzimuth::yamahaRaw(beam, brand.channels));
        break;
    }
    case SoakBrandTable::Nureva: {
        auto *fake = static_cast<FakeNureva *>(micServer);
        bool ok = false;
        const int azimuth = SoakAzimuth::nurevaAzimuth(to >= 0 ? to : from, brand.channels, &ok);
        // The state is set first so that the push after it carries the new azimuth and power.
        fake->setTalker(azimuth, to >= 0 ? kNurevaTalking : kNurevaSilent);
        fake->pushAudioLocation();
        break;
    }
    case SoakBrandTable::Biamp:
        // The old zone drops to intensity 0 before the new one rises to 1, so a change between two
        // talkers is published as two reports, and a start or an end as one.
        if (from >= 0)
            tesira->publish(parleReport(from, 0.0));
        if (to >= 0)
            tesira->publish(parleReport(to, 1.0));
        break;
    case SoakBrandTable::BoschDicentis:
        static_cast<SoakDicentis *>(micServer)->setSpeakers(only(to));
        break;
    case SoakBrandTable::BoschCcs:
        // Nothing is pushed: the new list replaces the stored reply and is seen when the handler
        // next polls.
        boschRest->setReply(kSpeakersPath, 200, speakersBody(to));
        break;
    case SoakBrandTable::SennheiserTcc2: {
        auto *fake = static_cast<FakeSennheiserTcc2 *>(micServer);
        // With no new talker the beam keeps its last azimuth and only the peak falls. On a start
        // the direction is set before the peak rises, so the talking level belongs to the right
        // position.
        if (to >= 0)
            fake->setBeam(QString::number(SoakAzimuth::sennheiserAzimuth(to, brand.channels)), kTcc2Elevation);
        fake->setPeak(to >= 0 ? kSennheiserTalking : kSennheiserSilent);
        break;
    }
    case SoakBrandTable::SennheiserTccm:
        if (to >= 0)
            tccm->setDirection(SoakAzimuth::sennheiserAzimuth(to, brand.channels), kTccmElevation);
        tccm->setPeak((to >= 0 ? kSennheiserTalking : kSennheiserSilent).toDouble());
        break;
    case SoakBrandTable::ClearoneConverge: {
        auto *fake = static_cast<FakeClearOneTelnet *>(micServer);
        // Both tests are needed: beamConnection is reset when a connection opens, not when one
        // closes, so after a disconnect it still holds the old number.
        if (fake->openConnectionCount() > 0 && beamConnection >= 0)
            fake->sendBeamChannels(only(to), 1, beamConnection);
        break;
    }
    case SoakBrandTable::SennheiserEwdx: {
        auto *fake = static_cast<FakeEwDx *>(micServer);
        // Transmitters count from 1, and a talker here is the one that is not muted: channel 0
        // starting to talk unmutes transmitter 1.
        if (from >= 0)
            fake->notifyTxMute(from + 1, true);
        if (to >= 0)
            fake->notifyTxMute(to + 1, false);
        break;
    }
    }
}

// Keeps the connection and the talker; each step tests its pointer, so the call also works before
// start().
void SoakMicPeer::trimRecords()
{
    if (micServer)
        micServer->clearRecords();
    if (boschRest)
        boschRest->requests.clear();
    if (tccm)
        tccm->clearRequests();
}

QString SoakMicPeer::endingName(Ending ending)
{
    for (const auto &entry : endingNames()) {
        if (entry.first == ending)
            return entry.second;
    }
    return QString();
}

// The match is exact, including case. On failure the target is left untouched, and a null target
// just tests whether the name exists.
bool SoakMicPeer::endingFromName(const QString &name, Ending *ending)
{
    for (const auto &entry : endingNames()) {
        if (entry.second == name) {
            if (ending)
                *ending = entry.first;
            return true;
        }
    }
    return false;
}

// end() refuses anything not listed here, and its default branches take what remains to be a
// restart. Adding a way to a list therefore also needs a case in the matching part of end().
QList<SoakMicPeer::Ending> SoakMicPeer::endings() const
{
    using E = Ending;
    switch (brand.brand) {
    case SoakBrandTable::Shure:
    case SoakBrandTable::AudioTechnica:
        // They only push: a silent one is no end of its link (TCP
        // keep-alive finds a peer that is gone).
        return {E::Close, E::Reset, E::Restart};
    case SoakBrandTable::ClearoneBeamformer:
    case SoakBrandTable::Yamaha:
    case SoakBrandTable::SennheiserTcc2:
    case SoakBrandTable::ClearoneConverge:
        return {E::Close, E::Reset, E::Silent, E::Restart};
    case SoakBrandTable::Nureva:
    case SoakBrandTable::BoschDicentis:
        return {E::Close, E::InvalidText, E::Drop, E::Reset, E::Silent, E::Restart};
    case SoakBrandTable::Biamp:
        return {E::ShellExit, E::SessionEnd, E::Drop, E::Restart};
    case SoakBrandTable::BoschCcs:
    case SoakBrandTable::SennheiserTccm:
    case SoakBrandTable::SennheiserEwdx:
        return {E::Silent, E::Restart};
    }
    return {};
}

bool SoakMicPeer::end(Ending ending, int downMs)
{
    // This check is what lets the branches below assume that the ending suits the brand.
    if (blackHole || !endings().contains(ending))
        return false;
    if (tesira) {
        switch (ending) {
        case Ending::ShellExit:
            tesira->closeShell();
            break;
        case Ending::SessionEnd:
            tesira->closeConnection();
            break;
        case Ending::Drop:
            tesira->dropConnection();
            break;
        default: // Restart
            // Refusing comes before closing, so a client that reconnects at once is turned away
            // instead of slipping in before the down time.
            tesira->setRefusing(true);
            tesira->closeConnection();
            // A negative time counts as 0, which fires on the next pass of the event loop. With
            // this peer as the context, the timer's action is dropped if the peer is destroyed
            // first.
            QTimer::singleShot(std::max(0, downMs), this, [this]() { tesira->setRefusing(false); });
            break;
        }
        return true;
    }
    // These brands list only Silent and Restart, so whatever is not Silent is a restart.
    if (boschRest || tccm) {
        if (ending == Ending::Silent)
            setHttpSilent(true);
        else
            restartHttp(downMs);
        return true;
    }
    switch (ending) {
    case Ending::Close:
        micServer->closeConnections();
        break;
    case Ending::Reset:
        micServer->resetConnections();
        break;
    case Ending::Drop:
        micServer->abortConnections();
        break;
    case Ending::InvalidText:
        micServer->sendInvalidText();
        break;
    case Ending::Silent:
        micServer->setSilent(true);
        break;
    default: // Restart
        micServer->restart(downMs);
        break;
    }
    return true;
}

// Undoes Silent alone; a restart ends by its own timer. setHttpSilent() does nothing when neither
// HTTP fake exists, so no brand test is needed.
void SoakMicPeer::comeBack()
{
    if (micServer)
        micServer->setSilent(false);
    setHttpSilent(false);
}

void SoakMicPeer::setSubscriptionLifetimeMs(int ms)
{
    // The cast gives null for another brand and also before start(), when the call has no effect.
    // Call it after start(), which sets the 60000 ms default itself.
    if (auto *fake = qobject_cast<FakeEwDx *>(micServer))
        fake->setSubscriptionLifetimeMs(ms);
}

void SoakMicPeer::setHttpSilent(bool silent)
{
    if (boschRest)
        boschRest->setSilent(silent);
    // The TCCM is silenced path by path, so a path the handler reads has to be in this list to
    // hang with the others.
    if (tccm) {
        for (const QByteArray &path : {FakeTccm::kIdentityPath, FakeTccm::kDirectionPath, FakeTccm::kLevelPath,
                                       FakeTccm::kMutePath})
            tccm->setHang(path, silent);
    }
}

void SoakMicPeer::restartHttp(int downMs)
{
    // A device that was silent must answer again once it is back, so the silence is lifted before
    // the restart begins.
    setHttpSilent(false);
    if (boschRest) {
        boschRest->refuse();
        // Back with its sessions forgotten: the old session is refused, a
        // log-in gives a new one.
        ++sessionNumber;
        // In place before resume(), so the first log-in after the break already gets the number
        // that the gate now checks.
        boschRest->setReply(kLoginPath, 200, loginBody(sessionNumber));
        QTimer::singleShot(std::max(0, downMs), this, [this]() { boschRest->resume(); });
    }
    if (tccm) {
        tccm->refuse();
        // The port is asked of the fake because listenPort may be 0, which would pick a new free
        // port while clients still try the old one.
        QTimer::singleShot(std::max(0, downMs), this, [this]() { tccm->listen(listenAddress, tccm->port()); });
    }
}
