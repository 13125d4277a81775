#pragma once

#include "TraceHubGlobal.h"

#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QString>
#include <QtGlobal>

#include <cstdarg>
#include <cstdint>

class SysLogger;

// The process-wide log hub: module registry, level threshold, per-module
// enable bits, and the hand-over of passing lines to the installed logger.
class TRACEHUB_EXPORT TraceHub
{
public:
    enum LogLevel {
        FATAL = 0,
        CRITICAL = 1,
        ERROR = 2,
        MAJOR_WARNING = 3,
        MAJOR_MSG = 4,
        MINOR_WARNING = 5,
        MINOR_MSG = 6,
        DETAIL_MSG = 7
    };

    static TraceHub *getSysTraceHub();
    static TraceHub *globalTraceHub;

    TraceHub();

    int registerLoggedModule(QString name);
    QList<QString> getRegisteredModules();
    void enableModuleLog(int id);
    void disableModuleLog(int id);
    void enableAllLog();
    void disableAllLog();
    void setLogLevel(TraceHub::LogLevel level);
    void setLogger(SysLogger *logger);
    void startLog();
    void stopLog();

    void log(int module, TraceHub::LogLevel level, QString message, ...);
    void log(int module, TraceHub::LogLevel level, QString message, va_list args);
    void logEx(int module, TraceHub::LogLevel level, QString function, QString message, ...);
    void logEx(int module, TraceHub::LogLevel level, QString function, QString message, va_list args);

    QString getLogFileName();

    // Crash-dialog forwarders: do nothing before the dialog exists.
    void setWindowTitle(QString title);
    void setAutoRestart(bool on);
    static void setLangPath(QString path);
    static void updateString(int language);
    void addFolderToZip(QString name, QString folder);
    static void showCrashHandleDialog(bool modal);

    // Crash-time decision; async-signal-safe. True asks the caller to start
    // the program again.
    static bool handlerCrash();

private:
    // Message text as it goes to the logger: cut at the first U+0000,
    // characters outside Latin-1 replaced by "?".
    static QString literalText(const QString &message);
    bool admit(int module, int level, SysLogger **logger);
    void dispatch(SysLogger *logger, int module, TraceHub::LogLevel level,
                  const QString *function, const QString &text);

    QMutex registryMutex;
    // Held exclusively by startLog, stopLog and every line of a logger that
    // takes one line at a time; shared by the lines of a logger that
    // writesConcurrently(). A line sent from inside the logger on the same
    // thread is dropped (see dispatch), so the lock is never taken twice.
    QReadWriteLock dispatchLock;
    QList<QString> moduleNames;
    int lastModuleId;
    SysLogger *logger;
    int logLevel;
    bool started;
    quint32 enableMask[8];
};
