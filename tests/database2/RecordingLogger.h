#pragma once

#include "SysLogger.h"

#include <QList>
#include <QMutex>
#include <QString>

// Keeps every line the hub hands over, for tests that check log lines.
class RecordingLogger : public SysLogger
{
public:
    struct Line
    {
        TraceHub::LogLevel level;
        QString function;
        QString text;
    };

    // Installs the logger on the process hub with every level and module on.
    void install();
    QList<Line> lines();
    void clear();

    void moduleRegistered(QString name, int id) override;
    void start() override;
    void stop() override;
    void log(int module, TraceHub::LogLevel level, QString text) override;
    QString getLogPath() override;
    QString getCrashRecordFile() override;
    QString getLogFileName() override;
    void logEx(int module, TraceHub::LogLevel level, QString function, QString text) override;

private:
    QMutex m_mutex;
    QList<Line> m_lines;
};
