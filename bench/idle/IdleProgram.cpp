/*
 * Runs Camvox on a virtual X display of its own, and drives and measures it from outside through
 * command-line X tools and /proc. startDisplay() has to come before startProgram() and the window
 * queries, because it fills the environment they pass on. The display server, its helpers and the
 * program are started through startLeader(), which makes each the head of a process group and
 * notes its number both for endAll() and for the signal handler. The CPU and process counts use
 * the same group numbers, so they can cover what the program started as well.
 */
#include "IdleProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A started program leads a process group of its own, so that ending the
// group also ends what it started.
class GroupLeader : public QProcess
{
protected:
    // Runs in the child between fork and exec, so the group exists before the program can start
    // anything. Its number equals the process id, which is why kill() with the negated id reaches
    // the whole group.
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// The groups to end when the bench itself is ended by a signal (the
// destructor does not run then): the display server is asked to end, so that
// it removes its lock and socket, the others are killed.
constexpr int kMaxLeaders = 16;
// A plain array, because a signal handler must not walk a QList that the interrupted code may be
// changing.
pid_t g_leaders[kMaxLeaders];
volatile sig_atomic_t g_leaderCount = 0;
volatile sig_atomic_t g_display = 0;

// Uses only kill() and _exit(), which may be called in a signal handler. The exit code follows the
// shell's custom: SIGTERM (15) gives 143.
void endOnSignal(int signal)
{
    for (int i = 0; i < g_leaderCount; ++i) {
        // 0 and 1 must not get through: negated, they would signal the bench's own group or every
        // process the user may signal.
        if (g_leaders[i] > 1)
            ::kill(-g_leaders[i], g_leaders[i] == g_display ? SIGTERM : SIGKILL);
    }
    ::_exit(128 + signal);
}

void endOnSignals()
{
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// Fields of /proc/<id>/stat after the command name: index 0 is the state.
QList<QByteArray> statFields(qint64 processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The command name may itself hold spaces and parentheses, so the split starts after the last
    // one: "12 (a b) S 1 12" gives S, 1, 12. Index 2 is then the process group.
    const int end = text.lastIndexOf(')');
    if (end < 0)
        return {};
    return text.mid(end + 2).split(' ');
}

double ticksToSeconds(const QList<QByteArray> &fields)
{
    // utime and stime: fields 14 and 15 of the line, 11 and 12 here.
    if (fields.size() < 13)
        return -1;
    // The kernel counts in clock ticks: at 100 per second, 250 user and 50 system ticks make 3
    // seconds. The time of ended children has other fields and is not included.
    static const double perSecond = double(::sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / perSecond;
}

template <typename Each>
void forEachProcess(Each each)
{
    // Names that parse as numbers are processes. One may end between this listing and the read of
    // its stat file; the callbacks then get a short field list and skip it.
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const qint64 id = name.toLongLong(&ok);
        if (ok)
            each(id);
    }
}

} // namespace

IdleProgram::IdleProgram()
{
    // The handlers belong to the whole process and stay in place after this object is gone.
    endOnSignals();
}

IdleProgram::~IdleProgram()
{
    endAll();
}

QProcess *IdleProgram::startLeader(const QString &path, const QStringList &arguments, const QProcessEnvironment &env,
                                   const QString &outputFile)
{
    // Has no parent: the caller keeps the pointer in a member, and endAll() deletes it.
    auto *process = new GroupLeader();
    process->setProgram(path);
    process->setArguments(arguments);
    process->setProcessEnvironment(env);
    // Standard error joins standard output, so one file (or the null device) takes both and no
    // pipe can fill up.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process->start();
    if (!process->waitForStarted(10000)) {
        delete process;
        return nullptr;
    }
    // Kept apart from the QProcess, whose processId() goes back to 0 once the process has ended,
    // while its group may live on.
    groups.append(process->processId());
    if (g_leaderCount < kMaxLeaders) {
        // The slot is filled before the count goes up, so that the handler is not sent to an empty
        // slot. Leaders beyond the sixteenth would be known to endAll() only.
        g_leaders[g_leaderCount] = pid_t(process->processId());
        g_leaderCount = g_leaderCount + 1;
    }
    return process;
}

bool IdleProgram::startDisplay(const QString &name, QString *error)
{
    bool ok = false;
    // ":93" gives 93; ":0" and a name with a screen, such as ":93.0", are refused.
    const int number = name.mid(1).toInt(&ok);
    if (!name.startsWith(QLatin1Char(':')) || !ok || number <= 0) {
        *error = QStringLiteral("%1 is no display number (\":93\")").arg(name);
        return false;
    }
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
    // Checked before the start because the wait below takes the socket file as the sign of
    // readiness: one left by another server would end that wait at once.
    if (QFileInfo::exists(socket) || QFileInfo::exists(lock)) {
        *error = QStringLiteral("display %1 is in use (%2 or %3 exists): choose another with --display")
                     .arg(name, socket, lock);
        return false;
    }
    display = name;
    xvfb = startLeader(QStringLiteral("Xvfb"),
                       {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                       QProcessEnvironment::systemEnvironment());
    if (!xvfb) {
        *error = QStringLiteral("Xvfb does not start");
        return false;
    }
    // From here on the signal handler sends this group SIGTERM instead of SIGKILL.
    g_display = sig_atomic_t(xvfb->processId());
    QElapsedTimer wait;
    wait.start();
    while (!QFileInfo::exists(socket)) {
        if (wait.elapsed() > 10000 || xvfb->state() == QProcess::NotRunning) {
            *error = QStringLiteral("Xvfb did not open display %1").arg(display);
            return false;
        }
        // Looks for the socket every 50 ms, for about 10 seconds at most. On failure the started
        // Xvfb stays in its member until endAll().
        QThread::msleep(50);
    }
    displayEnv = QProcessEnvironment::systemEnvironment();
    displayEnv.insert(QStringLiteral("DISPLAY"), display);
    // A platform inherited from the caller's shell must not reach the helpers; startProgram() sets
    // its own.
    displayEnv.remove(QStringLiteral("QT_QPA_PLATFORM"));

    // The window manager and the tray are optional: without them the display still counts as
    // started, and their names stay unset.
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!openbox.isEmpty()) {
        manager = startLeader(openbox, {}, displayEnv);
        if (manager) {
            managerName = QStringLiteral("openbox");
            // Until it has taken the screen, a window would open unmanaged.
            QThread::msleep(1500);
        }
    }
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (!trayer.isEmpty()) {
        tray = startLeader(trayer,
                           {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                            QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                            QStringLiteral("--height"), QStringLiteral("24")},
                           displayEnv);
        if (tray) {
            trayName = QStringLiteral("trayer");
            QThread::msleep(1000);
        }
    }
    return true;
}

bool IdleProgram::startProgram(const QProcessEnvironment &extra, const QString &outputFile, QString *error)
{
    QProcessEnvironment env = displayEnv;
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    // Set after the caller's extras, so that they cannot move the program off the X display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    programEnv = env;
    const QString camvox = QCoreApplication::applicationDirPath() + QStringLiteral("/Camvox");
    if (profileFile.isEmpty()) {
        program = startLeader(camvox, {}, env, outputFile);
    } else {
        // Valgrind runs the program inside its own process, so programId() and the window search
        // by process id still hold, but the CPU time then includes Valgrind's work.
        program = startLeader(QStringLiteral("valgrind"),
                              {QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                               QStringLiteral("--callgrind-out-file=") + profileFile, camvox},
                              env, outputFile);
    }
    if (!program) {
        *error = QStringLiteral("Camvox does not start");
        return false;
    }
    return true;
}

qint64 IdleProgram::programId() const
{
    return program ? program->processId() : -1;
}

qint64 IdleProgram::displayId() const
{
    return xvfb ? xvfb->processId() : -1;
}

void IdleProgram::profile(const QString &state)
{
    if (profileFile.isEmpty() || !program)
        return;
    // callgrind_control finds the program through files in its TMPDIR.
    QProcess control;
    control.setProcessEnvironment(programEnv);
    const QString id = QString::number(program->processId());
    // An empty state switches instrumentation on; a state such as "idle" asks for a dump labelled
    // with that text.
    control.start(QStringLiteral("callgrind_control"),
                  {state.isEmpty() ? QStringLiteral("--instr=on") : QStringLiteral("--dump=") + state, id});
    if (!control.waitForFinished(60000))
        control.kill();
    control.waitForFinished(1000);
}

bool IdleProgram::programRunning() const
{
    return program && program->state() == QProcess::Running;
}

double IdleProgram::cpuSeconds(qint64 processId)
{
    // The result is -1, not 0, when there is no such process or its stat file cannot be read.
    return processId > 0 ? ticksToSeconds(statFields(processId)) : -1;
}

double IdleProgram::groupCpuSeconds(qint64 groupId)
{
    double total = 0;
    forEachProcess([&](qint64 id) {
        const QList<QByteArray> fields = statFields(id);
        // The size check keeps the -1 of ticksToSeconds() out of the sum. Only processes still
        // listed count, so the total can fall between two calls when a member ends.
        if (fields.size() > 12 && fields.at(2).toLongLong() == groupId)
            total += ticksToSeconds(fields);
    });
    return total;
}

int IdleProgram::groupSize(qint64 groupId)
{
    int count = 0;
    forEachProcess([&](qint64 id) {
        const QList<QByteArray> fields = statFields(id);
        // The state is not looked at, so an ended process that its parent has not yet collected
        // still counts.
        if (fields.size() > 2 && fields.at(2).toLongLong() == groupId)
            ++count;
    });
    return count;
}

QString IdleProgram::run(const QString &tool, const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(displayEnv);
    process.start(tool, arguments);
    // Blocks for up to 10 seconds. A tool that is missing or hangs gives an empty string, the same
    // as one that prints nothing; the exit code is not considered.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString IdleProgram::xdotool(const QStringList &arguments) const
{
    return run(QStringLiteral("xdotool"), arguments);
}

quint64 IdleProgram::findWindow(const QString &title) const
{
    if (!program)
        return 0;
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(program->processId())};
    if (!title.isEmpty())
        arguments << QStringLiteral("--name") << title;
    // The tray icon is a window of the program too, with the same title:
    // the largest one is meant.
    quint64 largest = 0;
    // Starting below zero lets a window whose size cannot be read (area 0) still win over finding
    // none.
    qint64 largestArea = -1;
    for (const QString &id : xdotool(arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // geometry() gives "10,20 800x600"; the part after the space splits into 800 and 600, an
        // area of 480000, far above a 24x24 icon's 576.
        const QStringList size = geometry(id.toULongLong()).section(QLatin1Char(' '), 1).split(QLatin1Char('x'));
        const qint64 area = size.size() == 2 ? size.at(0).toLongLong() * size.at(1).toLongLong() : 0;
        if (area > largestArea) {
            largestArea = area;
            largest = id.toULongLong();
        }
    }
    return largest;
}

QList<quint64> IdleProgram::windows() const
{
    QList<quint64> list;
    if (!program)
        return list;
    const QString text = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                  QString::number(program->processId())});
    for (const QString &id : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        list.append(id.toULongLong());
    return list;
}

bool IdleProgram::isViewable(quint64 window) const
{
    // X calls a window viewable when it and all its ancestors are mapped, even if others cover it.
    // A failed query gives empty text and so false.
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
        .contains(QLatin1String("IsViewable"));
}

QString IdleProgram::geometry(quint64 window) const
{
    const QString text = xdotool({QStringLiteral("getwindowgeometry"), QString::number(window)});
    QString position;
    QString size;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Both labels are nine characters long. "Position: 10,20 (screen: 0)" is cut at the first
        // space to drop the screen.
        if (trimmed.startsWith(QLatin1String("Position:")))
            position = trimmed.mid(9).trimmed().section(QLatin1Char(' '), 0, 0);
        else if (trimmed.startsWith(QLatin1String("Geometry:")))
            size = trimmed.mid(9).trimmed();
    }
    // The space is there even when both parts are empty, so findWindow() can split at it without a
    // check.
    return position + QLatin1Char(' ') + size;
}

bool IdleProgram::screenshot(const QString &path) const
{
    QProcess run;
    run.setProcessEnvironment(displayEnv);
    run.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    // The exit code means something only after the tool has finished, hence the order of the two
    // tests.
    return run.waitForFinished(20000) && run.exitCode() == 0;
}

void IdleProgram::endAll()
{
    // Xvfb removes its lock and socket only when asked to end.
    if (xvfb && xvfb->state() != QProcess::NotRunning) {
        // Should Xvfb not end within 5 seconds, the loop below kills it like the others.
        xvfb->terminate();
        xvfb->waitForFinished(5000);
    }
    // The program first, so that its helpers go with its group.
    for (QProcess *process : {program, tray, manager, xvfb}) {
        if (!process)
            continue;
        const qint64 id = process->processId();
        // Signals the group only while the process still leads it; an ended process reports id 0
        // and is passed over here.
        if (id > 1 && ::getpgid(pid_t(id)) == pid_t(id))
            ::kill(-pid_t(id), SIGKILL);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // Waiting collects the ended child, so that the delete below does not meet a running
            // process.
            process->waitForFinished(10000);
        }
    }
    // A group outlives its leader while anything it started runs.
    for (qint64 id : qAsConst(groups)) {
        if (id > 1)
            ::kill(-pid_t(id), SIGKILL);
    }
    // With the lists emptied and the pointers null, a second call, such as the destructor's after
    // an explicit one, does nothing.
    groups.clear();
    // Keeps a later signal from reaching group numbers that the system may have given to others.
    g_leaderCount = 0;
    delete program;
    delete tray;
    delete manager;
    delete xvfb;
    program = tray = manager = xvfb = nullptr;
}
