#include "MicLogCapture.h"

#include <QDir>

MicLogCapture::MicLogCapture()
    : MicLogCapture(false)
{
}

MicLogCapture::MicLogCapture(bool everyModule)
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(this);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    if (everyModule)
        hub->enableAllLog();
    hub->startLog();
}

MicLogCapture::~MicLogCapture()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->stopLog();
    hub->setLogger(nullptr);
}

MicLogCapture &MicLogCapture::instance()
{
    static MicLogCapture *capture = new MicLogCapture(true);
    return *capture;
}

QList<MicLogCapture::Line> MicLogCapture::lines() const
{
    QMutexLocker lock(&guard);
    return captured;
}

QStringList MicLogCapture::texts() const
{
    QMutexLocker lock(&guard);
    QStringList result;
    for (const Line &line : captured)
        result << line.text;
    return result;
}

int MicLogCapture::count(const QString &fragment) const
{
    QMutexLocker lock(&guard);
    int n = 0;
    for (const Line &line : captured) {
        if (line.text.contains(fragment))
            ++n;
    }
    return n;
}

QList<MicLogCapture::Line> MicLogCapture::matching(const QString &fragment) const
{
    QList<Line> found;
    for (const Line &line : lines()) {
        if (line.text.contains(fragment))
            found.append(line);
    }
    return found;
}

bool MicLogCapture::contains(const QString &fragment) const
{
    return count(fragment) > 0;
}

QString MicLogCapture::dump() const
{
    QString text;
    for (const Line &line : lines())
        text += QStringLiteral("[%1] %2: %3\n").arg(line.level).arg(line.function, line.text);
    return text;
}

void MicLogCapture::clear()
{
    QMutexLocker lock(&guard);
    captured.clear();
}

void MicLogCapture::moduleRegistered(QString, int) {}
void MicLogCapture::start() {}
void MicLogCapture::stop() {}

void MicLogCapture::log(int, TraceHub::LogLevel level, QString text)
{
    QMutexLocker lock(&guard);
    captured << Line{int(level), QString(), text};
}

void MicLogCapture::logEx(int, TraceHub::LogLevel level, QString function, QString text)
{
    QMutexLocker lock(&guard);
    captured << Line{int(level), function, text};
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
