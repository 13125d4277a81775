#pragma once

#include "TraceHubGlobal.h"

#include <QDate>
#include <QDateTime>

// The time source of the file loggers: the local date and time written in
// their lines and the day an AutoSerialFileLogger puts into its file name.
//
// It is the system clock unless another source is installed, which tests do
// to set the time (for example just before midnight). A source is a plain
// function that returns the current local date and time; installing nullptr
// brings the system clock back. The source is held in an atomic pointer, so
// it may be swapped from any thread; a line written while it is swapped
// carries the time of either source.
class TRACEHUB_EXPORT LogClock
{
public:
    using Source = QDateTime (*)();

    LogClock() = delete;

    // The current local date and time, from the installed source.
    static QDateTime now();
    // The date of now().
    static QDate today();
    // Installs `source` (nullptr: the system clock) and returns the source
    // it replaces (nullptr when that was the system clock).
    static Source setSource(Source source);
    // True while no source is installed.
    static bool isSystemClock();
};
