/*
 * Declares a logger that keeps lines in memory, where a test can copy them out, count them by
 * fragment or clear them between steps. Lines from log() have an empty function name.
 */
#pragma once

#include "SysLogger.h"

#include <QList>
#include <QMutex>
#include <QString>

// Catches the program's log lines while it lives (level "DETAIL MSG").
class ShureLogCapture : public SysLogger
{
public:
    struct Line
    {
        int level = -1;
        QString function;
        QString text;
    };

    ShureLogCapture();
    ~ShureLogCapture() override;

    QList<Line> lines() const;
    // Lines whose text contains the fragment.
    int count(const QString &fragment) const;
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
    // Mutable so that the const readers lines() and count() can lock it too.
    mutable QMutex guard;
    QList<Line> captured;
};
