#include "MicLogCapture.h"

#include <QDir>
#include <QStringList>

MicLogCapture::MicLogCapture()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->setLogger(this);
    hub->startLog();
}

MicLogCapture::~MicLogCapture()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->stopLog();
    hub->setLogger(nullptr);
}

QStringList MicLogCapture::texts() const
{
    QMutexLocker lock(&guard);
    return captured;
}

int MicLogCapture::count(const QString &fragment) const
{
    QMutexLocker lock(&guard);
    int n = 0;
    for (const QString &line : captured) {
        if (line.contains(fragment))
            ++n;
    }
    return n;
}

void MicLogCapture::clear()
{
    QMutexLocker lock(&guard);
    captured.clear();
}

void MicLogCapture::moduleRegistered(QString, int) {}
void MicLogCapture::start() {}
void MicLogCapture::stop() {}

void MicLogCapture::log(int, TraceHub::LogLevel, QString text)
{
    QMutexLocker lock(&guard);
    captured << text;
}

void MicLogCapture::logEx(int, TraceHub::LogLevel, QString, QString text)
{
    QMutexLocker lock(&guard);
    captured << text;
}

QString MicLogCapture::getLogPath()
{
    return QDir::homePath() + QStringLiteral("/mic-capture");
}

QString MicLogCapture::getCrashRecordFile()
{
    return getLogPath() + QStringLiteral("/crash");
}

QString MicLogCapture::getLogFileName()
{
    return getLogPath() + QStringLiteral("/capture.log");
}
