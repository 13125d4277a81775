// Arbitrary DICENTIS WebSocket messages through BoschWSSHandler (no link:
// nothing is sent). No channel outside 0..127, nor any at or beyond the
// handler's channel count, may be reported as talking or with an audio
// signal.
//
// Input: byte 0 the channel count (% 129), byte 1 the focused channel
// (% 130 - 1), byte 2 bit 0 the mute-all flag, byte 3 the preset bits (bit
// n % 8 gives channel n a preset), then one message per record (records
// separated by 0x1e). Shorter inputs are one message.

#include "FuzzApplication.h"
#include "FuzzFeed.h"
#include "FuzzOptions.h"
#include "FuzzRecords.h"
#include "OnReportCheck.h"
#include "mic/handlers/BoschWSSHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_bosch_wss_handler");
    const QByteArray bytes = FuzzRecords::bytes(data, size);
    BoschWSSHandler handler;
    OnReportCheck check(&handler, [&handler]() { return handler.getChannelCount(); });
    QList<QByteArray> records{bytes};
    if (bytes.size() >= 4) {
        handler.setChannelCount(FuzzOptions::channelCount(bytes.at(0)));
        handler.setFocusedChannel(FuzzOptions::focusedChannel(bytes.at(1)));
        handler.setAllMuted(bytes.at(2) & 1);
        QList<QString> presets;
        for (int n = 0; n < 128; ++n)
            presets.append(((bytes.at(3) >> (n % 8)) & 1) ? QStringLiteral("2#x") : QStringLiteral("0#"));
        handler.setChList(presets);
        records = FuzzRecords::split(bytes.mid(4));
    }
    fuzzFeed(handler, records);
    handler.stopMicSignal();
    return 0;
}
