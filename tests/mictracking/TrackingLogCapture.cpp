/*
 * Registers itself as the process-wide trace hub's logger for as long as the object lives and
 * keeps the logged lines in memory. The stored lines are read, written and cleared under one
 * mutex, since log calls may come from other threads. The path functions just compose names; no
 * file is written here.
 */
#include "TrackingLogCapture.h"

#include <QDir>

TrackingLogCapture::TrackingLogCapture()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->setLogger(this);
    hub->startLog();
}

TrackingLogCapture::~TrackingLogCapture()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    // Logging stops before the logger pointer is cleared, so the hub is not left holding a pointer
    // to a destroyed object.
    hub->stopLog();
    hub->setLogger(nullptr);
}

QList<TrackingLogCapture::Line> TrackingLogCapture::lines() const
{
    QMutexLocker lock(&guard);
    return captured;
}

int TrackingLogCapture::count(const QString &fragment) const
{
    QMutexLocker lock(&guard);
    int n = 0;
    for (const Line &line : captured) {
        // Counts lines, not occurrences: a line containing the fragment twice adds 1.
        if (line.text.contains(fragment))
            ++n;
    }
    return n;
}

void TrackingLogCapture::clear()
{
    QMutexLocker lock(&guard);
    captured.clear();
}

void TrackingLogCapture::moduleRegistered(QString, int)
{
}

void TrackingLogCapture::start()
{
}

void TrackingLogCapture::stop()
{
}

void TrackingLogCapture::log(int, TraceHub::LogLevel level, QString text)
{
    QMutexLocker lock(&guard);
    captured << Line{int(level), QString(), text};
}

void TrackingLogCapture::logEx(int, TraceHub::LogLevel level, QString function, QString text)
{
    QMutexLocker lock(&guard);
    captured << Line{int(level), function, text};
}

QString TrackingLogCapture::getLogPath()
{
    return QDir::homePath() + QStringLiteral("/tracking-capture");
}

QString TrackingLogCapture::getCrashRecordFile()
{
    return getLogPath() + QStringLiteral("/crash");
}

QString TrackingLogCapture::getLogFileName()
{
    return getLogPath() + QStringLiteral("/capture.log");
}
