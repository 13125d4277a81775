/*
 * Plays the device end of a line-based text protocol: received bytes are gathered per connection,
 * cut into lines, logged and answered. The answers come from the product name and mute state held
 * here, while the push functions send notifications unasked. A command is in the log before its
 * answer is sent.
 */
#include "FakeYamaha.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

FakeYamaha::FakeYamaha(QObject *parent)
    : FakeMicServer(Transport::Tcp, parent)
{
}

FakeYamaha::~FakeYamaha() = default;

bool FakeYamaha::waitForCommand(const QString &command, int count, int timeoutMs)
{
    return EventLoopWait::until([&] { return commandLog.count(command) >= count; }, timeoutMs);
}

void FakeYamaha::handleReceived(int connection, const QByteArray &bytes)
{
    QByteArray &buffer = pending[connection];
    buffer += bytes;
    QByteArray reply;
    int end;
    // Bytes after the last LF stay in the buffer until a later read completes the line. Of
    // "a\r\nb", "a" is logged and "b" waits.
    while ((end = buffer.indexOf('\n')) >= 0) {
        QByteArray line = buffer.left(end);
        buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString command = QString::fromLocal8Bit(line);
        commandLog << command;
        reply += answer(command).toLocal8Bit() + '\n';
    }
    // The answers to one read go out together, in command order; a read that completes no line
    // sends nothing.
    if (!reply.isEmpty())
        sendScripted(connection, reply);
}

QString FakeYamaha::answer(const QString &command) const
{
    if (command == QLatin1String("devinfo productname"))
        return QStringLiteral("OK devinfo productname \"%1\"").arg(productName);
    if (command.startsWith(QLatin1String("mtrstart ")))
        return QStringLiteral("OK ") + command;
    if (command == QLatin1String("get RM:MicMute/All 0 0"))
        return QStringLiteral("OK get RM:MicMute/All 0 0 %1").arg(isMuted ? 1 : 0);
    return QStringLiteral("ERROR unknown");
}

void FakeYamaha::pushInputLevels(const QList<int> &levels)
{
    QStringList values;
    // Upper-case hex without prefix or padding: 10 goes out as "A", 255 as "FF".
    for (int level : levels)
        values << QString::number(level, 16).toUpper();
    pushLine(QStringLiteral("NOTIFY mtr RM:InputPort level ") + values.join(QLatin1Char(' ')));
}

void FakeYamaha::pushOutputLevel(int level)
{
    pushLine(QStringLiteral("NOTIFY mtr RM:OutputPort level %1").arg(QString::number(level, 16).toUpper()));
}

void FakeYamaha::pushBeamDirection(int raw)
{
    pushLine(QStringLiteral("NOTIFY mtr RM:BeamDirection raw %1 00").arg(QString::number(raw, 16).toUpper()));
}

void FakeYamaha::pushMute(bool muted)
{
    // Kept as well as announced, so that a later get answers 1 after ON and 0 after OFF.
    isMuted = muted;
    pushLine(QStringLiteral("NOTIFY set RM:MicMute/All 0 0 %1").arg(muted ? QStringLiteral("ON") : QStringLiteral("OFF")));
}

void FakeYamaha::pushLine(const QString &line)
{
    send(line.toLocal8Bit() + '\n');
}
