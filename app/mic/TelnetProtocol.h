#pragma once

#include <QByteArray>
#include <QVarLengthArray>

// The telnet protocol state of one connection (RFC 854), without a socket:
// the receive state machine that separates data bytes from commands, the
// option negotiation with its four tables, the terminal-type subnegotiation,
// and the escaping of data to send. QTelnet runs it on its socket.
//
// Receive rules: CR LF, LF CR, CR CR and LF LF each give one "\n"; a lone CR
// or LF is dropped; CR NUL gives a NUL; IAC IAC gives 255.
// Options: WILL 0, 2, 25 and 1 (echo) are accepted with DO, every other WILL
// refused with DONT; DO 0, 2, 24 and 1 are accepted with WILL, DO 31 (window
// size) is answered with WILL every time, every other DO refused with WONT;
// WONT gets DONT and DONT gets WONT. An answer is not repeated while both
// tables already hold the same server message and the same answer.
class TelnetProtocol
{
public:
    enum : unsigned char {
        IAC = 255,
        DONT = 254,
        DO = 253,
        WONT = 252,
        WILL = 251,
        SB = 250,
        SE = 240,
        EOR = 239,
    };
    enum : unsigned char {
        OptionBinary = 0,
        OptionEcho = 1,
        OptionReconnection = 2,
        OptionTerminalType = 24,
        OptionEndOfRecord = 25,
        OptionWindowSize = 31,
    };

    // What a received chunk asks the user side to do, in order.
    enum class Event { EndOfRecord, EchoLocalOn, EchoLocalOff };
    using Events = QVarLengthArray<Event, 8>;

    static const char kTerminalType[];
    // Longest subnegotiation kept; further bytes of it are dropped.
    static constexpr int kMaxSubnegotiation = 1024;

    TelnetProtocol();

    // Forgets every negotiation and any half-received command.
    void reset();

    // Runs count received bytes through the state machine. The data bytes
    // go to data (room for count bytes is needed; their number is
    // returned), the answers to send are appended to replies and the events
    // to events. State carries over to the next call.
    int receive(const unsigned char *bytes, int count, char *data, QByteArray *replies,
                Events *events);

    // The server asked for binary transmission (DO 0 is its last request).
    bool isBinaryMode() const;

    // The data as it goes on the line: 255 doubled; outside binary mode a CR
    // becomes CR NUL and an LF becomes CR LF.
    QByteArray encode(const QByteArray &data) const;

private:
    enum ReceiveState {
        StateData = 0,
        StateIac = 1,
        StateSb = 2,
        StateWill = 3,
        StateDo = 4,
        StateWont = 5,
        StateDont = 6,
        StateSbIac = 7,
        StateSbData = 8,
        StateSbDataIac = 9,
        StateAfterCr = 10,
        StateAfterLf = 11,
    };

    void handleWill(unsigned char option, QByteArray *replies, Events *events);
    void handleWont(unsigned char option, QByteArray *replies, Events *events);
    void handleDo(unsigned char option, QByteArray *replies, Events *events);
    void handleDont(unsigned char option, QByteArray *replies, Events *events);
    void handleSubnegotiation(QByteArray *replies);
    void answer(unsigned char *serverTable, unsigned char *answerTable, unsigned char message,
                unsigned char answerCode, unsigned char option, QByteArray *replies,
                bool force = false);
    void appendSubnegotiation(char byte);

    int receiveState = StateData;
    unsigned char offers[256];
    unsigned char offerAnswers[256];
    unsigned char requests[256];
    unsigned char requestAnswers[256];
    QByteArray subnegotiationBuffer;
    int subnegotiationOption = 0;
};
