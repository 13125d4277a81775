// camvox-fakeclearone: a fake ClearOne system on an address of 127.0.0.0/8,
// for trying the program or the ClearOne handlers by hand: telnet (Converge
// Pro 2, the port the program dials is 23) or BMA360D TCP (port 3603). The
// options and the commands typed on standard input are in kDescription
// (what --help prints). Every line received from the program is printed
// with its time; the telnet password is printed masked.

#include "FakeClearOneTcp.h"
#include "FakeClearOneTelnet.h"
#include "SoakStdinReader.h"
#include "ToolAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <memory>

namespace {

// The ports the program dials for ClearOne: telnet, and the BMA360D's TCP.
constexpr quint16 kTelnetPort = 23;
// Taken in tcp mode when --port is not given; telnet mode takes the constant above.
constexpr quint16 kTcpPort = 3603;

// The command list here is plain text, separate from the code: a command added to or changed in
// runLine below must be changed here too.
const char *const kDescription =
    "A fake ClearOne system on an address of 127.0.0.0/8: telnet (Converge Pro 2;\n"
    "the program dials port 23) or BMA360D TCP (port 3603). The port is the one\n"
    "the program dials for the mode unless --port says otherwise.\n"
    "\n"
    "Commands on standard input, one a line:\n"
    "  beam <ch> [<ch> ...]   a talker at these channels (from 0): telnet sends a beam\n"
    "                         report (channel n is unit n / 12, beam n % 12); tcp\n"
    "                         answers the next beam queries with these beams\n"
    "  beam none              no beam active (the talker stops)\n"
    "  mute on|off            tcp: the mute state answered to \"MUTE 1 V\"\n"
    "  raw <text>             any text, sent as it is (\\r, \\n understood)\n"
    "  quit                   end\n"
    "\n"
    "Example: camvox-fakeclearone --mode tcp --address 127.0.0.3, then type: beam 0";

// A typed command is a single line and cannot contain a line end, so the two characters backslash
// and r stand for a carriage return, and backslash and n for a line feed. The five typed
// characters A\r\n become three bytes. Other backslash sequences stay as typed.
QByteArray unescape(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace("\\r", "\r");
    out.replace("\\n", "\n");
    return out;
}

// Reads the channels after the verb, which is word 0. Words that are no number or lie outside 0 to
// 127 are dropped without a message: "beam 3 x 200" gives just 3. "beam none" depends on this,
// since "none" is dropped like any other word and the empty list means no beam. Order and
// duplicates are kept.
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
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    const QCommandLineOption modeOption(QStringLiteral("mode"), QStringLiteral("telnet or tcp."),
                                        QStringLiteral("mode"), QStringLiteral("telnet"));
    // It has no default value because the default depends on the mode; isSet() decides below
    // whether the text is parsed at all.
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port (default 23 for telnet, 3603 for tcp, as the program "
                                                       "dials; 0: any free port)."),
                                        QStringLiteral("port"));
    const QCommandLineOption addressOption = ToolAddress::addressOption();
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
    parser.addOptions({modeOption, addressOption, portOption, userOption, passwordOption, unitsOption,
                       labelledOption, bannerOption, echoOption, stackOption, nameOption, cutsOption, gapOption});
    // Ends the program itself for --help or an unknown option, before anything is created.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString mode = parser.value(modeOption).toLower();
    if (mode != QLatin1String("telnet") && mode != QLatin1String("tcp")) {
        err << "camvox-fakeclearone: unknown mode " << mode << " (telnet or tcp)" << Qt::endl;
        return 2;
    }
    const bool telnetMode = mode == QLatin1String("telnet");
    QHostAddress address;
    // Preset from the mode and overwritten only by a --port that parses, so without the option it
    // stays 23 or 3603.
    quint16 port = telnetMode ? kTelnetPort : kTcpPort;
    QString error;
    // The address is checked first, and the || stops there if it is bad, so error always describes
    // the option that was refused. Exit code 2 is used for a bad command line, 1 for a failed
    // listen.
    if (!ToolAddress::parseAddress(parser.value(addressOption), &address, &error)
        || (parser.isSet(portOption) && !ToolAddress::parsePort(parser.value(portOption), &port, &error))) {
        err << "camvox-fakeclearone: " << error << Qt::endl;
        return 2;
    }

    // server owns the fake. telnet and tcp are plain pointers to the same object, and exactly one
    // of them is set; runLine tests them to choose what a command does. Neither may be deleted or
    // used after server is gone.
    std::unique_ptr<FakeMicServer> server;
    FakeClearOneTelnet *telnet = nullptr;
    FakeClearOneTcp *tcp = nullptr;
    if (telnetMode) {
        telnet = new FakeClearOneTelnet;
        server.reset(telnet);
        // One of the two options is enough to replace the fake's account, and the option left out
        // is then passed as an empty string. With neither, the fake keeps its own account.
        if (parser.isSet(userOption) || parser.isSet(passwordOption))
            telnet->setAccount(parser.value(userOption), parser.value(passwordOption));
        // The labels are given out over ten units first and the list is cut afterwards, keeping
        // the first ones. The count is held to 0 to 10: "--units 12" gives ten, and a text that is
        // no number gives none.
        QList<FakeClearOneTelnet::Unit> units = FakeClearOneTelnet::tenUnits(parser.value(labelledOption).toInt());
        units = units.mid(0, qBound(0, parser.value(unitsOption).toInt(), 10));
        telnet->setUnits(units);
        // "clearone" has no branch: setBanner() is not called for it, nor for a word not listed
        // here, and the fake keeps the banner it starts with.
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
        // "5,12" gives the offsets 5 and 12, which split an answer into bytes 0 to 4, 5 to 11 and
        // the rest. Empty parts, as in "5,,12", are skipped. --gap is read only here, so it has no
        // effect without --cuts.
        if (parser.isSet(cutsOption)) {
            QList<int> cuts;
            for (const QString &part : parser.value(cutsOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
                cuts.append(part.toInt());
            tcp->setReplyCuts(cuts, parser.value(gapOption).toInt());
        }
        // This prints chunks as they arrive from the socket, not lines: one output entry may hold
        // several commands or a part of one. Only the blanks and line ends at its two ends are
        // removed.
        QObject::connect(tcp, &FakeMicServer::bytesReceived, &app, [&out](int id, const QByteArray &bytes) {
            out << FakeMicServer::clockMs() << " #" << id << " < " << QString::fromUtf8(bytes).trimmed() << Qt::endl;
        });
    }
    // Opening and closing are signals of the common base class, so one connection serves both
    // modes.
    QObject::connect(server.get(), &FakeMicServer::connectionOpened, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " open #" << id << Qt::endl;
    });
    QObject::connect(server.get(), &FakeMicServer::connectionClosed, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " closed #" << id << Qt::endl;
    });

    // Listening starts after the signals are connected, so the first connection is reported as
    // well.
    if (!server->listen(address, port)) {
        err << "camvox-fakeclearone: " << ToolAddress::listenFailure(address, port, server->listenError()) << Qt::endl;
        return 1;
    }
    // Address and port are read back from the server, because with "--port 0" the number is chosen
    // while binding.
    out << "camvox-fakeclearone (" << (telnetMode ? "telnet" : "tcp") << ") listening on "
        << server->address().toString() << ':' << server->port() << Qt::endl;

    // Carries out one typed line and returns the text to print. An empty string means print
    // nothing, as for a blank line or "quit". Only the verb is lowered; the arguments keep their
    // case, which "raw" needs.
    auto runLine = [&](const QString &line) -> QString {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return QString();
        const QString verb = words.first().toLower();
        if (verb == QLatin1String("beam")) {
            const QList<int> channels = channelsOf(words);
            if (telnet) {
                // The report has to reach the unit of the highest channel: channels 5 and 30 need
                // 30 / 12 + 1 = 3 units. Starting at 1 makes "beam none" send a report for one
                // unit with no beam in it, which is how the talker stops.
                int units = 1;
                for (int channel : channels)
                    units = qMax(units, channel / 12 + 1);
                telnet->sendBeamChannels(channels, units);
            } else {
                // Nothing is sent here; the bits are stored for the beam queries that follow.
                tcp->setBeamBits(FakeClearOneTcp::bitsFor(channels));
            }
            return QStringLiteral("ok");
        }
        // Any word other than "on" unmutes. In telnet mode tcp is null, so the line falls through
        // to "unknown command".
        if (verb == QLatin1String("mute") && words.size() == 2 && tcp) {
            tcp->setMuted(words.at(1).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0);
            return QStringLiteral("ok");
        }
        if (verb == QLatin1String("raw") && words.size() > 1) {
            // The text is cut from the line itself, not joined from words, because the split drops
            // repeated blanks. The 4 covers "raw" and one blank, so further blanks before the text
            // are sent too. Blanks at the end are already gone, as the caller trims the line.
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

    SoakStdinReader input;
    // The handler uses runLine and other locals of main() by reference, which works because the
    // event loop below runs inside main().
    QObject::connect(&input, &SoakStdinReader::lineRead, server.get(), [&](const QByteArray &line) {
        const QString reply = runLine(QString::fromUtf8(line).trimmed());
        if (!reply.isEmpty())
            out << reply << Qt::endl;
    });
    return app.exec();
}
