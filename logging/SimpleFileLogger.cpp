/*
 * Hands FileBasedLogger a file name fixed at construction, whatever the date or time.
 */
#include "SimpleFileLogger.h"

SimpleFileLogger::SimpleFileLogger(QString fileName, bool append)
    : FileBasedLogger(append)
    , fileName(fileName)
{
}

SimpleFileLogger::~SimpleFileLogger() = default;

QString SimpleFileLogger::getFileName()
{
    return fileName;
}
