// bench_shurelag: the time from a fake Shure array's gate report to the main
// window's setPreset, minus the group's trigger time: what the handler, the
// engine's focus and trigger timer and the queued hand-overs to and from the
// main window add to the trigger time.
//
//   bench_shurelag [--rounds 30] [--trigger 200]
//
// Each round opens one gate on the array (a report written on loopback),
// waits for the preset request, then closes the gate again. Prints the added
// time per round in milliseconds (min, median, p90, max). The trigger timer
// is an ordinary Qt timer, whose own slack (a few per cent of the trigger
// time) is part of the result and can make it negative.

#include "FakeMicServer.h"
#include "FakeShureDevice.h"
#include "MainWindowStandIn.h"
#include "foundation/PTZDevice.h"
#include "TestMicSeam.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/ShureMicHandler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kGroup = 1;

template<typename Predicate>
bool spinUntil(Predicate done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

PTZDevice groupRecord(int triggerMs)
{
    PTZDevice d;
    d.did = kGroup;
    d.deviceName = QStringLiteral("Bench room");
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.2");
    d.chNum = QStringLiteral("8");
    d.channelPickupMicModel = QStringLiteral("Shure MXA920");
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QString::number(triggerMs);
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("%1#0").arg(n));
    return d;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(p * (values.size() - 1) + 0.5);
    return values.at(index);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Delay added to the trigger time on the Shure road."));
    parser.addHelpOption();
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Gate openings."),
                                          QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption triggerOption(QStringLiteral("trigger"), QStringLiteral("Trigger time (ms)."),
                                           QStringLiteral("ms"), QStringLiteral("200"));
    parser.addOptions({roundsOption, triggerOption});
    parser.process(app);
    const int rounds = qMax(1, parser.value(roundsOption).toInt());
    const int triggerMs = qMax(0, parser.value(triggerOption).toInt());
    QTextStream out(stdout);

    FakeShureDevice array;
    if (!array.listen()) {
        out << "bench_shurelag: the fake array cannot listen\n";
        return 1;
    }
    auto seam = std::make_shared<TestMicSeam>();
    seam->setEndpoint(QStringLiteral("Shure"), -1, QStringLiteral("127.0.0.1"), array.port());
    seam->setTimes(200, 300, 5000);

    MainWindowStandIn window;
    window.setDevices({groupRecord(triggerMs)});
    auto *engine = new SocketTcpConnect();
    engine->setConnectionSeam(seam);
    window.initDeviceSocket(kGroup, engine);
    engine->setCameraLoginState(true);

    QElapsedTimer clock;
    clock.start();
    qint64 presetAtNs = -1;
    // Queued like the main window's own connection, and delivered right
    // after it.
    QObject::connect(engine, &SocketTcpConnect::emitSetPreset, &app,
                     [&presetAtNs, &clock]() { presetAtNs = clock.nsecsElapsed(); }, Qt::QueuedConnection);

    window.connectGroup(kGroup);
    const bool ready = spinUntil([&]() {
        auto *handler = qobject_cast<ShureMicHandler *>(engine->getCurrentHandler());
        return window.isMicOnline(kGroup) && handler
               && handler->getMuteControlFunction() != QLatin1String("NOT_READY");
    }, 5000);
    if (!ready) {
        out << "bench_shurelag: the group did not come online\n";
        return 1;
    }

    std::vector<double> added;
    for (int round = 0; round < rounds; ++round) {
        const int wire = 1 + round % 8;
        const int finished = window.count(QStringLiteral("handleFocusedDeviceFinish"));
        presetAtNs = -1;
        const qint64 sentAtNs = clock.nsecsElapsed();
        array.setGate(wire, true);
        if (!spinUntil([&]() { return presetAtNs >= 0; }, triggerMs + 5000)) {
            out << "bench_shurelag: no preset request in round " << round + 1 << '\n';
            return 1;
        }
        added.push_back((presetAtNs - sentAtNs) / 1e6 - triggerMs);
        array.setGate(wire, false);
        spinUntil([&]() { return window.count(QStringLiteral("handleFocusedDeviceFinish")) > finished; }, 5000);
    }

    out << "bench_shurelag: " << rounds << " rounds, trigger time " << triggerMs << " ms\n";
    out << "added ms per round:";
    for (double value : added)
        out << ' ' << QString::number(value, 'f', 2);
    out << '\n';
    out << "added ms: min " << QString::number(percentile(added, 0.0), 'f', 2) << ", median "
        << QString::number(percentile(added, 0.5), 'f', 2) << ", p90 " << QString::number(percentile(added, 0.9), 'f', 2)
        << ", max " << QString::number(percentile(added, 1.0), 'f', 2) << Qt::endl;
    window.deleteGroup(kGroup);
    return 0;
}
