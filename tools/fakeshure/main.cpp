// camvox-fakeshure: a fake Shure microphone array (MXA910/MXA920 command
// strings over TCP) on an address of 127.0.0.0/8, by default at the port the
// program dials for Shure (2202), for trying the program or the Shure handler
// by hand. The options and the commands typed on standard input are in
// kDescription (what --help prints). Every command received from the
// program is printed with its time.

#include "FakeShureDevice.h"
#include "SoakStdinReader.h"
#include "ToolAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// The port the program dials for a Shure array.
constexpr quint16 kShurePort = 2202;

// Read with fromLatin1 in main, so text added here should stay plain ASCII.
const char *const kDescription =
    "A fake Shure microphone array on an address of 127.0.0.0/8, at the port the\n"
    "program dials for Shure (2202) unless --port says otherwise.\n"
    "\n"
    "Commands on standard input, one a line (channels count from 1):\n"
    "  gate <n> on|off        a talker at channel n starts or stops (automixer gate)\n"
    "  area <n> on|off        coverage-area gate n (1..8) opens or closes\n"
    "  mute on|off            mute state of the whole array\n"
    "  mutecontrol LOCAL|LOGIC|DISABLED\n"
    "  talker <lobe> <area> <x> <y> <z> <flags> [...]   one talker-position sample\n"
    "  raw <text>             any text, sent as it is\n"
    "  quit                   end\n"
    "\n"
    "Example: camvox-fakeshure --address 127.0.0.3, then type: gate 1 on";

// Anything but "on", in any case, counts as off, so a mistyped word closes a gate or lifts the
// mute instead of being refused.
bool isOn(const QString &word)
{
    return word.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}

// Carries out one typed command on the device and returns the line to print, or an empty string
// when there is nothing to say. A known verb with the wrong number of words falls through to
// "unknown command". Numbers are read with toInt, which gives 0 for a word that is not a number,
// and they go to the device as typed.
QString runLine(FakeShureDevice &device, const QString &line)
{
    // Runs of spaces count as one separator, so the word counts tested below do not depend on the
    // typed spacing.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    // Only the verb is lowered; the arguments keep their case for the device.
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
    // The word is handed over unchecked, so "ok" means that it was passed on, not that it is one
    // of the three values in the help.
    if (verb == QLatin1String("mutecontrol") && words.size() == 2) {
        device.setMuteControlFunction(words.at(1));
        return QStringLiteral("ok");
    }
    // A sample is one or more whole groups of six numbers after the verb: 7 words make one group
    // and 13 make two, while 10 words are refused as a whole rather than cut short.
    if (verb == QLatin1String("talker") && words.size() > 1 && (words.size() - 1) % 6 == 0) {
        QList<FakeShureDevice::TalkerGroup> groups;
        // Starts after the verb and moves one group at a time, so with 13 words i is 1 and then 7.
        for (int i = 1; i + 6 <= words.size(); i += 6) {
            FakeShureDevice::TalkerGroup g;
            g.lobe = words.at(i).toInt();
            g.area = words.at(i + 1).toInt();
            g.x = words.at(i + 2).toInt();
            g.y = words.at(i + 3).toInt();
            g.z = words.at(i + 4).toInt();
            // Read as a decimal number: 10 means ten, and a form such as 0x10 does not parse and
            // gives 0.
            g.flags = words.at(i + 5).toUInt();
            groups << g;
        }
        // The device refuses the sample when it has no report rate, so the user learns that
        // nothing was sent.
        return device.pushTalkerPositions(groups) ? QStringLiteral("ok")
                                                  : QStringLiteral("no report rate set yet");
    }
    if (verb == QLatin1String("raw") && words.size() > 1) {
        // Cut from the line instead of joined from the words, so that spaces inside the text
        // survive. The 4 skips the verb and one space: for "raw a  b" the device gets "a  b" with
        // both spaces.
        device.pushText(line.mid(line.indexOf(QLatin1String("raw"), 0, Qt::CaseInsensitive) + 4).toUtf8());
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("quit")) {
        // Only asks the event loop to end; this function still returns normally, and the empty
        // answer prints nothing.
        QCoreApplication::quit();
        return QString();
    }
    return QStringLiteral("unknown command");
}

} // namespace

// Sets up the device from the options, listens, and then passes each typed line to runLine.
// Returns 2 for a bad address, port or style and 1 when it cannot listen.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-fakeshure"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    const QCommandLineOption portOption =
        ToolAddress::portOption(QStringLiteral("Port (default 2202, as the program dials; 0: any free port)."), kShurePort);
    const QCommandLineOption addressOption = ToolAddress::addressOption();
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
    // Has no effect when --cuts is given as well, because the two are alternatives further down
    // and --cuts is looked at first.
    const QCommandLineOption splitOption(QStringLiteral("split-every"),
                                         QStringLiteral("Split every text after each N bytes."),
                                         QStringLiteral("n"));
    const QCommandLineOption gapOption(QStringLiteral("gap"), QStringLiteral("Pause between split pieces (ms)."),
                                       QStringLiteral("ms"), QStringLiteral("30"));
    parser.addOptions({addressOption, portOption, modelOption, channelsOption, areasOption, styleOption,
                       muteControlOption, noTalkerOption, lowerOption, cutsOption, splitOption, gapOption});
    // Ends the process itself for --help or an unknown option.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QHostAddress address;
    quint16 port = 0;
    QString error;
    // The second parse is skipped when the first fails, so error belongs to the first bad value.
    if (!ToolAddress::parseAddress(parser.value(addressOption), &address, &error)
        || !ToolAddress::parsePort(parser.value(portOption), &port, &error)) {
        err << "camvox-fakeshure: " << error << Qt::endl;
        return 2;
    }

    // Gets all its settings before listen(), so a client that connects at once already meets the
    // chosen model, counts and style.
    FakeShureDevice device;
    device.setModel(parser.value(modelOption));
    // Text that is not a number becomes 0 here and in the next call; any range check is left to
    // the device.
    device.setChannelCount(parser.value(channelsOption).toInt());
    device.setCoverageAreaCount(parser.value(areasOption).toInt());
    // "gate" matches no setter and leaves the style the device starts with; any other unknown word
    // ends the program before it listens.
    const QString style = parser.value(styleOption).toLower();
    if (style == QLatin1String("extsig"))
        device.setGateStyle(FakeShureDevice::GateStyle::GateOutExtSig);
    else if (style == QLatin1String("speaker"))
        device.setGateStyle(FakeShureDevice::GateStyle::SpeakerList);
    else if (style != QLatin1String("gate")) {
        err << "camvox-fakeshure: unknown style " << style << Qt::endl;
        return 2;
    }
    device.setMuteControlFunction(parser.value(muteControlOption));
    // The option is worded as a refusal, hence the negation: without --no-talker the device
    // supports positions.
    device.setTalkerPositionsSupported(!parser.isSet(noTalkerOption));
    device.setLowerCase(parser.isSet(lowerOption));
    if (parser.isSet(cutsOption)) {
        // Offsets count bytes from the start of each text, so 3,7 turns a text of ten bytes into
        // pieces of 3, 4 and 3. Empty parts of the list are dropped.
        QList<int> cuts;
        for (const QString &part : parser.value(cutsOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
            cuts.append(part.toInt());
        device.setCuts(cuts, parser.value(gapOption).toInt());
    } else if (parser.isSet(splitOption)) {
        device.setSplitEvery(parser.value(splitOption).toInt(), parser.value(gapOption).toInt());
    }

    // These signals are declared by FakeMicServer, the base of the device, so the printed lines
    // have the same form as those of camvox-fakemic.
    QObject::connect(&device, &FakeMicServer::connectionOpened, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " open #" << id << Qt::endl;
    });
    QObject::connect(&device, &FakeMicServer::connectionClosed, &app, [&out](int id) {
        out << FakeMicServer::clockMs() << " closed #" << id << Qt::endl;
    });
    QObject::connect(&device, &FakeMicServer::bytesReceived, &app, [&out](int id, const QByteArray &bytes) {
        // Printed as decoded text without escapes, so a line end inside the received bytes shows
        // as a real line break.
        out << FakeMicServer::clockMs() << " #" << id << " < " << QString::fromUtf8(bytes) << Qt::endl;
    });

    if (!device.listen(address, port)) {
        err << "camvox-fakeshure: " << ToolAddress::listenFailure(address, port, device.listenError()) << Qt::endl;
        return 1;
    }
    // Asks the device for its port, because with --port 0 the number is known only after
    // listening.
    out << "camvox-fakeshure " << device.model() << " listening on " << device.address().toString() << ':'
        << device.port() << Qt::endl;

    SoakStdinReader input;
    QObject::connect(&input, &SoakStdinReader::lineRead, &device, [&out, &device](const QByteArray &line) {
        // Trimmed before the split, since a line end left on the last word would make "on" compare
        // as off. Text after raw therefore loses its spaces at the end too.
        const QString reply = runLine(device, QString::fromUtf8(line).trimmed());
        if (!reply.isEmpty())
            out << reply << Qt::endl;
    });
    return app.exec();
}
