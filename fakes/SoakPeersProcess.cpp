/*
 * Runs the peers as a child process and talks to it line by line. The QProcess signals feed
 * readOutput and readErrors, which cut the streams into lines; start and request then take the
 * oldest line from the shared queue once waitUntil sees one. Nothing in an answer is matched to
 * its command, so order is the only link: request empties the queue before it writes, and a second
 * request must not begin while one is pending. The local event loops run other handlers meanwhile,
 * so those can call back into this object.
 */
#include "SoakPeersProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

namespace {

const QString kProgram = QStringLiteral("camvox-soakpeers");
// A report of a long soak is one long line; anything beyond this is not an
// answer of the peers.
constexpr int kMaxLineBytes = 64 * 1024 * 1024;
constexpr int kErrorLinesKept = 40;

} // namespace

SoakPeersProcess::SoakPeersProcess(QObject *parent)
    : QObject(parent)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&process, &QProcess::readyReadStandardOutput, this, &SoakPeersProcess::readOutput);
    connect(&process, &QProcess::readyReadStandardError, this, &SoakPeersProcess::readErrors);
}

// Both waits block this thread, so the destructor can take up to 3 s for a willing exit and 3 s
// more after the kill.
SoakPeersProcess::~SoakPeersProcess()
{
    if (process.state() != QProcess::NotRunning) {
        // End of input makes the peers leave; kill them if they do not.
        process.closeWriteChannel();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
}

QString SoakPeersProcess::programPath()
{
    const QString folder = qEnvironmentVariable("CAMVOX_BIN_DIR");
    if (!folder.isEmpty())
        return QDir(folder).filePath(kProgram);
    return QDir(QCoreApplication::applicationDirPath()).filePath(kProgram);
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0, and a result that arrives during the last tick still counts. With 120 ms and a silent
// process the ticks are about 50, 50 and 20 ms.
bool SoakPeersProcess::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        // A local loop that ends at the next output, exit or a short tick.
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Queued, so the quit comes after the direct slots of the signal: by then readOutput has
        // moved the bytes into the line queue.
        connect(&process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit,
                Qt::QueuedConnection);
        // The tick bounds how late a change that comes with neither signal is noticed, and keeps
        // the last round within the time left.
        tick.start(int(qMin<qint64>(left, 50)));
        loop.exec();
    }
    return true;
}

bool SoakPeersProcess::start(const QStringList &arguments, int timeoutMs, QString *error)
{
    const QString program = programPath();
    process.start(program, arguments);
    // This wait blocks the thread for up to 5 s and is not part of timeoutMs, which counts from
    // here on.
    if (!process.waitForStarted(5000)) {
        if (error)
            *error = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return false;
    }
    // An exit ends the wait too, so a program that dies early fails at once instead of using up
    // the timeout. The queue is tested again below because of that.
    const bool gotLine = waitUntil([this] { return !lines.isEmpty() || process.state() == QProcess::NotRunning; },
                                   timeoutMs);
    if (!gotLine || lines.isEmpty()) {
        if (error)
            *error = QStringLiteral("no ready line from the peers within %1 ms%2")
                         .arg(timeoutMs)
                         .arg(errorTail().isEmpty() ? QString() : QStringLiteral("; their errors:\n") + errorTail());
        return false;
    }
    readyText = lines.takeFirst();
    ready = QJsonDocument::fromJson(readyText).object();
    // A line that is not JSON gives an empty object, which has no "ready" and so fails here as
    // well.
    if (!ready.value(QStringLiteral("ready")).toBool()) {
        if (error)
            *error = QStringLiteral("the first line of the peers is not a ready line: %1")
                         .arg(QString::fromUtf8(readyText.left(300)));
        return false;
    }
    return true;
}

QJsonObject SoakPeersProcess::request(const QString &command, int timeoutMs, QString *error)
{
    if (process.state() != QProcess::Running) {
        if (error)
            *error = QStringLiteral("the peers are not running");
        return QJsonObject();
    }
    // Lines nobody asked for are dropped before the command goes out.
    while (!lines.isEmpty())
        emit unexpectedLine(lines.takeFirst());
    // The line feed ends the command, so the command must hold none itself: a second line would
    // bring a second answer.
    process.write(command.toUtf8() + '\n');
    // A process that answers and then ends still counts as answered; one that ends without a line
    // fails without waiting out the time.
    if (!waitUntil([this] { return !lines.isEmpty() || process.state() != QProcess::Running; }, timeoutMs)
        || lines.isEmpty()) {
        if (error)
            *error = QStringLiteral("no answer to \"%1\" within %2 ms").arg(command).arg(timeoutMs);
        return QJsonObject();
    }
    const QByteArray line = lines.takeFirst();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("the answer to \"%1\" is not a JSON object: %2")
                         .arg(command, parseError.errorString());
        return QJsonObject();
    }
    return document.object();
}

bool SoakPeersProcess::quit(int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // A process that is still starting gets no command and is only waited for.
    if (process.state() == QProcess::Running)
        process.write("quit\n");
    const bool ended = waitUntil([this] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!ended) {
        kill();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void SoakPeersProcess::kill()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    // Waiting for the end lets callers normally find the process stopped on return; it blocks for
    // up to 3 s.
    process.waitForFinished(3000);
}

bool SoakPeersProcess::isRunning() const
{
    return process.state() != QProcess::NotRunning;
}

QString SoakPeersProcess::errorTail() const
{
    return errorLines.join(QLatin1Char('\n'));
}

void SoakPeersProcess::readOutput()
{
    outputBuffer.append(process.readAllStandardOutput());
    int end = -1;
    // One read can bring part of a line or several. From "a\nb" the line "a" is queued and "b"
    // stays in the buffer for the next read. Blank lines are skipped, so they never pass for an
    // answer.
    while ((end = outputBuffer.indexOf('\n')) >= 0) {
        QByteArray line = outputBuffer.left(end).trimmed();
        outputBuffer.remove(0, end + 1);
        if (!line.isEmpty())
            lines.append(line);
    }
    if (outputBuffer.size() > kMaxLineBytes)
        outputBuffer.clear();
}

void SoakPeersProcess::readErrors()
{
    errorBuffer.append(process.readAllStandardError());
    int end = -1;
    while ((end = errorBuffer.indexOf('\n')) >= 0) {
        errorLines.append(QString::fromUtf8(errorBuffer.left(end)));
        errorBuffer.remove(0, end + 1);
        // The oldest lines go first: the 41st pushes out the first. Text without a line end is not
        // in errorTail() yet.
        while (errorLines.size() > kErrorLinesKept)
            errorLines.removeFirst();
    }
    if (errorBuffer.size() > 64 * 1024)
        errorBuffer.clear();
}
