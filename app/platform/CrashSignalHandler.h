#pragma once

// Routes the fatal signals SIGABRT, SIGILL, SIGSEGV, SIGFPE and SIGBUS to the
// log hub's crash decision and ignores SIGPIPE.
//
// The handler first appends the record line "Caught Exception: <signal>" to
// the log file (function "handler", level MAJOR MSG); when it restarts the
// program it then appends "!!!!!!!!!!!!!!!!traceHub->macHandleCrash()".
// Both lines are composed by install() up to the time and the number, and
// each is written with one write() (the log file named by the hub's logger
// at install; no line when it has none).
//
// When TraceHub::handlerCrash() answers true, the program is started again:
// the handler forks, and the child execs the executable captured by
// install() with no arguments. Either way the crashed process then ends at
// once with exit status 0. The handler makes only async-signal-safe calls.
class CrashSignalHandler
{
public:
    // Captures the path of the running executable (the application object
    // must exist) and installs the handler. Call after the log hub has been
    // obtained and its logger installed.
    static void install();

private:
    static void handle(int signalNumber);
};
