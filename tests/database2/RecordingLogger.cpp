/*
 * Collects what the hub logs into one list. After install() the hub passes its lines to log() and
 * logEx(), which append to it, while lines() and clear() read and empty it, all four under one
 * mutex.
 */
#include "RecordingLogger.h"

#include <QMutexLocker>

void RecordingLogger::install()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(this);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->enableAllLog();
    hub->startLog();
}

QList<RecordingLogger::Line> RecordingLogger::lines()
{
    QMutexLocker lock(&m_mutex);
    // Copied while the lock is held, so a caller can walk the result while logging goes on.
    return m_lines;
}

void RecordingLogger::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

void RecordingLogger::moduleRegistered(QString, int) {}
void RecordingLogger::start() {}
void RecordingLogger::stop() {}

void RecordingLogger::log(int, TraceHub::LogLevel level, QString text)
{
    QMutexLocker lock(&m_mutex);
    m_lines.append({level, QString(), text});
}

QString RecordingLogger::getLogPath()
{
    return QString();
}

QString RecordingLogger::getCrashRecordFile()
{
    return QString();
}

QString RecordingLogger::getLogFileName()
{
    return QString();
}

void RecordingLogger::logEx(int, TraceHub::LogLevel level, QString function, QString text)
{
    QMutexLocker lock(&m_mutex);
    m_lines.append({level, function, text});
}
