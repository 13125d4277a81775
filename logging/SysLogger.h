#pragma once

#include "TraceHub.h"
#include "TraceHubGlobal.h"

#include <QString>

// The interface the hub writes through. A logger turns the lines that pass
// the hub's filter into text and puts them somewhere. The hub calls start
// and stop under its dispatch lock held exclusively, log and logEx under
// the same lock (shared with other lines when writesConcurrently()), and getLogPath and
// getCrashRecordFile under its registry lock (so those two must never call
// back into the hub).
class TRACEHUB_EXPORT SysLogger
{
public:
    SysLogger();
    virtual ~SysLogger();

    virtual void moduleRegistered(QString name, int id) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void log(int module, TraceHub::LogLevel level, QString text) = 0;
    // Folder of the log, without a trailing "/".
    virtual QString getLogPath() = 0;
    // Full path of the crash-record file.
    virtual QString getCrashRecordFile() = 0;
    // Full path of the log file.
    virtual QString getLogFileName() = 0;
    virtual void logEx(int module, TraceHub::LogLevel level, QString function, QString text) = 0;
    // True when log and logEx may run on several threads at once (the
    // logger serialises its own output). The hub then lets lines of
    // different threads through together and still keeps start and stop
    // apart from them. False (the default): the hub hands over one line at
    // a time.
    virtual bool writesConcurrently() const;

protected:
    // The hub that installed this logger; set by TraceHub::setLogger and
    // never cleared.
    TraceHub *owner;

private:
    friend class TraceHub;
    Q_DISABLE_COPY(SysLogger)
};
