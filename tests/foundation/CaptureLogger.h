/*
 * Gives tests a logger that records instead of writing: the overrides append to two lists under
 * one mutex, start and stop do nothing, and the readers hand back copies.
 */
#pragma once

#include "SysLogger.h"

#include <QList>
#include <QMutex>
#include <QString>

// A logger that keeps every line it is given, for inspection by tests.
class CaptureLogger : public SysLogger
{
public:
    struct Line {
        int module;
        int level;
        QString function;
        QString text;
    };

    void moduleRegistered(QString name, int id) override;
    void start() override {}
    void stop() override {}
    void log(int module, TraceHub::LogLevel level, QString text) override;
    QString getLogPath() override;
    QString getCrashRecordFile() override;
    QString getLogFileName() override;
    void logEx(int module, TraceHub::LogLevel level, QString function, QString text) override;

    QList<Line> lines() const;
    QList<QString> registeredNames() const;

private:
    // Mutable so that the const readers can lock it; it guards both lists.
    mutable QMutex guard;
    QList<Line> captured;
    QList<QString> registered;
};
