/*
 * Sends each program call through one replaceable function that lives as long as the process, and
 * falls back to a blocking QProcess while that function is empty.
 */
#include "update/UpdateCommands.h"

#include <QProcess>

namespace UpdateCommands {

namespace {

Runner &installed()
{
    static Runner runner;
    return runner;
}

} // namespace

void run(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    if (installed())
        installed()(program, arguments, workingFolder);
    else
        runProcess(program, arguments, workingFolder);
}

void runProcess(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    // With -1 the wait has no time limit. A program that cannot start skips the second wait, and
    // the caller is not told.
    if (process.waitForStarted(-1))
        process.waitForFinished(-1);
}

void setRunner(Runner runner)
{
    installed() = std::move(runner);
}

} // namespace UpdateCommands
