// camvox-fakemic: a fake microphone system on an address of 127.0.0.0/8,
// for trying the program or a handler by hand. With --maker, one maker's
// fake (MakerFake.h) at the port the program dials for that maker, its
// talker set from standard input. Without it, a scripted fake (TCP, UDP,
// WebSocket or a black hole) that speaks no maker's protocol of its own (the
// greeting and reply rules script it), at the port given. The options and
// the commands typed on standard input are in description() (what --help
// prints). The scripted fake prints every received piece with its time in
// milliseconds.

#include "BlackHoleListener.h"
#include "FakeMicServer.h"
#include "MakerFake.h"
#include "PrintableBytes.h"
#include "SoakStdinReader.h"
#include "TestCertificate.h"
#include "ToolAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// Builds the help text at run time because the list of makers comes from MakerFake::table(); only
// the text around that list is written here.
QString description()
{
    return QStringLiteral(
               "A fake microphone system on an address of 127.0.0.0/8.\n"
               "\n"
               "With --maker <name>: that maker's fake, at the port the program dials for it\n"
               "(--port changes it). It prints when the program connects and what it sends\n"
               "first. The names, the brand to choose in the add-device form, the port:\n")
        + MakerFake::table()
        + QStringLiteral(
            "\n"
            "Commands on standard input, one a line:\n"
            "  talk <n>         a talker at channel n (from 1); the talker before stops\n"
            "  quiet            no talker\n"
            "  quit             end\n"
            "\n"
            "Without --maker: a scripted fake over TCP, UDP, WebSocket (ws), secure\n"
            "WebSocket (wss, a self-signed certificate made at start) or a black hole\n"
            "(connects get no answer), at the port given. It speaks no maker's protocol by\n"
            "itself: --greeting and --reply script it, and the send command speaks for it.\n"
            "Escapes \\r, \\n, \\t and \\0 are understood in greetings, replies and sent text.\n"
            "It prints every received piece with its time in milliseconds.\n"
            "Commands on standard input, one a line:\n"
            "  send <text>      send the text to the newest connection (UDP: the last sender)\n"
            "  quit             end\n"
            "\n"
            "Examples: camvox-fakemic --maker yamaha --address 127.0.0.3, then type: talk 1\n"
            "          camvox-fakemic --kind tcp --address 127.0.0.3 --port 49280");
}

// Turns typed escapes into the bytes to send, working on the UTF-8 form. A backslash byte cannot
// occur inside a multi-byte UTF-8 character, so other text passes through whole. Typed OK\r\n is
// six characters and gives four bytes.
QByteArray unescape(const QString &text)
{
    QByteArray out;
    const QByteArray in = text.toUtf8();
    for (int i = 0; i < in.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is; the length
        // test also keeps the read of the next byte inside the array.
        if (in.at(i) != '\\' || i + 1 >= in.size()) {
            out.append(in.at(i));
            continue;
        }
        // Moves past the backslash, so the loop's own step then skips the escaped character and
        // does not copy it a second time.
        const char next = in.at(++i);
        switch (next) {
        case 'r': out.append('\r'); break;
        case 'n': out.append('\n'); break;
        case 't': out.append('\t'); break;
        // The char overload appends one real zero byte, so the result can hold zeros in the middle
        // and must be handled by its size, not as a C string.
        case '0': out.append('\0'); break;
        default: out.append(next); break;
        }
    }
    return out;
}

} // namespace

// Returns 2 for a bad command line and 1 when a listener or certificate cannot be set up;
// otherwise the result comes from the event loop or from MakerFake::run.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-fakemic"));
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    const QCommandLineOption makerOption(QStringLiteral("maker"),
                                        QStringLiteral("A maker's fake (the names are above)."),
                                        QStringLiteral("name"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("--maker biamp: the password of the account "
                                                           "\"default\" (default admin)."),
                                            QStringLiteral("password"), QStringLiteral("admin"));
    const QCommandLineOption kindOption(QStringLiteral("kind"),
                                       QStringLiteral("Without --maker: tcp, udp, ws, wss or blackhole."),
                                       QStringLiteral("kind"), QStringLiteral("tcp"));
    const QCommandLineOption portOption =
        ToolAddress::portOption(QStringLiteral("Port (with --maker: the maker's; else 0, any free port)."), 0);
    const QCommandLineOption addressOption = ToolAddress::addressOption();
    const QCommandLineOption greetingOption(QStringLiteral("greeting"),
                                            QStringLiteral("Text sent to each new connection."),
                                            QStringLiteral("text"));
    const QCommandLineOption replyOption(QStringLiteral("reply"),
                                         QStringLiteral("TRIGGER=REPLY: answer REPLY when TRIGGER arrives (repeatable)."),
                                         QStringLiteral("rule"));
    const QCommandLineOption cutsOption(QStringLiteral("cuts"),
                                        QStringLiteral("Split every reply at these byte offsets, e.g. 3,7."),
                                        QStringLiteral("offsets"));
    const QCommandLineOption gapOption(QStringLiteral("gap"), QStringLiteral("Pause between split pieces (ms)."),
                                       QStringLiteral("ms"), QStringLiteral("30"));
    const QCommandLineOption stallOption(QStringLiteral("stall"),
                                         QStringLiteral("Accept connections but never answer."));
    parser.addOptions({addressOption, portOption, makerOption, passwordOption, kindOption, greetingOption,
                       replyOption, cutsOption, gapOption, stallOption});
    // Has to come after addOptions; it ends the process itself for --help and for options it does
    // not know, so the code below sees only a parsed command line.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Lowered once here, so WSS and wss are the same kind in every comparison below.
    const QString kind = parser.value(kindOption).toLower();
    QHostAddress address;
    quint16 port = 0;
    QString error;
    // The port is parsed only when the address was good, so error holds the message of the first
    // one that failed.
    if (!ToolAddress::parseAddress(parser.value(addressOption), &address, &error)
        || !ToolAddress::parsePort(parser.value(portOption), &port, &error)) {
        err << "camvox-fakemic: " << error << Qt::endl;
        return 2;
    }
    // Decided before the kind is looked at, so --kind, --greeting, --reply and the other script
    // options have no effect with --maker. Whether --port was given is passed on separately,
    // because its default of 0 could not be told from a typed 0.
    if (parser.isSet(makerOption))
        return MakerFake::run(parser.value(makerOption), address, parser.isSet(portOption), port,
                              parser.value(passwordOption), out, err);

    if (kind == QLatin1String("blackhole")) {
        // Lives on this stack frame, so it holds the address until the event loop returns.
        BlackHoleListener hole(address, port);
        if (!hole.isReady()) {
            err << "camvox-fakemic: the black hole could not be set up on " << address.toString() << ':' << port
                << Qt::endl;
            return 1;
        }
        // Prints the port the listener reports, not the one asked for, since 0 asks for any free
        // port.
        out << "blackhole listening on " << hole.address().toString() << ':' << hole.port() << Qt::endl;
        return app.exec();
    }

    // ws and wss share one transport; what sets wss apart is the TLS configuration given to the
    // server further down.
    FakeMicServer::Transport transport = FakeMicServer::Transport::Tcp;
    if (kind == QLatin1String("udp"))
        transport = FakeMicServer::Transport::Udp;
    else if (kind == QLatin1String("ws") || kind == QLatin1String("wss"))
        transport = FakeMicServer::Transport::WebSocket;
    else if (kind != QLatin1String("tcp")) {
        err << "camvox-fakemic: unknown kind " << kind << " (tcp, udp, ws, wss or blackhole)" << Qt::endl;
        return 2;
    }

    FakeMicServer server(transport);
    if (kind == QLatin1String("wss")) {
        // Made for the address the server will listen on, and set before listen() so that the
        // first connection already meets TLS.
        const TestCertificate certificate = TestCertificate::create(address.toString());
        if (!certificate.isValid()) {
            err << "camvox-fakemic: no certificate could be made" << Qt::endl;
            return 1;
        }
        server.setTls(certificate.serverConfiguration());
    }
    if (parser.isSet(stallOption))
        server.setBehaviour(FakeMicServer::Behaviour::Stall);
    if (parser.isSet(greetingOption))
        server.setGreeting(unescape(parser.value(greetingOption)));
    for (const QString &rule : parser.values(replyOption)) {
        // Only the first = separates the two halves, so A=B=C answers B=C to the trigger A. The
        // split comes before unescaping, and a trigger therefore cannot contain = itself.
        const int eq = rule.indexOf(QLatin1Char('='));
        // Refuses a rule without = (-1) and one with an empty trigger (0); an empty reply is
        // accepted.
        if (eq <= 0) {
            err << "camvox-fakemic: a reply rule is TRIGGER=REPLY" << Qt::endl;
            return 2;
        }
        server.addReply(unescape(rule.left(eq)), unescape(rule.mid(eq + 1)));
    }
    if (parser.isSet(cutsOption)) {
        // Empty parts are dropped, so 3,,7 gives the offsets 3 and 7. The gap is read only here
        // and has no effect without --cuts.
        QList<int> cuts;
        for (const QString &part : parser.value(cutsOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
            cuts.append(part.toInt());
        server.setReplyCuts(cuts, parser.value(gapOption).toInt());
    }

    // The peer is read from the newest entry of events(), so the server must have recorded the
    // opening before it emits this signal, with nothing added after it.
    QObject::connect(&server, &FakeMicServer::connectionOpened, &app, [&out, &server](int id) {
        out << FakeMicServer::clockMs() << " open #" << id << ' '
            << server.events().last().peer.toString() << ':' << server.events().last().peerPort << Qt::endl;
    });
    QObject::connect(&server, &FakeMicServer::connectionClosed, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " closed #" << id << Qt::endl;
    });
    // Goes through printableBytes without a limit, so each piece stays on one output line even
    // when it holds line ends or zero bytes.
    QObject::connect(&server, &FakeMicServer::bytesReceived, &app, [&out](int id, const QByteArray &bytes) {
        out << FakeMicServer::clockMs() << " #" << id << " < " << printableBytes(bytes) << Qt::endl;
    });

    // Comes after all the settings and connections above, so the first client already gets the
    // greeting, the rules and the printed lines.
    if (!server.listen(address, port)) {
        err << "camvox-fakemic: " << ToolAddress::listenFailure(address, port, server.listenError()) << Qt::endl;
        return 1;
    }
    out << kind << " listening on " << server.address().toString() << ':' << server.port() << Qt::endl;

    SoakStdinReader input;
    // The trimmed copy serves to recognise the command, while the untrimmed text is kept for send,
    // where spaces at the end may matter.
    QObject::connect(&input, &SoakStdinReader::lineRead, &server, [&out, &server](const QByteArray &line) {
        const QString text = QString::fromUtf8(line);
        const QString command = text.trimmed();
        if (command.isEmpty())
            return;
        if (command == QLatin1String("quit")) {
            QCoreApplication::quit();
            return;
        }
        if (command.startsWith(QLatin1String("send "))) {
            if (server.openConnectionCount() == 0) {
                out << "no connection to send to" << Qt::endl;
                return;
            }
            // Only white space can stand before the command, so the first match is the command
            // itself. The 5 skips "send " with its one space; further spaces belong to the text.
            server.send(unescape(text.mid(text.indexOf(QLatin1String("send ")) + 5)));
            out << "ok" << Qt::endl;
            return;
        }
        out << "unknown command (send <text>, quit)" << Qt::endl;
    });
    return app.exec();
}
