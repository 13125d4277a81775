/*
 * Plays the server side of a telnet session over the base class's TCP connections. handleOpened
 * creates a Session and sends negotiation and banner; received bytes then go through decodeByte,
 * which keeps negotiation apart and passes finished lines to handleLine. That records the line,
 * walks the log-in stages and gives the commands of a logged-in client to handleCommand. Decoding
 * and log-in state are kept per connection, while the account, the units and the line log are
 * shared. sendText doubles 255 bytes, so negotiation must go out through send.
 */
#include "FakeClearOneTelnet.h"

#include "EventLoopWait.h"
#include "foundation/ConfiguredSecrets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Unsigned, because decodeByte compares them with unsigned bytes; as a signed char, 255 would be
// -1 and never match.
constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

QByteArray bytesOf(std::initializer_list<unsigned char> list)
{
    QByteArray bytes;
    for (unsigned char b : list)
        bytes.append(static_cast<char>(b));
    return bytes;
}

// Starts with a line end, so appending it to an answer also finishes the answer's line.
const QByteArray kPrompt = QByteArrayLiteral("\r\n=> ");

} // namespace

FakeClearOneTelnet::FakeClearOneTelnet(QObject *parent)
    : FakeMicServer(Transport::Tcp, parent)
    , negotiation(defaultNegotiation())
    , accountPassword(ConfiguredSecrets::defaultClearOnePassword())
    , unitList(tenUnits(10))
{
}

FakeClearOneTelnet::~FakeClearOneTelnet() = default;

QByteArray FakeClearOneTelnet::defaultNegotiation()
{
    return bytesOf({kIac, kDo, 24, kIac, kWill, 1, kIac, kWill, 3, kIac, kDo, 31, kIac, kSb, 24, 1,
                    kIac, kSe});
}

void FakeClearOneTelnet::setAccount(const QString &user, const QString &password)
{
    accountUser = user;
    accountPassword = password;
}

QList<FakeClearOneTelnet::Unit> FakeClearOneTelnet::tenUnits(int labelledCount)
{
    QList<Unit> units;
    // With labelledCount 3, units 101 to 103 get "Ceiling1" to "Ceiling3" and 104 to 110 an empty
    // label.
    for (int i = 0; i < 10; ++i)
        units.append(Unit{QString::number(101 + i),
                          i < labelledCount ? QStringLiteral("Ceiling%1").arg(i + 1) : QString()});
    return units;
}

void FakeClearOneTelnet::handleOpened(int connection)
{
    // A new session is Silent and only the ClearOne banner moves it on to the log-in, so with the
    // other banners lines are recorded but get no answer beyond the optional echo.
    Session session;
    QByteArray greeting = negotiation;
    switch (bannerKind) {
    case Banner::ClearOne:
        greeting += "ClearOne Converge Pro 2\r\nUsername: ";
        session.stage = Stage::AwaitUser;
        break;
    case Banner::TooManySessions:
        greeting += "Error Too many Telnet Sessions\r\n";
        break;
    case Banner::Tesira:
        greeting += "Welcome to the Tesira Text Protocol Server...\r\n";
        break;
    case Banner::LoginColon:
        greeting += "Debian GNU/Linux 12\r\nlogin: ";
        break;
    }
    sessions.insert(connection, session);
    send(greeting, connection);
}

void FakeClearOneTelnet::handleReceived(int connection, const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Looked up afresh for each byte, because a finished line runs handleLine and the slots
        // connected to its signal.
        auto it = sessions.find(connection);
        if (it == sessions.end())
            return;
        decodeByte(connection, *it, static_cast<unsigned char>(c));
    }
}

// A state machine fed one byte at a time. Its state lives in the session, so a line or a telnet
// command may be split across reads at any point.
void FakeClearOneTelnet::decodeByte(int connection, Session &session, unsigned char b)
{
    switch (session.decode) {
    case Decode::Data:
        if (b == kIac) {
            session.decode = Decode::Iac;
        } else if (b == '\r') {
            // What a CR means depends on the next byte, so a line ended by CR is handled only when
            // that byte arrives.
            session.decode = Decode::AfterCr;
        } else if (b == '\n') {
            const QString text = QString::fromUtf8(session.line);
            session.line.clear();
            handleLine(connection, text);
        } else {
            session.line.append(static_cast<char>(b));
        }
        break;
    case Decode::AfterCr:
        // Set first, since the recursive call below must decode its byte as data, not as another
        // byte after a CR.
        session.decode = Decode::Data;
        if (b == 0) {
            session.line.append('\r');
        } else {
            const QString text = QString::fromUtf8(session.line);
            session.line.clear();
            handleLine(connection, text);
            // A byte other than LF or NUL belongs to what follows and is decoded again: "a", CR,
            // "b" finishes the line "a" and starts the next one with "b".
            if (b != '\n') {
                auto it = sessions.find(connection);
                if (it != sessions.end())
                    decodeByte(connection, *it, b);
            }
        }
        break;
    case Decode::Iac:
        // A doubled 255 stands for one 255 in the text.
        if (b == kIac) {
            session.line.append(static_cast<char>(kIac));
            session.decode = Decode::Data;
        } else if (b == kWill || b == kWont || b == kDo || b == kDont) {
            session.pendingCommand = bytesOf({kIac, b});
            session.decode = Decode::Option;
        } else if (b == kSb) {
            session.pendingCommand = bytesOf({kIac, kSb});
            session.decode = Decode::Sub;
        } else {
            session.negotiation += bytesOf({kIac, b});
            session.decode = Decode::Data;
        }
        break;
    case Decode::Option:
        session.pendingCommand.append(static_cast<char>(b));
        session.negotiation += session.pendingCommand;
        session.pendingCommand.clear();
        session.decode = Decode::Data;
        break;
    case Decode::Sub:
        session.pendingCommand.append(static_cast<char>(b));
        if (b == kIac)
            session.decode = Decode::SubIac;
        break;
    case Decode::SubIac:
        session.pendingCommand.append(static_cast<char>(b));
        if (b == kSe) {
            session.negotiation += session.pendingCommand;
            session.pendingCommand.clear();
            session.decode = Decode::Data;
        } else {
            // Only IAC SE ends a subnegotiation; after a doubled 255 it goes on, with both bytes
            // kept in the raw record.
            session.decode = Decode::Sub;
        }
        break;
    }
}

void FakeClearOneTelnet::handleLine(int connection, const QString &text)
{
    Line line;
    line.atMs = clockMs();
    line.connection = connection;
    line.text = text;
    lineLog.append(line);
    emit lineReceived(connection, text);

    // Looked up after the signal, so that this iterator is not held while slots run.
    auto it = sessions.find(connection);
    if (it == sessions.end())
        return;
    if (echoLines && it->stage != Stage::AwaitPassword)
        sendText(text.toUtf8() + "\r\n", connection);
    switch (it->stage) {
    case Stage::Silent:
        break;
    case Stage::AwaitUser:
        it->user = text;
        it->stage = Stage::AwaitPassword;
        send("Password: ", connection);
        break;
    case Stage::AwaitPassword:
        if (it->user == accountUser && text == accountPassword) {
            it->stage = Stage::LoggedIn;
            send(kPrompt, connection);
        } else {
            ++refused;
            // The stage goes back before the texts are sent, so a name arriving ahead of a delayed
            // prompt is already accepted. With the default gap the discovery text follows after 40
            // ms and the prompt after 80 ms.
            it->stage = Stage::AwaitUser;
            QByteArray refusal = "\r\nLogin incorrect\r\n";
            if (stackDiscovery) {
                send(refusal, connection);
                sendLater(connection, "STACK DISCOVERY ID 17\r\n", gapMs);
                sendLater(connection, "Username: ", 2 * gapMs);
            } else {
                send(refusal + "Username: ", connection);
            }
        }
        break;
    case Stage::LoggedIn:
        handleCommand(connection, text);
        break;
    }
}

void FakeClearOneTelnet::handleCommand(int connection, const QString &text)
{
    static const QRegularExpression labelQuery(QStringLiteral("^EP BMA360 (\\d+) LEVEL LABEL$"));
    if (text == QLatin1String("BOX * UNIT MODEL")) {
        sendText("BOX 30 UNIT MODEL " + model_.toUtf8() + kPrompt, connection);
        return;
    }
    const QRegularExpressionMatch match = labelQuery.match(text);
    if (match.hasMatch()) {
        const QString id = match.captured(1);
        // A unit without a label is answered with nothing after "LEVEL LABEL "; only an unknown id
        // gives the error.
        for (const Unit &unit : qAsConst(unitList)) {
            if (unit.id == id) {
                sendText("EP BMA360 " + id.toUtf8() + " LEVEL LABEL " + unit.label.toUtf8() + kPrompt,
                         connection);
                return;
            }
        }
        sendText("ERROR: unknown unit " + id.toUtf8() + kPrompt, connection);
        return;
    }
    if (text == QLatin1String("BEAM * 30 1")) {
        sendText("BEAM * 30 1" + kPrompt, connection);
        return;
    }
    sendText("ERROR: command not recognized" + kPrompt, connection);
}

void FakeClearOneTelnet::sendLater(int connection, const QByteArray &text, int delayMs)
{
    QTimer::singleShot(delayMs, this, [this, connection, text]() { send(text, connection); });
}

void FakeClearOneTelnet::sendText(const QByteArray &text, int connection)
{
    QByteArray escaped = text;
    // UTF-8 text never contains the byte 255, so this matters only for raw bytes handed in by a
    // caller.
    escaped.replace(QByteArray(1, static_cast<char>(kIac)), QByteArray(2, static_cast<char>(kIac)));
    send(escaped, connection);
}

QStringList FakeClearOneTelnet::unitBitsFor(const QList<int> &channels, int unitCount)
{
    QStringList units;
    for (int u = 0; u < unitCount; ++u) {
        QString bits(12, QLatin1Char('0'));
        for (int channel : channels) {
            // For two units, channels 0 and 14 give "000000000001" and "000000000100": 14 / 12 is
            // unit 1 and 14 % 12 is beam 2, at index 9. Channels beyond the last unit are left
            // out.
            if (channel / 12 == u)
                bits[11 - channel % 12] = QLatin1Char('1');
        }
        units.append(bits);
    }
    return units;
}

void FakeClearOneTelnet::sendBeamReport(const QStringList &unitBits, int connection)
{
    QByteArray report = "BEAMREPORT * 30 1";
    // Units are numbered by position from 101, whatever ids setUnits gave.
    for (int u = 0; u < unitBits.size(); ++u)
        report += " " + QByteArray::number(101 + u) + " A " + unitBits.at(u).toUtf8();
    sendText(report + kPrompt, connection);
}

void FakeClearOneTelnet::sendBeamChannels(const QList<int> &channels, int unitCount, int connection)
{
    sendBeamReport(unitBitsFor(channels, unitCount), connection);
}

QStringList FakeClearOneTelnet::lineTexts(int connection) const
{
    QStringList texts;
    for (const Line &line : lineLog) {
        if (connection < 0 || line.connection == connection)
            texts.append(line.text);
    }
    return texts;
}

int FakeClearOneTelnet::countLines(const QString &text) const
{
    int n = 0;
    for (const Line &line : lineLog) {
        if (line.text == text)
            ++n;
    }
    return n;
}

QByteArray FakeClearOneTelnet::negotiationReceived(int connection) const
{
    // Relies on connections being numbered from 0 in order of arrival. A number without a session
    // yields a default one, hence an empty result.
    if (connection < 0)
        connection = connectionCount() - 1;
    return sessions.value(connection).negotiation;
}

bool FakeClearOneTelnet::isLoggedIn(int connection) const
{
    if (connection < 0)
        connection = connectionCount() - 1;
    return sessions.value(connection).stage == Stage::LoggedIn;
}

bool FakeClearOneTelnet::waitForLine(const QString &text, int count, int timeoutMs)
{
    return EventLoopWait::until([&] { return countLines(text) >= count; }, timeoutMs);
}
