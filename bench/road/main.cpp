// The software's added latency on the road of a talker, through the
// program's own main window: a fake Shure array opens a gate, the engine
// waits its trigger time, the window prepares the preset and dispatches it on
// output 1 to the group's camera link, and the fake camera receives the
// preset command. For each talker change:
//
//   added latency = camera arrival - gate report sent - trigger time
//
// measured with one clock in one process on loopback (the fakes share the
// event loop with the program, so their work is included). Reports p50, p99
// and the maximum over at least 1000 talker changes (the p99 also as a ratio of
// its 1 ms goal), with one group and with
// 25 groups live at once (every group changes talker in the same round; each
// group's camera at a loopback address of its own), and again with output
// 1's priority group among them: the first group, silent,
// on the camera address every group shares, so every other group's preset
// waits in the output's queue, which hands it on 50 ms after the last request
// that joined it; those runs also print the figures less those 50 ms.
// Multiple-speaker mode is off and the go-back time is off.
//
// Runs inside a throw-away home and data root when CAMVOX_DATA_ROOT is not
// set, so it never writes to the real home.
#include "FakeCamera.h"
#include "RigProcess.h"
#include "VoiceRoadRig.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QElapsedTimer g_clock;

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

double percentile(const QList<double> &sorted, double p)
{
    if (sorted.isEmpty())
        return 0;
    const int index = std::min(int(sorted.size()) - 1, std::max(0, int(std::ceil(p * sorted.size())) - 1));
    return sorted.at(index);
}

struct Result
{
    bool ok = false;
    QString error;
    QList<double> latenciesMs;
};

// The queue interval of an output behind its priority group.
constexpr double kQueueMs = 50.0;
// The goal of the added latency's p99 (each line prints its p99 as a ratio
// of it: at most 1.00x meets it).
constexpr double kGoalP99Ms = 1.0;

// Talking groups: all of groupCount, or all but the silent priority group.
Result runRoad(int groupCount, bool priority, int changes, int triggerMs, int warmUp, int cameraCheckMs)
{
    Result result;
    VoiceRoadRig::Options options;
    options.groups = groupCount;
    options.triggerMs = triggerMs;
    options.goBackMs = 0;
    options.multipleSpeaker = 0;
    options.priorityGroup = priority ? 0 : -1;
    // A camera per group, as in a building of rooms; behind a priority group
    // the groups share its camera, which is what puts them in its queue.
    options.camerasApart = !priority;
    options.cameraCheckMs = cameraCheckMs;
    options.cameraNoResponseMs = std::max(15000, 3 * cameraCheckMs);
    VoiceRoadRig rig(options);
    if (!rig.start(60000, &result.error))
        return result;
    const int firstTalker = priority ? 1 : 0;
    const int talkers = groupCount - firstTalker;

    // Arrival time of the latest preset command per group id.
    QHash<int, qint64> arrivedNs;
    QHash<int, int> arrivedPreset;
    QObject observer;
    QObject::connect(rig.camera(), &FakeCamera::requestReceived, &observer, [&](const FakeCameraRequest &request) {
        const int preset = VoiceRoadRig::presetOf(request);
        if (preset < 0)
            return;
        const qint64 now = g_clock.nsecsElapsed();
        const int did = VoiceRoadRig::groupOf(request);
        arrivedNs.insert(did, now);
        arrivedPreset.insert(did, preset);
    });

    const int rounds = warmUp + (changes + talkers - 1) / talkers;
    QList<int> talking;
    for (int g = 0; g < groupCount; ++g)
        talking.append(-1);
    for (int round = 0; round < rounds; ++round) {
        arrivedNs.clear();
        arrivedPreset.clear();
        QHash<int, qint64> sentNs;
        for (int g = firstTalker; g < groupCount; ++g) {
            // Talkers alternate between two channels (two presets).
            const int next = talking.at(g) == 0 ? 1 : 0;
            if (talking.at(g) >= 0)
                rig.talk(g, talking.at(g), false);
            sentNs.insert(rig.deviceId(g), g_clock.nsecsElapsed());
            rig.talk(g, next, true);
            talking[g] = next;
        }
        QElapsedTimer wait;
        wait.start();
        while (arrivedNs.size() < talkers) {
            if (wait.elapsed() > 10000) {
                result.error = QStringLiteral("round %1: %2 of %3 presets arrived")
                                   .arg(round)
                                   .arg(arrivedNs.size())
                                   .arg(talkers);
                return result;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        for (int g = firstTalker; g < groupCount; ++g) {
            const int did = rig.deviceId(g);
            if (arrivedPreset.value(did) != talking.at(g)) {
                result.error = QStringLiteral("group %1 received preset %2 instead of %3")
                                   .arg(did)
                                   .arg(arrivedPreset.value(did))
                                   .arg(talking.at(g));
                return result;
            }
            if (round >= warmUp)
                result.latenciesMs.append(double(arrivedNs.value(did) - sentNs.value(did)) / 1e6 - triggerMs);
        }
    }
    result.ok = true;
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QTemporaryDir> isolation = RigProcess::isolate(QStringLiteral("camvox-road"));
    RigProcess::offscreenUnlessSet();
    QApplication app(argc, argv);
    qInstallMessageHandler(quietMessages);
    g_clock.start();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Added latency of the talker-to-camera road on loopback."));
    parser.addHelpOption();
    const QCommandLineOption changesOption(QStringLiteral("changes"),
                                           QStringLiteral("Talker changes per run (default 1000)."),
                                           QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption triggerOption(QStringLiteral("trigger"), QStringLiteral("Trigger time in ms (default 20)."),
                                           QStringLiteral("ms"), QStringLiteral("20"));
    const QCommandLineOption groupsOption(QStringLiteral("groups"),
                                          QStringLiteral("Group counts to run, comma-separated (default 1,25)."),
                                          QStringLiteral("list"), QStringLiteral("1,25"));
    const QCommandLineOption checkOption(QStringLiteral("camera-check-ms"),
                                         QStringLiteral("Liveness tick of the camera links (default 5000, as "
                                                        "the program)."),
                                         QStringLiteral("ms"), QStringLiteral("5000"));
    parser.addOptions({changesOption, triggerOption, groupsOption, checkOption});
    parser.process(app);

    const int changes = std::max(1, parser.value(changesOption).toInt());
    const int triggerMs = std::max(0, parser.value(triggerOption).toInt());
    const int cameraCheckMs = std::max(100, parser.value(checkOption).toInt());
    QList<int> groupCounts;
    for (const QString &part : parser.value(groupsOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = part.toInt();
        if (n >= 1 && n <= 25)
            groupCounts.append(n);
    }

    std::printf("Road latency through the main window (camera arrival - gate report sent - trigger time), "
                "trigger %d ms, multiple-speaker mode off\n",
                triggerMs);
    // Lines with the output's queue in them print no ratio: the goal is of
    // the software's own latency.
    const auto print = [](const QString &label, QList<double> sorted, double lessMs, bool againstGoal) {
        std::sort(sorted.begin(), sorted.end());
        for (double &value : sorted)
            value -= lessMs;
        const double p99 = percentile(sorted, 0.99);
        std::printf("%-44s %5d changes  p50 %8.3f ms  p99 %8.3f ms  max %8.3f ms  min %8.3f ms%s\n",
                    qPrintable(label), int(sorted.size()), percentile(sorted, 0.50), p99, sorted.last(),
                    sorted.first(),
                    againstGoal ? qPrintable(QStringLiteral("  p99/goal %1x").arg(p99 / kGoalP99Ms, 0, 'f', 2))
                                : "");
        std::fflush(stdout);
    };
    int failures = 0;
    for (bool priority : {false, true}) {
        for (int groups : groupCounts) {
            // Behind a priority group: one more group when a single group
            // talks; 25 stored groups stay 25.
            const int stored = priority ? std::min(25, std::max(2, groups == 1 ? 2 : groups)) : groups;
            const QString label = priority ? QStringLiteral("%1 group(s) behind a priority group:")
                                                 .arg(stored - 1)
                                           : QStringLiteral("%1 group(s):").arg(groups);
            const Result result = runRoad(stored, priority, changes, triggerMs, 3, cameraCheckMs);
            if (!result.ok) {
                std::printf("%-44s FAILED: %s\n", qPrintable(label), qPrintable(result.error));
                ++failures;
                continue;
            }
            print(label, result.latenciesMs, 0.0, !priority);
            if (priority)
                print(QStringLiteral("  less the 50 ms queue:"), result.latenciesMs, kQueueMs, true);
        }
    }
    return failures == 0 ? 0 : 1;
}
