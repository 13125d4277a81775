// camvox-fakemic: a fake microphone system on a loopback port, for trying the
// program or a handler by hand.
//
//   camvox-fakemic --kind tcp --port 2202 --greeting "hello\r\n" --reply "GET=REP OK\r\n"
//   camvox-fakemic --kind ws --port 8931
//   camvox-fakemic --kind wss --port 31416        (self-signed certificate made at start)
//   camvox-fakemic --kind udp --port 45
//   camvox-fakemic --kind blackhole               (connects get no answer)
//
// Every received piece is printed with its time in milliseconds. Escapes
// \r, \n, \t and \0 are understood in greetings and replies.

#include "BlackHoleListener.h"
#include "FakeMicServer.h"
#include "TestCertificate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

QByteArray unescape(const QString &text)
{
    QByteArray out;
    const QByteArray in = text.toUtf8();
    for (int i = 0; i < in.size(); ++i) {
        if (in.at(i) != '\\' || i + 1 >= in.size()) {
            out.append(in.at(i));
            continue;
        }
        const char next = in.at(++i);
        switch (next) {
        case 'r': out.append('\r'); break;
        case 'n': out.append('\n'); break;
        case 't': out.append('\t'); break;
        case '0': out.append('\0'); break;
        default: out.append(next); break;
        }
    }
    return out;
}

QString printable(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        if (c == '\r')
            text += QLatin1String("\\r");
        else if (c == '\n')
            text += QLatin1String("\\n");
        else if (c == '\0')
            text += QLatin1String("\\0");
        else if (static_cast<unsigned char>(c) < 0x20)
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(c);
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-fakemic"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake microphone system on a loopback port."));
    parser.addHelpOption();
    const QCommandLineOption kindOption(QStringLiteral("kind"),
                                       QStringLiteral("tcp, udp, ws, wss or blackhole."),
                                       QStringLiteral("kind"), QStringLiteral("tcp"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           QStringLiteral("Loopback address (default 127.0.0.1)."),
                                           QStringLiteral("address"), QStringLiteral("127.0.0.1"));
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
    parser.addOptions({kindOption, portOption, addressOption, greetingOption, replyOption, cutsOption,
                       gapOption, stallOption});
    parser.process(app);

    QTextStream out(stdout);
    const QString kind = parser.value(kindOption).toLower();
    const QHostAddress address(parser.value(addressOption));
    if (!address.isLoopback()) {
        out << "camvox-fakemic: only loopback addresses are used\n";
        return 2;
    }

    if (kind == QLatin1String("blackhole")) {
        BlackHoleListener hole(address);
        if (!hole.isReady()) {
            out << "camvox-fakemic: the black hole could not be set up\n";
            return 1;
        }
        out << "blackhole listening on " << hole.address().toString() << ':' << hole.port() << Qt::endl;
        return app.exec();
    }

    FakeMicServer::Transport transport = FakeMicServer::Transport::Tcp;
    if (kind == QLatin1String("udp"))
        transport = FakeMicServer::Transport::Udp;
    else if (kind == QLatin1String("ws") || kind == QLatin1String("wss"))
        transport = FakeMicServer::Transport::WebSocket;
    else if (kind != QLatin1String("tcp")) {
        out << "camvox-fakemic: unknown kind " << kind << '\n';
        return 2;
    }

    FakeMicServer server(transport);
    if (kind == QLatin1String("wss")) {
        const TestCertificate certificate = TestCertificate::create(address.toString());
        if (!certificate.isValid()) {
            out << "camvox-fakemic: no certificate\n";
            return 1;
        }
        server.setTls(certificate.serverConfiguration());
    }
    if (parser.isSet(stallOption))
        server.setBehaviour(FakeMicServer::Behaviour::Stall);
    if (parser.isSet(greetingOption))
        server.setGreeting(unescape(parser.value(greetingOption)));
    for (const QString &rule : parser.values(replyOption)) {
        const int eq = rule.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            out << "camvox-fakemic: a reply rule is TRIGGER=REPLY\n";
            return 2;
        }
        server.addReply(unescape(rule.left(eq)), unescape(rule.mid(eq + 1)));
    }
    if (parser.isSet(cutsOption)) {
        QList<int> cuts;
        for (const QString &part : parser.value(cutsOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
            cuts.append(part.toInt());
        server.setReplyCuts(cuts, parser.value(gapOption).toInt());
    }

    QObject::connect(&server, &FakeMicServer::connectionOpened, &app, [&out, &server](int id) {
        out << FakeMicServer::clockMs() << " open #" << id << ' '
            << server.events().last().peer.toString() << ':' << server.events().last().peerPort << Qt::endl;
    });
    QObject::connect(&server, &FakeMicServer::connectionClosed, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " closed #" << id << Qt::endl;
    });
    QObject::connect(&server, &FakeMicServer::bytesReceived, &app, [&out](int id, const QByteArray &bytes) {
        out << FakeMicServer::clockMs() << " #" << id << " < " << printable(bytes) << Qt::endl;
    });

    if (!server.listen(address, static_cast<quint16>(parser.value(portOption).toUInt()))) {
        out << "camvox-fakemic: cannot listen on " << address.toString() << ':' << parser.value(portOption) << '\n';
        return 1;
    }
    out << kind << " listening on " << server.address().toString() << ':' << server.port() << Qt::endl;
    return app.exec();
}
