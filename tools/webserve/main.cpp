// camvox-webserve: serves a folder over HTTP on 127.0.0.1 with the
// remote-control server's listener and its static file controller as the
// root handler, to try the server by hand (curl, a browser) or to measure it
// (bench_http).
//
//   camvox-webserve <folder> <port> [--log]
//
// With --log it writes the program's log as the program does (level
// "MAJOR MSG", a dated file in the log folder under CAMVOX_DATA_ROOT), so
// what peers can make the server log can be measured (bench_http --flood).
//
// Prints "listening on 127.0.0.1:<port>" once it accepts connections and
// runs until it is stopped (SIGINT or SIGTERM).
//
// With CAMVOX_WEBSERVE_PASSWORD set, the root handler is the remote-control
// API instead (RequestMapper: account "raviz" with that password; its
// static pages come from the application's default settings), so its
// commands can be tried and measured. The password is read from the
// environment so that it never shows in a process list.

#include "foundation/Util.h"
#include "remote/HttpListener.h"
#include "remote/RequestMapper.h"
#include "remote/StaticFileController.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <csignal>

namespace {
void quit(int)
{
    QCoreApplication::quit();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    const bool logging = arguments.size() == 4 && arguments.at(3) == QLatin1String("--log");
    if (arguments.size() != 3 && !logging) {
        err << "usage: camvox-webserve <folder> <port> [--log]\n";
        return 2;
    }
    if (logging) {
        QDir().mkpath(Util::logFolder());
        TraceHub *hub = TraceHub::getSysTraceHub();
        hub->setLogLevel(TraceHub::MAJOR_MSG);
        hub->setLogger(new AutoSerialFileLogger(Util::logFileTemplate()));
        hub->startLog();
    }
    const QString folder = QDir(arguments.at(1)).absolutePath();
    bool ok = false;
    const uint port = arguments.at(2).toUInt(&ok);
    if (!QDir(folder).exists() || !ok || port > 65535) {
        err << "camvox-webserve: no such folder or a bad port\n";
        return 2;
    }
    // The controller reads its options from settings: a private file here.
    QTemporaryDir scratch;
    QSettings options(scratch.filePath(QStringLiteral("options.ini")), QSettings::IniFormat);
    options.setValue(QStringLiteral("path"), folder);
    tideweb::StaticFileController controller(&options);
    const QString password = qEnvironmentVariable("CAMVOX_WEBSERVE_PASSWORD");
    RequestMapper mapper(nullptr, {{QStringLiteral("raviz"), password}});
    tideweb::HttpRequestHandler *root = &controller;
    if (!password.isEmpty())
        root = &mapper;
    tideweb::HttpListener listener(root, nullptr);
    tideweb::HttpServerConfig config;
    config.address = QHostAddress(QHostAddress::LocalHost);
    listener.setConfig(config);
    if (!listener.listen(quint16(port))) {
        err << "camvox-webserve: cannot listen: " << listener.errorString() << "\n";
        return 1;
    }
    std::signal(SIGINT, quit);
    std::signal(SIGTERM, quit);
    QTextStream(stdout) << "listening on 127.0.0.1:" << listener.serverPort() << "\n" << Qt::flush;
    const int code = app.exec();
    listener.close();
    if (logging)
        TraceHub::getSysTraceHub()->stopLog();
    return code;
}
