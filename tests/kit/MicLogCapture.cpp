/*
 * Keeps in memory what a trace hub reports: log lines, module registrations, starts and stops.
 * Both log entry points build a Line and pass it to keep(), which stores it and then calls the
 * optional hook. The hub may call from several threads, so the changing members are guarded by one
 * mutex, and readers work on copies taken under it. The public constructors and instance() differ
 * in whether and how the capture is installed on the process's hub.
 */
#include "MicLogCapture.h"

#include <QDir>

MicLogCapture::MicLogCapture()
    : MicLogCapture(Install::OnProcessHub, QDir::homePath() + QStringLiteral("/mic-capture"))
{
}

MicLogCapture::MicLogCapture(Detached, const QString &folder)
    : MicLogCapture(Install::Nowhere, folder)
{
}

MicLogCapture::MicLogCapture(Install how, const QString &logFolder)
    : install(how)
    , folder(logFolder)
{
    if (install == Install::Nowhere)
        return;
    // The logger and level are set before startLog(), so that the start and the first lines
    // already reach this capture.
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(this);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    if (install == Install::OnProcessHubEveryModule)
        hub->enableAllLog();
    hub->startLog();
}

MicLogCapture::~MicLogCapture()
{
    if (install == Install::Nowhere)
        return;
    TraceHub *hub = TraceHub::getSysTraceHub();
    // The hub is stopped first and then loses its pointer to this object, which is about to go. An
    // earlier logger is not put back.
    hub->stopLog();
    hub->setLogger(nullptr);
}

MicLogCapture &MicLogCapture::instance()
{
    // Created once and never deleted, so threads that still log while the process ends find a live
    // object.
    static MicLogCapture *capture =
        new MicLogCapture(Install::OnProcessHubEveryModule, QDir::homePath() + QStringLiteral("/mic-capture"));
    return *capture;
}

QList<MicLogCapture::Line> MicLogCapture::lines() const
{
    QMutexLocker lock(&guard);
    return captured;
}

QStringList MicLogCapture::texts() const
{
    QStringList result;
    // lines() locks and unlocks by itself; holding guard here as well would deadlock, as QMutex is
    // not recursive by default.
    for (const Line &line : lines())
        result << line.text;
    return result;
}

int MicLogCapture::count(const QString &fragment) const
{
    return matching(fragment).size();
}

QList<MicLogCapture::Line> MicLogCapture::matching(const QString &fragment) const
{
    QList<Line> found;
    for (const Line &line : lines()) {
        if (line.text.contains(fragment))
            found.append(line);
    }
    return found;
}

bool MicLogCapture::contains(const QString &fragment) const
{
    return count(fragment) > 0;
}

QString MicLogCapture::dump() const
{
    QString text;
    // Function and text go in through one arg() call, so a "%3" inside a logged function name is
    // not taken for a placeholder.
    for (const Line &line : lines())
        text += QStringLiteral("[%1] %2: %3\n").arg(line.level).arg(line.function, line.text);
    return text;
}

// Drops the lines alone; registered modules and the counters carry on.
void MicLogCapture::clear()
{
    QMutexLocker lock(&guard);
    captured.clear();
}

QList<QPair<QString, int>> MicLogCapture::registered() const
{
    QMutexLocker lock(&guard);
    return modules;
}

QStringList MicLogCapture::registeredNames() const
{
    QStringList names;
    for (const auto &module : registered())
        names << module.first;
    return names;
}

int MicLogCapture::starts() const
{
    QMutexLocker lock(&guard);
    return startCount;
}

int MicLogCapture::stops() const
{
    QMutexLocker lock(&guard);
    return stopCount;
}

int MicLogCapture::crashRecordQueries() const
{
    QMutexLocker lock(&guard);
    return crashQueries;
}

void MicLogCapture::setOnLine(std::function<void(const Line &)> onLine)
{
    QMutexLocker lock(&guard);
    lineHook = std::move(onLine);
}

void MicLogCapture::moduleRegistered(QString name, int id)
{
    QMutexLocker lock(&guard);
    modules.append(qMakePair(name, id));
}

void MicLogCapture::start()
{
    QMutexLocker lock(&guard);
    ++startCount;
}

void MicLogCapture::stop()
{
    QMutexLocker lock(&guard);
    ++stopCount;
}

void MicLogCapture::log(int module, TraceHub::LogLevel level, QString text)
{
    Line line;
    line.module = module;
    line.level = int(level);
    line.text = text;
    keep(line);
}

void MicLogCapture::logEx(int module, TraceHub::LogLevel level, QString function, QString text)
{
    Line line;
    line.record = true;
    line.module = module;
    line.level = int(level);
    line.function = function;
    line.text = text;
    keep(line);
}

void MicLogCapture::keep(const Line &line)
{
    std::function<void(const Line &)> hook;
    {
        QMutexLocker lock(&guard);
        captured << line;
        // The hook is copied under the lock but called after it is released, so it may call
        // lines() or count() without deadlock. With several threads logging, hooks can run at the
        // same time and in another order than the lines were kept.
        hook = lineHook;
    }
    if (hook)
        hook(line);
}

QString MicLogCapture::getLogPath()
{
    return folder;
}

QString MicLogCapture::getCrashRecordFile()
{
    {
        QMutexLocker lock(&guard);
        ++crashQueries;
    }
    // A folder "/tmp/x" gives "/tmp/x/crash"; without this test an empty folder would give
    // "/crash" at the file system's root.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/crash");
}

QString MicLogCapture::getLogFileName()
{
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/capture.log");
}
