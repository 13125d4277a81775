/*
 * Keeps the hub's log lines in memory for tests to search. The first instance() call hooks the
 * object into the hub; from then on log() and logEx() append under the mutex, and matching(),
 * contains() and dump() work on the copy that lines() returns.
 */
#include "LogCapture.h"

#include <QMutexLocker>

LogCapture &LogCapture::instance()
{
    // Held by pointer and not deleted, so the hub's logger stays valid while statics are torn down
    // at exit.
    static LogCapture *capture = [] {
        auto *created = new LogCapture;
        TraceHub *hub = TraceHub::getSysTraceHub();
        hub->setLogger(created);
        hub->setLogLevel(TraceHub::DETAIL_MSG);
        hub->enableAllLog();
        hub->startLog();
        return created;
    }();
    return *capture;
}

void LogCapture::clear()
{
    QMutexLocker locker(&m_mutex);
    m_lines.clear();
}

QList<LogCapture::Line> LogCapture::lines() const
{
    QMutexLocker locker(&m_mutex);
    return m_lines;
}

QList<LogCapture::Line> LogCapture::matching(const QString &fragment) const
{
    QList<Line> found;
    // lines() drops the lock before the loop starts, so a long search does not hold up logging
    // threads.
    for (const Line &line : lines()) {
        if (line.text.contains(fragment))
            found.append(line);
    }
    return found;
}

bool LogCapture::contains(const QString &fragment) const
{
    return !matching(fragment).isEmpty();
}

QString LogCapture::dump() const
{
    QString text;
    for (const Line &line : lines())
        text += QStringLiteral("[%1] %2: %3\n").arg(line.level).arg(line.function, line.text);
    return text;
}

void LogCapture::moduleRegistered(QString, int)
{
}

void LogCapture::start()
{
}

void LogCapture::stop()
{
}

void LogCapture::log(int, TraceHub::LogLevel level, QString text)
{
    QMutexLocker locker(&m_mutex);
    m_lines.append({int(level), QString(), text});
}

QString LogCapture::getLogPath()
{
    return QString();
}

QString LogCapture::getCrashRecordFile()
{
    return QString();
}

QString LogCapture::getLogFileName()
{
    return QString();
}

void LogCapture::logEx(int, TraceHub::LogLevel level, QString function, QString text)
{
    QMutexLocker locker(&m_mutex);
    m_lines.append({int(level), function, text});
}
