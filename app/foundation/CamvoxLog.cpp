#include "foundation/CamvoxLog.h"

#include <QAtomicInt>
#include <QAtomicPointer>

#include <cstdarg>

namespace {

constexpr int kNotRegistered = -2;
constexpr int kRefused = -1;

QAtomicInt g_moduleId(kNotRegistered);
QAtomicPointer<TraceHub> g_hub(nullptr);

} // namespace

int _CamvoxLog::moduleId()
{
    return g_moduleId.loadAcquire();
}

int _CamvoxLog::ensureRegistered()
{
    int id = g_moduleId.loadAcquire();
    if (id == kNotRegistered) {
        // Two threads may get here together; the hub answers the same id
        // for a name it already knows, so both store the same value.
        TraceHub *hub = TraceHub::getSysTraceHub();
        g_hub.storeRelease(hub);
        int registered = hub ? hub->registerLoggedModule(QString::fromLatin1(kModuleName)) : kRefused;
        if (registered < 0)
            registered = kRefused;
        // Only the move away from -2 is allowed, and only once.
        g_moduleId.testAndSetOrdered(kNotRegistered, registered);
        id = g_moduleId.loadAcquire();
    }
    return id;
}

void _CamvoxLog::log(TraceHub::LogLevel level, QString format, ...)
{
    const int id = ensureRegistered();
    if (id == kRefused)
        return;
    TraceHub *hub = g_hub.loadAcquire();
    if (!hub)
        return;
    va_list args;
    va_start(args, format);
    hub->log(id, level, format, args);
    va_end(args);
}

void _CamvoxLog::logEx(TraceHub::LogLevel level, QString function, QString format, ...)
{
    const int id = ensureRegistered();
    if (id == kRefused)
        return;
    TraceHub *hub = g_hub.loadAcquire();
    if (!hub)
        return;
    va_list args;
    va_start(args, format);
    hub->logEx(id, level, function, format, args);
    va_end(args);
}

void _CamvoxLog::langChanged(int language)
{
    g_hub.storeRelease(TraceHub::getSysTraceHub());
    TraceHub::updateString(language);
}
