// The idle cost of the real program: the built Camvox started as a person
// starts it, on a display of its own (Xvfb at --display, :93 unless told;
// refused when that number is in use), with --groups (25) quiet groups stored
// in its database beforehand and the test kit's isolation (a throw-away home
// and data root, every outside address on a closed port of 127.0.0.1, no
// usage-data helper). Each group's microphone is a fake in this process that
// the program reaches through its own loopback seam (nine makers' targets,
// pushing and polled, several groups of a maker on one fake, nobody talks),
// and every camera is one fake camera.
//
// After a warm-up (--warm-up-s, 30) it measures the program's CPU time (user
// plus system, every thread, from /proc) for --seconds (60) in each state a
// person leaves it in, reached by input on the display as a person does:
//
//   shown       the main window as the start leaves it
//   minimised   minimised (xdotool windowminimize through the window
//               manager); with a system tray on the display the window goes
//               to the tray
//   map         shown again (a double click on the tray icon), and the
//               coverage map opened by mouse clicks: the "Channel Configure"
//               button of the selected (Nureva HDL410) group's page, the
//               pick-up dialog's mode "Coverage", its map button
//
// and prints each as a share of one core beside its goal (0.6 %) as a
// ratio, with the CPU of the processes the program started, of the display
// server, and the camera requests per second. --shots DIR writes a PNG of the
// display in each state; --perf DIR records a perf profile of each state
// (software clock samples: this machine's virtual processors count no
// instructions), --callgrind FILE runs the program under callgrind instead. Every process it starts leads a process group of
// its own and is ended with its group.
#include "IdlePeers.h"
#include "IdleProgram.h"
#include "RigProcess.h"

#include "RigWindow.h"
#include "platform/PlatformPaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>

namespace {

constexpr double kGoalPercent = 0.6;

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Runs the event loop (the fakes answer) for `ms`.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return 0;
    return probe.localPort();
}

// The set-up the program finds at its start: the groups in its encrypted
// database, the running version (no first-run screens) and no usage-data
// consent (no helper) in its settings, the group with a coverage map
// selected.
bool storeSetUp(const QList<PTZDevice> &records, QString *error)
{
    if (!RigWindow::storeGroups(records, nullptr, error))
        return false;
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("BigData/InstallDateTime"),
                      QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-yyyy hh:mm:ss")));
    settings.setValue(QStringLiteral("BigData/UserDataCollectAgree"), QStringLiteral("0"));
    settings.setValue(QStringLiteral("Introduction/FirstNavigationDone"), 1);
    settings.setValue(QStringLiteral("indexSelected"), IdlePeers::mapGroup());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// The program's environment: the test kit's isolation and the fakes.
QProcessEnvironment programEnvironment(const IdlePeers &peers, const QString &folder)
{
    QProcessEnvironment env;
    const QString runtime = folder + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(folder + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TMPDIR"), folder + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("CAMVOX_COLLECTION_HOST"), QStringLiteral("127.0.0.1:1"));
    env.insert(QStringLiteral("CAMVOX_GEOLOCATION_HOST"), QStringLiteral("127.0.0.1:1"));
    env.insert(QStringLiteral("CAMVOX_ANALYTICS_PAGE"), QStringLiteral("http://127.0.0.1:1"));
    env.insert(QStringLiteral("CAMVOX_WEBCHANNEL_PORT"), QStringLiteral("0"));
    env.insert(QStringLiteral("CAMVOX_UPDATE_SERVER"), QStringLiteral("http://127.0.0.1:1"));
    env.insert(QStringLiteral("CAMVOX_HANDOVER_PORT"), QString::number(freeUdpPort()));
    env.insert(QStringLiteral("CAMVOX_RESTART_RECORD"), folder + QStringLiteral("/restarts"));
    env.insert(QStringLiteral("CAMVOX_MIC_PORTS"), peers.micPorts());
    env.insert(QStringLiteral("CAMVOX_CAMERA_HTTP_PORT"), QString::number(peers.cameraPort()));
    env.insert(QStringLiteral("CAMVOX_CAMERA_HTTPS_PORT"), QString::number(peers.cameraPort()));
    return env;
}

struct Sample
{
    double program = 0;
    double group = 0;
    double display = 0;
    int cameraRequests = 0;
    double seconds = 0;
};

// A perf profile of the program over one state (software clock samples with
// call chains), into perfFolder/<state>.data; nothing without a folder.
QProcess *startPerf(const IdleProgram &run, const QString &perfFolder, const QString &state, int seconds)
{
    if (perfFolder.isEmpty())
        return nullptr;
    auto *perf = new QProcess();
    perf->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    perf->setStandardOutputFile(QProcess::nullDevice());
    perf->start(QStringLiteral("perf"),
                {QStringLiteral("record"), QStringLiteral("-e"), QStringLiteral("cpu-clock"), QStringLiteral("-F"),
                 QStringLiteral("999"), QStringLiteral("-g"), QStringLiteral("-p"), QString::number(run.programId()),
                 QStringLiteral("-o"), QDir(perfFolder).filePath(state + QStringLiteral(".data")),
                 QStringLiteral("--"), QStringLiteral("sleep"), QString::number(seconds)});
    perf->waitForStarted(10000);
    return perf;
}

void endPerf(QProcess *perf)
{
    if (!perf)
        return;
    if (!perf->waitForFinished(30000)) {
        perf->kill();
        perf->waitForFinished(5000);
    }
    delete perf;
}

Sample measure(IdleProgram &run, IdlePeers &peers, int seconds, const QString &perfFolder = QString(),
               const QString &state = QString())
{
    QProcess *perf = startPerf(run, perfFolder, state, seconds);
    Sample s;
    peers.takeCameraRequests();
    const qint64 id = run.programId();
    const double program0 = IdleProgram::cpuSeconds(id);
    const double group0 = IdleProgram::groupCpuSeconds(id);
    const double display0 = IdleProgram::cpuSeconds(run.displayId());
    QElapsedTimer wall;
    wall.start();
    for (int left = seconds; left > 0; left -= 5) {
        runFor(std::min(left, 5) * 1000);
        peers.trim();
        s.cameraRequests += peers.takeCameraRequests();
    }
    s.seconds = double(wall.nsecsElapsed()) / 1e9;
    s.program = IdleProgram::cpuSeconds(id) - program0;
    s.group = IdleProgram::groupCpuSeconds(id) - group0;
    s.display = IdleProgram::cpuSeconds(run.displayId()) - display0;
    endPerf(perf);
    return s;
}

void print(const QString &label, const Sample &s)
{
    const double percent = 100.0 * s.program / s.seconds;
    std::printf("%-34s CPU %6.3f %% of a core (goal < %.1f %%: %.2fx)  with its helpers %6.3f %%  "
                "display server %6.3f %%  camera requests %5.2f/s  over %.1f s\n",
                qPrintable(label), percent, kGoalPercent, percent / kGoalPercent, 100.0 * s.group / s.seconds,
                100.0 * s.display / s.seconds, double(s.cameraRequests) / s.seconds, s.seconds);
    std::fflush(stdout);
}

// Clicks at a point of a window (relative to its top left corner), as a
// person's mouse gives them.
void clickAt(IdleProgram &run, quint64 window, int x, int y, int clicks = 1)
{
    run.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(x),
                 QString::number(y)});
    runFor(300);
    run.xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("1")});
    runFor(1500);
}

// Where a person clicks: the tray icon (double click: the window comes
// back), the pairing page's "Channel Configure" button of the selected
// (Nureva HDL410) group, the pick-up dialog's mode box (its list opens; the arrow key and
// Enter choose "Coverage", which shows the map button), the map button. Points relative to the window,
// read off the PNGs of --shots (1920x1080 screen, the window as the start
// places it).
constexpr int kTrayIconFromRight = 12;
constexpr int kTrayIconFromBottom = 12;
constexpr int kChannelConfigureX = 810;
constexpr int kChannelConfigureY = 180;
// The pick-up dialog's points are those of its form.
constexpr int kPickupModeX = 225;
constexpr int kPickupModeY = 127;
constexpr int kMapButtonX = 138;
constexpr int kMapButtonY = 176;

// Brings the window back (from the tray by a double click on its icon,
// else by the window manager) and opens the coverage map through the page.
template <typename Shoot>
bool openCoverageMap(IdleProgram &run, quint64 window, bool inTray, Shoot shoot)
{
    if (inTray) {
        run.xdotool({QStringLiteral("mousemove"), QString::number(1920 - kTrayIconFromRight),
                     QString::number(1080 - kTrayIconFromBottom)});
        runFor(300);
        run.xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    } else {
        run.xdotool({QStringLiteral("windowactivate"), QString::number(window)});
    }
    runFor(2000);
    shoot(QStringLiteral("3-back"));
    if (!run.isViewable(window))
        return false;
    const QList<quint64> before = run.windows();
    clickAt(run, window, kChannelConfigureX, kChannelConfigureY);
    shoot(QStringLiteral("4-pickup"));
    quint64 pickup = 0;
    for (quint64 id : run.windows()) {
        if (!before.contains(id))
            pickup = id;
    }
    if (pickup == 0)
        return false;
    std::printf("pick-up dialog at %s\n", qPrintable(run.geometry(pickup)));
    clickAt(run, pickup, kPickupModeX, kPickupModeY);
    run.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
    runFor(1500);
    const QList<quint64> withPickup = run.windows();
    clickAt(run, pickup, kMapButtonX, kMapButtonY);
    shoot(QStringLiteral("5-map"));
    for (quint64 id : run.windows()) {
        if (!withPickup.contains(id)) {
            std::printf("coverage map at %s\n", qPrintable(run.geometry(id)));
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QTemporaryDir> isolation = RigProcess::isolate(QStringLiteral("camvox-idle"));
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietMessages);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("CPU of the real program at rest on a display of its own."));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Measured time per state (default 60)."),
                                           QStringLiteral("s"), QStringLiteral("60"));
    const QCommandLineOption warmOption(QStringLiteral("warm-up-s"),
                                        QStringLiteral("Time after the start before measuring (default 30)."),
                                        QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption groupsOption(QStringLiteral("groups"), QStringLiteral("Stored groups (default 25)."),
                                          QStringLiteral("n"), QStringLiteral("25"));
    const QCommandLineOption displayOption(QStringLiteral("display"),
                                           QStringLiteral("Display number of the Xvfb server (default :93)."),
                                           QStringLiteral("display"), QStringLiteral(":93"));
    const QCommandLineOption shotsOption(QStringLiteral("shots"),
                                         QStringLiteral("Folder for a PNG of the display in each state."),
                                         QStringLiteral("folder"));
    const QCommandLineOption outputOption(QStringLiteral("program-output"),
                                          QStringLiteral("File for the program's standard output and error "
                                                         "(default: discarded)."),
                                          QStringLiteral("file"));
    const QCommandLineOption profileOption(
        QStringLiteral("callgrind"),
        QStringLiteral("Run the program under callgrind and dump a profile of each state into FILE.<n> (its CPU "
                       "figures then mean nothing; give it a long warm-up)."),
        QStringLiteral("file"));
    const QCommandLineOption perfOption(
        QStringLiteral("perf"),
        QStringLiteral("Record a perf profile of the program in each state (software clock samples with call "
                       "chains) into FOLDER/<state>.data."),
        QStringLiteral("folder"));
    const QCommandLineOption holdOption(QStringLiteral("hold-s"),
                                        QStringLiteral("Keep the program running this long after the last state, "
                                                       "for a look at the display (default 0)."),
                                        QStringLiteral("s"), QStringLiteral("0"));
    parser.addOptions({secondsOption, warmOption, groupsOption, displayOption, shotsOption, outputOption, profileOption,
                       perfOption, holdOption});
    parser.process(app);
    const int seconds = std::max(5, parser.value(secondsOption).toInt());
    const int warmUp = std::max(0, parser.value(warmOption).toInt());
    const int groups = std::min(25, std::max(1, parser.value(groupsOption).toInt()));
    const QString shots = parser.value(shotsOption);
    const int holdSeconds = std::max(0, parser.value(holdOption).toInt());
    const QString perfFolder = parser.value(perfOption);
    if (!perfFolder.isEmpty())
        QDir().mkpath(perfFolder);
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    if (!isolation) {
        std::fprintf(stderr, "CAMVOX_DATA_ROOT is set or no throw-away folder could be made: the bench replaces "
                             "the database there, so it runs only in a folder of its own\n");
        return 2;
    }

    QString error;
    IdlePeers peers;
    if (!peers.start(&error) || !storeSetUp(peers.records(groups), &error)) {
        std::fprintf(stderr, "FAILED: %s\n", qPrintable(error));
        return 1;
    }
    IdleProgram run;
    run.setProfileFile(parser.value(profileOption));
    if (!run.startDisplay(parser.value(displayOption), &error)
        || !run.startProgram(programEnvironment(peers, isolation->path()), parser.value(outputOption), &error)) {
        std::fprintf(stderr, "FAILED: %s\n", qPrintable(error));
        return 1;
    }
    const auto shoot = [&](const QString &name) {
        if (!shots.isEmpty())
            run.screenshot(QDir(shots).filePath(name + QStringLiteral(".png")));
    };

    std::printf("Idle CPU of Camvox on display %s (window manager: %s, system tray: %s), %d quiet groups, "
                "warm-up %d s, %d s per state\n",
                qPrintable(parser.value(displayOption)),
                run.windowManager().isEmpty() ? "none" : qPrintable(run.windowManager()),
                run.systemTray().isEmpty() ? "none" : qPrintable(run.systemTray()), groups, warmUp, seconds);
    runFor(warmUp * 1000);
    const quint64 window = run.findWindow(QStringLiteral("^Brena Camvox$"));
    if (!run.programRunning() || window == 0) {
        std::fprintf(stderr, "FAILED: the program %s\n", run.programRunning() ? "shows no window" : "ended");
        return 1;
    }
    std::printf("main window at %s; microphone links held by the fakes: %s\n", qPrintable(run.geometry(window)),
                qPrintable(peers.linksUp()));
    shoot(QStringLiteral("1-shown"));
    run.profile(QString());
    print(QStringLiteral("window shown:"), measure(run, peers, seconds, perfFolder, QStringLiteral("shown")));
    run.profile(QStringLiteral("shown"));

    run.xdotool({QStringLiteral("windowminimize"), QString::number(window)});
    runFor(2000);
    shoot(QStringLiteral("2-minimised"));
    run.profile(QStringLiteral("minimising"));
    const bool inTray = !run.isViewable(window) && !run.systemTray().isEmpty();
    print(inTray ? QStringLiteral("minimised to the tray:")
                 : QStringLiteral("minimised (%1):").arg(run.isViewable(window) ? QStringLiteral("still shown")
                                                                               : QStringLiteral("iconified")),
          measure(run, peers, seconds, perfFolder, QStringLiteral("minimised")));
    run.profile(QStringLiteral("minimised"));

    if (!openCoverageMap(run, window, inTray, shoot)) {
        std::fprintf(stderr, "FAILED: the coverage map did not open (see the PNGs of --shots)\n");
        return 1;
    }
    run.profile(QStringLiteral("opening-map"));
    print(QStringLiteral("coverage map open:"), measure(run, peers, seconds, perfFolder, QStringLiteral("map")));
    run.profile(QStringLiteral("map"));
    std::printf("microphone links held by the fakes: %s\n", qPrintable(peers.linksUp()));
    if (holdSeconds > 0) {
        std::printf("holding the program on display %s for %d s\n", qPrintable(parser.value(displayOption)),
                    holdSeconds);
        std::fflush(stdout);
        runFor(holdSeconds * 1000);
    }
    return 0;
}
