#include "platform/HelperProgram.h"

#include <QFileInfo>
#include <QProcess>

HelperProgram::HelperProgram(const QString &program)
    : program(program)
{
}

void HelperProgram::start()
{
    started = new QProcess();
    started->setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_MACOS
    started->start(QStringLiteral("open"), {program});
#else
    started->start(program, QStringList());
#endif
}

void HelperProgram::stop()
{
#ifdef Q_OS_MACOS
    auto *ending = new QProcess();
    ending->start(QStringLiteral("pkill"), {QStringLiteral("-x"), QFileInfo(program).completeBaseName()});
#else
    if (started && started->state() != QProcess::NotRunning)
        started->terminate();
#endif
}
