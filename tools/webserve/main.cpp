// camvox-webserve: serves a folder over HTTP on an address of 127.0.0.0/8
// (default 127.0.0.1) with the remote-control server's listener and its
// static file controller as the root handler, to try the server by hand
// (curl, a browser) or to measure it (bench_http).
//
//   camvox-webserve [--address 127.0.0.x] [--log] <folder> <port>
//
// Prints "listening on <address>:<port>" once it accepts connections and
// runs until it is stopped (SIGINT or SIGTERM).
//
// With --log it writes the program's log as the program does (level
// "MAJOR MSG", a dated file in the log folder under CAMVOX_DATA_ROOT), so
// what peers can make the server log can be measured (bench_http --flood).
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

#include "ToolAddress.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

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
    QCoreApplication::setApplicationName(QStringLiteral("camvox-webserve"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves a folder with the remote-control server's listener and static file controller.\n"
        "With CAMVOX_WEBSERVE_PASSWORD set, answers the remote-control API instead (account\n"
        "raviz with that password). No commands on standard input; SIGINT or SIGTERM ends it."));
    parser.addHelpOption();
    const QCommandLineOption addressOption = ToolAddress::addressOption();
    parser.addOption(addressOption);
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Write the program's log (under CAMVOX_DATA_ROOT)."));
    parser.addOption(logOption);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder to serve."));
    parser.addPositionalArgument(QStringLiteral("port"), QStringLiteral("The port (0: any free port)."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: camvox-webserve [--address <address>] [--log] <folder> <port>\n";
        return 2;
    }
    QHostAddress address;
    quint16 port = 0;
    QString error;
    if (!ToolAddress::parseAddress(parser.value(addressOption), &address, &error)
        || !ToolAddress::parsePort(arguments.at(1), &port, &error)) {
        err << "camvox-webserve: " << error << "\n";
        return 2;
    }
    const QString folder = QDir(arguments.at(0)).absolutePath();
    if (!QDir(folder).exists()) {
        err << "camvox-webserve: no such folder " << folder << "\n";
        return 2;
    }
    const bool logging = parser.isSet(logOption);
    if (logging) {
        QDir().mkpath(Util::logFolder());
        TraceHub *hub = TraceHub::getSysTraceHub();
        hub->setLogLevel(TraceHub::MAJOR_MSG);
        hub->setLogger(new AutoSerialFileLogger(Util::logFileTemplate()));
        hub->startLog();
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
    config.address = address;
    listener.setConfig(config);
    if (!listener.listen(port)) {
        err << "camvox-webserve: " << ToolAddress::listenFailure(address, port, listener.errorString()) << "\n";
        return 1;
    }
    std::signal(SIGINT, quit);
    std::signal(SIGTERM, quit);
    QTextStream(stdout) << "listening on " << address.toString() << ':' << listener.serverPort() << "\n" << Qt::flush;
    const int code = app.exec();
    listener.close();
    if (logging)
        TraceHub::getSysTraceHub()->stopLog();
    return code;
}
