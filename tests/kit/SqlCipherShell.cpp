#include "SqlCipherShell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace SqlCipherShell {

namespace {

QString program()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/sqlcipher") : found;
}

// Makes an SQL string literal by doubling inner quotes: it's becomes 'it''s'.
QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

bool isAvailable()
{
    return QFileInfo(program()).isExecutable();
}

Result run(const QString &file, const QString &passphrase, const QString &script)
{
    Result result;
    QProcess shell;
    shell.start(program(), {QStringLiteral("-batch"), file});
    if (!shell.waitForStarted(10000))
        return result;
    // The key has to come before any statement that reads the file; .bail makes the shell stop at
    // the first error.
    const QString input = QStringLiteral(".bail on\nPRAGMA key = %1;\n").arg(quoted(passphrase)) + script
                          + QStringLiteral("\n.quit\n");
    shell.write(input.toUtf8());
    shell.closeWriteChannel();
    if (!shell.waitForFinished(60000)) {
        shell.kill();
        shell.waitForFinished();
        return result;
    }
    result.ran = shell.exitStatus() == QProcess::NormalExit;
    result.exitCode = shell.exitCode();
    result.lines = QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The final newline leaves an empty last entry after the split; blank lines at the end of the
    // script's output go too.
    while (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    if (!result.lines.isEmpty() && result.lines.first() == QLatin1String("ok"))
        result.lines.removeFirst();
    result.errors = QString::fromUtf8(shell.readAllStandardError());
    return result;
}

} // namespace SqlCipherShell
