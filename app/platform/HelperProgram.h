#pragma once

#include <QString>

class QProcess;

// Starts and ends the analytics helper program beside the main program.
//
// On macOS: "open <bundle>" to start and "pkill -x CamvoxGA4HttpServer" to
// end, each a process that is not waited for. Elsewhere the helper is a
// program file, started directly (no shell) and ended through the handle of
// that start (SIGTERM), so only the process this instance started ends.
// A helper that is missing or fails is not reported.
//
// GUI thread only. The process objects are never deleted: they live until
// the program ends, so ending the helper is never waited for.
class HelperProgram
{
public:
    explicit HelperProgram(const QString &program);

    void start();
    void stop();

private:
    QString program;
    QProcess *started = nullptr;
};
