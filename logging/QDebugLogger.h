#pragma once

#include "SysLogger.h"

// A logger that accepts every call and writes nothing: its lines are
// discarded, and it has no log folder, crash record or log file.
class TRACEHUB_EXPORT QDebugLogger : public SysLogger
{
public:
    QDebugLogger();
    ~QDebugLogger() override;

    void moduleRegistered(QString name, int id) override;
    void start() override;
    void stop() override;
    void log(int module, TraceHub::LogLevel level, QString text) override;
    QString getLogPath() override;
    QString getCrashRecordFile() override;
    QString getLogFileName() override;
    void logEx(int module, TraceHub::LogLevel level, QString function, QString text) override;
};
