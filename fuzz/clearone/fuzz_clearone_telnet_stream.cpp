// An arbitrary telnet byte stream, cut into reads, through the telnet
// protocol and on into the ClearOne telnet handler as the engine hands it
// over. Checks that a read never yields more data than it carried, that the
// answers are well-formed telnet commands, that data sent in the negotiated
// mode reads back unchanged, and the channel rules of the handler.

#include "ChannelReportCheck.h"
#include "FuzzInput.h"
#include "mic/TelnetProtocol.h"
#include "mic/handlers/ClearoneHandler.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_clearone_telnet_stream";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

const QByteArray kTerminalTypeReply = QByteArray("\xff\xfa\x18\x00", 4) + "PelonkaTerminal" + "\xff\xf0";

// Every answer is IAC + WILL/WONT/DO/DONT + option, or the terminal type.
void checkReplies(const QByteArray &replies)
{
    int at = 0;
    while (at < replies.size()) {
        if (replies.mid(at, kTerminalTypeReply.size()) == kTerminalTypeReply) {
            at += kTerminalTypeReply.size();
            continue;
        }
        require(at + 3 <= replies.size(), "truncated answer");
        require(static_cast<unsigned char>(replies.at(at)) == TelnetProtocol::IAC, "answer without IAC");
        const auto verb = static_cast<unsigned char>(replies.at(at + 1));
        require(verb >= TelnetProtocol::WILL && verb <= TelnetProtocol::DONT, "answer verb");
        at += 3;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const FuzzInput input(data, size);
    TelnetProtocol protocol;
    ClearoneHandler handler;
    ChannelReportCheck check(&handler);
    handler.setChList(input.channelList());
    handler.setFocusedChannel(input.focusedChannel());
    handler.setAllMuted(input.muted());

    // Each record is one read of the socket.
    char buffer[1500];
    for (const QByteArray &record : input.records()) {
        for (int start = 0; start < record.size(); start += 1500) {
            const QByteArray chunk = record.mid(start, 1500);
            QByteArray replies;
            TelnetProtocol::Events events;
            const int count = protocol.receive(reinterpret_cast<const unsigned char *>(chunk.constData()),
                                               chunk.size(), buffer, &replies, &events);
            require(count >= 0 && count <= chunk.size(), "more data than received");
            checkReplies(replies);
            if (count == 0)
                continue;
            QByteArray bytes(buffer, count);
            bytes.replace('\0', QByteArray());
            QString text = QString::fromLocal8Bit(bytes);
            text.remove(QLatin1Char('\n'));
            text.remove(QStringLiteral("=> "));
            handler.setMicAccount(QString(), QString());
            handler.triggerToParserMicReplyData(text);
            static_cast<GetMicObjectHandler *>(&handler)->parserMicReplyData();
        }
    }

    // What this side sends reads back as the data itself at the peer
    // (CR and LF left out: their form on the line depends on the mode).
    TelnetProtocol peer;
    QByteArray payload = input.body().left(512);
    payload.replace('\r', QByteArray()).replace('\n', QByteArray()).replace('\0', QByteArray());
    const QByteArray wire = protocol.encode(payload);
    QByteArray readBack(wire.size() + 1, '\0');
    QByteArray replies;
    TelnetProtocol::Events events;
    const int n = peer.receive(reinterpret_cast<const unsigned char *>(wire.constData()), wire.size(),
                               readBack.data(), &replies, &events);
    require(readBack.left(n) == payload, "escaped data does not read back");
    return 0;
}
