// camvox-road: runs the road of a talker by hand on loopback. One fake Shure
// array, one fake camera and one group stored in and started by the
// program's own main window (offscreen): the array's gates open and close in
// the order given, and every step from the gate report to the camera's
// preset command is printed with its time since the start.
//
// The rig replaces the database and settings of its data root, so the road
// always runs in a throw-away home and data root of its own (removed at the
// end), whatever HOME and CAMVOX_DATA_ROOT name: a real set-up is never
// touched.
//
// Nothing leaves 127.0.0.1. Neither the camera account nor any
// "Authorization" value is printed.
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "RigProcess.h"
#include "VoiceRoadRig.h"
#include "camera/CheckCamAliveThread.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// The zero point of every printed time. main starts it before the first call of step(), which
// reads it without a check.
QElapsedTimer g_clock;
// Set from --verbose before quietMessages is installed, as the handler has no other way to get the
// option.
bool g_verbose = false;

// Drops debug and info messages unless --verbose is given; warnings and worse are shown in any
// case. They go to stderr, so stdout carries only the steps and can be saved on its own.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (!g_verbose && (type == QtDebugMsg || type == QtInfoMsg))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Prints one line of the road with the time at which it is called, so it should be called right
// where the thing happens. 1234567 ns prints as 1.235 ms.
void step(const QString &who, const QString &what)
{
    const double ms = double(g_clock.nsecsElapsed()) / 1e6;
    std::printf("[%10.3f ms] %-14s %s\n", ms, qPrintable(who), qPrintable(what));
    // Without the flush, lines sent to a pipe or file would wait in the buffer and appear late or
    // in blocks.
    std::fflush(stdout);
}

// Hides the value of each Authenticate parameter up to the next & or the end: Authenticate=abc&n=1
// becomes Authenticate=***&n=1. The match is case-sensitive, and the rest of the target stays
// readable.
QString maskedTarget(const QByteArray &target)
{
    QString text = QString::fromLatin1(target);
    text.replace(QRegularExpression(QStringLiteral("(Authenticate=)[^&]*")), QStringLiteral("\\1***"));
    return text;
}

// Gives the FakeCamera dialect for an exact, case-sensitive name. The 0 for an unknown name is
// only a filler, so the caller must look at ok before using the result.
int dialectOf(const QString &name, bool *ok)
{
    *ok = true;
    if (name == QLatin1String("cgi-bin"))
        return FakeCamera::CgiBin;
    if (name == QLatin1String("storks"))
        return FakeCamera::Storks;
    if (name == QLatin1String("webui"))
        return FakeCamera::Webui;
    *ok = false;
    return 0;
}

} // namespace

// The order at the start matters: isolation first, then the platform choice, then QApplication,
// and the rig last. Returns 2 for a bad option and 1 when the folder or the rig cannot be set up.
int main(int argc, char *argv[])
{
    // A data root named by the caller is left alone: RigProcess makes a
    // throw-away one only when none is named.
    const QByteArray callerRoot = qgetenv(PlatformPaths::kDataRootVariable);
    // The value was copied just before, as it is still needed for the message further down. This
    // changes only the environment of this process, not that of the caller's shell.
    qunsetenv(PlatformPaths::kDataRootVariable);
    // Declared before the application and the rig, so it is destroyed after both and the folder
    // outlasts everything that may still write to it. Early returns remove it as well.
    const std::unique_ptr<QTemporaryDir> isolation = RigProcess::isolate(QStringLiteral("camvox-road"));
    if (!isolation) {
        std::fprintf(stderr, "camvox-road: no throw-away folder could be made under %s\n",
                     qPrintable(QDir::tempPath()));
        return 1;
    }
    // Qt picks its platform plugin while QApplication is constructed, so a later call would have
    // no effect.
    RigProcess::offscreenUnlessSet();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-road"));
    // Started before the options are read and the rig comes up, so the first gate opens at a time
    // well above zero.
    g_clock.start();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The road of a talker on loopback: fake Shure array -> engine -> main window -> camera link -> fake "
                       "camera."));
    parser.addHelpOption();
    const QCommandLineOption triggerOption(QStringLiteral("trigger"), QStringLiteral("Trigger time in ms (default 1000)."),
                                           QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption goBackOption(QStringLiteral("go-back"),
                                          QStringLiteral("Silence before Preset 0 in ms; 0 is off (default 3000)."),
                                          QStringLiteral("ms"), QStringLiteral("3000"));
    const QCommandLineOption talkOption(QStringLiteral("talk"),
                                        QStringLiteral("Channels (from 0) that talk in turn (default 3,5,1)."),
                                        QStringLiteral("list"), QStringLiteral("3,5,1"));
    const QCommandLineOption talkMsOption(QStringLiteral("talk-ms"),
                                          QStringLiteral("How long each talker talks, in ms (default: trigger + 500)."),
                                          QStringLiteral("ms"));
    const QCommandLineOption dialectOption(QStringLiteral("dialect"),
                                           QStringLiteral("Camera dialect: cgi-bin, storks or webui (default cgi-bin)."),
                                           QStringLiteral("dialect"), QStringLiteral("cgi-bin"));
    const QCommandLineOption modelOption(QStringLiteral("model"), QStringLiteral("Shure model (default MXA910)."),
                                         QStringLiteral("model"), QStringLiteral("MXA910"));
    const QCommandLineOption allOption(QStringLiteral("all-requests"),
                                       QStringLiteral("Print every camera request, not only preset commands."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Show the program's own messages."));
    parser.addOptions({triggerOption, goBackOption, talkOption, talkMsOption, dialectOption, modelOption, allOption,
                       verboseOption});
    parser.process(app);

    g_verbose = parser.isSet(verboseOption);
    qInstallMessageHandler(quietMessages);

    QTextStream err(stderr);
    bool ok = false;
    VoiceRoadRig::Options options;
    // With a single group, index 0 is the one used in every rig call below.
    options.groups = 1;
    // toInt sets ok to false for text that is not a number; the sign is tested apart, so 0 is a
    // valid trigger time.
    options.triggerMs = parser.value(triggerOption).toInt(&ok);
    if (!ok || options.triggerMs < 0) {
        err << "bad --trigger\n";
        return 2;
    }
    options.goBackMs = parser.value(goBackOption).toInt(&ok);
    if (!ok || options.goBackMs < 0) {
        err << "bad --go-back\n";
        return 2;
    }
    options.cameraDialect = dialectOf(parser.value(dialectOption), &ok);
    if (!ok) {
        err << "unknown dialect " << parser.value(dialectOption) << '\n';
        return 2;
    }
    options.shureModel = parser.value(modelOption);
    QList<int> talkers;
    for (const QString &part : parser.value(talkOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // ok is used again for each part, so one bad entry ends the program before the rig is
        // built. Channels count from 0 here: with 8 channels, 7 is the last one accepted.
        const int channel = part.trimmed().toInt(&ok);
        if (!ok || channel < 0 || channel >= options.channels) {
            err << "bad channel " << part << " (0 to " << options.channels - 1 << ")\n";
            return 2;
        }
        // Order and repeats are kept, since the list is the script itself; 3,5,3 lets channel 3
        // talk twice.
        talkers.append(channel);
    }
    // Half a second longer than the trigger time, so that the trigger can run out while the gate
    // is still open. A shorter --talk-ms lets a talker stop before that.
    int talkMs = options.triggerMs + 500;
    if (parser.isSet(talkMsOption)) {
        talkMs = parser.value(talkMsOption).toInt(&ok);
        if (!ok || talkMs < 0) {
            err << "bad --talk-ms\n";
            return 2;
        }
    }
    const bool allRequests = parser.isSet(allOption);

    if (!callerRoot.isEmpty())
        step(QStringLiteral("road"), QStringLiteral("%1 is left alone: the road runs in %2")
                                         .arg(QString::fromLatin1(PlatformPaths::kDataRootVariable),
                                              isolation->path()));
    VoiceRoadRig rig(options);
    step(QStringLiteral("road"), QStringLiteral("trigger %1 ms, go-back %2 ms, camera dialect %3, array %4")
                                     .arg(options.triggerMs)
                                     .arg(options.goBackMs)
                                     .arg(parser.value(dialectOption), options.shureModel));
    QString error;
    // The group, engine and camera are asked for only after this has succeeded; on failure error
    // says what did not come up.
    if (!rig.start(15000, &error)) {
        err << "the road did not come up: " << error << '\n';
        return 1;
    }
    const int did = rig.deviceId(0);
    step(QStringLiteral("road"), QStringLiteral("group %1: array on 127.0.0.1:%2 online, camera on 127.0.0.1:%3 logged in")
                                     .arg(did)
                                     .arg(rig.microphone(0)->port())
                                     .arg(rig.camera()->httpPort()));

    // The printing observers go before the rig, so teardown prints nothing.
    QObject observers;
    // The observers object is the context of each connection below. It belongs to the main thread,
    // so a signal sent from another thread would be queued and stamped when it arrives here.
    SocketTcpConnect *engine = rig.engine(0);
    QObject::connect(engine, &SocketTcpConnect::emitChannelLabelFocus, &observers, [](int channel, int, QVariant) {
        step(QStringLiteral("engine"), QStringLiteral("channel %1 takes the focus").arg(channel));
    });
    QObject::connect(engine, &SocketTcpConnect::emitChannelLabelUnfocus, &observers, [](int channel, int, QVariant) {
        step(QStringLiteral("engine"), QStringLiteral("channel %1 loses the focus").arg(channel));
    });
    QObject::connect(engine, &SocketTcpConnect::emitPrepareSetPreset, &observers, [](int) {
        step(QStringLiteral("engine"), QStringLiteral("trigger time over: asks the main window for the preset"));
    });
    // One signal carries both cases: defaultPreset tells the return after silence from the preset
    // of a talker, and the channel is printed only for a talker.
    QObject::connect(engine, &SocketTcpConnect::emitSetPreset, &observers,
                     [](int, QString, QString, int channel, int preset, bool defaultPreset) {
                         step(QStringLiteral("engine"),
                              defaultPreset
                                  ? QStringLiteral("silence: asks the main window for Preset %1").arg(preset)
                                  : QStringLiteral("asks the main window for preset %1 (channel %2)")
                                        .arg(preset)
                                        .arg(channel));
                     });
    QObject::connect(rig.camera(), &FakeCamera::requestReceived, &observers, [allRequests](const FakeCameraRequest &request) {
        // Negative when the request is not a preset command; such requests are printed only with
        // --all-requests, and then without the preset label.
        const int preset = VoiceRoadRig::presetOf(request);
        if (preset < 0 && !allRequests)
            return;
        const QString what = preset >= 0 ? QStringLiteral("preset %1 command: ").arg(preset) : QString();
        // The target passes through maskedTarget because it can carry the camera account.
        step(QStringLiteral("fake camera"), what + QString::fromLatin1(request.method) + QLatin1Char(' ')
                                                + maskedTarget(request.target));
    });

    // The script: each talker talks for talkMs, then silence for the go-back
    // time and a little more.
    int at = 0;
    for (int i = 0; i < talkers.size(); ++i) {
        const int channel = talkers.at(i);
        // -1 marks the first talker, who has no gate before him to close.
        const int previous = i > 0 ? talkers.at(i - 1) : -1;
        // channel and previous are captured by value because they are gone when the timer fires;
        // nothing runs before app.exec() below. Closing the old gate and opening the new one in
        // the same callback leaves no silence between talkers.
        QTimer::singleShot(at, &rig, [&rig, channel, previous] {
            if (previous >= 0) {
                step(QStringLiteral("fake array"), QStringLiteral("gate of channel %1 closes").arg(previous));
                rig.talk(0, previous, false);
            }
            step(QStringLiteral("fake array"), QStringLiteral("gate of channel %1 opens").arg(channel));
            rig.talk(0, channel, true);
        });
        at += talkMs;
    }
    // The loop closes a gate only when the next one opens, so the last talker needs a step of his
    // own. With an empty list there is nothing to close.
    if (!talkers.isEmpty()) {
        const int last = talkers.last();
        QTimer::singleShot(at, &rig, [&rig, last] {
            step(QStringLiteral("fake array"), QStringLiteral("gate of channel %1 closes: silence").arg(last));
            rig.talk(0, last, false);
        });
    }
    // The extra half second lets the return to Preset 0 reach the camera and be printed before the
    // end. With --go-back 0 only that half second remains.
    at += (options.goBackMs > 0 ? options.goBackMs : 0) + 500;
    // A normal quit makes app.exec() return 0, whether or not any preset command was seen.
    QTimer::singleShot(at, &app, [] {
        step(QStringLiteral("road"), QStringLiteral("done"));
        QCoreApplication::quit();
    });
    return app.exec();
}
