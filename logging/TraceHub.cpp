#include "TraceHub.h"

#include "ErrorHandleDialog.h"
#include "SysLogger.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

TraceHub *TraceHub::globalTraceHub = nullptr;

namespace {

// The one crash dialog; null until getSysTraceHub creates it.
ErrorHandleDialog *errorHandleDialog = nullptr;

// Full path of the crash-record file; empty until a logger is installed.
QString crashRecordFilePath;

// The crash decision, prepared in advance so that handlerCrash needs no
// conversion, allocation or lock. Both are written only by setLogger and
// stopLog on the GUI thread and read from a signal handler.
//
// The native path lives in one of two fixed buffers; a new path is written
// into the buffer not in use and then published by one atomic store, so a
// crash on another thread never sees a half-written path.
constexpr std::size_t kNativePathCapacity = 4096;
char nativePathBuffers[2][kNativePathCapacity];
std::atomic<const char *> crashRecordNativePath{nullptr};
std::atomic<bool> crashRecordPresent{false};

static_assert(std::atomic<const char *>::is_always_lock_free, "crash path needs lock-free atomics");
static_assert(std::atomic<bool>::is_always_lock_free, "crash path needs lock-free atomics");

void prepareCrashDecision(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || std::size_t(native.size()) >= kNativePathCapacity) {
        if (!native.isEmpty())
            qWarning() << "Crash record path too long:" << path;
        crashRecordNativePath.store(nullptr);
        return;
    }
    const char *current = crashRecordNativePath.load();
    char *target = (current == nativePathBuffers[0]) ? nativePathBuffers[1] : nativePathBuffers[0];
    std::memcpy(target, native.constData(), std::size_t(native.size()) + 1);
    crashRecordNativePath.store(target);
}

// The hub whose logger this thread is inside of (dispatch, startLog,
// stopLog); null elsewhere. A line sent from there is dropped.
thread_local const TraceHub *hubInLogger = nullptr;

// Marks this thread as inside `hub`'s logger for the life of the object.
class InsideLogger
{
public:
    explicit InsideLogger(const TraceHub *hub)
        : previous(hubInLogger)
    {
        hubInLogger = hub;
    }
    ~InsideLogger() { hubInLogger = previous; }
    InsideLogger(const InsideLogger &) = delete;
    InsideLogger &operator=(const InsideLogger &) = delete;

private:
    const TraceHub *previous;
};

void scheduleCrashDialog()
{
    if (errorHandleDialog)
        QTimer::singleShot(3000, errorHandleDialog, &QWidget::show);
}

} // namespace

TraceHub *TraceHub::getSysTraceHub()
{
    if (!globalTraceHub) {
        globalTraceHub = new TraceHub();
        // The dialog is a widget: it can only exist in a widget application
        // and on its thread. A process without one (a command-line tool, a
        // core test) gets the hub without the crash dialog.
        QCoreApplication *app = QCoreApplication::instance();
        if (qobject_cast<QApplication *>(app) && QThread::currentThread() == app->thread())
            errorHandleDialog = new ErrorHandleDialog(nullptr);
    }
    return globalTraceHub;
}

TraceHub::TraceHub()
    : lastModuleId(-1)
    , logger(nullptr)
    , logLevel(MAJOR_WARNING)
    , started(false)
{
    for (quint32 &word : enableMask)
        word = 0xFFFFFFFFu;
    registerLoggedModule(QStringLiteral("TraceHub"));
}

int TraceHub::registerLoggedModule(QString name)
{
    registryMutex.lock();
    const int found = moduleNames.indexOf(name);
    if (found >= 0) {
        registryMutex.unlock();
        return found;
    }
    if (lastModuleId < 255) {
        moduleNames.append(name);
        const int id = ++lastModuleId;
        SysLogger *installed = logger;
        registryMutex.unlock();
        if (installed)
            installed->moduleRegistered(name, id);
        return id;
    }
    const QString message = QStringLiteral("Too many modules in the trace hub, ")
        + QLatin1Char('"') + name + QLatin1Char('"')
        + QStringLiteral(" cannot be registered successfully!");
    registryMutex.unlock();
    logEx(0, ERROR, QStringLiteral("registerLoggedModule"), message);
    return -1;
}

QList<QString> TraceHub::getRegisteredModules()
{
    QMutexLocker locker(&registryMutex);
    return moduleNames;
}

void TraceHub::enableModuleLog(int id)
{
    if (id < 0 || id > 255)
        return;
    QMutexLocker locker(&registryMutex);
    enableMask[id / 32] |= (1u << (id % 32));
}

void TraceHub::disableModuleLog(int id)
{
    if (id < 0 || id > 255)
        return;
    QMutexLocker locker(&registryMutex);
    enableMask[id / 32] &= ~(1u << (id % 32));
}

void TraceHub::enableAllLog()
{
    QMutexLocker locker(&registryMutex);
    for (quint32 &word : enableMask)
        word = 0xFFFFFFFFu;
}

void TraceHub::disableAllLog()
{
    QMutexLocker locker(&registryMutex);
    for (quint32 &word : enableMask)
        word = 0;
}

void TraceHub::setLogLevel(TraceHub::LogLevel level)
{
    const int value = static_cast<int>(level);
    if (value < 0 || value > 7)
        return;
    QMutexLocker locker(&registryMutex);
    logLevel = value;
}

void TraceHub::setLogger(SysLogger *newLogger)
{
    QMutexLocker locker(&registryMutex);
    if (started || newLogger == logger)
        return;
    logger = newLogger;
    if (!newLogger)
        return;

    newLogger->owner = this;
    if (errorHandleDialog)
        errorHandleDialog->addFolderToZip(QStringLiteral("Log"), newLogger->getLogPath());
    // For the dated-file logger this first asks for the file name, which
    // fixes it for the run.
    crashRecordFilePath = newLogger->getCrashRecordFile();
    prepareCrashDecision(crashRecordFilePath);
    const bool present = !crashRecordFilePath.isEmpty() && QFile::exists(crashRecordFilePath);
    crashRecordPresent.store(present);
    if (present)
        scheduleCrashDialog(); // the previous run ended in a crash
}

void TraceHub::startLog()
{
    registryMutex.lock();
    if (started || !logger) {
        registryMutex.unlock();
        return;
    }
    started = true;
    SysLogger *installed = logger;
    registryMutex.unlock();

    if (hubInLogger == this)
        return; // startLog from inside the logger itself
    QWriteLocker dispatchLocker(&dispatchLock);
    InsideLogger inside(this);
    installed->start();
}

void TraceHub::stopLog()
{
    registryMutex.lock();
    if (!started) {
        registryMutex.unlock();
        return;
    }
    started = false;
    SysLogger *installed = logger;
    const QString recordPath = crashRecordFilePath;
    registryMutex.unlock();

    // A clean end of logging: the run did not crash.
    if (!recordPath.isEmpty() && QFile::exists(recordPath))
        QFile::remove(recordPath);
    crashRecordPresent.store(false);

    if (installed && hubInLogger != this) {
        QWriteLocker dispatchLocker(&dispatchLock);
        InsideLogger inside(this);
        installed->stop();
    }
}

// The argument lists of log and logEx are never read: every message is
// written literally (see literalText).
void TraceHub::log(int module, TraceHub::LogLevel level, QString message, ...)
{
    SysLogger *target = nullptr;
    if (!admit(module, level, &target))
        return;
    dispatch(target, module, level, nullptr, literalText(message));
}

void TraceHub::log(int module, TraceHub::LogLevel level, QString message, va_list)
{
    SysLogger *target = nullptr;
    if (!admit(module, level, &target))
        return;
    dispatch(target, module, level, nullptr, literalText(message));
}

void TraceHub::logEx(int module, TraceHub::LogLevel level, QString function, QString message, ...)
{
    SysLogger *target = nullptr;
    if (!admit(module, level, &target))
        return;
    dispatch(target, module, level, &function, literalText(message));
}

void TraceHub::logEx(int module, TraceHub::LogLevel level, QString function, QString message, va_list)
{
    SysLogger *target = nullptr;
    if (!admit(module, level, &target))
        return;
    dispatch(target, module, level, &function, literalText(message));
}

QString TraceHub::literalText(const QString &message)
{
    // The text a printf-style formatting of the message with every "%"
    // doubled gives: the message up to its first U+0000, each character
    // that Latin-1 cannot hold (a surrogate pair counts as one) as "?".
    const QChar *data = message.constData();
    const int size = message.size();
    int end = 0;
    while (end < size && data[end].unicode() != 0 && data[end].unicode() <= 0xFF)
        ++end;
    if (end == size)
        return message; // the common case: nothing to change, no copy
    const int zero = message.indexOf(QChar(0), end);
    const int stop = zero < 0 ? size : zero;

    QString text;
    text.reserve(stop);
    text.append(data, end);
    for (int i = end; i < stop; ++i) {
        const QChar c = data[i];
        if (c.unicode() <= 0xFF) {
            text.append(c);
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < stop && data[i + 1].isLowSurrogate())
            ++i;
        text.append(QLatin1Char('?'));
    }
    return text;
}

bool TraceHub::admit(int module, int level, SysLogger **target)
{
    QMutexLocker locker(&registryMutex);
    if (!started)
        return false;
    if (module < 0 || module > lastModuleId)
        return false;
    if (level < 0)
        return false;
    if (!(enableMask[module / 32] & (1u << (module % 32))))
        return false;
    if (level > logLevel)
        return false;
    *target = logger;
    return true;
}

void TraceHub::dispatch(SysLogger *target, int module, TraceHub::LogLevel level,
                        const QString *function, const QString &text)
{
    if (hubInLogger == this)
        return; // a line sent from inside the logger itself
    if (!target)
        return;
    // A logger that serialises its own output formats lines of several
    // threads at once; start and stop still wait for every line.
    const bool shared = target->writesConcurrently();
    if (shared)
        dispatchLock.lockForRead();
    else
        dispatchLock.lockForWrite();
    {
        InsideLogger inside(this);
        if (function)
            target->logEx(module, level, *function, text);
        else
            target->log(module, level, text);
    }
    dispatchLock.unlock();
}

QString TraceHub::getLogFileName()
{
    registryMutex.lock();
    SysLogger *installed = logger;
    registryMutex.unlock();
    return installed ? installed->getLogFileName() : QStringLiteral("");
}

void TraceHub::setWindowTitle(QString title)
{
    if (errorHandleDialog)
        errorHandleDialog->setWindowTitle(title);
}

void TraceHub::setAutoRestart(bool on)
{
    if (errorHandleDialog)
        errorHandleDialog->setAutoRestart(on);
}

void TraceHub::setLangPath(QString path)
{
    if (errorHandleDialog)
        errorHandleDialog->setLangPath(path);
}

void TraceHub::updateString(int language)
{
    if (errorHandleDialog)
        errorHandleDialog->updateString(language);
}

void TraceHub::addFolderToZip(QString name, QString folder)
{
    if (errorHandleDialog)
        errorHandleDialog->addFolderToZip(name, folder);
}

void TraceHub::showCrashHandleDialog(bool modal)
{
    if (!errorHandleDialog)
        return;
    if (modal)
        errorHandleDialog->exec();
    else
        scheduleCrashDialog();
}

bool TraceHub::handlerCrash()
{
    // Runs inside a signal handler: no lock, no allocation, no Qt call.
    const int savedErrno = errno;
    const bool restart = errorHandleDialog && errorHandleDialog->getAutoRestart();
    const char *path = crashRecordNativePath.load();
    if (!path) {
        errno = savedErrno;
        return restart;
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        ::close(fd);
    errno = savedErrno;
    return restart && !crashRecordPresent.load();
}
