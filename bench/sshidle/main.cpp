// bench_sshidle: what an idle Biamp SSH session costs. Each session logs in
// to its own fake Tesira server on loopback and opens the shell; then,
// with nothing sent either way, the bench reads the CPU time and the number
// of times each session thread ran (the kernel's schedstat of that thread)
// over the measured period. Afterwards it queues commands one at a time and
// times each from executeCommand() to the reply's readyRead() on this
// thread.
//
//   bench_sshidle [--sessions 2] [--seconds 30] [--commands 40]
//
// Only the session threads are counted: the fake servers run in this
// process too, on threads of their own.

#include "FakeTesiraServer.h"
#include "mic/QSshSocket.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

struct ThreadStat {
    qint64 cpuNs = 0;
    qint64 runs = 0;
};

// schedstat of the thread whose name is `name`: CPU time (ns) and how many
// times it was run. Zero when no such thread exists.
ThreadStat threadStat(const QByteArray &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile sched(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (!sched.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> fields = sched.readAll().trimmed().split(' ');
        if (fields.size() < 3)
            return {};
        return {fields.at(0).toLongLong(), fields.at(2).toLongLong()};
    }
    return {};
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop, sleeping in it, for `ms` milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds after a readyRead() of `ssh`, or
// `ms` milliseconds have passed.
bool waitForOutput(QSshSocket *ssh, const std::function<bool()> &done, int ms)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection check = QObject::connect(ssh, &QSshSocket::readyRead, &loop, [&] {
        if (done())
            loop.quit();
    });
    limit.start(ms);
    loop.exec();
    QObject::disconnect(check);
    return done();
}

struct Session {
    std::unique_ptr<FakeTesiraServer> server;
    std::unique_ptr<QSshSocket> ssh;
    QByteArray output;
    QByteArray threadName;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("CPU and wake-ups of idle Biamp SSH sessions."));
    parser.addHelpOption();
    const QCommandLineOption sessionsOption(QStringLiteral("sessions"), QStringLiteral("Sessions (default 2)."),
                                            QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Idle period (default 30)."),
                                           QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption commandsOption(QStringLiteral("commands"),
                                            QStringLiteral("Commands timed afterwards (default 40)."),
                                            QStringLiteral("n"), QStringLiteral("40"));
    parser.addOptions({sessionsOption, secondsOption, commandsOption});
    parser.process(app);
    const int sessionCount = std::max(1, parser.value(sessionsOption).toInt());
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    const int commands = std::max(0, parser.value(commandsOption).toInt());

    QTextStream out(stdout);
    QTemporaryDir temporary;
    if (!temporary.isValid()) {
        out << "no temporary folder\n";
        return 1;
    }
    QSshSocket::sshInit();

    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < sessionCount; ++i) {
        auto session = std::make_unique<Session>();
        session->server = std::make_unique<FakeTesiraServer>();
        session->server->setAccount(QStringLiteral("default"), QStringLiteral("bench pass"));
        session->server->setAliases({QStringLiteral("BrenaMeter1")});
        if (!session->server->start()) {
            out << "the fake Tesira server did not start\n";
            return 1;
        }
        session->ssh = std::make_unique<QSshSocket>();
        session->threadName = QByteArray("sshidle") + QByteArray::number(i);
        session->ssh->setObjectName(QString::fromLatin1(session->threadName));
        session->ssh->setKnownHostsFile(temporary.filePath(QStringLiteral("known_hosts")));
        Session *raw = session.get();
        QObject::connect(raw->ssh.get(), &QSshSocket::readyRead, raw->ssh.get(),
                         [raw] { raw->output += raw->ssh->readAll(); });
        session->ssh->setAccount(QStringLiteral("default"), QStringLiteral("bench pass"));
        session->ssh->connectToHost(QStringLiteral("127.0.0.1"), session->server->port());
        sessions.push_back(std::move(session));
    }
    for (const auto &session : sessions) {
        Session *raw = session.get();
        if (!waitForOutput(raw->ssh.get(), [raw] { return raw->output.contains(FakeTesiraServer::kBanner); },
                           15000)) {
            out << "no shell banner within 15 s\n";
            return 1;
        }
    }
    runFor(1000); // settle

    std::vector<ThreadStat> before;
    for (const auto &session : sessions)
        before.push_back(threadStat(session->threadName));
    const double processBefore = processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    runFor(seconds * 1000);
    const double elapsed = clock.nsecsElapsed() / 1e9;
    const double processCpu = processCpuSeconds() - processBefore;

    out << QStringLiteral("%1 idle SSH session(s), shell open, %2 s\n").arg(sessionCount).arg(elapsed, 0, 'f', 1);
    double totalCpu = 0;
    double totalRuns = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const ThreadStat after = threadStat(sessions[i]->threadName);
        const double cpu = (after.cpuNs - before[i].cpuNs) / 1e9;
        const double runs = double(after.runs - before[i].runs);
        totalCpu += cpu;
        totalRuns += runs;
        out << QStringLiteral("  session %1: %2 % of a core, %3 wake-ups/s\n")
                   .arg(i)
                   .arg(100.0 * cpu / elapsed, 0, 'f', 4)
                   .arg(runs / elapsed, 0, 'f', 2);
    }
    out << QStringLiteral("  session threads together: %1 % of a core, %2 wake-ups/s\n")
               .arg(100.0 * totalCpu / elapsed, 0, 'f', 4)
               .arg(totalRuns / elapsed, 0, 'f', 2);
    out << QStringLiteral("  whole process (fake servers included): %1 % of a core\n")
               .arg(100.0 * processCpu / elapsed, 0, 'f', 3);
    out.flush();

    if (commands > 0) {
        std::vector<double> delays;
        Session *raw = sessions.front().get();
        for (int i = 0; i < commands; ++i) {
            raw->output.clear();
            runFor(7); // not in step with any loop
            QElapsedTimer timer;
            timer.start();
            raw->ssh->executeCommand(QStringLiteral("SESSION get aliases\r\n"));
            if (!waitForOutput(raw->ssh.get(), [raw] { return raw->output.contains("+OK"); }, 5000)) {
                out << "no reply within 5 s\n";
                return 1;
            }
            delays.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(delays.begin(), delays.end());
        out << QStringLiteral("command to reply (%1 commands): p50 %2 ms, p90 %3 ms, max %4 ms\n")
                   .arg(commands)
                   .arg(delays[delays.size() / 2], 0, 'f', 2)
                   .arg(delays[delays.size() * 9 / 10], 0, 'f', 2)
                   .arg(delays.back(), 0, 'f', 2);
    }
    for (auto &session : sessions)
        session->ssh->disconnectFromHost();
    sessions.clear();
    QSshSocket::sshFinalize();
    return 0;
}
