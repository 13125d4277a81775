// A small program for the crash tests: starts like Camvox (hub, dated-file
// logger, crash handler), notes each run in a file, and then either crashes
// or stops logging cleanly. Driven by environment variables:
//   CRASHCHILD_RUNS     file that gets one line per run:
//                       "record=<0|1> action=<crash|clean>"
//   CRASHCHILD_CRASHES  crash in the first N runs (counted in that file)
//   CRASHCHILD_SIGNAL   ABRT, ILL, SEGV, FPE or BUS
//   CRASHCHILD_AUTORESTART  "0" turns the restart off
// The log folder follows HOME, as the program's does.
#include "AutoSerialFileLogger.h"
#include "platform/CrashSignalHandler.h"
#include "platform/PlatformPaths.h"
#include "TraceHub.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdlib>

namespace {

int countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

void note(const QString &path, const QByteArray &line)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line + '\n');
}

[[noreturn]] void crash(const QByteArray &kind)
{
    // An address the compiler cannot see through, so the fault is real.
    volatile std::uintptr_t nowhere = std::uintptr_t(qEnvironmentVariableIntValue("CRASHCHILD_NOWHERE"));
    volatile int zero = qEnvironmentVariableIntValue("CRASHCHILD_ZERO");
    if (kind == "SEGV") {
        *reinterpret_cast<volatile int *>(nowhere) = 1;
    } else if (kind == "ABRT") {
        std::abort();
    } else if (kind == "FPE") {
        volatile int result = 100 / zero;
        (void)result;
        std::raise(SIGFPE);
    } else if (kind == "ILL") {
        std::raise(SIGILL);
    } else if (kind == "BUS") {
        std::raise(SIGBUS);
    }
    std::raise(SIGSEGV);
    std::_Exit(3); // not reached
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    if (qgetenv("CRASHCHILD_AUTORESTART") == "0")
        hub->setAutoRestart(false);

    const QString logFolder = PlatformPaths::logFolder();
    QDir().mkpath(logFolder);
    AutoSerialFileLogger logger(logFolder + QStringLiteral("Brena Camvox-YYMMDD-999.log"));
    const bool recordAtStart = QFile::exists(logger.getCrashRecordFile());
    hub->setLogger(&logger);
    CrashSignalHandler::install();
    hub->startLog();
    const int module = hub->registerLoggedModule(QStringLiteral("crashchild"));

    const QString runs = qEnvironmentVariable("CRASHCHILD_RUNS");
    const int earlierRuns = countLines(runs);
    const bool crashNow = earlierRuns < qEnvironmentVariableIntValue("CRASHCHILD_CRASHES");
    note(runs, QByteArray("record=") + (recordAtStart ? "1" : "0")
                   + (crashNow ? " action=crash" : " action=clean"));
    hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("main"),
               crashNow ? QStringLiteral("crashing") : QStringLiteral("clean stop"));

    if (crashNow)
        crash(qgetenv("CRASHCHILD_SIGNAL"));

    hub->stopLog();
    return 0;
}
