// camvox-fakeshure: a fake Shure microphone array on a loopback port, for trying the
// program or the Shure handler by hand.
//
//   camvox-fakeshure --port 2202 [--model MXA910] [--channels 8] [--areas 0]
//                    [--style gate|extsig|speaker] [--mute-control DISABLED]
//                    [--no-talker] [--lowercase] [--split-every 3 | --cuts 3,7] [--gap 30]
//
// Then type one change per line on the standard input:
//   gate <n> on|off        automixer gate of wire channel n (1..128)
//   area <n> on|off        coverage-area gate n (1..8)
//   mute on|off            mute state of the whole array
//   mutecontrol LOCAL|LOGIC|DISABLED
//   talker <lobe> <area> <x> <y> <z> <flags> [...]   one talker-position sample
//   raw <text>             any text, sent as it is
//   quit
// Every command received from the program is printed with its time.

#include "FakeShureDevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

namespace {

bool isOn(const QString &word)
{
    return word.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}

QString runLine(FakeShureDevice &device, const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    const QString verb = words.first().toLower();
    if (verb == QLatin1String("gate") && words.size() == 3) {
        device.setGate(words.at(1).toInt(), isOn(words.at(2)));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("area") && words.size() == 3) {
        device.setCoverageGate(words.at(1).toInt(), isOn(words.at(2)));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("mute") && words.size() == 2) {
        device.setMuted(isOn(words.at(1)));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("mutecontrol") && words.size() == 2) {
        device.setMuteControlFunction(words.at(1));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("talker") && words.size() > 1 && (words.size() - 1) % 6 == 0) {
        QList<FakeShureDevice::TalkerGroup> groups;
        for (int i = 1; i + 6 <= words.size(); i += 6) {
            FakeShureDevice::TalkerGroup g;
            g.lobe = words.at(i).toInt();
            g.area = words.at(i + 1).toInt();
            g.x = words.at(i + 2).toInt();
            g.y = words.at(i + 3).toInt();
            g.z = words.at(i + 4).toInt();
            g.flags = words.at(i + 5).toUInt();
            groups << g;
        }
        return device.pushTalkerPositions(groups) ? QStringLiteral("ok")
                                                  : QStringLiteral("no report rate set yet");
    }
    if (verb == QLatin1String("raw") && words.size() > 1) {
        device.pushText(line.mid(line.indexOf(QLatin1String("raw"), 0, Qt::CaseInsensitive) + 4).toUtf8());
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("quit")) {
        QCoreApplication::quit();
        return QString();
    }
    return QStringLiteral("unknown command");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-fakeshure"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake Shure microphone array on a loopback port."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           QStringLiteral("Loopback address (default 127.0.0.1)."),
                                           QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption modelOption(QStringLiteral("model"), QStringLiteral("Model name."),
                                         QStringLiteral("model"), QStringLiteral("MXA920"));
    const QCommandLineOption channelsOption(QStringLiteral("channels"), QStringLiteral("Channel count."),
                                            QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption areasOption(QStringLiteral("areas"), QStringLiteral("Coverage-area count."),
                                         QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption styleOption(QStringLiteral("style"),
                                         QStringLiteral("Gate report: gate, extsig or speaker."),
                                         QStringLiteral("style"), QStringLiteral("gate"));
    const QCommandLineOption muteControlOption(QStringLiteral("mute-control"),
                                               QStringLiteral("LOCAL, LOGIC or DISABLED."),
                                               QStringLiteral("value"), QStringLiteral("DISABLED"));
    const QCommandLineOption noTalkerOption(QStringLiteral("no-talker"),
                                            QStringLiteral("Refuse the talker-position rate command."));
    const QCommandLineOption lowerOption(QStringLiteral("lowercase"), QStringLiteral("Answer in lower case."));
    const QCommandLineOption cutsOption(QStringLiteral("cuts"),
                                        QStringLiteral("Split every text at these byte offsets, e.g. 3,7."),
                                        QStringLiteral("offsets"));
    const QCommandLineOption splitOption(QStringLiteral("split-every"),
                                         QStringLiteral("Split every text after each N bytes."),
                                         QStringLiteral("n"));
    const QCommandLineOption gapOption(QStringLiteral("gap"), QStringLiteral("Pause between split pieces (ms)."),
                                       QStringLiteral("ms"), QStringLiteral("30"));
    parser.addOptions({portOption, addressOption, modelOption, channelsOption, areasOption, styleOption,
                       muteControlOption, noTalkerOption, lowerOption, cutsOption, splitOption, gapOption});
    parser.process(app);

    QTextStream out(stdout);
    const QHostAddress address(parser.value(addressOption));
    if (!address.isLoopback()) {
        out << "camvox-fakeshure: only loopback addresses are used\n";
        return 2;
    }

    FakeShureDevice device;
    device.setModel(parser.value(modelOption));
    device.setChannelCount(parser.value(channelsOption).toInt());
    device.setCoverageAreaCount(parser.value(areasOption).toInt());
    const QString style = parser.value(styleOption).toLower();
    if (style == QLatin1String("extsig"))
        device.setGateStyle(FakeShureDevice::GateStyle::GateOutExtSig);
    else if (style == QLatin1String("speaker"))
        device.setGateStyle(FakeShureDevice::GateStyle::SpeakerList);
    else if (style != QLatin1String("gate")) {
        out << "camvox-fakeshure: unknown style " << style << '\n';
        return 2;
    }
    device.setMuteControlFunction(parser.value(muteControlOption));
    device.setTalkerPositionsSupported(!parser.isSet(noTalkerOption));
    device.setLowerCase(parser.isSet(lowerOption));
    if (parser.isSet(cutsOption)) {
        QList<int> cuts;
        for (const QString &part : parser.value(cutsOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
            cuts.append(part.toInt());
        device.setCuts(cuts, parser.value(gapOption).toInt());
    } else if (parser.isSet(splitOption)) {
        device.setSplitEvery(parser.value(splitOption).toInt(), parser.value(gapOption).toInt());
    }

    QObject::connect(&device, &FakeMicServer::connectionOpened, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " open #" << id << Qt::endl;
    });
    QObject::connect(&device, &FakeMicServer::connectionClosed, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " closed #" << id << Qt::endl;
    });
    QObject::connect(&device, &FakeMicServer::bytesReceived, &app, [&out](int id, const QByteArray &bytes) {
        out << FakeMicServer::clockMs() << " #" << id << " < " << QString::fromUtf8(bytes) << Qt::endl;
    });

    if (!device.listen(address, static_cast<quint16>(parser.value(portOption).toUInt()))) {
        out << "camvox-fakeshure: cannot listen on " << address.toString() << ':' << parser.value(portOption) << '\n';
        return 1;
    }
    out << "camvox-fakeshure " << device.model() << " listening on " << device.address().toString() << ':'
        << device.port() << Qt::endl;

    // Lines typed on the standard input, read without stdio buffering so
    // that each line is acted on as soon as it arrives.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&out, &device, &input, &typed]() {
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
            const QString reply = runLine(device, line);
            if (!reply.isEmpty())
                out << reply << Qt::endl;
        }
        if (typed.size() > 65536)
            typed.clear();
    });
    return app.exec();
}
