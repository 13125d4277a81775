// Arbitrary WebSocket messages through NurevaHandler in the Direction or
// Coverage pickup mode. No channel outside 0..127, and in the Direction
// mode none beyond the handler's azimuth sectors, may be reported as
// talking or with an audio signal.
//
// Input: byte 0 the channel count (% 129), byte 1 the focused channel
// (% 130 - 1), byte 2 bit 0 the pickup mode (1: Coverage), then one message
// per record (records separated by 0x1e). Shorter inputs are one message.

#include "FuzzApplication.h"
#include "FuzzFeed.h"
#include "FuzzOptions.h"
#include "FuzzRecords.h"
#include "OnReportCheck.h"
#include "mic/handlers/NurevaHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_nureva_handler");
    const QByteArray bytes = FuzzRecords::bytes(data, size);
    NurevaHandler handler;
    OnReportCheck check(&handler, OnReportCheck::azimuthSectors([&handler]() { return handler.getChannelCount(); }));
    QList<QByteArray> records{bytes};
    if (bytes.size() >= 3) {
        handler.setChannelCount(FuzzOptions::channelCount(bytes.at(0)));
        handler.setFocusedChannel(FuzzOptions::focusedChannel(bytes.at(1)));
        handler.setChannelPickup(bytes.at(2) & 1);
        records = FuzzRecords::split(bytes.mid(3));
    }
    fuzzFeed(handler, records);
    handler.stopMicSignal();
    return 0;
}
