// bench_replybounds: a hostile camera answers a camera link with 200 MB,
// once with Content-Length and once until it closes; the link reads it only
// up to the reply cap (ReplySizeCap, 256 KiB) and aborts it. Meanwhile a
// normal camera link of the same program sends a preset.
//
// One fake camera (in a thread of its own, so that its writing costs the
// measured event loop nothing) answers both links: the hostile link on
// 127.0.0.1 with the account "group1", the normal link on 127.0.0.2 with
// "group2". Only the hostile link's pan/tilt/zoom query gets the huge
// answer; the detection the failed reply starts is answered as usual.
//
// Printed, each beside its goal or anchor:
// - the lag of a 10 ms precise timer of the event loop (each interval
//   minus 10 ms; p50, p99, max) over the intervals that overlap a hostile
//   answer, from the query until the link is idle again (goal p99 < 16 ms);
//   the same over the anchor phase;
// - the preset delay: from the normal link's preset call to the request's
//   arrival at the fake camera, the call made when the hostile answer's
//   head arrives (the moment of the cut for a Content-Length answer, early
//   in the stream for one until close), beside the same preset sent with no
//   hostile camera (the anchor), as a difference of the p50s and p99s; a
//   control row sends the same query and preset pairs with the query
//   answered as usual, to tell the cost of the cut from that of two links
//   sending at once;
// - resident memory (VmRSS) before the first hostile answer, the largest
//   value sampled at every timer tick, the kernel's high-water mark (VmHWM,
//   reset first) and the value after each row (goal: within a few MiB of
//   before). The fake camera lives in the same process, so its own write
//   buffers (a few hundred KiB) are counted too;
// - the longest interval of a 1 ms timer in the fake camera's thread, per
//   phase: a stall there (the machine's load) delays an arrival without
//   being the links' doing.
//
//   bench_replybounds [--answers 50] [--anchor 100]
//
// REPLYBOUNDS_TRACE=1 also prints each preset delay of the hostile rows.
//
// Runs in a throw-away home and data root (the cut's log line goes there).

#include "FakeCamera.h"
#include "PresetCommand.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiFunctionType.h"
#include "camera/CgiLinkItem.h"
#include "foundation/PTZDevice.h"
#include "net/ReplySizeCap.h"
#include "platform/PlatformPaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kHugeBytes = 200LL * 1024 * 1024;
constexpr quint32 kHostileDid = 31;
constexpr quint32 kNormalDid = 32;
constexpr int kHostileGroup = 1;
constexpr int kNormalGroup = 2;
constexpr double kLagGoalMs = 16.0;
constexpr qint64 kMemoryGoalKiB = 4 * 1024;

QTextStream out(stdout);

// One clock for both threads (monotonic; reading it is thread-safe).
QElapsedTimer benchClock;

struct Percentiles
{
    int samples = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Percentiles percentiles(std::vector<double> values)
{
    Percentiles result;
    if (values.empty())
        return result;
    std::sort(values.begin(), values.end());
    result.samples = int(values.size());
    result.p50 = values[values.size() / 2];
    result.p99 = values[std::min(values.size() - 1, size_t(values.size() * 0.99))];
    result.max = values.back();
    return result;
}

// Resident set (VmRSS) from /proc/self/statm, in KiB.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The kernel's high-water mark of the resident set (VmHWM), in KiB.
qint64 highWaterKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Resets VmHWM to the current resident set; false where the kernel refuses.
bool resetHighWater()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

PTZDevice cameraRecord(quint32 did, int group, const QString &address)
{
    PTZDevice record;
    record.did = did;
    record.cameraAccount = QStringLiteral("group%1").arg(group);
    record.cameraPassword = QStringLiteral("bench");
    record.cameraIP = address;
    return record;
}

// Replies of the link still under way.
int pendingReplies(const QObject &link)
{
    int count = 0;
    for (QNetworkReply *reply : link.findChildren<QNetworkReply *>())
        count += reply->isFinished() ? 0 : 1;
    return count;
}

bool idle(const CgiLinkItem &link)
{
    return pendingReplies(link) == 0 && !link.isDetecting();
}

// Runs the event loop until done() or the timeout; true when done.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(1);
    if (!done())
        loop.exec();
    return done();
}

// The 10 ms timer of the event loop: each interval's lag goes to the
// samples of the phase that overlapped it; it also samples VmRSS.
class LagProbe
{
public:
    LagProbe()
    {
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [this] { fired(); });
    }

    void start()
    {
        last = benchClock.nsecsElapsed();
        tick.start();
    }
    // Intervals from now on count for `samples` until leave(); the interval
    // under way when leave() is called counts too.
    void enter(std::vector<double> *samples)
    {
        target = samples;
        overlap = samples;
    }
    void leave() { target = nullptr; }
    void resetPeak() { peak = residentKiB(); }
    qint64 peakKiB() const { return peak; }

private:
    void fired()
    {
        const qint64 now = benchClock.nsecsElapsed();
        const double lag = (now - last) / 1e6 - 10.0;
        last = now;
        if (overlap)
            overlap->push_back(std::max(lag, 0.0));
        overlap = target;
        peak = std::max(peak, residentKiB());
    }

    QTimer tick;
    qint64 last = 0;
    std::vector<double> *target = nullptr;
    std::vector<double> *overlap = nullptr;
    qint64 peak = 0;
};

// The fake camera in a thread of its own, and the arrival time of the
// normal link's latest preset there.
class CameraThread
{
public:
    bool start()
    {
        thread.start();
        bool ok = false;
        run([this, &ok] {
            camera = new FakeCamera(FakeCamera::CgiBin);
            camera->setCheckAuthorization(false);
            camera->setValue("ptz_p", "1200");
            camera->setValue("ptz_t", "-300");
            camera->setValue("ptz_z", "4000");
            camera->setResponder([this](const FakeCameraRequest &request, FakeCameraReply *reply) {
                if (!hostile.load() || PresetCommand::groupOf(request) != kHostileGroup
                    || !request.query.contains("ptz_p"))
                    return false;
                *reply = FakeCameraReply::stream(kHugeBytes, announceLength.load());
                return true;
            });
            QObject::connect(camera, &FakeCamera::requestReceived, camera, [this](const FakeCameraRequest &request) {
                if (PresetCommand::groupOf(request) != kNormalGroup)
                    return;
                const int preset = PresetCommand::presetOf(request);
                if (preset < 0)
                    return;
                arrivalNs.store(benchClock.nsecsElapsed());
                arrivedPreset.store(preset);
            });
            // The camera thread's own stalls, so that a late arrival can be
            // told from a busy fake.
            probe = new QTimer(camera);
            probe->setTimerType(Qt::PreciseTimer);
            QObject::connect(probe, &QTimer::timeout, camera, [this] {
                const qint64 now = benchClock.nsecsElapsed();
                if (probeLast > 0)
                    worstGapNs.store(std::max(worstGapNs.load(), now - probeLast));
                probeLast = now;
            });
            probe->start(1);
            ok = camera->listenHttp() && camera->alsoListenHttpOn(QHostAddress(QStringLiteral("127.0.0.2")));
            port = camera->httpPort();
        });
        return ok;
    }
    void stop()
    {
        run([this] {
            delete camera;
            camera = nullptr;
        });
        thread.quit();
        thread.wait();
    }

    quint16 port = 0;
    std::atomic<bool> hostile{false};
    std::atomic<bool> announceLength{true};
    std::atomic<qint64> arrivalNs{0};
    std::atomic<int> arrivedPreset{-1};
    // The longest interval of the camera thread's 1 ms timer since the last
    // reset (0 resets it).
    std::atomic<qint64> worstGapNs{0};

private:
    void run(const std::function<void()> &work)
    {
        QObject context;
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    FakeCamera *camera = nullptr;
    QTimer *probe = nullptr;
    qint64 probeLast = 0;
};

// Sends a preset on the normal link and waits for its arrival at the camera
// and for the link to be idle; the delay in ms, or -1 when it never came.
class PresetClock
{
public:
    PresetClock(CgiLinkItem &link, CameraThread &camera) : link(link), camera(camera) {}

    void send()
    {
        preset = preset % 200 + 1;
        sentNs = benchClock.nsecsElapsed();
        link.handleCgiCmd(kNormalDid, CGI_SET_PRESET, QString::number(preset));
    }
    bool arrived() const { return camera.arrivedPreset.load() == preset; }
    double delayMs() const { return arrived() ? (camera.arrivalNs.load() - sentNs) / 1e6 : -1; }

private:
    CgiLinkItem &link;
    CameraThread &camera;
    int preset = 0;
    qint64 sentNs = 0;
};

struct Row
{
    QString name;
    std::vector<double> lags;
    std::vector<double> delays;
    int missing = 0;
    int cut = 0;
    qint64 afterKiB = 0;
    double cameraGapMs = 0;
};

QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}

void printRow(const Row &row, const Percentiles &anchorDelay, bool isAnchor = false)
{
    const Percentiles lag = percentiles(row.lags);
    const Percentiles delay = percentiles(row.delays);
    out << qSetFieldWidth(28) << Qt::left << row.name << qSetFieldWidth(0)
        << QString::asprintf(" %5d %7s %7s %7s %-4s | %5d %7s %7s %7s", lag.samples, qPrintable(fixed(lag.p50)),
                             qPrintable(fixed(lag.p99)), qPrintable(fixed(lag.max)),
                             lag.p99 < kLagGoalMs ? "ok" : "MISS", delay.samples, qPrintable(fixed(delay.p50)),
                             qPrintable(fixed(delay.p99)), qPrintable(fixed(delay.max)));
    if (!isAnchor && anchorDelay.samples > 0 && delay.samples > 0)
        out << QString::asprintf(" | %+7.2f %+7.2f", delay.p50 - anchorDelay.p50, delay.p99 - anchorDelay.p99);
    if (!isAnchor)
        out << "  cut " << row.cut;
    if (row.missing > 0)
        out << "  (" << row.missing << " presets never arrived)";
    out << "\n" << Qt::flush;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    qputenv(PlatformPaths::kDataRootVariable, root.path().toLocal8Bit());
    qputenv("HOME", root.path().toLocal8Bit());
    // The links' debug lines would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            QTextStream(stderr) << message << "\n";
    });
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption answersOption(QStringLiteral("answers"), QStringLiteral("Hostile answers per row."),
                                           QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption anchorOption(QStringLiteral("anchor"), QStringLiteral("Presets of the anchor."),
                                          QStringLiteral("n"), QStringLiteral("100"));
    parser.addOptions({answersOption, anchorOption});
    parser.process(app);
    const int answers = qMax(1, parser.value(answersOption).toInt());
    const int anchorPresets = qMax(1, parser.value(anchorOption).toInt());
    benchClock.start();

    CameraThread camera;
    if (!camera.start()) {
        QTextStream(stderr) << "bench_replybounds: the fake camera could not listen on 127.0.0.1 and 127.0.0.2\n";
        camera.stop();
        return 1;
    }
    CameraEndpoint::setPortOverride(camera.port, camera.port);

    int status = 0;
    {
        CgiLinkItem hostile(CGI_GET_PTZ, cameraRecord(kHostileDid, kHostileGroup, QStringLiteral("127.0.0.1")));
        CgiLinkItem normal(CGI_SET_PRESET, cameraRecord(kNormalDid, kNormalGroup, QStringLiteral("127.0.0.2")));
        hostile.setModelType(JN_MODEL, false);
        normal.setModelType(JN_MODEL, false);
        PresetClock presets(normal, camera);
        LagProbe probe;
        probe.start();

        // Warm-up: both links have sent and been answered.
        int ptzAnswers = 0;
        QObject::connect(&hostile, &CgiLinkItem::emitPtzInfo, [&ptzAnswers](int, int, int) { ++ptzAnswers; });
        hostile.handleCgiCmd(kHostileDid, CGI_GET_PTZ);
        for (int i = 0; i < 10; ++i) {
            presets.send();
            runUntil([&] { return presets.arrived() && idle(normal); });
        }
        if (!runUntil([&] { return ptzAnswers == 1 && idle(hostile); })) {
            QTextStream(stderr) << "bench_replybounds: the fake camera did not answer the warm-up\n";
            status = 1;
        }

        // Anchor: the normal link's presets with no hostile camera.
        Row anchor{QStringLiteral("anchor: no hostile camera"), {}, {}, 0, 0, 0};
        camera.worstGapNs.store(0);
        for (int i = 0; i < anchorPresets && status == 0; ++i) {
            probe.enter(&anchor.lags);
            presets.send();
            if (runUntil([&] { return presets.arrived() && idle(normal); }))
                anchor.delays.push_back(presets.delayMs());
            else
                ++anchor.missing;
            probe.leave();
            runUntil([] { return false; }, 15); // a gap, as between talkers
        }
        anchor.cameraGapMs = camera.worstGapNs.load() / 1e6;
        const Percentiles anchorDelay = percentiles(anchor.delays);

        // One row: `answers` pan/tilt/zoom queries of the hostile link, each
        // with the normal link's preset sent when its answer's head arrives.
        const auto runRow = [&](Row &row) {
            camera.worstGapNs.store(0);
            for (int i = 0; i < answers; ++i) {
                probe.enter(&row.lags);
                hostile.handleCgiCmd(kHostileDid, CGI_GET_PTZ);
                bool presetSent = false;
                for (QNetworkReply *reply : hostile.findChildren<QNetworkReply *>()) {
                    if (reply->isFinished())
                        continue;
                    QObject::connect(reply, &QNetworkReply::finished, &normal, [reply, &row] {
                        row.cut += ReplySizeCap::wasCut(reply) ? 1 : 0;
                    });
                    QObject::connect(reply, &QNetworkReply::metaDataChanged, &normal, [&presets, &presetSent] {
                        if (!presetSent) {
                            presetSent = true;
                            presets.send();
                        }
                    });
                }
                const bool done = runUntil([&] { return presetSent && presets.arrived() && idle(hostile) && idle(normal); });
                probe.leave();
                if (!presetSent) {
                    presets.send(); // keeps the links in step; no delay counted
                    runUntil([&] { return presets.arrived() && idle(normal); });
                    ++row.missing;
                } else if (done) {
                    row.delays.push_back(presets.delayMs());
                    if (qEnvironmentVariableIsSet("REPLYBOUNDS_TRACE"))
                        out << row.name << " " << i << " delay " << presets.delayMs() << " ms\n";
                } else {
                    ++row.missing;
                }
                runUntil([] { return false; }, 15);
            }
            row.afterKiB = residentKiB();
            row.cameraGapMs = camera.worstGapNs.load() / 1e6;
        };

        // Control: the same two links, the query answered as usual.
        Row control{QStringLiteral("control: ordinary answer"), {}, {}, 0, 0, 0};
        if (status == 0)
            runRow(control);

        // The hostile rows.
        camera.hostile.store(true);
        const qint64 before = residentKiB();
        const bool highWater = resetHighWater();
        probe.resetPeak();
        std::vector<Row> rows;
        for (const bool announce : {true, false}) {
            if (status != 0)
                break;
            camera.announceLength.store(announce);
            Row row{announce ? QStringLiteral("200 MB, Content-Length") : QStringLiteral("200 MB until close"), {}, {}, 0, 0, 0};
            runRow(row);
            rows.push_back(std::move(row));
        }
        camera.hostile.store(false);
        runUntil([] { return false; }, 500);
        const qint64 after = residentKiB();
        const qint64 peak = probe.peakKiB();
        const qint64 hwm = highWater ? highWaterKiB() : -1;

        QProcess uptime;
        uptime.start(QStringLiteral("uptime"), QStringList());
        uptime.waitForFinished(2000);
        out << "bench_replybounds: " << answers << " answers of 200 MB per row, reply cap "
            << ReplySizeCap::kDefaultCapBytes << " bytes, " << anchorPresets << " anchor presets; load:"
            << QString::fromLocal8Bit(uptime.readAllStandardOutput()).section(QStringLiteral("load average:"), 1).trimmed()
            << "\n";
        out << qSetFieldWidth(28) << Qt::left << "case" << qSetFieldWidth(0)
            << "   lag: n     p50     p99     max goal | preset ms: n     p50     p99     max | vs anchor p50 p99  cut\n";
        printRow(anchor, anchorDelay, true);
        printRow(control, anchorDelay);
        for (const Row &row : rows)
            printRow(row, anchorDelay);
        out << "fake camera thread, longest interval of its 1 ms timer:";
        out << " " << anchor.name << " " << fixed(anchor.cameraGapMs) << " ms, " << control.name << " "
            << fixed(control.cameraGapMs) << " ms";
        for (const Row &row : rows)
            out << ", " << row.name << " " << fixed(row.cameraGapMs) << " ms";
        out << "\n";
        out << "lag goal: p99 < " << kLagGoalMs << " ms; preset delay goal: the anchor's (difference in ms)\n";
        out << "VmRSS KiB: before " << before << ", peak sampled " << peak << ", VmHWM "
            << (hwm >= 0 ? QString::number(hwm) : QStringLiteral("-"));
        for (const Row &row : rows)
            out << ", after \"" << row.name << "\" " << row.afterKiB;
        out << ", after " << after << "\n";
        const qint64 grown = after - before;
        const qint64 peakGrowth = std::max(peak, hwm) - before;
        out << QString::asprintf("memory: after - before %+lld KiB (%+.2f MiB), goal within a few MiB (<= %lld MiB): "
                                 "%s; peak - before %+lld KiB (%+.2f MiB) against the 200 MB sent\n",
                                 grown, grown / 1024.0, kMemoryGoalKiB / 1024,
                                 std::abs(grown) <= kMemoryGoalKiB ? "ok" : "MISS", peakGrowth, peakGrowth / 1024.0)
            << Qt::flush;
    }
    CameraEndpoint::clearPortOverride();
    camera.stop();
    return status;
}
