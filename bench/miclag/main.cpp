// bench_miclag: how late a 10 ms timer of the GUI thread's event loop fires while
// 25 microphone groups keep making their connection attempts against
// devices that never answer (black-hole listeners on loopback).
//
//   bench_miclag [--groups 25] [--seconds 15]
//
// Prints the lag of the 10 ms timer (p50, p99, max) first with no group and
// then with the groups running, and how many attempts the groups made.

#include "BlackHoleListener.h"
#include "FakeMicServer.h"
#include "MainWindowStandIn.h"
#include "foundation/PTZDevice.h"
#include "StandInMicHandler.h"
#include "TestMicSeam.h"
#include "mic/MicHandlerFactory.h"
#include "mic/SocketTcpConnect.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct LagStats
{
    int samples = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

// Runs the event loop for the given time and measures every firing of a
// 10 ms precise timer against its due time.
LagStats measure(int milliseconds)
{
    std::vector<double> lags;
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    qint64 last = 0;
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        const double lagMs = (now - last) / 1e6 - 10.0;
        lags.push_back(lagMs > 0 ? lagMs : 0);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    clock.start();
    last = clock.nsecsElapsed();
    tick.start();
    loop.exec();
    tick.stop();

    LagStats stats;
    if (lags.empty())
        return stats;
    std::sort(lags.begin(), lags.end());
    stats.samples = static_cast<int>(lags.size());
    stats.p50 = lags[lags.size() / 2];
    stats.p99 = lags[std::min(lags.size() - 1, static_cast<size_t>(lags.size() * 0.99))];
    stats.max = lags.back();
    return stats;
}

QString format(const char *label, const LagStats &s)
{
    return QStringLiteral("%1: samples=%2 p50=%3 ms p99=%4 ms max=%5 ms")
        .arg(QLatin1String(label))
        .arg(s.samples)
        .arg(s.p50, 0, 'f', 2)
        .arg(s.p99, 0, 'f', 2)
        .arg(s.max, 0, 'f', 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption groupsOption(QStringLiteral("groups"), QStringLiteral("Number of groups."),
                                          QStringLiteral("n"), QStringLiteral("25"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Measuring time."),
                                           QStringLiteral("s"), QStringLiteral("15"));
    parser.addOptions({groupsOption, secondsOption});
    parser.process(app);
    const int groups = qBound(1, parser.value(groupsOption).toInt(), 25);
    const int seconds = qMax(1, parser.value(secondsOption).toInt());
    QTextStream out(stdout);

    // Stand-in handlers; those of the HTTP, HTTPS and DICENTIS targets
    // report "not found" so every group goes on through all brands.
    MicHandlerFactory::setCreator([](MicHandlerKind kind, QObject *parent) -> GetMicObjectHandler * {
        auto *handler = new StandInMicHandler(kind, parent);
        handler->setReportNotFoundOnStart(kind == MicHandlerKind::SennheiserTCCM
                                          || kind == MicHandlerKind::Bosch
                                          || kind == MicHandlerKind::BoschWSS);
        return handler;
    });

    out << format("idle", measure(2000)) << Qt::endl;

    std::vector<std::unique_ptr<BlackHoleListener>> holes;
    std::vector<std::shared_ptr<TestMicSeam>> seams;
    MainWindowStandIn window;
    QList<PTZDevice> devices;
    for (int i = 0; i < groups; ++i) {
        holes.emplace_back(new BlackHoleListener);
        if (!holes.back()->isReady()) {
            out << "bench_miclag: black-hole listener " << i << " could not be set up" << Qt::endl;
            return 1;
        }
        auto seam = std::make_shared<TestMicSeam>();
        seam->setDefaultEndpoint(QStringLiteral("127.0.0.1"), holes.back()->port());
        seam->setTimes(3000, 300, 5000); // the production times
        seams.push_back(seam);
        PTZDevice d;
        d.did = static_cast<quint32>(1000 + i);
        d.MicIP = QStringLiteral("127.0.0.1");
        d.cameraIP = QStringLiteral("127.0.0.1");
        d.chNum = QStringLiteral("8");
        d.linkState = QStringLiteral("true");
        d.remoteControl = QStringLiteral("false");
        d.goPresetTime = QStringLiteral("1000");
        // Every other group detects its brand, so all transports take part.
        d.channelPickupMicModel = (i % 2 == 0) ? QString() : QStringLiteral("Shure MXA920");
        devices.append(d);
    }
    window.setDevices(devices);
    for (int i = 0; i < groups; ++i) {
        auto *engine = new SocketTcpConnect;
        engine->setConnectionSeam(seams[static_cast<size_t>(i)]);
        window.initDeviceSocket(1000 + i, engine);
        // Start-up staggers the groups by 300 ms, as the main window does.
        QTimer::singleShot(300 * i, &window, [&window, i]() { window.connectGroup(1000 + i); });
    }

    const LagStats loaded = measure(seconds * 1000);
    int attempts = 0;
    int fewest = -1;
    for (const auto &seam : seams) {
        const int n = seam->lookups().size();
        attempts += n;
        fewest = fewest < 0 ? n : qMin(fewest, n);
    }
    out << format("groups", loaded) << Qt::endl;
    out << "groups=" << groups << " seconds=" << seconds << " attempts=" << attempts
        << " fewest attempts of one group=" << fewest << Qt::endl;
    MicHandlerFactory::setCreator(MicHandlerFactory::Creator());
    return 0;
}
