/*
 * Collects log lines and module names in memory instead of writing them out. The logging calls and
 * the two readers take the same mutex, so lines may arrive on other threads while a test reads.
 * The path getters only build names under the home directory and create nothing.
 */
#include "CaptureLogger.h"

#include <QDir>

void CaptureLogger::moduleRegistered(QString name, int)
{
    QMutexLocker lock(&guard);
    registered << name;
}

void CaptureLogger::log(int module, TraceHub::LogLevel level, QString text)
{
    QMutexLocker lock(&guard);
    // log() is given no function name, so that field stays empty.
    captured << Line{module, int(level), QString(), text};
}

void CaptureLogger::logEx(int module, TraceHub::LogLevel level, QString function, QString text)
{
    QMutexLocker lock(&guard);
    captured << Line{module, int(level), function, text};
}

QString CaptureLogger::getLogPath()
{
    return QDir::homePath() + QStringLiteral("/capture");
}

QString CaptureLogger::getCrashRecordFile()
{
    return getLogPath() + QStringLiteral("/crash");
}

QString CaptureLogger::getLogFileName()
{
    return getLogPath() + QStringLiteral("/capture.log");
}

QList<CaptureLogger::Line> CaptureLogger::lines() const
{
    QMutexLocker lock(&guard);
    return captured;
}

QList<QString> CaptureLogger::registeredNames() const
{
    QMutexLocker lock(&guard);
    return registered;
}
