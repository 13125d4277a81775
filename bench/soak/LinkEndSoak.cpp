/*
 * Ends the links of the soak's groups in turn and times how each comes back. A ticker in run()
 * drives tick(), which starts the ends, waits for them to be noticed and tells silent devices to
 * answer again. The engine signals connected in watch() supply the offline, online and tracking
 * times and move the phase on. Both sides share the Group records, and only a completed cycle
 * reaches the event list that print() summarises.
 */
#include "LinkEndSoak.h"

#include "SoakGroupRig.h"
#include "SoakPeerLineup.h"
#include "mic/SocketTcpConnect.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// Signals are timed as they arrive, so this step only coarsens when ends start and when a silent
// device is called back.
constexpr int kTickMs = 50;
// An end not seen within this time is counted as never noticed (the
// longest liveness time, EW-DX's 180 s, and some room).
constexpr qint64 kNoticeLimitMs = 240000;
// Another end of the same group waits at least this long after its return.
constexpr qint64 kRestAfterReturnMs = 2000;

// These words are compared with the lineup's "endings" entries and sent to the peers unchanged, so
// the spelling must match on both sides.
const QString kSilent = QStringLiteral("silent");
const QString kRestart = QStringLiteral("restart");

// Takes the lower middle value for an even count: 10, 20, 30, 40 gives index (4 - 1) / 2 = 1, so
// 20. An empty list gives a dash padded to the column width.
QString figures(std::vector<qint64> values)
{
    if (values.empty())
        return QStringLiteral("%1").arg(QStringLiteral("-"), 22);
    std::sort(values.begin(), values.end());
    const qint64 median = values.at((values.size() - 1) / 2);
    return QStringLiteral("%1 / %2 ms").arg(median, 7).arg(values.back(), 7);
}

} // namespace

LinkEndSoak::LinkEndSoak(SoakGroupRig &soakRig, Ask askPeers, const Options &options)
    : rig(soakRig)
    , ask(std::move(askPeers))
    , opts(options)
{
}

void LinkEndSoak::watch(int index)
{
    SocketTcpConnect *engine = rig.engine(index);
    if (!engine)
        return;
    connect(engine, &SocketTcpConnect::connectSocketState, this, [this, index](int, bool online) {
        Group &g = groups[index];
        const qint64 t = now();
        if (!online) {
            // Only the first offline report of an end is timed. A drop while Returning or Tracking
            // counts as part of that end, not as unexpected.
            if (g.phase == Phase::Ended && g.event.offlineAt < 0)
                g.event.offlineAt = t;
            else if (g.phase == Phase::Idle)
                ++g.unexpectedDrops;
            return;
        }
        // Ended is accepted too, because a fast reconnect can arrive before the next tick has
        // moved the group to Returning.
        if ((g.phase == Phase::Returning || g.phase == Phase::Ended) && g.event.offlineAt >= 0
            && g.event.onlineAt < 0 && g.event.backAt >= 0) {
            g.event.onlineAt = t;
            g.phase = Phase::Tracking;
        }
    });
    connect(engine, &SocketTcpConnect::emitSetPreset, this,
            [this, index](int, QString, QString, int channel, int, bool) {
                Group &g = groups[index];
                if (g.phase == Phase::Tracking && channel >= 0) {
                    g.event.trackedAt = now();
                    finish(g);
                }
            });
}

void LinkEndSoak::startEnd(Group &g)
{
    // Needs a non-empty list of ways; run() makes sure that groups without any never fall due.
    const QString way = g.ways.at(g.done % g.ways.size());
    ++g.done;
    g.event = Event();
    g.event.brand = g.brand;
    g.event.way = way;
    g.event.endAt = now();
    // Set before asking, so that an offline report arriving before the answer belongs to this end
    // and is not an unexpected drop.
    g.phase = Phase::Ended;
    const QJsonObject answer = ask(QStringLiteral("end %1 %2").arg(g.index).arg(way));
    if (answer.isEmpty() || !answer.value(QStringLiteral("ok")).toBool()) {
        // A refused end leaves no event, and the next attempt uses the next way because the
        // counter has already advanced.
        g.phase = Phase::Idle;
        g.nextAt = now() + opts.periodMs;
        return;
    }
    // With an end at 5000 and downMs 3000 the device counts as back at 8000. A silent one keeps -1
    // until tick() calls it back.
    if (way == kRestart)
        g.event.backAt = g.event.endAt + answer.value(QStringLiteral("downMs")).toInt();
    else if (way != kSilent)
        g.event.backAt = g.event.endAt; // the device itself never left
}

void LinkEndSoak::finish(Group &g)
{
    events.append(g.event);
    g.phase = Phase::Idle;
    // With a 60000 ms period, an end at 60000 finished at 70000 is followed at 120000; finished at
    // 125000, at 127000.
    g.nextAt = std::max(g.event.endAt + opts.periodMs, now() + kRestAfterReturnMs);
}

void LinkEndSoak::tick(bool startEnds)
{
    const qint64 t = now();
    for (Group &g : groups) {
        switch (g.phase) {
        case Phase::Idle:
            if (startEnds && t >= g.nextAt) {
                if (rig.isMicOnline(rig.deviceId(g.index)))
                    startEnd(g);
                else
                    g.nextAt = t + 1000; // not up yet: nothing to end
            }
            break;
        case Phase::Ended:
            if (g.event.offlineAt < 0 && t - g.event.endAt < kNoticeLimitMs)
                break;
            if (g.event.offlineAt < 0)
                ++notNoticed;
            if (g.event.way == kSilent && g.event.backAt < 0) {
                ask(QStringLiteral("back %1").arg(g.index));
                g.event.backAt = now();
            }
            // watch() ignores online reports until this is set. The end also enters the offline
            // figures with at least the notice limit.
            if (g.event.offlineAt < 0)
                g.event.offlineAt = t; // never seen: counted above
            if (g.event.onlineAt < 0)
                g.phase = Phase::Returning;
            break;
        case Phase::Returning:
        // Only the engine's signals lead out of these phases; a group still here when run() stops
        // is counted as dead.
        case Phase::Tracking:
            break;
        }
    }
}

int LinkEndSoak::run()
{
    clock.start();
    const QList<SoakPeerLineup::Group> lineup = rig.lineup().groups();
    for (int i = 0; i < lineup.size(); ++i) {
        Group g;
        g.index = i;
        g.brand = lineup.at(i).object.value(QStringLiteral("brand")).toString();
        for (const QJsonValue &way : lineup.at(i).object.value(QStringLiteral("endings")).toArray())
            g.ways.append(way.toString());
        // With 25 groups and 60000 ms, group 3 starts at 7200 ms.
        g.nextAt = qint64(opts.periodMs) * i / std::max(1, int(lineup.size()));
        groups.append(g);
    }
    for (int i = 0; i < groups.size(); ++i) {
        watch(i);
        if (groups.at(i).ways.isEmpty())
            groups[i].nextAt = std::numeric_limits<qint64>::max();
    }

    const qint64 endsUntil = qint64(opts.durationS) * 1000;
    const qint64 settleUntil = endsUntil + qint64(opts.settleS) * 1000;
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(kTickMs);
    connect(&ticker, &QTimer::timeout, &loop, [&]() {
        const bool startEnds = now() < endsUntil;
        tick(startEnds);
        const bool settled = std::all_of(groups.cbegin(), groups.cend(),
                                         [](const Group &g) { return g.phase == Phase::Idle; });
        // By default ends start until 600 s and the wait stops at 900 s, leaving 60 s beyond the
        // notice limit for a late return.
        if ((!startEnds && settled) || now() >= settleUntil)
            loop.quit();
    });
    ticker.start();
    loop.exec();
    ticker.stop();

    int dead = 0;
    for (const Group &g : qAsConst(groups)) {
        const bool online = rig.isMicOnline(rig.deviceId(g.index));
        if (g.phase != Phase::Idle || !online)
            ++dead;
    }
    print(dead);
    return dead;
}

void LinkEndSoak::print(int dead) const
{
    QMap<QString, QMap<QString, QList<Event>>> byBrand;
    for (const Event &e : events)
        byBrand[e.brand][e.way].append(e);
    std::printf("  %-18s %-13s %3s  %-22s %-22s %-22s\n", "maker", "way", "n", "end to offline p50/max",
                "back to online p50/max", "back to tracking p50/max");
    for (auto brand = byBrand.constBegin(); brand != byBrand.constEnd(); ++brand) {
        for (auto way = brand.value().constBegin(); way != brand.value().constEnd(); ++way) {
            std::vector<qint64> offline;
            std::vector<qint64> online;
            std::vector<qint64> tracking;
            for (const Event &e : way.value()) {
                // Events come only from finish(), so all five times are set and no -1 enters these
                // differences.
                offline.push_back(e.offlineAt - e.endAt);
                online.push_back(e.onlineAt - e.backAt);
                tracking.push_back(e.trackedAt - e.backAt);
            }
            std::printf("  %-18s %-13s %3d  %-22s %-22s %-22s\n", qPrintable(brand.key()), qPrintable(way.key()),
                        int(way.value().size()), qPrintable(figures(offline)), qPrintable(figures(online)),
                        qPrintable(figures(tracking)));
        }
    }
    int drops = 0;
    for (const Group &g : groups)
        drops += g.unexpectedDrops;
    std::printf("  ends %d, never noticed %d, groups dropped without an end %d, groups left dead %d of %d\n",
                int(events.size()), notNoticed, drops, dead, int(groups.size()));
    for (const Group &g : groups) {
        // An idle group that is merely offline is in the dead count but not listed here, as no end
        // is under way.
        if (g.phase != Phase::Idle)
            std::printf("    dead: group %d (%s) after %s\n", g.index, qPrintable(g.brand), qPrintable(g.event.way));
    }
    std::fflush(stdout);
}
