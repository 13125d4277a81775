#pragma once

#include "SysLogger.h"

#include <QByteArray>
#include <QMutex>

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
//
// Threads: log and logEx may run on several threads at once (the hub lets
// them, see writesConcurrently); each builds its line on its own and only the
// write(2) of the finished line is under the logger's lock, so lines never
// mix. start and stop run while no line is being written. The user name of
// the record line is read from the environment once, at start.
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
    bool writesConcurrently() const override;

    // The file to write.
    virtual QString getFileName() = 0;

private:
    void closeFile();
    void writeLine(const QByteArray &line);
    QString moduleName(int module) const;
    // Appends the current local time: "yyyy-MM-dd hh:mm:ss.zzz" with the
    // date, "hh:mm:ss.zzz" without (LogClock). On the system clock the
    // offset from UTC and the text up to the seconds are worked out once per
    // second and thread (the system's local-time lookup costs a file-system
    // check on every call where TZ is unset) and the rest by hand.
    void appendLocalTime(QByteArray &line, bool withDate) const;

    bool append;
    bool opened;
    QFile *file;
    int descriptor;
    // Latin-1 bytes of USER (or USERNAME), read at start.
    QByteArray user;
    // Tells this logger's per-thread time cache from another logger's.
    const quint64 serial;
    QMutex writeMutex;
};
