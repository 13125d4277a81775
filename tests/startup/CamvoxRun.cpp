/*
 * Starts the real program as a child process in a prepared environment and observes it from
 * outside, through its exit code, its log files and the records it leaves. The constructor picks a
 * temporary folder and a free loopback port and puts both into the environment, which start()
 * copies into each child. start() also notes the process object and its group, and endAll() uses
 * these together with the ids in the record files to end what is left. The waiting methods poll
 * those same files until a count is reached or time runs out.
 */
#include "CamvoxRun.h"

#include "EventLoopWait.h"
#include "TestEnvironment.h"
#include "foundation/AppVersion.h"
#include "platform/PlatformPaths.h"
#include "platform/SingleInstancePlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QDateTime>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as no lines, so a caller can poll before the program has
// created its record. Empty parts are skipped, so "12\n34\n" gives two lines, not three.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Only a process that still runs one of the programs a test starts is ended
// by a recorded id (an id may have been given to another process since).
bool isOurProgram(qint64 processId)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(processId));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    // The kernel separates the arguments with NUL bytes, and the first is the program path.
    // start() passes a full path, so the match can include the slash.
    const QByteArray program = cmdline.readAll().split('\0').value(0);
    return program.endsWith("/Camvox") || program.endsWith("/tst_startup_helperstandin");
}

// A started program leads a process group of its own, so that ending it also
// ends what it started (the analytics helper and its web engine processes
// would otherwise keep the test's output open, and the runner waits for them).
class GroupLeader : public QProcess
{
protected:
    // Runs in the child between fork and exec. The two zeros mean "this process, with its own id
    // as the group id", so the group can later be addressed by the process id.
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// Ends the process group that processId leads (nothing when it leads none).
void endGroup(qint64 processId)
{
    // A negative id addresses a group: for leader 4200 the call is kill(-4200). getpgid() returns
    // -1 for a process that is gone, so the comparison fails and nothing is sent.
    if (processId > 0 && ::getpgid(pid_t(processId)) == pid_t(processId))
        ::kill(-pid_t(processId), SIGKILL);
}

// Binding to port 0 lets the system choose a free port. The probe closes on return, which leaves
// the number for the program to bind; 0 reports failure and makes isReady() false.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return 0;
    return probe.localPort();
}

} // namespace

CamvoxRun::CamvoxRun()
    : folder(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/camvox-run-XXXXXX")))
    , environment(QProcessEnvironment::systemEnvironment())
    , port(freeUdpPort())
{
    QDir(folder->path()).mkpath(QStringLiteral("tmp"));
    environment.insert(QStringLiteral("TMPDIR"), folder->path() + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Fixed for the life of this object, so a second start() meets the first program on the same
    // port.
    environment.insert(QStringLiteral("CAMVOX_HANDOVER_PORT"), QString::number(port));
    environment.insert(QStringLiteral("CAMVOX_RESTART_RECORD"), folder->path() + QStringLiteral("/restarts"));
    environment.insert(QStringLiteral("CAMVOX_HELPER_PROGRAM"), helperProgram());
    environment.insert(QStringLiteral("CAMVOX_TEST_HELPER_RECORD"), helperRecordFile());
    // Nothing leaves loopback: microphones and cameras go to closed ports
    // unless a test points them at a fake.
    environment.insert(QStringLiteral("CAMVOX_MIC_PORTS"), QStringLiteral("Shure=1"));
    environment.insert(QStringLiteral("CAMVOX_CAMERA_HTTP_PORT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("CAMVOX_CAMERA_HTTPS_PORT"), QStringLiteral("1"));
    // The settings file is shared by successive runs, so a choice made in an earlier one is
    // overwritten here.
    setUsageConsent(true);
}

void CamvoxRun::setUsageConsent(bool consent)
{
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("BigData"));
    settings.setValue(QStringLiteral("appVersion"), AppVersion::text());
    if (!settings.contains(QStringLiteral("InstallDateTime")))
        settings.setValue(QStringLiteral("InstallDateTime"),
                          QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-yyyy hh:mm:ss")));
    settings.setValue(QStringLiteral("UserDataCollectAgree"), consent ? QStringLiteral("1") : QStringLiteral("0"));
    settings.endGroup();
    // Written out before returning, because another process reads the file next.
    settings.sync();
}

CamvoxRun::~CamvoxRun()
{
    // Must happen in the body: endAll() reads the records in the temporary folder, which is
    // removed when the members are destroyed.
    endAll();
}

bool CamvoxRun::isReady() const
{
    return folder->isValid() && port != 0 && TestEnvironment::isIsolated();
}

void CamvoxRun::setVariable(const QString &name, const QString &value)
{
    if (value.isEmpty())
        environment.remove(name);
    else
        environment.insert(name, value);
}

QProcess *CamvoxRun::start(const QStringList &arguments)
{
    auto *process = new GroupLeader();
    process->setProgram(TestEnvironment::binaryFolder() + QStringLiteral("/Camvox"));
    process->setArguments(arguments);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    // Taken in at once, so state() reads Running without an event-loop turn.
    process->waitForStarted(10000);
    started.append(process);
    // The id is 0 when the program did not start; the object is still kept in the list so that
    // endAll() deletes it.
    if (process->processId() > 0)
        groups.append(process->processId());
    return process;
}

// Call it while QProcess still counts the program as running: waitForFinished() also returns false
// for one already seen to end, which gives -1 here. A normal exit code on Unix lies between 0 and
// 255, so -1 cannot be mistaken for one.
int CamvoxRun::waitForExit(QProcess *process, int timeoutMs)
{
    if (!process->waitForFinished(timeoutMs))
        return -1;
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

QString CamvoxRun::logFolder()
{
    return QDir::homePath() + QStringLiteral("/Brena/Log/Brena Camvox/");
}

QString CamvoxRun::crashRecord()
{
    return logFolder() + QStringLiteral("crash");
}

QString CamvoxRun::programCacheFolder()
{
    // The generic location is used because CacheLocation would add the application name of the
    // test.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Camvox");
}

QString CamvoxRun::programServerName()
{
    return programCacheFolder() + QLatin1Char('/') + QLatin1String(SingleInstancePlace::kServerId);
}

QString CamvoxRun::logText()
{
    QString text;
    const QStringList names =
        QDir(logFolder()).entryList({QStringLiteral("Brena Camvox-*.log")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(logFolder() + name);
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromLatin1(file.readAll());
    }
    return text;
}

// Counts over all log files, including those of earlier runs. Callers therefore take a count
// before a start and wait for one more: with 3 lines before, they wait for 4.
int CamvoxRun::logCount(const QString &text)
{
    return logText().count(text);
}

bool CamvoxRun::waitForLog(const QString &text, int count, int timeoutMs)
{
    return EventLoopWait::until([&]() { return logCount(text) >= count; }, timeoutMs);
}

QList<qint64> CamvoxRun::restartIds() const
{
    QList<qint64> ids;
    // A line that is not a number becomes 0, which endById() ignores.
    for (const QString &line : readLines(folder->path() + QStringLiteral("/restarts")))
        ids.append(line.toLongLong());
    return ids;
}

bool CamvoxRun::waitForRestartIds(int count, int timeoutMs) const
{
    return EventLoopWait::until([&]() { return restartIds().size() >= count; }, timeoutMs);
}

QStringList CamvoxRun::helperLines() const
{
    return readLines(helperRecordFile());
}

bool CamvoxRun::waitForHelperLines(int count, int timeoutMs) const
{
    return EventLoopWait::until([&]() { return helperLines().size() >= count; }, timeoutMs);
}

QString CamvoxRun::helperProgram() const
{
    return TestEnvironment::binaryFolder() + QStringLiteral("/tst_startup_helperstandin");
}

QString CamvoxRun::helperRecordFile() const
{
    return folder->path() + QStringLiteral("/helper");
}

void CamvoxRun::sendDatagram(const QByteArray &datagram) const
{
    QUdpSocket socket;
    socket.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port);
}

QByteArray CamvoxRun::storedToken()
{
    QFile file(PlatformPaths::handOverTokenFile());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll().trimmed();
}

bool CamvoxRun::handOverPortTaken() const
{
    QUdpSocket probe;
    return !probe.bind(QHostAddress(QHostAddress::LocalHost), port, QAbstractSocket::DontShareAddress);
}

// A child started here is ended with its group and then waited for; without that wait it would
// stay a zombie and isAlive() would still report it. Other ids, such as a restarted instance, must
// pass isOurProgram() first.
void CamvoxRun::endById(qint64 processId)
{
    if (processId <= 0)
        return;
    for (QProcess *process : qAsConst(started)) {
        if (process->processId() == processId && process->state() != QProcess::NotRunning) {
            endGroup(processId);
            process->kill();
            process->waitForFinished(10000);
            return;
        }
    }
    if (isOurProgram(processId))
        ::kill(pid_t(processId), SIGKILL);
}

bool CamvoxRun::isAlive(qint64 processId)
{
    // Signal 0 delivers nothing and just checks that the id can be signalled.
    return processId > 0 && ::kill(pid_t(processId), 0) == 0;
}

void CamvoxRun::endAll()
{
    // The records come first because they name processes that are not children of the test and so
    // are missing from the started list.
    for (qint64 id : restartIds())
        endById(id);
    for (const QString &line : helperLines()) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // "start 812" ends process 812; "end 812" is skipped.
        if (parts.size() == 2 && parts.first() == QLatin1String("start"))
            endById(parts.last().toLongLong());
    }
    // A group outlives its leader while anything it started runs.
    for (qint64 id : qAsConst(groups)) {
        // kill() with 0 would hit the test's own group, and with -1 every process it may signal.
        if (id > 1)
            ::kill(-pid_t(id), SIGKILL);
    }
    // Emptied so that a later call, such as the one from the destructor, does not signal ids the
    // system may have reused.
    groups.clear();
    for (QProcess *process : qAsConst(started)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
        // Pointers handed out by start() are invalid from here on.
        delete process;
    }
    started.clear();
}
