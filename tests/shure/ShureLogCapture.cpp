/*
 * Puts itself in place as the trace hub's logger on construction and collects what the hub passes
 * to log() and logEx() in one list. Writers and readers take the same mutex, so lines may arrive
 * from other threads while a test reads. The path functions only return names under the home
 * directory; nothing is written there.
 */
#include "ShureLogCapture.h"

#include <QDir>

ShureLogCapture::ShureLogCapture()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->setLogger(this);
    hub->startLog();
}

ShureLogCapture::~ShureLogCapture()
{
    // Logging stops before the logger is cleared, so the hub is not left with a pointer to a
    // destroyed object.
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->stopLog();
    hub->setLogger(nullptr);
}

QList<ShureLogCapture::Line> ShureLogCapture::lines() const
{
    QMutexLocker lock(&guard);
    return captured;
}

int ShureLogCapture::count(const QString &fragment) const
{
    QMutexLocker lock(&guard);
    int n = 0;
    for (const Line &line : captured) {
        if (line.text.contains(fragment))
            ++n;
    }
    return n;
}

void ShureLogCapture::clear()
{
    QMutexLocker lock(&guard);
    captured.clear();
}

void ShureLogCapture::moduleRegistered(QString, int)
{
}

void ShureLogCapture::start()
{
}

void ShureLogCapture::stop()
{
}

void ShureLogCapture::log(int, TraceHub::LogLevel level, QString text)
{
    QMutexLocker lock(&guard);
    captured << Line{int(level), QString(), text};
}

void ShureLogCapture::logEx(int, TraceHub::LogLevel level, QString function, QString text)
{
    QMutexLocker lock(&guard);
    captured << Line{int(level), function, text};
}

QString ShureLogCapture::getLogPath()
{
    return QDir::homePath() + QStringLiteral("/shure-capture");
}

QString ShureLogCapture::getCrashRecordFile()
{
    return getLogPath() + QStringLiteral("/crash");
}

QString ShureLogCapture::getLogFileName()
{
    return getLogPath() + QStringLiteral("/capture.log");
}
