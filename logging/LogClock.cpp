/*
 * Takes the local time from one process-wide atomic function pointer, where null stands for the
 * system clock; a source set by setSource applies to the next now or today call.
 */
#include "LogClock.h"

#include <atomic>

namespace {

std::atomic<LogClock::Source> &installedSource()
{
    static std::atomic<LogClock::Source> source{nullptr};
    return source;
}

} // namespace

QDateTime LogClock::now()
{
    // Loaded once into a local, so a swap to nullptr between the test and the call cannot cause a
    // call through null.
    const Source source = installedSource().load();
    return source ? source() : QDateTime::currentDateTime();
}

QDate LogClock::today()
{
    const Source source = installedSource().load();
    return source ? source().date() : QDate::currentDate();
}

LogClock::Source LogClock::setSource(Source source)
{
    return installedSource().exchange(source);
}

bool LogClock::isSystemClock()
{
    return installedSource().load() == nullptr;
}
