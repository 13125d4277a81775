#pragma once

#include "TraceHub.h"

#include <QString>

// The program's facade over the log hub: registers the module "Brena Camvox"
// on the first log call and forwards every line to the hub.
class _CamvoxLog
{
public:
    static constexpr const char *kModuleName = "Brena Camvox";

    static void log(TraceHub::LogLevel level, QString format, ...);
    static void logEx(TraceHub::LogLevel level, QString function, QString format, ...);
    // Hands a change of the user-interface language to the crash dialog.
    static void langChanged(int language);

    // -2 before the first log call, then the hub's id or -1 when the hub
    // refused the module.
    static int moduleId();

private:
    // Registers the module once; answers the id to log with (-1: none).
    static int ensureRegistered();
};
