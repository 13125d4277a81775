#pragma once

#include "SysLogger.h"

#include <QDateTime>

class QFile;

// A logger that writes each line to a file and flushes it at once.
//
// Two line forms: log() writes the plain line
//     LEVEL(13 wide) hh:mm:ss.zzz module : text
// and logEx() writes the record line
//     {"Level":"..","Time":"..","UserName":"..","Function":"..","Message":".."}
// Both are written as Latin-1 (other characters as "?"). In the module name,
// the function name and the text, every control character U+0001-U+001F and
// U+007F is written as a space, so one call writes exactly one line.
class TRACEHUB_EXPORT FileBasedLogger : public SysLogger
{
public:
    explicit FileBasedLogger(bool append);
    ~FileBasedLogger() override;

    void moduleRegistered(QString name, int id) override;
    void start() override;
    void stop() override;
    void log(int module, TraceHub::LogLevel level, QString text) override;
    QString getLogPath() override;
    QString getCrashRecordFile() override;
    QString getLogFileName() override;
    void logEx(int module, TraceHub::LogLevel level, QString function, QString text) override;

    // The file to write.
    virtual QString getFileName() = 0;

private:
    void closeFile();
    void writeLine(const QString &line);
    QString moduleName(int module) const;
    // The current local date and time (LogClock). On the system clock the
    // offset from UTC is looked up once per second: the system's local-time
    // lookup costs a file-system check on every call where TZ is unset.
    QDateTime localNow();

    bool append;
    bool opened;
    QFile *file;
    qint64 offsetSecond;
    qint64 offsetMs;
};
