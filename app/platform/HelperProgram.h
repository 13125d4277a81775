#pragma once

#include <QString>

class QProcess;

// Starts and ends the analytics helper program beside the main program,
// following the usage-data consent: the helper runs only while consent is
// on. `followConsent(true)` starts it unless this object already started
// it; `followConsent(false)` ends the process it started. `stop()` ends it
// at program end whatever the consent.
//
// On macOS: "open <bundle>" to start and "pkill -x CamvoxGA4HttpServer" to
// end, each a process that is not waited for. Elsewhere the helper is a
// program file, started directly (no shell) and ended through the handle of
// that start (SIGTERM), so only the process this instance started ends.
// A helper that is missing or fails is not reported.
//
// Tests replace `launch` and `end` (the recording launcher seam) to see the
// starts and ends without a process.
//
// GUI thread only. The process objects are never deleted: they live until
// the program ends, so ending the helper is never waited for.
class HelperProgram
{
public:
    explicit HelperProgram(const QString &program);
    virtual ~HelperProgram();

    void followConsent(bool consent);
    void stop();
    bool isStarted() const { return running; }

protected:
    virtual void launch();
    virtual void end();

    QString program;

private:
    QProcess *started = nullptr;
    bool running = false;
};
