#pragma once

#include "SysLogger.h"

#include <QList>
#include <QString>

#include <functional>

// A logger for tests: records every call the hub makes instead of writing.
class CaptureLogger : public SysLogger
{
public:
    struct Line {
        bool record = false; // logEx rather than log
        int module = -1;
        int level = -1;
        QString function;
        QString text;
    };

    explicit CaptureLogger(const QString &folder = QString());

    void moduleRegistered(QString name, int id) override;
    void start() override;
    void stop() override;
    void log(int module, TraceHub::LogLevel level, QString text) override;
    QString getLogPath() override;
    QString getCrashRecordFile() override;
    QString getLogFileName() override;
    void logEx(int module, TraceHub::LogLevel level, QString function, QString text) override;

    TraceHub *hub() const { return owner; }

    QList<Line> lines;
    QList<QPair<QString, int>> registered;
    int starts = 0;
    int stops = 0;
    int crashRecordQueries = 0;
    // Called inside log/logEx after the line is recorded.
    std::function<void(const Line &)> onLine;

private:
    QString folder;
};
