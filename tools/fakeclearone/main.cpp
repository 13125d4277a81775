// camvox-fakeclearone: a fake ClearOne system on a loopback port, for trying the
// program or the ClearOne handlers by hand.
//
//   camvox-fakeclearone --mode telnet --port 2323 [--user clearone --password ...]
//                       [--labelled 10] [--units 10] [--banner clearone|toomany|tesira|login]
//                       [--echo] [--stack-discovery]
//   camvox-fakeclearone --mode tcp --port 3603 [--name BMA360D-Room1] [--echo]
//                       [--cuts 5,12] [--gap 30]
//
// Then type one change per line on the standard input:
//   beam <ch> [<ch> ...]   telnet: send a beam report with these channels on
//                          (channel n is unit n / 12, beam n % 12);
//                          tcp: answer the next beam queries with these beams
//   beam none              no beam active
//   mute on|off            tcp: the mute state answered to "MUTE 1 V"
//   raw <text>             any text, sent as it is (\r, \n understood)
//   quit
// Every line received from the program is printed with its time; the
// telnet password is printed masked.

#include "FakeClearOneTcp.h"
#include "FakeClearOneTelnet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <memory>
#include <unistd.h>

namespace {

QByteArray unescape(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace("\\r", "\r");
    out.replace("\\n", "\n");
    return out;
}

QList<int> channelsOf(const QStringList &words)
{
    QList<int> channels;
    for (int i = 1; i < words.size(); ++i) {
        bool ok = false;
        const int channel = words.at(i).toInt(&ok);
        if (ok && channel >= 0 && channel < 128)
            channels.append(channel);
    }
    return channels;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-fakeclearone"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake ClearOne system on a loopback port."));
    parser.addHelpOption();
    const QCommandLineOption modeOption(QStringLiteral("mode"), QStringLiteral("telnet or tcp."),
                                        QStringLiteral("mode"), QStringLiteral("telnet"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           QStringLiteral("Loopback address (default 127.0.0.1)."),
                                           QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Accepted user name."),
                                        QStringLiteral("name"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Accepted password."),
                                            QStringLiteral("password"));
    const QCommandLineOption unitsOption(QStringLiteral("units"), QStringLiteral("Units answering (0..10)."),
                                         QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption labelledOption(QStringLiteral("labelled"), QStringLiteral("Units with a label."),
                                            QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption bannerOption(QStringLiteral("banner"),
                                          QStringLiteral("clearone, toomany, tesira or login."),
                                          QStringLiteral("banner"), QStringLiteral("clearone"));
    const QCommandLineOption echoOption(QStringLiteral("echo"), QStringLiteral("Echo received lines."));
    const QCommandLineOption stackOption(QStringLiteral("stack-discovery"),
                                         QStringLiteral("Send a stack discovery text after a refused log-in."));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Array name (tcp)."),
                                        QStringLiteral("name"), QStringLiteral("BMA360D-Room1"));
    const QCommandLineOption cutsOption(QStringLiteral("cuts"),
                                        QStringLiteral("Split every tcp answer at these byte offsets, e.g. 5,12."),
                                        QStringLiteral("offsets"));
    const QCommandLineOption gapOption(QStringLiteral("gap"), QStringLiteral("Pause between split pieces (ms)."),
                                       QStringLiteral("ms"), QStringLiteral("30"));
    parser.addOptions({modeOption, portOption, addressOption, userOption, passwordOption, unitsOption,
                       labelledOption, bannerOption, echoOption, stackOption, nameOption, cutsOption, gapOption});
    parser.process(app);

    QTextStream out(stdout);
    const QHostAddress address(parser.value(addressOption));
    if (!address.isLoopback()) {
        out << "camvox-fakeclearone: only loopback addresses are used\n";
        return 2;
    }
    const bool telnetMode = parser.value(modeOption).toLower() != QLatin1String("tcp");

    std::unique_ptr<FakeMicServer> server;
    FakeClearOneTelnet *telnet = nullptr;
    FakeClearOneTcp *tcp = nullptr;
    if (telnetMode) {
        telnet = new FakeClearOneTelnet;
        server.reset(telnet);
        if (parser.isSet(userOption) || parser.isSet(passwordOption))
            telnet->setAccount(parser.value(userOption), parser.value(passwordOption));
        QList<FakeClearOneTelnet::Unit> units = FakeClearOneTelnet::tenUnits(parser.value(labelledOption).toInt());
        units = units.mid(0, qBound(0, parser.value(unitsOption).toInt(), 10));
        telnet->setUnits(units);
        const QString banner = parser.value(bannerOption).toLower();
        if (banner == QLatin1String("toomany"))
            telnet->setBanner(FakeClearOneTelnet::Banner::TooManySessions);
        else if (banner == QLatin1String("tesira"))
            telnet->setBanner(FakeClearOneTelnet::Banner::Tesira);
        else if (banner == QLatin1String("login"))
            telnet->setBanner(FakeClearOneTelnet::Banner::LoginColon);
        telnet->setEchoLines(parser.isSet(echoOption));
        telnet->setStackDiscoveryOnFailure(parser.isSet(stackOption));
        // The second line of a log-in is the password: printed masked.
        QObject::connect(telnet, &FakeClearOneTelnet::lineReceived, &app,
                         [&out, telnet](int id, const QString &text) {
                             const bool password = telnet->lineTexts(id).size() % 2 == 0
                                                   && !telnet->isLoggedIn(id);
                             out << FakeMicServer::clockMs() << " #" << id << " < "
                                 << (password ? QStringLiteral("******") : text) << Qt::endl;
                         });
    } else {
        tcp = new FakeClearOneTcp;
        server.reset(tcp);
        tcp->setName(parser.value(nameOption));
        tcp->setEcho(parser.isSet(echoOption));
        if (parser.isSet(cutsOption)) {
            QList<int> cuts;
            for (const QString &part : parser.value(cutsOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
                cuts.append(part.toInt());
            tcp->setReplyCuts(cuts, parser.value(gapOption).toInt());
        }
        QObject::connect(tcp, &FakeMicServer::bytesReceived, &app, [&out](int id, const QByteArray &bytes) {
            out << FakeMicServer::clockMs() << " #" << id << " < " << QString::fromUtf8(bytes).trimmed() << Qt::endl;
        });
    }
    QObject::connect(server.get(), &FakeMicServer::connectionOpened, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " open #" << id << Qt::endl;
    });
    QObject::connect(server.get(), &FakeMicServer::connectionClosed, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " closed #" << id << Qt::endl;
    });

    if (!server->listen(address, static_cast<quint16>(parser.value(portOption).toUInt()))) {
        out << "camvox-fakeclearone: cannot listen on " << address.toString() << ':' << parser.value(portOption) << '\n';
        return 1;
    }
    out << "camvox-fakeclearone (" << (telnetMode ? "telnet" : "tcp") << ") listening on "
        << server->address().toString() << ':' << server->port() << Qt::endl;

    auto runLine = [&](const QString &line) -> QString {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return QString();
        const QString verb = words.first().toLower();
        if (verb == QLatin1String("beam")) {
            const QList<int> channels = channelsOf(words);
            if (telnet) {
                int units = 1;
                for (int channel : channels)
                    units = qMax(units, channel / 12 + 1);
                telnet->sendBeamChannels(channels, units);
            } else {
                tcp->setBeamBits(FakeClearOneTcp::bitsFor(channels));
            }
            return QStringLiteral("ok");
        }
        if (verb == QLatin1String("mute") && words.size() == 2 && tcp) {
            tcp->setMuted(words.at(1).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0);
            return QStringLiteral("ok");
        }
        if (verb == QLatin1String("raw") && words.size() > 1) {
            const QByteArray text = unescape(line.mid(line.indexOf(QLatin1String("raw"), 0, Qt::CaseInsensitive) + 4));
            if (telnet)
                telnet->sendText(text);
            else
                tcp->send(text);
            return QStringLiteral("ok");
        }
        if (verb == QLatin1String("quit")) {
            QCoreApplication::quit();
            return QString();
        }
        return QStringLiteral("unknown command");
    };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&]() {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        typed.append(chunk, static_cast<int>(n));
        int end;
        while ((end = typed.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(typed.left(end)).trimmed();
            typed.remove(0, end + 1);
            const QString reply = runLine(line);
            if (!reply.isEmpty())
                out << reply << Qt::endl;
        }
        if (typed.size() > 65536)
            typed.clear();
    });
    return app.exec();
}
