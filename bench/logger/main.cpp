// bench_logger: how fast the dated-file logger writes, each line flushed, from
// 1 and from 8 threads, beside a plain write(2) loop of the very same bytes
// (the physical limit of one flushed line per write) and, when built with
// spdlog, beside spdlog writing the same record line (its own time stamp,
// flush after each line). Ratios are against write(2) of the same run.
//
// Usage: bench_logger [lines-per-run] [folder] [rounds]
// The folder defaults to a temporary one that is removed afterwards. The
// three columns run in turn, `rounds` times (default 3); each prints its
// best round.
#ifdef CAMVOX_BENCH_SPDLOG
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#endif

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kMessage = QStringLiteral("Camera 192.0.2.10 preset 12 recalled for channel 5, group 3; queue length 0");

struct Result {
    double seconds = 0;
    QList<QByteArray> lines;
};

Result runLogger(TraceHub *hub, int module, const QString &folder, int threads, int total)
{
    AutoSerialFileLogger logger(folder + QStringLiteral("/Brena Camvox-YYMMDD-999.log"));
    hub->setLogger(&logger);
    hub->startLog();

    const int perThread = total / threads;
    const QString message = kMessage;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([=] {
            for (int i = 0; i < perThread; ++i)
                hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("CheckCamAliveThread::setPreset"), message);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    Result result;
    result.seconds = clock.nsecsElapsed() / 1e9;

    hub->stopLog();
    hub->setLogger(nullptr);
    QFile file(logger.getFileName());
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray all = file.readAll();
        int start = 0;
        for (int end = all.indexOf('\n'); end >= 0; start = end + 1, end = all.indexOf('\n', start))
            result.lines.append(all.mid(start, end - start + 1));
    }
    file.remove();
    return result;
}

// The same lines with one write(2) each, from the same number of threads,
// into one file opened for appending.
double runPlainWrites(const QString &folder, const QList<QByteArray> &lines, int threads)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/plain.log"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    const int perThread = lines.size() / threads;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = t * perThread; i < (t + 1) * perThread; ++i) {
                const QByteArray &line = lines.at(i);
                if (::write(fd, line.constData(), size_t(line.size())) < 0)
                    return;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    const double seconds = clock.nsecsElapsed() / 1e9;
    ::close(fd);
    QFile::remove(QFile::decodeName(path));
    return seconds;
}

#ifdef CAMVOX_BENCH_SPDLOG
struct SpdlogResult {
    double seconds = 0;
    qint64 bytes = 0;
};

// spdlog writing the record line of the logger: level, time to the
// millisecond, user, function and message, one flushed line per call (one
// write(2) each: spdlog's file sink flushes its stdio buffer after every
// line).
SpdlogResult runSpdlog(const QString &folder, int threads, int total)
{
    const std::string path = QFile::encodeName(folder + QStringLiteral("/spdlog.log")).toStdString();
    const std::string user = qgetenv("USER").toStdString();
    auto logger = spdlog::basic_logger_mt("bench", path, true);
    logger->set_pattern("{\"Level\":\"MAJOR MSG\",\"Time\":\"%Y-%m-%d %H:%M:%S.%e\",\"UserName\":\"" + user
                        + "\",%v");
    logger->flush_on(spdlog::level::trace);
    const std::string function = "CheckCamAliveThread::setPreset";
    const std::string message = kMessage.toStdString();
    const int perThread = total / threads;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i)
                logger->info("\"Function\":\"{}\",\"Message\":\"{}\"}}", function, message);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    SpdlogResult result;
    result.seconds = clock.nsecsElapsed() / 1e9;
    spdlog::drop("bench");
    logger.reset();
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    result.bytes = QFileInfo(file).size();
    QFile::remove(file);
    return result;
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    int total = arguments.size() > 1 ? arguments.at(1).toInt() : 200000;
    if (total < 8)
        total = 200000;
    total -= total % 8;
    const int rounds = arguments.size() > 3 ? std::max(1, arguments.at(3).toInt()) : 3;

    QTemporaryDir temporary;
    const QString folder = arguments.size() > 2 ? arguments.at(2) : temporary.path();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot use folder %s\n", qPrintable(folder));
        return 1;
    }

    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    const int module = hub->registerLoggedModule(QStringLiteral("Brena Camvox"));

    std::printf("bench_logger: %d lines per run in %s, best of %d interleaved rounds\n", total, qPrintable(folder),
                rounds);
    std::printf("%-8s %16s %16s %16s %10s %10s %10s\n", "threads", "logger lines/s", "spdlog lines/s",
                "write(2) lines/s", "logger/w", "spdlog/w", "logger/sp");
    for (int threads : {1, 8}) {
        // The columns take turns, round by round, so that each meets the
        // same disk state (the previous run's file just deleted) equally
        // often; each column's best round counts.
        double loggerSeconds = 0;
        double plainSeconds = 0;
        double spdlogSeconds = 0;
        const auto best = [](double &kept, double seconds) {
            if (seconds > 0 && (kept <= 0 || seconds < kept))
                kept = seconds;
        };
        for (int round = 0; round < rounds; ++round) {
            const Result logged = runLogger(hub, module, folder, threads, total);
            if (logged.lines.size() != total) {
                std::fprintf(stderr, "expected %d lines, found %d\n", total, int(logged.lines.size()));
                return 1;
            }
            best(loggerSeconds, logged.seconds);
            best(plainSeconds, runPlainWrites(folder, logged.lines, threads));
#ifdef CAMVOX_BENCH_SPDLOG
            const SpdlogResult spdlogRun = runSpdlog(folder, threads, total);
            best(spdlogSeconds, spdlogRun.seconds);
            qint64 loggedBytes = 0;
            for (const QByteArray &line : logged.lines)
                loggedBytes += line.size();
            // Same line length, same number of lines: the same bytes to write.
            if (spdlogRun.bytes != loggedBytes)
                std::fprintf(stderr, "spdlog wrote %lld bytes, the logger %lld\n", qlonglong(spdlogRun.bytes),
                             qlonglong(loggedBytes));
#endif
        }
        const double loggerRate = total / loggerSeconds;
        const double plainRate = plainSeconds > 0 ? total / plainSeconds : 0;
        const double spdlogRate = spdlogSeconds > 0 ? total / spdlogSeconds : 0;
        std::printf("%-8d %16.0f %16.0f %16.0f %10.3f %10.3f %10.3f\n", threads, loggerRate, spdlogRate, plainRate,
                    plainRate > 0 ? loggerRate / plainRate : 0.0, plainRate > 0 ? spdlogRate / plainRate : 0.0,
                    spdlogRate > 0 ? loggerRate / spdlogRate : 0.0);
    }
#ifndef CAMVOX_BENCH_SPDLOG
    std::printf("(spdlog column empty: built without libspdlog-dev)\n");
#endif
    return 0;
}
