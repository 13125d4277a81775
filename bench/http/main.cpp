// bench_http: the remote-control server's listener beside nginx, both on
// 127.0.0.1 over one folder, driven by wrk.
//
// Starts camvox-webserve (beside this program) twice, one serving the
// folder and one with the remote-control API, and nginx (Debian
// nginx-light; private configuration, pid file and logs in a temporary
// folder) at free ports, all with their output thrown away (a server whose
// diagnostics fill a pipe nobody reads would be measured waiting on it).
// Each row runs wrk (10 s unless --seconds says otherwise) against Camvox
// and then nginx, --runs times (3 unless told), and prints the medians of
// requests per second with the p50 and p99 latency of the median run, and
// the Camvox/nginx ratio of every run as min/median/max.
// Rows: 1, 10 and 50 keep-alive connections on a 1 KiB and a 64 KiB file;
// the 1 KiB file with "Connection: close" at 10 and 50; 10 connections while
// 100 idle ones are held open; the remote-control command
// request=queryPauseStatus with Basic authorisation, keep-alive and with
// "Connection: close", at 10 and 50, beside nginx's fixed reply of the same
// text (a "return 200"). Servers are stopped by their PIDs at the end.
// The command rows with "Connection: close" are driven by this program's
// own client instead (one thread per connection: connect, send, read to the
// end, close), for Camvox and nginx alike: Camvox ends such a reply at the
// close, without a length, and wrk counts every reply that ends so as a
// read error and reconnects twice, opening and closing one connection more
// per request (wrk issue 462), so the row measured two connections per
// counted request.
// `bash scripts/setup.sh --bench` installs nginx-light and wrk.
//
// --flood S instead: what an outsider without the password can make the
// server do. The API server writes its log (camvox-webserve --log, under a
// private data root); wrk sends requests without a password for S seconds
// from 10 connections, then wrong passwords for S/2 seconds; the bench
// prints the log's growth and the rate of requests, and the password
// checks answered per second (every answer to a wrong password is one
// guess).
//
// --only TEXT runs only the rows whose name contains TEXT.
//
//   bench_http [--seconds 10] [--runs 3] [--only TEXT]
//   bench_http --flood 60

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

QTextStream out(stdout);

struct Figures
{
    double requestsPerSecond = 0;
    qint64 requests = 0;
    qint64 notOk = 0; // answers other than 2xx and 3xx
    QString p50 = QStringLiteral("-");
    QString p99 = QStringLiteral("-");
};

quint16 freePort(const QList<quint16> &taken)
{
    for (;;) {
        QTcpServer probe;
        probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
        if (!taken.contains(probe.serverPort()))
            return probe.serverPort();
    }
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool waitUntilServing(quint16 port)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        if (probe.waitForConnected(100))
            return true;
        QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    }
    return false;
}

Figures runWrk(const QString &wrk, const QString &url, int connections, int seconds, const QStringList &extra = {})
{
    QProcess process;
    QStringList arguments = {QStringLiteral("-t"), QString::number(qMin(connections, 4)), QStringLiteral("-c"),
                             QString::number(connections), QStringLiteral("-d"), QStringLiteral("%1s").arg(seconds),
                             QStringLiteral("--latency")};
    arguments << extra << url;
    process.start(wrk, arguments);
    process.waitForFinished(seconds * 1000 + 60000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    Figures figures;
    auto number = [&text](const QString &pattern) {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
        return match.hasMatch() ? match.captured(1) : QString();
    };
    figures.requestsPerSecond = number(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).toDouble();
    figures.requests = number(QStringLiteral("\\n\\s+(\\d+) requests in")).toLongLong();
    figures.notOk = number(QStringLiteral("Non-2xx or 3xx responses:\\s+(\\d+)")).toLongLong();
    const QString p50 = number(QStringLiteral("\\n\\s+50%\\s+(\\S+)"));
    const QString p99 = number(QStringLiteral("\\n\\s+99%\\s+(\\S+)"));
    if (!p50.isEmpty())
        figures.p50 = p50;
    if (!p99.isEmpty())
        figures.p99 = p99;
    return figures;
}

QString latencyText(qint64 microseconds)
{
    return microseconds < 1000 ? QStringLiteral("%1us").arg(double(microseconds), 0, 'f', 2)
                               : QStringLiteral("%1ms").arg(microseconds / 1000.0, 0, 'f', 2);
}

// One request per connection, `connections` at a time, for `seconds`: each
// thread connects, sends the request, reads until the server closes, and
// closes. A reply counts when it starts with a 2xx or 3xx status line.
Figures runCloseClient(quint16 port, const QByteArray &request, int connections, int seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::vector<qint64>> latencies(static_cast<size_t>(connections));
    std::atomic<qint64> notOk{0};
    std::vector<std::thread> threads;
    const Clock::time_point started = Clock::now();
    for (int i = 0; i < connections; ++i) {
        threads.emplace_back([&, i] {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            char buffer[16384];
            while (Clock::now() < end) {
                const Clock::time_point begin = Clock::now();
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                if (fd < 0)
                    return;
                bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                          && ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size();
                QByteArray head;
                while (ok) {
                    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                    if (got <= 0) {
                        ok = got == 0;
                        break;
                    }
                    if (head.size() < 12)
                        head.append(buffer, int(qMin<ssize_t>(got, 12)));
                }
                ::close(fd);
                if (ok && (head.startsWith("HTTP/1.1 2") || head.startsWith("HTTP/1.1 3")))
                    latencies[size_t(i)].push_back(
                        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin).count());
                else
                    ++notOk;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    std::vector<qint64> all;
    for (const std::vector<qint64> &some : latencies)
        all.insert(all.end(), some.begin(), some.end());
    std::sort(all.begin(), all.end());
    Figures figures;
    figures.requests = qint64(all.size());
    figures.notOk = notOk.load();
    figures.requestsPerSecond = elapsed > 0 ? all.size() / elapsed : 0;
    if (!all.empty()) {
        figures.p50 = latencyText(all[all.size() / 2]);
        figures.p99 = latencyText(all[std::min(all.size() - 1, all.size() * 99 / 100)]);
    }
    return figures;
}

struct IdleConnections
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    IdleConnections(quint16 port, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
            socket->waitForConnected(2000);
            sockets.push_back(std::move(socket));
        }
    }
};

QString findProgram(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// A server process whose output goes nowhere, stopped by its PID.
struct Server
{
    QProcess process;
    Server(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
    {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        if (!environment.isEmpty())
            process.setProcessEnvironment(environment);
        process.start(program, arguments);
    }
    ~Server()
    {
        process.terminate();
        process.waitForFinished(10000);
    }
};

struct Row
{
    QString name;
    QString camvoxUrl;
    QString nginxUrl;
    int connections = 10;
    QStringList camvoxExtra;
    QStringList nginxExtra;
    quint16 idleOn = 0; // camvox port that gets 100 idle connections
    quint16 nginxIdleOn = 0;
    // Driven by runCloseClient with these requests instead of wrk.
    QByteArray camvoxRequest;
    QByteArray nginxRequest;
};

quint16 portOf(const QString &url)
{
    return quint16(QUrl(url).port());
}

Figures runRow(const QString &wrk, const Row &row, bool camvox, int seconds)
{
    if (!row.camvoxRequest.isEmpty())
        return runCloseClient(portOf(camvox ? row.camvoxUrl : row.nginxUrl), camvox ? row.camvoxRequest : row.nginxRequest,
                              row.connections, seconds);
    return runWrk(wrk, camvox ? row.camvoxUrl : row.nginxUrl, row.connections, seconds,
                  camvox ? row.camvoxExtra : row.nginxExtra);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void runRows(const QString &wrk, const QList<Row> &rows, int seconds, int runs)
{
    out << qSetFieldWidth(38) << Qt::left << "case" << qSetFieldWidth(0)
        << "   camvox/s       p50       p99 |    nginx/s       p50       p99 | ratio min/median/max\n";
    for (const Row &row : rows) {
        std::vector<Figures> camvox;
        std::vector<Figures> nginx;
        std::vector<double> ratios;
        for (int run = 0; run < runs; ++run) {
            {
                std::unique_ptr<IdleConnections> idle;
                if (row.idleOn)
                    idle = std::make_unique<IdleConnections>(row.idleOn, 100);
                camvox.push_back(runRow(wrk, row, true, seconds));
            }
            {
                std::unique_ptr<IdleConnections> idle;
                if (row.nginxIdleOn)
                    idle = std::make_unique<IdleConnections>(row.nginxIdleOn, 100);
                nginx.push_back(runRow(wrk, row, false, seconds));
            }
            const double anchor = nginx.back().requestsPerSecond;
            ratios.push_back(anchor > 0 ? camvox.back().requestsPerSecond / anchor : 0);
        }
        auto medianRun = [](std::vector<Figures> figures) {
            std::sort(figures.begin(), figures.end(),
                      [](const Figures &a, const Figures &b) { return a.requestsPerSecond < b.requestsPerSecond; });
            return figures[figures.size() / 2];
        };
        // A figure counts only when every answer was a success: an error page
        // is short and would be measured as a fast reply.
        qint64 camvoxFailed = 0;
        qint64 nginxFailed = 0;
        for (const Figures &figures : camvox)
            camvoxFailed += figures.notOk;
        for (const Figures &figures : nginx)
            nginxFailed += figures.notOk;
        if (camvoxFailed > 0 || nginxFailed > 0)
            out << "  " << row.name << ": answers other than 2xx/3xx: camvox " << camvoxFailed << ", nginx "
                << nginxFailed << " (the row's figures are not valid)\n";
        const Figures c = medianRun(camvox);
        const Figures n = medianRun(nginx);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        out << qSetFieldWidth(38) << Qt::left << row.name << qSetFieldWidth(0)
            << QString::asprintf(" %10.0f %9s %9s | %10.0f %9s %9s | %4.2f/%4.2f/%4.2f\n", c.requestsPerSecond,
                                 qPrintable(c.p50), qPrintable(c.p99), n.requestsPerSecond, qPrintable(n.p50),
                                 qPrintable(n.p99), *low, median(ratios), *high)
            << Qt::flush;
    }
}

int flood(const QString &wrk, const QString &webserve, const QString &www, const QString &scratch, int seconds)
{
    const QString password = QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
    const quint16 port = freePort({});
    const QString root = scratch + QStringLiteral("/root");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CAMVOX_WEBSERVE_PASSWORD"), password);
    environment.insert(QStringLiteral("CAMVOX_DATA_ROOT"), root);
    environment.insert(QStringLiteral("HOME"), root);
    Server server(webserve, {QStringLiteral("--log"), www, QString::number(port)}, environment);
    if (!waitUntilServing(port)) {
        QTextStream(stderr) << "bench_http: the server did not start\n";
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/?request=pause").arg(port);
    out << "bench_http --flood: camvox-webserve --log (pid " << server.process.processId() << "), 10 connections from 127.0.0.1\n";
    const qint64 before = folderBytes(root);
    const Figures unauthenticated = runWrk(wrk, url, 10, seconds);
    const qint64 afterFlood = folderBytes(root);
    out << QString::asprintf("no password, %d s: %.0f requests/s (%lld answered), log grew by %.1f KB\n", seconds,
                             unauthenticated.requestsPerSecond, unauthenticated.requests, (afterFlood - before) / 1024.0)
        << Qt::flush;
    const int guessing = qMax(1, seconds / 2);
    const QString wrong = QStringLiteral("Authorization: Basic ") + QString::fromLatin1(QByteArray("raviz:wrong-guess").toBase64());
    const Figures guesses = runWrk(wrk, url, 10, guessing,
                                   {QStringLiteral("-H"), wrong, QStringLiteral("--timeout"), QStringLiteral("60s")});
    const qint64 afterGuessing = folderBytes(root);
    out << QString::asprintf("wrong passwords, %d s: %lld checked (%.2f guesses/s), log grew by %.1f KB\n", guessing,
                             guesses.notOk, double(guesses.notOk) / guessing, (afterGuessing - afterFlood) / 1024.0)
        << Qt::flush;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    auto option = [&arguments](const char *name, int fallback) {
        const int at = arguments.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < arguments.size() ? qMax(1, arguments.at(at + 1).toInt()) : fallback;
    };
    const int seconds = option("--seconds", 10);
    const int runs = option("--runs", 3);
    const int floodSeconds = option("--flood", 0);
    const int onlyAt = arguments.indexOf(QLatin1String("--only"));
    const QString only = onlyAt > 0 && onlyAt + 1 < arguments.size() ? arguments.at(onlyAt + 1) : QString();

    const QString nginx = findProgram(QStringLiteral("nginx"));
    const QString wrk = findProgram(QStringLiteral("wrk"));
    const QString webserve = QCoreApplication::applicationDirPath() + QStringLiteral("/camvox-webserve");
    if (nginx.isEmpty() || wrk.isEmpty() || !QFile::exists(webserve)) {
        QTextStream(stderr) << "bench_http needs nginx, wrk and camvox-webserve"
                            << " (bash scripts/setup.sh --bench installs nginx-light and wrk)\n";
        return 1;
    }

    QTemporaryDir scratch;
    const QString www = scratch.filePath(QStringLiteral("www"));
    QDir().mkpath(www);
    QDir().mkpath(scratch.filePath(QStringLiteral("nginx/logs")));
    writeFile(www + QStringLiteral("/small.bin"), QByteArray(1024, 's'));
    writeFile(www + QStringLiteral("/large.bin"), QByteArray(65536, 'l'));
    // nginx's workers run as an unprivileged user: they must be able to reach
    // and read the served files (a private temporary folder would have them
    // answer 403 to every file request, a short reply measured as a fast one).
    const QFileDevice::Permissions reach = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther;
    QFile::setPermissions(scratch.path(), reach);
    QFile::setPermissions(www, reach | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    for (const QString &file : {QStringLiteral("/small.bin"), QStringLiteral("/large.bin")})
        QFile::setPermissions(www + file, readable);
    if (floodSeconds > 0)
        return flood(wrk, webserve, www, scratch.path(), floodSeconds);

    const QString password = QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
    const QByteArray basic = "Basic " + QByteArray("raviz:" + password.toUtf8()).toBase64();
    const quint16 camvoxPort = freePort({});
    const quint16 nginxPort = freePort({camvoxPort});
    const quint16 remotePort = freePort({camvoxPort, nginxPort});

    const QString prefix = scratch.filePath(QStringLiteral("nginx"));
    const QString config = QStringLiteral(
        "daemon off;\nworker_processes auto;\npid %1/nginx.pid;\nerror_log %1/logs/error.log;\n"
        "events { worker_connections 1024; }\n"
        "http {\n  access_log off;\n  client_body_temp_path %1/body;\n  proxy_temp_path %1/proxy;\n"
        "  fastcgi_temp_path %1/fastcgi;\n  uwsgi_temp_path %1/uwsgi;\n  scgi_temp_path %1/scgi;\n"
        "  keepalive_requests 1000000;\n"
        "  server {\n    listen 127.0.0.1:%2;\n    root %3;\n    location / { }\n"
        "    location = /fixed { default_type text/plain; return 200 \"/?request=queryPauseStatus isPaused=0\\r\\n\"; }\n"
        "  }\n}\n")
                               .arg(prefix)
                               .arg(nginxPort)
                               .arg(www);
    writeFile(prefix + QStringLiteral("/nginx.conf"), config.toUtf8());

    Server camvoxServer(webserve, {www, QString::number(camvoxPort)});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CAMVOX_WEBSERVE_PASSWORD"), password);
    Server remoteServer(webserve, {www, QString::number(remotePort)}, environment);
    Server nginxServer(nginx, {QStringLiteral("-p"), prefix, QStringLiteral("-c"), prefix + QStringLiteral("/nginx.conf"),
                               QStringLiteral("-e"), prefix + QStringLiteral("/logs/error.log")});
    if (!waitUntilServing(camvoxPort) || !waitUntilServing(nginxPort) || !waitUntilServing(remotePort)) {
        QTextStream(stderr) << "bench_http: a server did not start\n";
        return 1;
    }

    out << "bench_http: " << seconds << " s per case, " << runs << " runs, wrk --latency; camvox-webserve pids "
        << camvoxServer.process.processId() << " and " << remoteServer.process.processId() << ", nginx pid "
        << nginxServer.process.processId() << "\n";
    const QString camvoxBase = QStringLiteral("http://127.0.0.1:%1").arg(camvoxPort);
    const QString nginxBase = QStringLiteral("http://127.0.0.1:%1").arg(nginxPort);
    const QStringList close = {QStringLiteral("-H"), QStringLiteral("Connection: close")};
    const QStringList authorised = {QStringLiteral("-H"), QStringLiteral("Authorization: ") + QString::fromLatin1(basic)};
    const QString command = QStringLiteral("http://127.0.0.1:%1/?request=queryPauseStatus").arg(remotePort);
    QList<Row> rows;
    for (const QString &file : {QStringLiteral("/small.bin"), QStringLiteral("/large.bin")}) {
        for (const int connections : {1, 10, 50}) {
            rows << Row{QStringLiteral("%1 KiB, %2 connections").arg(file == QLatin1String("/small.bin") ? 1 : 64).arg(connections),
                        camvoxBase + file, nginxBase + file, connections, {}, {}, 0, 0};
        }
    }
    for (const int connections : {10, 50}) {
        rows << Row{QStringLiteral("1 KiB, close, %1").arg(connections), camvoxBase + QStringLiteral("/small.bin"),
                    nginxBase + QStringLiteral("/small.bin"), connections, close, close, 0, 0};
    }
    rows << Row{QStringLiteral("1 KiB, 10 beside 100 idle"), camvoxBase + QStringLiteral("/small.bin"),
                nginxBase + QStringLiteral("/small.bin"), 10, {}, {}, camvoxPort, nginxPort};
    for (const int connections : {10, 50}) {
        rows << Row{QStringLiteral("queryPauseStatus, Basic, %1").arg(connections), command,
                    nginxBase + QStringLiteral("/fixed"), connections, authorised, {}, 0, 0};
    }
    const QByteArray closing = "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";
    for (const int connections : {10, 50}) {
        rows << Row{QStringLiteral("queryPauseStatus, Basic, close, %1").arg(connections), command,
                    nginxBase + QStringLiteral("/fixed"), connections, {}, {}, 0, 0,
                    "GET /?request=queryPauseStatus HTTP/1.1\r\nAuthorization: " + basic + "\r\n" + closing,
                    "GET /fixed HTTP/1.1\r\n" + closing};
    }
    if (!only.isEmpty())
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&only](const Row &row) { return !row.name.contains(only); }),
                   rows.end());
    runRows(wrk, rows, seconds, runs);
    return 0;
}
