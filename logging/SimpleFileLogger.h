#pragma once

#include "FileBasedLogger.h"

#include <QString>

// A file logger on one fixed file name.
class TRACEHUB_EXPORT SimpleFileLogger : public FileBasedLogger
{
public:
    SimpleFileLogger(QString fileName, bool append);
    ~SimpleFileLogger() override;

    QString getFileName() override;

private:
    QString fileName;
};
