#pragma once

#include "SysLogger.h"

#include <QList>
#include <QMutex>
#include <QString>

// Installs itself as the logger of the process-wide hub (once per process)
// and keeps every line the program logs, so tests can look at them.
class LogCapture : public SysLogger
{
public:
    struct Line {
        int level = -1;
        QString function;
        QString text;
    };

    // The one capture of the process, installed and started on first use.
    static LogCapture &instance();

    void clear();
    QList<Line> lines() const;
    // Lines whose text contains `fragment`.
    QList<Line> matching(const QString &fragment) const;
    // True when any line contains `fragment`.
    bool contains(const QString &fragment) const;
    // Every line, one per row, for failure messages.
    QString dump() const;

    void moduleRegistered(QString name, int id) override;
    void start() override;
    void stop() override;
    void log(int module, TraceHub::LogLevel level, QString text) override;
    QString getLogPath() override;
    QString getCrashRecordFile() override;
    QString getLogFileName() override;
    void logEx(int module, TraceHub::LogLevel level, QString function, QString text) override;

private:
    LogCapture() = default;

    mutable QMutex m_mutex;
    QList<Line> m_lines;
};
