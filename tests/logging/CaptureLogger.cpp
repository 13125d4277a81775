/*
 * Keeps what it is told in public lists and counters that a test reads afterwards. Plain and
 * extended log lines share one list in order of arrival, told apart by their record flag.
 */
#include "CaptureLogger.h"

CaptureLogger::CaptureLogger(const QString &folder)
    : folder(folder)
{
}

void CaptureLogger::moduleRegistered(QString name, int id)
{
    registered.append(qMakePair(name, id));
}

void CaptureLogger::start()
{
    ++starts;
}

void CaptureLogger::stop()
{
    ++stops;
}

void CaptureLogger::log(int module, TraceHub::LogLevel level, QString text)
{
    Line line;
    line.module = module;
    line.level = level;
    line.text = text;
    lines.append(line);
    if (onLine)
        onLine(line);
}

QString CaptureLogger::getLogPath()
{
    return folder;
}

QString CaptureLogger::getCrashRecordFile()
{
    // Counted even when there is no folder and the answer is empty.
    ++crashRecordQueries;
    // Without this check an empty folder would name "/crash" in the file system root.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/crash");
}

QString CaptureLogger::getLogFileName()
{
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/capture.log");
}

void CaptureLogger::logEx(int module, TraceHub::LogLevel level, QString function, QString text)
{
    Line line;
    line.record = true;
    line.module = module;
    line.level = level;
    line.function = function;
    line.text = text;
    lines.append(line);
    if (onLine)
        onLine(line);
}
