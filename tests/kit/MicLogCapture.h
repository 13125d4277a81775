#pragma once

#include "SysLogger.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// Catches the program's log lines: installed on the process's log hub at
// level "DETAIL MSG". A capture made on the stack is taken off the hub again
// when destroyed; instance() is the one capture kept for the whole process.
class MicLogCapture : public SysLogger
{
public:
    struct Line
    {
        int level = -1;
        QString function;
        QString text;
    };

    MicLogCapture();
    ~MicLogCapture() override;

    // The capture of the whole process, installed on first use with every
    // module enabled, never taken off.
    static MicLogCapture &instance();

    QList<Line> lines() const;
    // The text of every line, in order.
    QStringList texts() const;
    // How many lines have a text containing the fragment.
    int count(const QString &fragment) const;
    // The lines whose text contains the fragment.
    QList<Line> matching(const QString &fragment) const;
    // True when any line contains the fragment.
    bool contains(const QString &fragment) const;
    // Every line, one per row, for failure messages.
    QString dump() const;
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
    explicit MicLogCapture(bool everyModule);

    mutable QMutex guard;
    QList<Line> captured;
};
