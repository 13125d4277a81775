// The soak: many groups of mixed microphone brands against the soak peers
// (camvox-soakpeers, one separate process on loopback holding a fake of every
// brand and one fake camera), stored in and started by the program's own main
// window in this process, with its real engines, handlers, camera pollers and
// dispatch (SoakGroupRig).
//
// Scenarios, each with a fresh peers process and a fresh set of groups:
//   quiet        every group live, nobody talks
//   talking      every group live, each changes talker every --talk-ms
//                (2000 ms; groups staggered over the period)
//   black-holed  the last 20 of 25 groups black-holed (their microphone
//                endpoint accepts and never answers), the live ones talking
//   priority     the first group is output 1's priority group and stays
//                silent; every other group talks. All groups share the
//                camera address, so each preset waits in the output's queue
//                (50 ms after the last request that joined it).
//   link-ends    (by name only: --scenario link-ends) every group talks and
//                each live group's device ends its link once a minute
//                (--end-every-s), in turn in each of its brand's ways
//                (LinkEndSoak): per maker the time from the end to offline,
//                from the device's return to online and to tracking again,
//                and the groups left dead.
// Each scenario warms up (a sixth of the duration, 5 to 15 s; 60 s with
// --memory), then measures for --duration-s (120 s) and prints:
//
// - added latency: for every talker change, the time from the fake
//   microphone's change to the preset command at the fake camera, both on the
//   peers' clock, minus the trigger time (--trigger-ms, 300); p50, p99 and the
//   maximum, for all groups and per brand. Shown apart for the brands that
//   push their reports and the polled brands (Bosch CCS every 500 ms,
//   ClearOne BMA360D, Sennheiser TCC2 and TCCM every 1000 ms), whose figures
//   include up to one poll period; behind a priority group also less the
//   50 ms of the queue (the talk period is a multiple of the poll
//   periods, so a polled brand's figures bunch at one phase of its poll).
//   The peers stamp a change before their fake writes it and the trigger
//   timer never falls due early, so no figure is below 0. "missed"
//   counts changes whose preset never reached the camera before the group's
//   next change (with the brands), "wrong" preset commands that match no
//   pending change (wrong group or preset); both should be 0 for pushing
//   brands.
// The measurement has two halves: the first without the lag timer gives the
// CPU figure, the second with it gives the lag (and its own CPU figure).
// - event-loop lag: a 10 ms precise timer on this (the program's GUI) thread;
//   each interval between two of its timeouts minus 10 ms (a histogram of
//   0.01 ms bins). p99 above 16 ms means frames of the interface would be
//   late. Of the intervals over 16 ms, those in which the GUI thread itself
//   ran for at least half the interval are counted apart: those are work on
//   this thread; the others were waits for a processor (machine load).
// - CPU: user + system time of this process (getrusage) per minute of wall
//   time, and as a share of one core. The peers' own CPU is not included.
//   With quiet groups this is the floor the polled brands (TCCM, TCC2,
//   BMA360D every second, Bosch CCS twice a second) and the camera pollers
//   (every 5 s per group) set.
// - memory: resident set (VmRSS) and malloc heap in use after the warm-up and
//   at the end; with --memory the talking scenario runs 10 minutes (60 s
//   warm-up) and prints both every minute. The heap figure does not grow
//   with fragmentation, so growth there is memory still held. The bench's own
//   sample storage is taken before the warm-up figure is read.
// Also: the camera requests seen by the fake camera per second, live groups
// whose microphone went offline during the measurement (should be 0), and
// how many groups are online at the end (black-holed ones stay offline).
//
// Runs inside a throw-away home and data root when CAMVOX_DATA_ROOT is not
// set, so it never writes to the real home.
#include "LinkEndSoak.h"
#include "RigProcess.h"
#include "SoakGroupRig.h"
#include "SoakPeerLineup.h"
#include "SoakPeersProcess.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTimer>

#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// VmRSS of this process in KiB.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// KiB in use on the malloc heap (all arenas, without large blocks mapped on
// their own); -1 where unknown. Unlike the resident set it does not grow with
// fragmentation, so growth here is memory the program still holds.
qint64 heapInUseKiB()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return qint64(mallinfo2().uordblks / 1024);
#else
    return -1;
#endif
}

double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const int index = std::min(int(sorted.size()) - 1, std::max(0, int(std::ceil(p * sorted.size())) - 1));
    return sorted.at(size_t(index));
}

// Runs the event loop for the given time.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The lag of a 10 ms timer, kept in fixed bins so that measuring does not
// grow the memory being measured.
class LagProbe : public QObject
{
public:
    static constexpr int kPeriodMs = 10;

    LagProbe()
        : bins(size_t((kHighMs - kLowMs) / kBinMs), 0)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(kPeriodMs);
        connect(&timer, &QTimer::timeout, this, &LagProbe::tick);
    }

    void start()
    {
        lastNs = -1;
        lastCpuNs = threadCpuNs();
        clock.start();
        timer.start();
    }
    void stop() { timer.stop(); }

    qint64 count() const { return total; }
    double maxMs() const { return maxLag; }
    int overSixteen() const { return over16; }
    // Of those: the GUI thread itself ran for at least half of the interval
    // (work on this thread), as against waiting for the processor (load).
    int overSixteenBusy() const { return over16Busy; }
    // The upper edge of the bin holding the p-th lag.
    double percentileMs(double p) const
    {
        if (total == 0)
            return 0;
        const qint64 rank = std::max<qint64>(1, qint64(std::ceil(p * double(total))));
        qint64 seen = below;
        if (seen >= rank)
            return kLowMs;
        for (size_t i = 0; i < bins.size(); ++i) {
            seen += bins[i];
            if (seen >= rank)
                return kLowMs + double(i + 1) * kBinMs;
        }
        return maxLag;
    }

private:
    static constexpr double kLowMs = -10.0;
    static constexpr double kHighMs = 1000.0;
    static constexpr double kBinMs = 0.01;

    static qint64 threadCpuNs()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpuNow = threadCpuNs();
        if (lastNs >= 0) {
            const double lag = double(now - lastNs) / 1e6 - kPeriodMs;
            ++total;
            maxLag = total == 1 ? lag : std::max(maxLag, lag);
            if (lag > 16.0) {
                ++over16;
                if (2 * (cpuNow - lastCpuNs) >= now - lastNs)
                    ++over16Busy;
            }
            if (lag < kLowMs)
                ++below;
            else if (lag < kHighMs)
                ++bins[size_t((lag - kLowMs) / kBinMs)];
        }
        lastNs = now;
        lastCpuNs = cpuNow;
    }

    QTimer timer;
    QElapsedTimer clock;
    qint64 lastNs = -1;
    qint64 lastCpuNs = 0;
    std::vector<qint64> bins;
    qint64 below = 0;
    qint64 total = 0;
    double maxLag = 0;
    int over16 = 0;
    int over16Busy = 0;
};

struct Config
{
    int groups = 25;
    int durationS = 120;
    int warmUpS = -1; // -1: from the duration
    int triggerMs = 300;
    int talkMs = 2000;
    int reportEveryS = 30;
    int endEveryS = 60;
    bool memory = false;
    QString cameraPassword = QStringLiteral("soak");
};

struct Scenario
{
    QString name;
    int blackHoled = 0;
    bool talking = false;
    // The first group is output 1's silent priority group.
    bool priority = false;
    // Every group's device ends its link once a period (LinkEndSoak).
    bool linkEnds = false;
};

// The interval of an output's preset queue behind its priority group.
constexpr double kQueueMs = 50.0;

// Everything the peers reported over the measurement.
struct Reports
{
    std::vector<double> pushing;
    std::vector<double> polled;
    QHash<QString, std::vector<double>> byBrand;
    qint64 missed = 0;
    QMap<QString, qint64> missedByBrand;
    qint64 wrong = 0;
    qint64 cameraRequests = 0;

    // Room for every sample the measurement can bring, taken (and touched)
    // before the memory after the warm-up is read, so that storing the
    // samples does not show as growth.
    void reserve(const SoakPeerLineup &lineup, int durationS, int talkMs)
    {
        const size_t perGroup = size_t(durationS) * 1000 / size_t(std::max(1, talkMs)) * 5 / 4 + 8;
        QHash<QString, size_t> groupsOfBrand;
        size_t pushingGroups = 0;
        size_t polledGroups = 0;
        for (const SoakPeerLineup::Group &g : lineup.groups()) {
            if (g.blackHoled)
                continue;
            groupsOfBrand[g.object.value(QStringLiteral("brand")).toString()] += 1;
            (g.polled ? polledGroups : pushingGroups) += 1;
        }
        const auto room = [](std::vector<double> &values, size_t n) {
            values.resize(n); // writes every element: the pages are resident
            values.clear();   // the capacity stays
        };
        room(pushing, pushingGroups * perGroup);
        room(polled, polledGroups * perGroup);
        for (auto it = groupsOfBrand.constBegin(); it != groupsOfBrand.constEnd(); ++it)
            room(byBrand[it.key()], it.value() * perGroup);
    }

    void add(const QJsonObject &report, int triggerMs)
    {
        for (const QJsonValue &value : report.value(QStringLiteral("samples")).toArray()) {
            const QJsonObject sample = value.toObject();
            const double added = sample.value(QStringLiteral("ms")).toDouble() - triggerMs;
            (sample.value(QStringLiteral("polled")).toBool() ? polled : pushing).push_back(added);
            byBrand[sample.value(QStringLiteral("brand")).toString()].push_back(added);
        }
        missed += report.value(QStringLiteral("missed")).toInt();
        const QJsonObject byBrandMissed = report.value(QStringLiteral("missedByBrand")).toObject();
        for (auto it = byBrandMissed.constBegin(); it != byBrandMissed.constEnd(); ++it)
            missedByBrand[it.key()] += it.value().toInt();
        wrong += report.value(QStringLiteral("wrong")).toInt();
        cameraRequests += report.value(QStringLiteral("cameraRequests")).toInt();
    }
};

void printLatency(const char *label, std::vector<double> values, double lessMs = 0.0)
{
    for (double &value : values)
        value -= lessMs;
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        std::printf("  %-34s      0 samples\n", label);
        return;
    }
    std::printf("  %-34s %6d samples  p50 %8.2f ms  p99 %8.2f ms  max %8.2f ms\n", label, int(values.size()),
                percentile(values, 0.50), percentile(values, 0.99), values.back());
}

bool runScenario(const Config &config, const Scenario &scenario)
{
    const int durationS = config.durationS;
    int warmUpS = config.warmUpS;
    if (warmUpS < 0)
        warmUpS = config.memory ? 60 : std::max(5, std::min(15, durationS / 6));
    std::printf("\n== %s: %d groups, %d black-holed%s, %s, trigger %d ms, warm-up %d s, measured %d s\n",
                qPrintable(scenario.name), config.groups, scenario.blackHoled,
                scenario.priority ? ", the first a silent priority group on output 1" : "",
                scenario.talking ? qPrintable(QStringLiteral("talker change every %1 ms").arg(config.talkMs))
                                 : "no talkers",
                config.triggerMs, warmUpS, durationS);
    std::fflush(stdout);

    SoakPeersProcess peers;
    QString error;
    const QStringList arguments{QStringLiteral("--groups"), QString::number(config.groups),
                                QStringLiteral("--black-holed"), QString::number(scenario.blackHoled),
                                QStringLiteral("--silent"), QString::number(scenario.priority ? 1 : 0),
                                QStringLiteral("--camera-password"), config.cameraPassword};
    if (!peers.start(arguments, 30000, &error)) {
        std::printf("  FAILED: %s\n", qPrintable(error));
        return false;
    }
    SoakPeerLineup lineup;
    if (!lineup.parse(peers.readyObject(), &error)) {
        std::printf("  FAILED: %s\n", qPrintable(error));
        return false;
    }
    SoakGroupRig::Options options;
    options.triggerMs = config.triggerMs;
    options.cameraPassword = config.cameraPassword;
    options.priorityGroup = scenario.priority ? 0 : -1;
    SoakGroupRig rig(options);
    QElapsedTimer setUp;
    setUp.start();
    if (!rig.start(lineup, 90000, &error)) {
        std::printf("  FAILED: %s\n  peers' errors:\n%s\n", qPrintable(error), qPrintable(peers.errorTail()));
        return false;
    }
    std::printf("  ready after %.1f s: %d of %d groups online\n", double(setUp.elapsed()) / 1000.0,
                int(rig.onlineDeviceIds().size()), rig.groupCount());
    std::fflush(stdout);

    const auto ask = [&](const QString &command) {
        const QJsonObject answer = peers.request(command, 10000, &error);
        if (answer.isEmpty() || answer.contains(QStringLiteral("error")))
            std::printf("  peers: \"%s\" failed: %s\n", qPrintable(command),
                        qPrintable(answer.isEmpty() ? error : answer.value(QStringLiteral("error")).toString()));
        return answer;
    };
    if (scenario.talking)
        ask(QStringLiteral("talk %1").arg(config.talkMs));
    if (scenario.linkEnds) {
        LinkEndSoak::Options endOptions;
        endOptions.periodMs = config.endEveryS * 1000;
        endOptions.durationS = durationS;
        LinkEndSoak ends(rig, ask, endOptions);
        const int dead = ends.run();
        ask(QStringLiteral("quiet"));
        rig.stop();
        peers.quit(5000);
        return dead == 0;
    }

    LagProbe lag;
    runFor(warmUpS * 1000);
    ask(QStringLiteral("report")); // the warm-up's samples are dropped

    Reports reports;
    if (scenario.talking)
        reports.reserve(lineup, durationS, config.talkMs);
    QHash<int, int> dropsBefore;
    for (int i = 0; i < rig.groupCount(); ++i)
        dropsBefore.insert(rig.deviceId(i), rig.dropCount(rig.deviceId(i)));
    const qint64 rssWarm = residentKiB();
    const qint64 heapWarm = heapInUseKiB();
    // Two phases: the first half without the lag timer measures the CPU the
    // program itself needs; the second half measures the lag (its 10 ms timer
    // costs CPU of its own, printed apart).
    const int quietPhaseS = std::max(1, durationS / 2);
    double cpuStart = cpuSeconds();
    double cpuQuiet = 0.0;
    double wallQuietS = 0.0;
    QElapsedTimer wall;
    wall.start();
    QElapsedTimer phaseWall;
    phaseWall.start();
    bool lagPhase = false;

    const int sliceS = config.memory ? 60 : std::max(1, config.reportEveryS);
    int elapsedS = 0;
    while (elapsedS < durationS) {
        if (!lagPhase && elapsedS >= quietPhaseS) {
            cpuQuiet = cpuSeconds() - cpuStart;
            wallQuietS = double(phaseWall.elapsed()) / 1000.0;
            lagPhase = true;
            cpuStart = cpuSeconds();
            phaseWall.restart();
            lag.start();
        }
        const int limit = lagPhase ? durationS : quietPhaseS;
        const int slice = std::min(sliceS, limit - elapsedS);
        runFor(slice * 1000);
        elapsedS += slice;
        reports.add(ask(QStringLiteral("report")), config.triggerMs);
        if (config.memory) {
            const qint64 rss = residentKiB();
            const qint64 heap = heapInUseKiB();
            std::printf("  minute %2d: RSS %8.2f MiB (%+.2f MiB since warm-up), heap in use %.2f MiB "
                        "(%+.3f MiB)\n",
                        (elapsedS + 59) / 60, mib(rss), mib(rss - rssWarm), mib(heap), mib(heap - heapWarm));
            std::fflush(stdout);
        }
    }
    lag.stop();
    const double wallS = double(wall.elapsed()) / 1000.0;
    const double cpuLag = cpuSeconds() - cpuStart;
    const double wallLagS = std::max(0.001, double(phaseWall.elapsed()) / 1000.0);
    if (!lagPhase) { // a run too short for two phases
        wallQuietS = wallLagS;
        cpuQuiet = cpuLag;
    }
    const qint64 rssEnd = residentKiB();
    const qint64 heapEnd = heapInUseKiB();

    int liveDrops = 0;
    for (const SoakPeerLineup::Group &g : lineup.groups()) {
        if (!g.blackHoled)
            liveDrops += rig.dropCount(g.deviceId) - dropsBefore.value(g.deviceId);
    }
    int blackOnline = 0;
    for (const SoakPeerLineup::Group &g : lineup.groups())
        blackOnline += g.blackHoled && rig.isMicOnline(g.deviceId) ? 1 : 0;
    const int onlineAtEnd = rig.onlineDeviceIds().size();

    if (scenario.talking) {
        printLatency("added latency, pushing brands:", reports.pushing);
        printLatency("added latency, polled brands:", reports.polled);
        if (scenario.priority) {
            printLatency("  less the 50 ms queue, pushing:", reports.pushing, kQueueMs);
            printLatency("  less the 50 ms queue, polled:", reports.polled, kQueueMs);
        }
        QStringList brands = reports.byBrand.keys();
        brands.sort();
        for (const QString &brand : brands)
            printLatency(qPrintable(QStringLiteral("  %1:").arg(brand)), reports.byBrand.value(brand));
        QStringList missedText;
        for (auto it = reports.missedByBrand.constBegin(); it != reports.missedByBrand.constEnd(); ++it)
            missedText.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
        std::printf("  missed %lld%s, wrong %lld\n", reports.missed,
                    missedText.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + missedText.join(QStringLiteral(", ")) + QLatin1Char(')')),
                    reports.wrong);
    } else if (reports.missed || reports.wrong || !reports.pushing.empty() || !reports.polled.empty()) {
        std::printf("  unexpected presets without talkers: %d samples, wrong %lld\n",
                    int(reports.pushing.size() + reports.polled.size()), reports.wrong);
    }
    std::printf("  camera requests %lld (%.1f per second)\n", reports.cameraRequests,
                double(reports.cameraRequests) / wallS);
    std::printf("  event-loop lag (10 ms timer): %lld ticks  p50 %6.2f ms  p99 %6.2f ms  max %7.2f ms  "
                "over 16 ms: %d (GUI thread busy in %d of them)\n",
                lag.count(), lag.percentileMs(0.50), lag.percentileMs(0.99), lag.maxMs(), lag.overSixteen(),
                lag.overSixteenBusy());
    std::printf("  CPU without the lag timer (first %.0f s): %.2f s per minute (%.2f %% of one core)\n",
                wallQuietS, cpuQuiet / (std::max(0.001, wallQuietS) / 60.0),
                100.0 * cpuQuiet / std::max(0.001, wallQuietS));
    if (lagPhase)
        std::printf("  CPU with the lag timer (last %.0f s): %.2f s per minute (%.2f %% of one core)\n", wallLagS,
                    cpuLag / (wallLagS / 60.0), 100.0 * cpuLag / wallLagS);
    std::printf("  memory: RSS after warm-up %.2f MiB, at the end %.2f MiB (%+.2f MiB); heap in use "
                "%.2f MiB, at the end %+.3f MiB\n",
                mib(rssWarm), mib(rssEnd), mib(rssEnd - rssWarm), mib(heapWarm), mib(heapEnd - heapWarm));
    std::printf("  groups online at the end %d of %d (black-holed online: %d); live groups dropped during "
                "measurement: %d\n",
                onlineAtEnd, rig.groupCount(), blackOnline, liveDrops);
    std::fflush(stdout);

    if (scenario.talking)
        ask(QStringLiteral("quiet"));
    rig.stop();
    peers.quit(5000);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QTemporaryDir> isolation = RigProcess::isolate(QStringLiteral("camvox-soak"));
    RigProcess::offscreenUnlessSet();
    QApplication app(argc, argv);
    qInstallMessageHandler(quietMessages);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Soak of many mixed-brand groups against camvox-soakpeers on loopback."));
    parser.addHelpOption();
    const QCommandLineOption durationOption(QStringLiteral("duration-s"),
                                            QStringLiteral("Measured time per scenario (default 120; 600 with "
                                                           "--memory)."),
                                            QStringLiteral("s"));
    const QCommandLineOption warmUpOption(QStringLiteral("warm-up-s"),
                                          QStringLiteral("Warm-up before measuring (default a sixth of the "
                                                         "duration, 5 to 15 s; 60 with --memory)."),
                                          QStringLiteral("s"));
    const QCommandLineOption groupsOption(QStringLiteral("groups"), QStringLiteral("Groups (default 25)."),
                                          QStringLiteral("n"), QStringLiteral("25"));
    const QCommandLineOption triggerOption(QStringLiteral("trigger-ms"),
                                           QStringLiteral("Trigger time of every group (default 300)."),
                                           QStringLiteral("ms"), QStringLiteral("300"));
    const QCommandLineOption talkOption(QStringLiteral("talk-ms"),
                                        QStringLiteral("Talker change period (default 2000)."), QStringLiteral("ms"),
                                        QStringLiteral("2000"));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"),
                                            QStringLiteral("quiet, talking, black-holed, priority or link-ends "
                                                           "(default: the first four)."),
                                            QStringLiteral("name"));
    const QCommandLineOption endEveryOption(QStringLiteral("end-every-s"),
                                            QStringLiteral("link-ends: each device ends its link this often "
                                                           "(default 60)."),
                                            QStringLiteral("s"), QStringLiteral("60"));
    const QCommandLineOption memoryOption(QStringLiteral("memory"),
                                          QStringLiteral("Talking scenario for 10 minutes, RSS every minute."));
    parser.addOptions({durationOption, warmUpOption, groupsOption, triggerOption, talkOption, scenarioOption,
                       endEveryOption, memoryOption});
    parser.process(app);

    Config config;
    config.memory = parser.isSet(memoryOption);
    config.durationS = parser.isSet(durationOption) ? std::max(1, parser.value(durationOption).toInt())
                                                    : (config.memory ? 600 : 120);
    if (parser.isSet(warmUpOption))
        config.warmUpS = std::max(0, parser.value(warmUpOption).toInt());
    config.groups = std::max(1, std::min(128, parser.value(groupsOption).toInt()));
    config.triggerMs = std::max(0, parser.value(triggerOption).toInt());
    config.talkMs = std::max(100, parser.value(talkOption).toInt());
    config.endEveryS = std::max(1, parser.value(endEveryOption).toInt());

    // 20 of 25 black-holed, the same share for another group count.
    const int blackHoled = std::min(config.groups - 1, (config.groups * 20 + 12) / 25);
    QList<Scenario> scenarios{{QStringLiteral("quiet"), 0, false},
                              {QStringLiteral("talking"), 0, true},
                              {QStringLiteral("black-holed"), blackHoled, true},
                              {QStringLiteral("priority"), 0, true, true}};
    // Asked for by name only: its ends take minutes to settle.
    const Scenario linkEnds{QStringLiteral("link-ends"), 0, true, false, true};
    if (config.memory) {
        scenarios = {{QStringLiteral("talking (memory)"), 0, true}};
    } else if (parser.isSet(scenarioOption)) {
        const QString wanted = parser.value(scenarioOption);
        QList<Scenario> chosen;
        for (const Scenario &s : scenarios + QList<Scenario>{linkEnds}) {
            if (s.name == wanted)
                chosen.append(s);
        }
        if (chosen.isEmpty()) {
            std::fprintf(stderr, "unknown scenario \"%s\" (quiet, talking, black-holed, priority, link-ends)\n",
                         qPrintable(wanted));
            return 2;
        }
        scenarios = chosen;
    }

    std::printf("Soak against %s\n", qPrintable(SoakPeersProcess::programPath()));
    int failures = 0;
    for (const Scenario &scenario : scenarios)
        failures += runScenario(config, scenario) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
