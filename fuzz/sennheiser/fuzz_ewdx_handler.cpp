// Arbitrary datagrams through SennheiserTCC2Handler as an EW-DX receiver
// (one record per datagram), with a poll tick between datagrams. The
// identity "EWDX EM 4" comes first unless selector bit 0 is set; selector
// bits also vary which channels have a preset (see SennheiserFuzzSupport.h).

#include "FuzzApplication.h"
#include "FuzzFeed.h"
#include "FuzzRequire.h"
#include "OnReportCheck.h"
#include "SennheiserFuzzSupport.h"
#include "mic/handlers/SennheiserTCC2Handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_ewdx_handler");
    const SennheiserFuzz::Input input(data, size);
    SennheiserTCC2Handler handler;
    // EW-DX transmitters name channels below the channel count; a product
    // that is no EW-DX turns its beam azimuth into one of the sectors.
    OnReportCheck check(&handler, [&handler]() {
        const int count = handler.getChannelCount();
        return handler.isEWDXSystem() ? count : qMax(1, count);
    });
    QList<QString> list;
    for (int n = 0; n < 128; ++n)
        list.append(QStringLiteral("%1#0").arg((n * 7 + input.selector) % 3 == 0 ? 0 : n + 1));
    handler.setChList(list);
    handler.setChannelCount(input.channelCount);
    handler.setFocusedChannel(input.focusedChannel);
    handler.setAllMuted(input.muted);
    handler.startMicSignal();
    if ((input.selector & 1) == 0)
        fuzzFeed(handler, QStringLiteral("{\"device\":{\"identity\":{\"product\":\"EWDX EM 4\"}}}\r\n"));
    for (const QByteArray &record : input.records) {
        fuzzFeed(handler, FuzzRecords::text(record));
        handler.sendCheckDeviceAzimuth();
    }
    for (int channel : handler.getActiveTxChannels())
        fuzzRequire(channel >= 0 && channel <= 127, "active transmitter outside 0..127", channel);
    fuzzRequire(handler.getRxMuteMap().size() <= SennheiserTCC2Handler::kMaxChannels, "receiver mutes not bounded",
                handler.getRxMuteMap().size());
    handler.stopMicSignal();
    return 0;
}
