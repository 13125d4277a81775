/*
 * Plays a microphone array that speaks bracketed text commands over TCP. handleReceived() cuts the
 * byte stream into commands and logs them, answer() turns each into a report, and output() queues
 * the text for drain() to write. State setters report changes through push(), which joins the same
 * queue, so answers and pushes keep their order. One single-shot timer paces the pieces for all
 * connections.
 */
#include "FakeShureDevice.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// Longest unfinished command kept per connection.
constexpr int kMaxPending = 4096;

// Pads to at least two digits: 3 gives 03, while 128 stays 128.
QByteArray channelField(int number)
{
    return QByteArray::number(number).rightJustified(2, '0');
}

QByteArray onOff(bool on)
{
    return on ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF");
}

const QByteArray kError = QByteArrayLiteral("< REP ERR >");

} // namespace

FakeShureDevice::FakeShureDevice(QObject *parent)
    : FakeMicServer(Transport::Tcp, parent)
{
    drainTimer = new QTimer(this);
    drainTimer->setSingleShot(true);
    connect(drainTimer, &QTimer::timeout, this, &FakeShureDevice::drain);
}

void FakeShureDevice::setSplitEvery(int bytes, int gapMs)
{
    // The two ways of cutting exclude each other, so setting one clears the other; a negative size
    // means no cuts.
    splitEvery = qMax(0, bytes);
    cutOffsets.clear();
    gap = qMax(0, gapMs);
}

void FakeShureDevice::setCuts(const QList<int> &offsets, int gapMs)
{
    cutOffsets = offsets;
    // cut() walks forward and skips offsets at or before the last cut, so unsorted offsets would
    // be lost.
    std::sort(cutOffsets.begin(), cutOffsets.end());
    splitEvery = 0;
    gap = qMax(0, gapMs);
}

QList<QByteArray> FakeShureDevice::cut(const QByteArray &text) const
{
    QList<QByteArray> pieces;
    int start = 0;
    if (splitEvery > 0) {
        // The strict comparison avoids an empty last piece: with splitEvery 4, the 11 bytes of <
        // REP ERR > become 4, 4 and 3, and an 8-byte text becomes 4 and 4.
        for (; start + splitEvery < text.size(); start += splitEvery)
            pieces << text.mid(start, splitEvery);
    } else {
        for (int offset : cutOffsets) {
            // Skips duplicates and offsets outside the text, which would give empty pieces.
            // Offsets count from the start of each text.
            if (offset <= start || offset >= text.size())
                continue;
            pieces << text.mid(start, offset - start);
            start = offset;
        }
    }
    pieces << text.mid(start);
    return pieces;
}

void FakeShureDevice::output(int connection, const QByteArray &text)
{
    for (const QByteArray &bytes : cut(cased(text)))
        outQueue.append(Piece{connection, bytes});
    drain();
}

void FakeShureDevice::drain()
{
    // A running timer means a pause between pieces; text queued meanwhile must wait, or it would
    // overtake the rest of the cut text. The timer is already inactive when its own timeout calls
    // this.
    if (drainTimer->isActive())
        return;
    while (!outQueue.isEmpty()) {
        const Piece piece = outQueue.takeFirst();
        send(piece.bytes, piece.connection);
        ++writes;
        // Cut texts: the next piece after a pause, in its own read.
        if ((splitEvery > 0 || !cutOffsets.isEmpty()) && !outQueue.isEmpty()) {
            // Even a gap of 0 goes back to the event loop before the next piece.
            drainTimer->start(gap);
            return;
        }
    }
}

FakeShureDevice::~FakeShureDevice() = default;

void FakeShureDevice::setChannelCount(int count)
{
    // gateAnswer() refuses channel numbers above this count.
    channels = qBound(1, count, 128);
}

void FakeShureDevice::setCoverageAreaCount(int count)
{
    // 0 removes the area reports from the AUTOMIX_GATE_OUT_EXT_SIG answer.
    coverageAreas = qBound(0, count, 8);
}

void FakeShureDevice::setMuteControlFunction(const QString &value)
{
    // Upper case first, so a change of case alone is not pushed. The value is not checked against
    // the known words.
    const QString upper = value.toUpper();
    if (upper == muteControl)
        return;
    muteControl = upper;
    push("< REP MUTE_CONTROL_FUNC " + muteControl.toLatin1() + " >");
}

void FakeShureDevice::setGate(int wireChannel, bool open)
{
    // Being in openGates is the open state. Returning early keeps one entry per channel and pushes
    // no repeats; the state is kept even with no client, for later GET answers.
    if (open == openGates.contains(wireChannel))
        return;
    if (open)
        openGates.append(wireChannel);
    else
        openGates.removeAll(wireChannel);
    push(gateReport(gateStyle, wireChannel, open));
}

void FakeShureDevice::setCoverageGate(int area, bool open)
{
    if (open == openAreas.contains(area))
        return;
    if (open)
        openAreas.append(area);
    else
        openAreas.removeAll(area);
    push(coverageReport(area, open));
}

void FakeShureDevice::setMuted(bool on)
{
    if (on == muted)
        return;
    muted = on;
    push("< REP DEVICE_AUDIO_MUTE " + onOff(muted) + " >");
}

bool FakeShureDevice::pushTalkerPositions(const QList<TalkerGroup> &groups)
{
    // The rate is only compared with 0 and starts no timer: each call sends one sample. The result
    // is true even if push() then finds no open connection.
    if (reportRate <= 0)
        return false;
    push(talkerSample(groups));
    return true;
}

void FakeShureDevice::pushText(const QByteArray &text)
{
    push(text);
}

void FakeShureDevice::push(const QByteArray &text)
{
    // Dropped rather than queued, so a later client does not receive old changes.
    if (openConnectionCount() == 0)
        return;
    // The -1 stays in the queue, so the latest connection is chosen when drain() sends each piece.
    output(-1, text);
}

QByteArray FakeShureDevice::cased(const QByteArray &text) const
{
    return lowerCase ? text.toLower() : text;
}

QByteArray FakeShureDevice::gateReport(GateStyle style, int wireChannel, bool open)
{
    const QByteArray number = channelField(wireChannel);
    switch (style) {
    case GateStyle::AutomixerGate:
        return "< REP " + number + " AUTOMXR_GATE " + onOff(open) + " >";
    case GateStyle::GateOutExtSig:
        return "< REP " + number + " AUTOMIX_GATE_OUT_EXT_SIG " + onOff(open) + " >";
    case GateStyle::SpeakerList:
        return "< REP " + number + " SPEAK_LIST_STATUS " + (open ? "IN_LIST" : "NOT_IN_LIST") + " >";
    }
    return QByteArray();
}

QByteArray FakeShureDevice::coverageReport(int area, bool open)
{
    return "< REP " + channelField(area) + " AUTOMIX_GATE_OUT_CA " + onOff(open) + " >";
}

QByteArray FakeShureDevice::talkerSample(const QList<TalkerGroup> &groups)
{
    // Each group adds six numbers: a default group gives < SAMPLE TALKER_POSITIONS 1 0 0 0 0 0 >,
    // and an empty list adds none.
    QByteArray text = "< SAMPLE TALKER_POSITIONS";
    for (const TalkerGroup &g : groups) {
        text += ' ' + QByteArray::number(g.lobe) + ' ' + QByteArray::number(g.area) + ' ' + QByteArray::number(g.x)
                + ' ' + QByteArray::number(g.y) + ' ' + QByteArray::number(g.z) + ' ' + QByteArray::number(g.flags);
    }
    return text + " >";
}

// Replaces the base version, which sends the greeting.
void FakeShureDevice::handleOpened(int)
{
    // The array says nothing until it is asked.
}

void FakeShureDevice::handleReceived(int connection, const QByteArray &bytes)
{
    // While stalled, bytes are dropped before buffering, so their commands never reach the log.
    if (behaviour() == Behaviour::Stall)
        return;
    QByteArray &buffer = pending[connection];
    buffer += bytes;
    QByteArray replies;
    for (;;) {
        const int open = buffer.indexOf('<');
        if (open < 0) {
            buffer.clear();
            break;
        }
        const int close = buffer.indexOf('>', open);
        if (close < 0) {
            // Keeps the unfinished command from its opening bracket: < GET MO waits here until DEL
            // > arrives.
            buffer.remove(0, open);
            if (buffer.size() > kMaxPending)
                buffer.clear();
            break;
        }
        const QByteArray frame = buffer.mid(open, close - open + 1);
        buffer.remove(0, close + 1);
        Command command;
        command.atMs = clockMs();
        command.text = QString::fromUtf8(frame);
        commandLog.append(command);
        // The log keeps the text as received; only this copy is normalised, so "<get   model>" is
        // answered as GET MODEL.
        const QString inner = QString::fromUtf8(frame.mid(1, frame.size() - 2)).toUpper().simplified();
        replies += answer(inner);
    }
    // Answers to all commands completed by this read are joined first, so cut offsets count across
    // the joined text.
    if (!replies.isEmpty())
        output(connection, replies);
}

QByteArray FakeShureDevice::answer(const QString &command)
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == 2 && words.at(0) == QLatin1String("GET")) {
        const QString &what = words.at(1);
        if (what == QLatin1String("MODEL"))
            return "< REP MODEL {" + modelName.leftJustified(32, QLatin1Char(' ')).toLatin1() + "} >";
        if (what == QLatin1String("MUTE_CONTROL_FUNC"))
            return "< REP MUTE_CONTROL_FUNC " + muteControl.toLatin1() + " >";
        return muteAnswer(what);
    }
    if (words.size() == 3 && words.at(0) == QLatin1String("GET")) {
        const QString &what = words.at(2);
        if (what == QLatin1String("AUTOMXR_GATE"))
            return gateAnswer(GateStyle::AutomixerGate, words.at(1));
        if (what == QLatin1String("SPEAK_LIST_STATUS"))
            return gateAnswer(GateStyle::SpeakerList, words.at(1));
        if (what == QLatin1String("AUTOMIX_GATE_OUT_EXT_SIG")) {
            // Arrays with coverage areas also report the area gates here.
            QByteArray text;
            // With another gate style and some coverage areas, the channel part is left out
            // instead of giving an error, and only the area reports are sent.
            if (gateStyle == GateStyle::GateOutExtSig || coverageAreas == 0)
                text = gateAnswer(GateStyle::GateOutExtSig, words.at(1));
            for (int area = 1; area <= coverageAreas; ++area)
                text += coverageReport(area, openAreas.contains(area));
            return text;
        }
        if (what == QLatin1String("AUTOMXR_MUTE") && words.at(1).toInt() == 21)
            return "< REP 21 AUTOMXR_MUTE " + onOff(muted) + " >";
        return kError;
    }
    if (words.size() == 3 && words.at(0) == QLatin1String("SET")) {
        if (words.at(1) == QLatin1String("TALKER_POSITION_RATE")) {
            bool ok = false;
            const int rate = words.at(2).toInt(&ok);
            // A refused rate leaves the earlier one in force; 0 is accepted and stops the samples.
            if (!talkerPositions || !ok || rate < 0)
                return kError;
            reportRate = rate;
            return "< REP TALKER_POSITION_RATE " + QByteArray::number(rate) + " >";
        }
        if (words.at(1) == QLatin1String("DEVICE_AUDIO_MUTE")) {
            const QString &value = words.at(2);
            if (value == QLatin1String("ON"))
                muted = true;
            else if (value == QLatin1String("OFF"))
                muted = false;
            else if (value == QLatin1String("TOGGLE"))
                muted = !muted;
            else
                return kError;
            // This reply is the only report of the change; push() is not called, unlike in
            // setMuted().
            return "< REP DEVICE_AUDIO_MUTE " + onOff(muted) + " >";
        }
    }
    return kError;
}

QByteArray FakeShureDevice::gateAnswer(GateStyle style, const QString &field) const
{
    if (style != gateStyle)
        return kError;
    bool ok = false;
    const int asked = field.toInt(&ok);
    if (!ok || asked < 0 || asked > channels)
        return kError;
    QByteArray text;
    // Zero asks for all: with 8 channels, 00 gives reports 01 to 08 and 03 gives just one.
    const int first = asked == 0 ? 1 : asked;
    const int last = asked == 0 ? channels : asked;
    for (int n = first; n <= last; ++n)
        text += gateReport(style, n, openGates.contains(n));
    return text;
}

QByteArray FakeShureDevice::muteAnswer(const QString &word) const
{
    // Live microphones: the external switch output and the LED input are on.
    if (word == QLatin1String("DEVICE_AUDIO_MUTE") || word == QLatin1String("DEV_MUTE_STATUS_LED_STATE"))
        return "< REP " + word.toLatin1() + ' ' + onOff(muted) + " >";
    // These two run opposite to the mute state: when muted, they report OFF.
    if (word == QLatin1String("EXT_SWITCH_OUT_STATE") || word == QLatin1String("DEV_LED_IN_STATE"))
        return "< REP " + word.toLatin1() + ' ' + onOff(!muted) + " >";
    return kError;
}

QStringList FakeShureDevice::commandTexts() const
{
    QStringList texts;
    for (const Command &command : commandLog)
        texts << command.text;
    return texts;
}

int FakeShureDevice::countCommands(const QString &text) const
{
    int n = 0;
    for (const Command &command : commandLog) {
        // Compares the exact text received, so case and spacing count.
        if (command.text == text)
            ++n;
    }
    return n;
}

bool FakeShureDevice::waitForCommand(const QString &text, int count, int timeoutMs)
{
    // The log is never cleared, so commands received before this call count too; to wait for a new
    // one, pass the current count plus one.
    return EventLoopWait::until([&] { return countCommands(text) >= count; }, timeoutMs);
}
