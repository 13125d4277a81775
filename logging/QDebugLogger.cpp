/*
 * Fills in the logger interface with empty bodies; the three path getters return null strings, so
 * TraceHub::setLogger finds no crash-record path to prepare or check.
 */
#include "QDebugLogger.h"

QDebugLogger::QDebugLogger() = default;

QDebugLogger::~QDebugLogger() = default;

void QDebugLogger::moduleRegistered(QString, int)
{
}

void QDebugLogger::start()
{
}

void QDebugLogger::stop()
{
}

void QDebugLogger::log(int, TraceHub::LogLevel, QString)
{
}

QString QDebugLogger::getLogPath()
{
    return QString();
}

QString QDebugLogger::getCrashRecordFile()
{
    return QString();
}

QString QDebugLogger::getLogFileName()
{
    return QString();
}

void QDebugLogger::logEx(int, TraceHub::LogLevel, QString, QString)
{
}
