// Arbitrary device text through SennheiserTCC2Handler as a TeamConnect
// Ceiling 2 over TCP: each record is cut at its line ends the way the
// engine's TCP reader hands it over, with a poll tick between records.

#include "SennheiserFuzzSupport.h"
#include "mic/handlers/SennheiserTCC2Handler.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SennheiserFuzz::application();
    const SennheiserFuzz::Input input(data, size);
    QBuffer wire;
    wire.open(QIODevice::WriteOnly);
    SennheiserTCC2Handler handler;
    SennheiserFuzz::watchReports(&handler);
    handler.setTcpSocket(&wire);
    handler.setChannelCount(input.channelCount);
    handler.setFocusedChannel(input.focusedChannel);
    handler.setAllMuted(input.muted);
    handler.startMicSignal();
    // Most inputs should meet the TCC2 phase: identify first unless told not to.
    if ((input.selector & 1) == 0) {
        handler.triggerToParserMicReplyData(QStringLiteral("{\"device\":{\"identity\":{\"product\":\"TCC2\"}}}\r\n"));
        handler.parserMicReplyData();
    }
    for (const QByteArray &record : input.records) {
        int start = 0;
        while (start < record.size()) {
            int end = record.indexOf('\n', start);
            end = end < 0 ? record.size() : end + 1;
            handler.triggerToParserMicReplyData(SennheiserFuzz::decode(record.mid(start, end - start)));
            handler.parserMicReplyData();
            if (handler.getPartialText().size() > SennheiserTCC2Handler::kMaxPartialText)
                std::abort();
            start = end;
        }
        handler.sendCheckDeviceAzimuth();
    }
    if (handler.getCurrentChannel() > 127 || handler.getLastChannel() > 127)
        std::abort();
    handler.stopMicSignal();
    if (!handler.getPartialText().isEmpty())
        std::abort();
    return 0;
}
