// bench_http: the remote-control server's listener beside nginx, both on
// 127.0.0.1 over one folder, driven by wrk with keep-alive connections.
//
// Starts camvox-webserve (beside this program) and nginx (Debian
// nginx-light; private configuration, pid file and logs in a temporary
// folder) at free ports, runs wrk for each case (10 s unless --seconds says
// otherwise) and prints requests per second, the 50th and 99th percentile
// latency and the Camvox/nginx ratio of requests per second. Cases: 1, 10
// and 50 connections on a 1 KiB and a 64 KiB file, 10 connections while
// 100 idle connections are held open, and the remote-control command
// request=queryPauseStatus with Basic authorisation (a second
// camvox-webserve with the remote-control API) beside nginx serving a small
// text file behind auth_basic (password file made with openssl passwd). Both servers are stopped by their
// PIDs at the end. `bash scripts/setup.sh --bench` installs nginx-light and
// wrk.
//
//   bench_http [--seconds 10]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

QTextStream out(stdout);

struct Figures
{
    double requestsPerSecond = 0;
    QString p50;
    QString p99;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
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

Figures runWrk(const QString &wrk, const QString &url, int connections, int seconds,
               const QStringList &extra = {})
{
    QProcess process;
    QStringList arguments = {QStringLiteral("-t"), QString::number(qMin(connections, 4)), QStringLiteral("-c"),
                             QString::number(connections), QStringLiteral("-d"),
                             QStringLiteral("%1s").arg(seconds), QStringLiteral("--latency")};
    arguments << extra << url;
    process.start(wrk, arguments);
    process.waitForFinished(seconds * 1000 + 30000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    Figures figures;
    const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).match(text);
    if (rate.hasMatch())
        figures.requestsPerSecond = rate.captured(1).toDouble();
    const QRegularExpressionMatch p50 = QRegularExpression(QStringLiteral("\\n\\s+50%\\s+(\\S+)")).match(text);
    const QRegularExpressionMatch p99 = QRegularExpression(QStringLiteral("\\n\\s+99%\\s+(\\S+)")).match(text);
    figures.p50 = p50.hasMatch() ? p50.captured(1) : QStringLiteral("-");
    figures.p99 = p99.hasMatch() ? p99.captured(1) : QStringLiteral("-");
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

void printRow(const QString &name, const Figures &camvox, const Figures &nginx)
{
    const double ratio = nginx.requestsPerSecond > 0 ? camvox.requestsPerSecond / nginx.requestsPerSecond : 0;
    out << qSetFieldWidth(34) << Qt::left << name << qSetFieldWidth(0) << QString::asprintf(" %10.0f %9s %9s | %10.0f %9s %9s | %6.2f\n", camvox.requestsPerSecond, qPrintable(camvox.p50), qPrintable(camvox.p99), nginx.requestsPerSecond, qPrintable(nginx.p50), qPrintable(nginx.p99), ratio) << Qt::flush;
}

QString findProgram(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int seconds = 10;
    const QStringList arguments = app.arguments();
    const int at = arguments.indexOf(QStringLiteral("--seconds"));
    if (at > 0 && at + 1 < arguments.size())
        seconds = qMax(1, arguments.at(at + 1).toInt());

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
    writeFile(www + QStringLiteral("/auth.txt"), QByteArray("/?request=queryPauseStatus isPaused=0\r\n"));
    const QString password = QStringLiteral("bench-%1").arg(QCoreApplication::applicationPid());
    QProcess passwd;
    passwd.start(QStringLiteral("openssl"), {QStringLiteral("passwd"), QStringLiteral("-apr1"), QStringLiteral("-stdin")});
    passwd.write(password.toUtf8() + "\n");
    passwd.closeWriteChannel();
    passwd.waitForFinished(10000);
    writeFile(scratch.filePath(QStringLiteral("htpasswd")), "raviz:" + passwd.readAllStandardOutput());
    const QByteArray basic = "Basic " + QByteArray("raviz:" + password.toUtf8()).toBase64();

    const quint16 camvoxPort = freePort();
    quint16 nginxPort = freePort();
    while (nginxPort == camvoxPort)
        nginxPort = freePort();
    quint16 remotePort = freePort();
    while (remotePort == camvoxPort || remotePort == nginxPort)
        remotePort = freePort();

    const QString prefix = scratch.filePath(QStringLiteral("nginx"));
    const QString config = QStringLiteral(
        "daemon off;\nworker_processes auto;\npid %1/nginx.pid;\nerror_log %1/logs/error.log;\n"
        "events { worker_connections 1024; }\n"
        "http {\n  access_log off;\n  client_body_temp_path %1/body;\n  proxy_temp_path %1/proxy;\n"
        "  fastcgi_temp_path %1/fastcgi;\n  uwsgi_temp_path %1/uwsgi;\n  scgi_temp_path %1/scgi;\n"
        "  keepalive_requests 1000000;\n"
        "  server {\n    listen 127.0.0.1:%2;\n    root %3;\n    location / { }\n"
        "    location = /auth.txt { auth_basic \"remote\"; auth_basic_user_file %4; }\n  }\n}\n")
                               .arg(prefix)
                               .arg(nginxPort)
                               .arg(www)
                               .arg(scratch.filePath(QStringLiteral("htpasswd")));
    writeFile(prefix + QStringLiteral("/nginx.conf"), config.toUtf8());

    QProcess camvoxServer;
    camvoxServer.start(webserve, {www, QString::number(camvoxPort)});
    QProcess remoteServer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CAMVOX_WEBSERVE_PASSWORD"), password);
    remoteServer.setProcessEnvironment(environment);
    remoteServer.start(webserve, {www, QString::number(remotePort)});
    QProcess nginxServer;
    nginxServer.start(nginx, {QStringLiteral("-p"), prefix, QStringLiteral("-c"), prefix + QStringLiteral("/nginx.conf"),
                              QStringLiteral("-e"), prefix + QStringLiteral("/logs/error.log")});
    if (!waitUntilServing(camvoxPort) || !waitUntilServing(nginxPort) || !waitUntilServing(remotePort)) {
        QTextStream(stderr) << "bench_http: a server did not start\n";
        remoteServer.terminate();
        remoteServer.waitForFinished(5000);
        camvoxServer.terminate();
        nginxServer.terminate();
        camvoxServer.waitForFinished(5000);
        nginxServer.waitForFinished(5000);
        return 1;
    }

    out << "bench_http: " << seconds << " s per case, keep-alive, wrk --latency; camvox-webserve pids "
        << camvoxServer.processId() << " and " << remoteServer.processId() << ", nginx pid "
        << nginxServer.processId() << "\n";
    out << qSetFieldWidth(34) << Qt::left << "case" << qSetFieldWidth(0)
        << "   camvox/s       p50       p99 |    nginx/s       p50       p99 |  ratio\n";
    const QString camvoxBase = QStringLiteral("http://127.0.0.1:%1").arg(camvoxPort);
    const QString nginxBase = QStringLiteral("http://127.0.0.1:%1").arg(nginxPort);
    for (const QString &file : {QStringLiteral("/small.bin"), QStringLiteral("/large.bin")}) {
        for (const int connections : {1, 10, 50}) {
            const Figures camvox = runWrk(wrk, camvoxBase + file, connections, seconds);
            const Figures other = runWrk(wrk, nginxBase + file, connections, seconds);
            printRow(QStringLiteral("%1 KiB, %2 connections").arg(file == QLatin1String("/small.bin") ? 1 : 64).arg(connections),
                     camvox, other);
        }
    }
    Figures camvoxIdle;
    Figures nginxIdle;
    {
        IdleConnections idle(camvoxPort, 100);
        camvoxIdle = runWrk(wrk, camvoxBase + QStringLiteral("/small.bin"), 10, seconds);
    }
    {
        IdleConnections idle(nginxPort, 100);
        nginxIdle = runWrk(wrk, nginxBase + QStringLiteral("/small.bin"), 10, seconds);
    }
    printRow(QStringLiteral("1 KiB, 10 beside 100 idle"), camvoxIdle, nginxIdle);
    const QStringList authorised = {QStringLiteral("-H"), QStringLiteral("Authorization: ") + QString::fromLatin1(basic)};
    const Figures remote = runWrk(wrk, QStringLiteral("http://127.0.0.1:%1/?request=queryPauseStatus").arg(remotePort),
                                  10, seconds, authorised);
    const Figures nginxAuth = runWrk(wrk, nginxBase + QStringLiteral("/auth.txt"), 10, seconds, authorised);
    printRow(QStringLiteral("queryPauseStatus, Basic, 10"), remote, nginxAuth);

    // Stopped by their PIDs (SIGTERM), then waited for.
    camvoxServer.terminate();
    remoteServer.terminate();
    nginxServer.terminate();
    remoteServer.waitForFinished(10000);
    camvoxServer.waitForFinished(10000);
    nginxServer.waitForFinished(10000);
    return 0;
}
