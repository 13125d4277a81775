/*
 * Splits a received telnet stream into data bytes, replies and events, and escapes data for
 * sending. receive() feeds each byte to a state machine whose state outlives the call, so a
 * command may be cut anywhere between two chunks. Completed commands go to the handle methods,
 * which pass through answer() to record the server's message and queue a reply. encode() depends
 * on that negotiation, because binary mode is read from the requests table.
 */
#include "mic/TelnetProtocol.h"

#include <cstring>

namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kSubnegotiationSend = 1;
constexpr unsigned char kSubnegotiationIs = 0;

} // namespace

const char TelnetProtocol::kTerminalType[] = "PelonkaTerminal";

TelnetProtocol::TelnetProtocol()
{
    reset();
}

void TelnetProtocol::reset()
{
    // Zero stands for "nothing exchanged yet". The command codes are 251 to 254, so the first
    // message for an option never matches the tables and gets its answer.
    std::memset(offers, 0, sizeof offers);
    std::memset(offerAnswers, 0, sizeof offerAnswers);
    std::memset(requests, 0, sizeof requests);
    std::memset(requestAnswers, 0, sizeof requestAnswers);
    receiveState = StateData;
    subnegotiationBuffer.clear();
    subnegotiationOption = 0;
}

bool TelnetProtocol::isBinaryMode() const
{
    // A later DONT overwrites this entry, which ends binary mode again.
    return requests[OptionBinary] == DO;
}

QByteArray TelnetProtocol::encode(const QByteArray &data) const
{
    const bool binary = isBinaryMode();
    QByteArray out;
    // A byte grows to two at most, so this avoids reallocation. Outside binary mode the bytes 65,
    // 10, 255 become 65, 13, 10, 255, 255.
    out.reserve(data.size() * 2);
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        if (b == IAC) {
            out.append(static_cast<char>(IAC));
            out.append(static_cast<char>(IAC));
        } else if (b == kCr) {
            out.append(static_cast<char>(kCr));
            if (!binary)
                out.append('\0');
        } else if (b == kLf) {
            if (!binary)
                out.append(static_cast<char>(kCr));
            out.append(static_cast<char>(kLf));
        } else {
            out.append(c);
        }
    }
    return out;
}

void TelnetProtocol::appendSubnegotiation(char byte)
{
    // Bytes past the limit are dropped without ending the subnegotiation, so a server that never
    // sends SE cannot grow the buffer without bound.
    if (subnegotiationBuffer.size() < kMaxSubnegotiation)
        subnegotiationBuffer.append(byte);
}

int TelnetProtocol::receive(const unsigned char *bytes, int count, char *data, QByteArray *replies,
                            Events *events)
{
    // One received byte stores at most one data byte, so out never passes count. For A, CR, LF, B
    // it ends at 3: A, newline, B.
    int out = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        switch (receiveState) {
        case StateData:
            if (b == kCr)
                receiveState = StateAfterCr;
            else if (b == kLf)
                receiveState = StateAfterLf;
            else if (b == IAC)
                receiveState = StateIac;
            else
                data[out++] = static_cast<char>(b);
            break;
        case StateAfterCr:
        case StateAfterLf:
            // The first CR or LF was held back without output. A second one completes the pair and
            // gives a single newline, whichever order they came in.
            if (b == kCr || b == kLf) {
                data[out++] = '\n';
                receiveState = StateData;
            } else if (b == IAC) {
                // The held CR or LF is forgotten here, so a line end split by a command gives no
                // newline.
                receiveState = StateIac;
            } else {
                // Only the current byte is stored. The NUL of CR NUL therefore arrives as data,
                // and so does a letter after a lone CR.
                data[out++] = static_cast<char>(b);
                receiveState = StateData;
            }
            break;
        case StateIac:
            switch (b) {
            case IAC:
                data[out++] = static_cast<char>(IAC);
                receiveState = StateData;
                break;
            case EOR:
                events->append(Event::EndOfRecord);
                receiveState = StateData;
                break;
            case SB:
                subnegotiationBuffer.clear();
                receiveState = StateSb;
                break;
            case WILL:
                receiveState = StateWill;
                break;
            case WONT:
                receiveState = StateWont;
                break;
            case DO:
                receiveState = StateDo;
                break;
            case DONT:
                receiveState = StateDont;
                break;
            // Other two-byte commands are swallowed without an answer.
            default:
                receiveState = StateData;
                break;
            }
            break;
        case StateSb:
            if (b == IAC) {
                receiveState = StateSbIac;
            } else {
                subnegotiationBuffer.clear();
                subnegotiationOption = b;
                receiveState = StateSbData;
            }
            break;
        case StateSbIac:
            if (b == IAC) {
                subnegotiationBuffer.clear();
                // The option byte itself was an escaped 255. The value -1 matches no option, so
                // the contents are collected but get no reply.
                subnegotiationOption = -1;
                receiveState = StateSbData;
            } else {
                receiveState = StateData;
            }
            break;
        case StateSbData:
            if (b == IAC)
                receiveState = StateSbDataIac;
            else
                appendSubnegotiation(static_cast<char>(b));
            break;
        case StateSbDataIac:
            if (b == SE) {
                handleSubnegotiation(replies);
                subnegotiationOption = 0;
                subnegotiationBuffer.clear();
                receiveState = StateData;
            } else if (b == SB) {
                // A new SB before the SE ends the running subnegotiation as if SE had come, and
                // then opens the next one.
                handleSubnegotiation(replies);
                subnegotiationBuffer.clear();
                receiveState = StateSb;
            } else if (b == IAC) {
                // A doubled 255 inside the contents is one byte of value 255.
                appendSubnegotiation(static_cast<char>(IAC));
                receiveState = StateSbData;
            } else {
                // Any other command here abandons the subnegotiation unanswered; that command byte
                // is consumed too.
                subnegotiationBuffer.clear();
                subnegotiationOption = 0;
                receiveState = StateData;
            }
            break;
        case StateWill:
            receiveState = StateData;
            handleWill(b, replies, events);
            break;
        case StateDo:
            receiveState = StateData;
            handleDo(b, replies, events);
            break;
        case StateWont:
            receiveState = StateData;
            handleWont(b, replies, events);
            break;
        case StateDont:
            receiveState = StateData;
            handleDont(b, replies, events);
            break;
        default:
            receiveState = StateData;
            break;
        }
    }
    return out;
}

void TelnetProtocol::answer(unsigned char *serverTable, unsigned char *answerTable,
                            unsigned char message, unsigned char answerCode, unsigned char option,
                            QByteArray *replies, bool force)
{
    // Keeps both ends from answering each other forever. The first WILL 1 is stored and answered
    // with 255 253 1, a second one stays silent, and after a WONT 1 the next WILL 1 is answered
    // again.
    if (!force && serverTable[option] == message && answerTable[option] == answerCode)
        return;
    serverTable[option] = message;
    answerTable[option] = answerCode;
    replies->append(static_cast<char>(IAC));
    replies->append(static_cast<char>(answerCode));
    replies->append(static_cast<char>(option));
}

// WILL and WONT share the offers tables, DO and DONT the requests tables, so the two directions of
// an option are negotiated independently.
void TelnetProtocol::handleWill(unsigned char option, QByteArray *replies, Events *events)
{
    switch (option) {
    case OptionBinary:
    case OptionReconnection:
    case OptionEndOfRecord:
        answer(offers, offerAnswers, WILL, DO, option, replies);
        break;
    case OptionEcho:
        // The event is raised for every WILL, even when answer() finds nothing new to send.
        events->append(Event::EchoLocalOff);
        answer(offers, offerAnswers, WILL, DO, option, replies);
        break;
    default:
        answer(offers, offerAnswers, WILL, DONT, option, replies);
        break;
    }
}

void TelnetProtocol::handleDo(unsigned char option, QByteArray *replies, Events *events)
{
    switch (option) {
    case OptionBinary:
    case OptionReconnection:
    case OptionTerminalType:
        answer(requests, requestAnswers, DO, WILL, option, replies);
        break;
    case OptionEcho:
        answer(requests, requestAnswers, DO, WILL, option, replies);
        events->append(Event::EchoLocalOn);
        break;
    case OptionWindowSize:
        // No window size is kept, so no subnegotiation follows.
        answer(requests, requestAnswers, DO, WILL, option, replies, true);
        break;
    default:
        answer(requests, requestAnswers, DO, WONT, option, replies);
        break;
    }
}

void TelnetProtocol::handleWont(unsigned char option, QByteArray *replies, Events *events)
{
    if (option == OptionEcho)
        events->append(Event::EchoLocalOn);
    // The first WONT for an option is answered even if it was never on, since the tables still
    // hold 0.
    answer(offers, offerAnswers, WONT, DONT, option, replies);
}

void TelnetProtocol::handleDont(unsigned char option, QByteArray *replies, Events *events)
{
    answer(requests, requestAnswers, DONT, WONT, option, replies);
    if (option == OptionEcho)
        events->append(Event::EchoLocalOff);
}

void TelnetProtocol::handleSubnegotiation(QByteArray *replies)
{
    // The empty test must precede at(0). Only a terminal-type request whose first byte is SEND
    // gets a reply.
    if (subnegotiationOption != OptionTerminalType || subnegotiationBuffer.isEmpty()
        || static_cast<unsigned char>(subnegotiationBuffer.at(0)) != kSubnegotiationSend)
        return;
    replies->append(static_cast<char>(IAC));
    replies->append(static_cast<char>(SB));
    replies->append(static_cast<char>(OptionTerminalType));
    replies->append(static_cast<char>(kSubnegotiationIs));
    // sizeof counts the closing NUL, which must not go on the line. With 15 characters the whole
    // reply is 4 + 15 + 2 = 21 bytes.
    replies->append(kTerminalType, static_cast<int>(sizeof kTerminalType) - 1);
    replies->append(static_cast<char>(IAC));
    replies->append(static_cast<char>(SE));
}
