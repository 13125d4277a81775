// Arbitrary datagrams through SennheiserTCC2Handler as an EW-DX receiver
// (one record per datagram), with a poll tick between datagrams.

#include "SennheiserFuzzSupport.h"
#include "mic/handlers/SennheiserTCC2Handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SennheiserFuzz::application();
    const SennheiserFuzz::Input input(data, size);
    SennheiserTCC2Handler handler;
    SennheiserFuzz::watchReports(&handler);
    QList<QString> list;
    for (int n = 0; n < 128; ++n)
        list.append(QStringLiteral("%1#0").arg((n * 7 + input.selector) % 3 == 0 ? 0 : n + 1));
    handler.setChList(list);
    handler.setChannelCount(input.channelCount);
    handler.setFocusedChannel(input.focusedChannel);
    handler.setAllMuted(input.muted);
    handler.startMicSignal();
    if ((input.selector & 1) == 0) {
        handler.triggerToParserMicReplyData(QStringLiteral("{\"device\":{\"identity\":{\"product\":\"EWDX EM 4\"}}}\r\n"));
        handler.parserMicReplyData();
    }
    for (const QByteArray &record : input.records) {
        handler.triggerToParserMicReplyData(SennheiserFuzz::decode(record));
        handler.parserMicReplyData();
        handler.sendCheckDeviceAzimuth();
    }
    for (int channel : handler.getActiveTxChannels()) {
        if (channel < 0 || channel > 127)
            std::abort();
    }
    if (handler.getRxMuteMap().size() > SennheiserTCC2Handler::kMaxChannels)
        std::abort();
    handler.stopMicSignal();
    return 0;
}
