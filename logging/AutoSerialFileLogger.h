#pragma once

#include "FileBasedLogger.h"

#include <QDate>
#include <QString>

// A file logger that names its file from a template carrying a date field
// and a serial field, for example ".../Brena Camvox-YYMMDD-999.log": the
// date field ("YYMMDD" or "YYYYMMDD", any letter case) stands right before
// the last "-", and the run of "9"s right after it gives the least number of
// digits of the serial. The first free serial of the day is taken, and the
// name is fixed at the first getFileName() call and kept for the logger's
// life, also across midnight. A template without both fields names the file
// as it is. The day comes from LogClock.
class TRACEHUB_EXPORT AutoSerialFileLogger : public FileBasedLogger
{
public:
    explicit AutoSerialFileLogger(QString nameTemplate);
    ~AutoSerialFileLogger() override;

    QString getFileName() override;

private:
    bool dated;
    bool fourDigitYear;
    int serialWidth;
    QString baseName;
    QString suffix;
    int serial;
    QDate date;
    QString fileName;
};
