/*
 * Runs a set of fake microphone peers next to one fake camera and times how long a talker change
 * takes to come back as a camera request. The scheduler's talkerChanged signal reaches
 * onTalkerChanged(), which stamps the time and moves the peer's talker; the resulting request
 * arrives in onCameraRequest(), and latency brings the two together by device id and preset.
 * readyObject() describes the running set as JSON, and execute() carries out text commands. A
 * group's number is its index in peers, while latency knows it by deviceId(). start() must succeed
 * before commands are executed, since it creates the scheduler and the peers.
 */
#include "SoakPeerHost.h"

#include "FakeCamera.h"
#include "SoakBrandTable.h"
#include "SoakMicPeer.h"
#include "SoakTalkScheduler.h"
#include "PresetCommand.h"
#include "ToolAddress.h"

#include <QJsonArray>
#include <QStringList>
#include <QTimer>

namespace {

// Records the fakes keep are dropped this often, and the camera's request
// log beyond this size.
constexpr int kHousekeepingMs = 30000;
constexpr int kCameraLogCap = 2000;

// A plain success is {"ok":true}, and failure() below answers with "error" and no "ok", so a
// reader can tell them apart by key.
QJsonObject ok()
{
    QJsonObject o;
    o.insert(QStringLiteral("ok"), true);
    return o;
}

QJsonObject failure(const QString &text)
{
    QJsonObject o;
    o.insert(QStringLiteral("error"), text);
    return o;
}

} // namespace

SoakPeerHost::SoakPeerHost(const Options &options, QObject *parent)
    : QObject(parent)
    , opts(options)
{
}

// The scheduler and the peers have no parent, so they are deleted by hand; the camera and the
// housekeeping timer are children and go with this object. Deleting a null scheduler is harmless
// when start() never got that far.
SoakPeerHost::~SoakPeerHost()
{
    // The schedule first: no change reaches a peer being torn down.
    delete talkSchedule;
    talkSchedule = nullptr;
    qDeleteAll(peers);
    peers.clear();
}

// The first failed check gives the reason. The order counts: the limit for silent groups subtracts
// blackHoled, which the check before has already bounded. With 10 groups and 3 black-holed, silent
// may be 0 to 7.
bool SoakPeerHost::validate(const Options &options, QString *error)
{
    QString reason;
    if (options.groups < 1 || options.groups > kMaxGroups)
        reason = QStringLiteral("--groups must be 1 to %1").arg(kMaxGroups);
    else if (options.blackHoled < 0 || options.blackHoled > options.groups)
        reason = QStringLiteral("--black-holed must be 0 to the number of groups");
    else if (options.silent < 0 || options.silent > options.groups - options.blackHoled)
        reason = QStringLiteral("--silent must be 0 to the number of live groups");
    else if (options.firstDeviceId < 1 || options.firstDeviceId > 1000000000)
        reason = QStringLiteral("--first-device-id must be 1 to 1000000000");
    else if (!ToolAddress::isLoopbackIpv4(options.address))
        reason = QStringLiteral("--address must be an address of 127.0.0.0/8");
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

bool SoakPeerHost::start(QString *error)
{
    if (!validate(opts, error))
        return false;
    fakeCamera = new FakeCamera(FakeCamera::CgiBin, this);
    fakeCamera->setCredentials(QStringLiteral("any"), opts.cameraPassword);
    // With the check off, every group can use its own account name, the one readyObject() gives as
    // cameraAccount.
    fakeCamera->setCheckAuthorization(false);
    if (!fakeCamera->setListenAddress(opts.address) || !fakeCamera->listenHttp()) {
        if (error)
            *error = QStringLiteral("the fake camera cannot listen: %1").arg(fakeCamera->listenError());
        return false;
    }
    connect(fakeCamera, &FakeCamera::requestReceived, this, &SoakPeerHost::onCameraRequest);

    talkSchedule = new SoakTalkScheduler;
    connect(talkSchedule, &SoakTalkScheduler::talkerChanged, this, &SoakPeerHost::onTalkerChanged);
    // Black-holed groups take the end of the range and silent ones the beginning. With 10 groups,
    // 3 black-holed and 2 silent, groups 7 to 9 are black holes, 0 and 1 never talk, and 2 to 6
    // are scheduled.
    const int firstBlackHoled = opts.groups - opts.blackHoled;
    for (int i = 0; i < opts.groups; ++i) {
        const SoakBrandTable::Entry entry = SoakBrandTable::entry(SoakBrandTable::brandOfGroup(i));
        const bool blackHoled = i >= firstBlackHoled;
        auto *peer = new SoakMicPeer(entry, blackHoled, deviceId(i), opts.cameraPassword);
        // Appended before it starts, so that the destructor also frees a peer whose start fails.
        peers.append(peer);
        peer->setListenAddress(opts.address);
        QString reason;
        if (!peer->start(&reason)) {
            if (error)
                *error = QStringLiteral("group %1: %2").arg(i).arg(reason);
            return false;
        }
        // Every group is registered for latency, including those that never talk; only the
        // scheduler leaves some out.
        latency.addGroup(deviceId(i), entry.name, entry.polled);
        if (!blackHoled && i >= opts.silent)
            talkSchedule->addGroup(i, entry.talkChannels);
    }

    housekeeping = new QTimer(this);
    housekeeping->setInterval(kHousekeepingMs);
    connect(housekeeping, &QTimer::timeout, this, &SoakPeerHost::trimRecords);
    housekeeping->start();
    return true;
}

// Meant for after start(), when the ports are known; before it the groups are empty and the camera
// port is 0.
QJsonObject SoakPeerHost::readyObject() const
{
    QJsonObject camera;
    camera.insert(QStringLiteral("host"), opts.address.toString());
    camera.insert(QStringLiteral("port"), fakeCamera ? int(fakeCamera->httpPort()) : 0);

    QJsonArray groups;
    for (int i = 0; i < peers.size(); ++i) {
        const SoakMicPeer *peer = peers.at(i);
        const SoakBrandTable::Entry &e = peer->entry();
        QJsonObject g;
        g.insert(QStringLiteral("index"), i);
        g.insert(QStringLiteral("deviceId"), deviceId(i));
        g.insert(QStringLiteral("brandText"), e.brandText);
        g.insert(QStringLiteral("targetKey"), e.targetKey);
        g.insert(QStringLiteral("variant"), e.variant);
        g.insert(QStringLiteral("host"), opts.address.toString());
        g.insert(QStringLiteral("port"), int(peer->port()));
        g.insert(QStringLiteral("channels"), e.channels);
        g.insert(QStringLiteral("blackHoled"), peer->isBlackHoled());
        g.insert(QStringLiteral("cameraAccount"), QStringLiteral("group%1").arg(deviceId(i)));
        g.insert(QStringLiteral("polled"), e.polled);
        // Extra keys.
        g.insert(QStringLiteral("brand"), e.name);
        g.insert(QStringLiteral("transport"), e.transport);
        g.insert(QStringLiteral("pollMs"), e.pollMs);
        g.insert(QStringLiteral("micUsername"), peer->micUsername());
        g.insert(QStringLiteral("micPassword"), peer->micPassword());
        QJsonArray talk;
        // The same condition as in start(), so the list names just the channels the scheduler may
        // use and is empty for a group that will not talk.
        if (!peer->isBlackHoled() && i >= opts.silent) {
            for (int channel : e.talkChannels)
                talk.append(channel);
        }
        g.insert(QStringLiteral("talkList"), talk);
        QJsonArray endings;
        if (!peer->isBlackHoled()) {
            for (SoakMicPeer::Ending ending : peer->endings())
                endings.append(SoakMicPeer::endingName(ending));
        }
        g.insert(QStringLiteral("endings"), endings);
        groups.append(g);
    }

    QJsonObject ready;
    ready.insert(QStringLiteral("ready"), true);
    ready.insert(QStringLiteral("camera"), camera);
    ready.insert(QStringLiteral("groups"), groups);
    return ready;
}

QJsonObject SoakPeerHost::execute(const QString &line, bool *quit)
{
    if (quit)
        *quit = false;
    // Runs of white space collapse, so "  talk   500 " becomes two words. An empty line gives no
    // words, and value(0) then yields an empty command instead of reading out of range.
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    if (command == QLatin1String("end") || command == QLatin1String("back"))
        return endOrReturn(words);
    if (command == QLatin1String("talk")) {
        bool valid = false;
        // A wrong word count leaves valid false, and so does a number that is no integer or
        // overflows, so all of them end in the same answer.
        const int periodMs = words.size() == 2 ? words.at(1).toInt(&valid, 10) : 0;
        if (!valid || periodMs < 1 || periodMs > kMaxPeriodMs)
            return failure(QStringLiteral("talk needs a period of 1 to %1 ms").arg(kMaxPeriodMs));
        talkSchedule->talk(periodMs);
        return ok();
    }
    // Only the known words are told that they take no argument; an unknown command with arguments
    // falls through to the last line.
    if (words.size() != 1) {
        if (command.isEmpty())
            return failure(QStringLiteral("empty command"));
        if (command == QLatin1String("quiet") || command == QLatin1String("report") || command == QLatin1String("quit"))
            return failure(QStringLiteral("%1 takes no argument").arg(command));
    }
    if (command == QLatin1String("quiet")) {
        talkSchedule->quiet();
        return ok();
    }
    if (command == QLatin1String("report"))
        return latency.takeReport();
    // Only raises the flag: stopping is left to the caller, which can still send this answer
    // first.
    if (command == QLatin1String("quit")) {
        if (quit)
            *quit = true;
        return ok();
    }
    // The command word only: the rest of an unknown line is not echoed.
    return failure(QStringLiteral("unknown command \"%1\"").arg(command.left(40)));
}

QJsonObject SoakPeerHost::endOrReturn(const QStringList &words)
{
    const bool ending = words.value(0) == QLatin1String("end");
    bool valid = false;
    const int group = words.value(1).toInt(&valid, 10);
    // value() gives null for a negative or too large index, so a bad group number and a missing
    // one fail in the same check.
    SoakMicPeer *peer = valid ? peers.value(group) : nullptr;
    if (!peer || words.size() != (ending ? 3 : 2))
        return failure(ending ? QStringLiteral("end needs a group and a way") : QStringLiteral("back needs a group"));
    QJsonObject answer = ok();
    // Taken before the link is touched, on the clock that also stamps talker changes and camera
    // requests, so the times can be compared.
    answer.insert(QStringLiteral("atMs"), latency.nowMs());
    if (!ending) {
        peer->comeBack();
        return answer;
    }
    SoakMicPeer::Ending way;
    // The name is resolved first, and the || keeps end() from running with an unset way.
    if (!SoakMicPeer::endingFromName(words.at(2), &way) || !peer->end(way))
        return failure(QStringLiteral("group %1 has no such way to end its link").arg(group));
    // end() was called without a time and so used this same default, which makes the reported
    // value the real one.
    if (way == SoakMicPeer::Ending::Restart)
        answer.insert(QStringLiteral("downMs"), SoakMicPeer::kRestartDownMs);
    return answer;
}

void SoakPeerHost::onTalkerChanged(int group, int from, int to)
{
    Q_UNUSED(from)
    SoakMicPeer *peer = peers.value(group);
    if (!peer)
        return;
    // Stamped before the fake writes: a fake on its own thread (the SSH
    // shell) can send at once, and the latency must never come out short.
    const double at = latency.nowMs();
    peer->setTalker(to);
    // Only a start is expected to move the camera, so it is recorded with its preset and stamp; an
    // end just closes the group's talk.
    if (to >= 0)
        latency.changeMade(deviceId(group), presetOfChannel(to), at);
    else
        latency.talkerEnded(deviceId(group));
}

void SoakPeerHost::onCameraRequest(const FakeCameraRequest &request)
{
    // Stamped first, so that working out the group and preset does not add to the measured time.
    const double at = latency.nowMs();
    latency.cameraRequest(PresetCommand::groupOf(request), PresetCommand::presetOf(request), at);
    // Checked after the request has been read. The log is emptied as a whole when it reaches 2001
    // entries.
    if (fakeCamera->requestCount() > kCameraLogCap)
        fakeCamera->clearRequests();
}

void SoakPeerHost::trimRecords()
{
    // qAsConst keeps the loop from detaching the implicitly shared list, which could copy it.
    for (SoakMicPeer *peer : qAsConst(peers))
        peer->trimRecords();
}
