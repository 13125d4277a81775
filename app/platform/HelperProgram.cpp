/*
 * Keeps one flag, `running`, that gates both entry points, so launch() and end() strictly
 * alternate, beginning with launch(). The flag records what was asked for, not the process state:
 * a helper that exits by itself is not started again until consent goes off and on.
 */
#include "platform/HelperProgram.h"

#include <QFileInfo>
#include <QProcess>

HelperProgram::HelperProgram(const QString &program)
    : program(program)
{
}

HelperProgram::~HelperProgram() = default;

void HelperProgram::followConsent(bool consent)
{
    if (consent == running)
        return;
    running = consent;
    if (consent)
        launch();
    else
        end();
}

void HelperProgram::stop()
{
    if (!running)
        return;
    running = false;
    end();
}

void HelperProgram::launch()
{
    started = new QProcess();
    started->setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_MACOS
    started->start(QStringLiteral("open"), {program});
#else
    started->start(program, QStringList());
#endif
}

void HelperProgram::end()
{
#ifdef Q_OS_MACOS
    auto *ending = new QProcess();
    ending->start(QStringLiteral("pkill"), {QStringLiteral("-x"), QFileInfo(program).completeBaseName()});
#else
    if (started && started->state() != QProcess::NotRunning)
        started->terminate();
#endif
}
