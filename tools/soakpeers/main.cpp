// camvox-soakpeers: the fakes of the soak in a process of their own. Every
// group's microphone system (of a brand from the line-up, or a black hole)
// and one fake camera listen on 127.0.0.1 (or the --address given, any of
// 127.0.0.0/8) at ephemeral ports (several groups of one brand share the
// address, so the makers' own ports cannot be used); the first output line
// names them, then each command on standard input gets one JSON line on
// standard output:
//
//   camvox-soakpeers --groups N --black-holed K --silent S
//                   --first-device-id D --camera-password P --address A
//                                 (defaults 25, 0, 0, 201, "soak", 127.0.0.1)
// The first S groups are live but never talk.
//
// First line:
//   {"ready":true,"camera":{"host":"127.0.0.1","port":<p>},
//    "groups":[{"index","deviceId","brandText","targetKey","variant","host",
//               "port","channels","blackHoled","cameraAccount","polled",
//               ...extra keys below}, ...]}
//   or {"ready":false,"error":"..."} (exit code 1; 2 for a bad command line).
// Extra keys of a group:
//   "brand"        short brand name, as in the report's samples
//   "transport"    "tcp", "udp", "ws", "wss", "http", "https", "ssh", "telnet"
//   "pollMs"       the handler's poll period for polled brands, else 0
//   "micUsername", "micPassword"
//                  the device account the group needs; empty means the
//                  handler's own default. Biamp: "default" and the camera
//                  password; Bosch CCS: "soak<deviceId>" and the camera
//                  password (one account per CCS group: groups on one
//                  address that share an account share a Bosch log-in).
//   "talkList"     the channels the group's talkers take, in order (empty
//                  for a black-holed group)
//   "endings"      the ways its device can end its link (empty for a
//                  black-holed group): "close", "reset", "drop",
//                  "invalid-text", "shell-exit", "session-end", "silent",
//                  "restart" (see SoakMicPeer)
// Audio-Technica fakes announce multicast port 0, so the engine joins no
// multicast group; their talkers come as camera-control notices over TCP.
//
// Commands:
//   talk <periodMs>  every live group changes its talker every period
//                    (starts spread evenly over the period)   {"ok":true}
//   quiet            all talkers end, no more changes          {"ok":true}
//   report           {"samples":[{"deviceId","brand","polled","ms","preset"}],
//                     "missed","wrong","cameraRequests",
//                     "late","repeated","cancelled","pending",
//                     "missedByBrand":{"<brand>":n}}, then cleared (pending
//                    changes stay). Beyond the three fixed counts:
//                      late       preset commands of changes already counted
//                                 missed or cancelled (not counted as wrong)
//                      repeated   the group's last settled preset sent again
//                                 (not counted as wrong)
//                      cancelled  changes still pending when "quiet" ended
//                                 the talker (not counted as missed)
//                      pending    changes still waiting for their command
//   end <group> <way>
//                    the group's device ends its link that way (a way of
//                    its "endings"); a silent one stays silent until
//                    "back", a restart is back after "downMs"
//                                         {"ok":true,"atMs"[,"downMs"]}
//   back <group>     the silent device answers again  {"ok":true,"atMs"}
//   quit             {"ok":true}, exit 0
//   anything else    {"error":"..."}
// End of standard input ends the program (exit 0). Times are on this
// process's clock; a sample's ms is the camera's arrival of the group's
// expected preset minus the time the fake made the talker change.
//
// Nothing else goes to standard output; messages go to standard error
// (debug messages only with --verbose). No account value is ever written
// to standard error.
#include "SoakPeerHost.h"
#include "SoakStdinReader.h"
#include "ToolAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool g_verbose = false;

void messages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (!g_verbose && (type == QtDebugMsg || type == QtInfoMsg))
        return;
    std::fprintf(stderr, "camvox-soakpeers: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// One JSON line on standard output, flushed; false when the reader is gone.
bool writeLine(const QJsonObject &object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    if (std::fwrite(line.constData(), 1, size_t(line.size()), stdout) != size_t(line.size()))
        return false;
    return std::fflush(stdout) == 0;
}

QJsonObject notReady(const QString &reason)
{
    QJsonObject o;
    o.insert(QStringLiteral("ready"), false);
    o.insert(QStringLiteral("error"), reason);
    return o;
}

bool intOption(const QCommandLineParser &parser, const QCommandLineOption &option, int *value)
{
    bool ok = false;
    const int parsed = parser.value(option).toInt(&ok, 10);
    if (ok)
        *value = parsed;
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    // A closed standard input reads as an empty one (and no socket made
    // later can take its place).
    if (::fcntl(0, F_GETFD) == -1) {
        const int empty = ::open("/dev/null", O_RDONLY);
        if (empty > 0) {
            ::dup2(empty, 0);
            ::close(empty);
        }
    }
    // A vanished reader must not kill the process in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(messages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-soakpeers"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The soak's fake microphone systems (every maker's) and one fake camera on an address of\n"
        "127.0.0.0/8 at free ports, for the soak benchmark. The first line on standard output\n"
        "names them (JSON); then each command on standard input gets one JSON line.\n"
        "\n"
        "Commands on standard input, one a line:\n"
        "  talk <periodMs>  every live group changes its talker every period\n"
        "  quiet            all talkers end, no more changes\n"
        "  report           latency samples and counts since the last report\n"
        "  quit             end\n"
        "\n"
        "tools/soakpeers/self-check.sh shows a run."));
    parser.addHelpOption();
    const QCommandLineOption groupsOption(QStringLiteral("groups"), QStringLiteral("Number of groups (default 25)."),
                                          QStringLiteral("n"), QStringLiteral("25"));
    const QCommandLineOption blackOption(QStringLiteral("black-holed"),
                                         QStringLiteral("How many of the last groups are black-holed (default 0)."),
                                         QStringLiteral("k"), QStringLiteral("0"));
    const QCommandLineOption silentOption(QStringLiteral("silent"),
                                          QStringLiteral("How many of the first groups never talk (default 0)."),
                                          QStringLiteral("s"), QStringLiteral("0"));
    const QCommandLineOption firstOption(QStringLiteral("first-device-id"),
                                         QStringLiteral("Device id of group 0 (default 201)."), QStringLiteral("id"),
                                         QStringLiteral("201"));
    const QCommandLineOption passwordOption(QStringLiteral("camera-password"),
                                            QStringLiteral("Camera password of the groups (default \"soak\")."),
                                            QStringLiteral("password"), QStringLiteral("soak"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("Debug messages on standard error."));
    const QCommandLineOption addressOption = ToolAddress::addressOption();
    parser.addOptions({groupsOption, blackOption, silentOption, firstOption, passwordOption, verboseOption,
                       addressOption});
    if (!parser.parse(QCoreApplication::arguments())) {
        writeLine(notReady(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 0;
    }
    g_verbose = parser.isSet(verboseOption);

    SoakPeerHost::Options options;
    options.cameraPassword = parser.value(passwordOption);
    if (!intOption(parser, groupsOption, &options.groups) || !intOption(parser, blackOption, &options.blackHoled)
        || !intOption(parser, silentOption, &options.silent) || !intOption(parser, firstOption, &options.firstDeviceId)) {
        writeLine(notReady(QStringLiteral("numbers expected for --groups, --black-holed, --silent and --first-device-id")));
        return 2;
    }
    QString error;
    if (!ToolAddress::parseAddress(parser.value(addressOption), &options.address, &error)) {
        qWarning("%s", qPrintable(error));
        writeLine(notReady(error));
        return 2;
    }
    if (!SoakPeerHost::validate(options, &error)) {
        writeLine(notReady(error));
        return 2;
    }

    SoakPeerHost host(options);
    if (!host.start(&error)) {
        qWarning("not ready: %s", qPrintable(error));
        writeLine(notReady(error));
        return 1;
    }
    if (!writeLine(host.readyObject()))
        return 1;

    bool quitting = false;
    SoakStdinReader input;
    QObject::connect(&input, &SoakStdinReader::lineRead, &host, [&host, &quitting](const QByteArray &line) {
        if (quitting)
            return;
        const QString text = QString::fromUtf8(line).trimmed();
        bool quit = false;
        const QJsonObject answer = host.execute(text, &quit);
        if (!writeLine(answer)) {
            quitting = true;
            QCoreApplication::exit(0);
            return;
        }
        if (quit) {
            quitting = true;
            QCoreApplication::exit(0);
        }
    });
    QObject::connect(&input, &SoakStdinReader::endOfInput, &host, [&quitting]() {
        if (!quitting)
            QCoreApplication::exit(0);
        quitting = true;
    });
    return app.exec();
}
