/*
 * Collects the bytes of each connection until a line is complete, records the line with its time,
 * then answers it from the state set by the test. The count and wait methods read that same
 * record, so they also see commands left unanswered by a stall. Commands are matched exactly, with
 * case and blanks counting.
 */
#include "FakeClearOneTcp.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Longest command line kept while its line end is missing.
constexpr int kMaxLine = 4096;

} // namespace

FakeClearOneTcp::FakeClearOneTcp(QObject *parent)
    : FakeMicServer(Transport::Tcp, parent)
{
}

FakeClearOneTcp::~FakeClearOneTcp() = default;

QString FakeClearOneTcp::bitsFor(const QList<int> &beams)
{
    QString bits(12, QLatin1Char('0'));
    for (int beam : beams) {
        // Beam 0 is the rightmost bit, so beams 0 and 3 set indexes 11 and 8 and give
        // "000000001001"; numbers outside 0 to 11 are ignored.
        if (beam >= 0 && beam < 12)
            bits[11 - beam] = QLatin1Char('1');
    }
    return bits;
}

void FakeClearOneTcp::handleReceived(int connection, const QByteArray &bytes)
{
    QByteArray &buffer = pending[connection];
    buffer += bytes;
    int end;
    // One read can hold several commands or part of one; an unfinished rest stays in pending for
    // the next read.
    while ((end = buffer.indexOf('\n')) >= 0) {
        QByteArray line = buffer.left(end);
        buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        answer(connection, QString::fromUtf8(line));
    }
    // Checked after the loop, so only an unfinished line is dropped.
    if (buffer.size() > kMaxLine)
        buffer.clear();
}

void FakeClearOneTcp::answer(int connection, const QString &command)
{
    Command record;
    record.atMs = clockMs();
    record.text = command;
    commandLog.append(record);
    if (behaviour() == Behaviour::Stall)
        return;
    if (echo)
        sendScripted(connection, command.toUtf8() + "\r\n");
    QByteArray reply;
    if (command == QLatin1String("NAME"))
        reply = "NAME " + arrayName.toUtf8();
    else if (command == QLatin1String("BEAMREPORT"))
        reply = "BEAMREPORT " + beamBits.toUtf8();
    else if (command == QLatin1String("MUTE 1 V"))
        reply = isMuted ? "MUTE 1 V 1" : "MUTE 1 V 0";
    else
        reply = "Command not recognized";
    sendScripted(connection, reply + "\r\n");
}

QStringList FakeClearOneTcp::commandTexts() const
{
    QStringList texts;
    for (const Command &command : commandLog)
        texts.append(command.text);
    return texts;
}

int FakeClearOneTcp::countCommands(const QString &text) const
{
    int n = 0;
    for (const Command &command : commandLog) {
        if (command.text == text)
            ++n;
    }
    return n;
}

bool FakeClearOneTcp::waitForCommand(const QString &text, int count, int timeoutMs)
{
    return EventLoopWait::until([&] { return countCommands(text) >= count; }, timeoutMs);
}
