// Arbitrary device text through SennheiserTCC2Handler as a TeamConnect
// Ceiling 2 over TCP: each record is cut at its line ends the way the
// engine's TCP reader hands it over, with a poll tick between records. The
// identity "TCC2" comes first unless selector bit 0 is set (see
// SennheiserFuzzSupport.h). A beam azimuth names one of the channel-count
// sectors; the kept partial text stays capped and is empty after a stop.

#include "FuzzApplication.h"
#include "FuzzFeed.h"
#include "FuzzRequire.h"
#include "OnReportCheck.h"
#include "SennheiserFuzzSupport.h"
#include "mic/handlers/SennheiserTCC2Handler.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_tcc2_handler");
    const SennheiserFuzz::Input input(data, size);
    QBuffer wire;
    wire.open(QIODevice::WriteOnly);
    SennheiserTCC2Handler handler;
    OnReportCheck check(&handler, OnReportCheck::azimuthSectors([&handler]() { return handler.getChannelCount(); }));
    handler.setTcpSocket(&wire);
    handler.setChannelCount(input.channelCount);
    handler.setFocusedChannel(input.focusedChannel);
    handler.setAllMuted(input.muted);
    handler.startMicSignal();
    if ((input.selector & 1) == 0)
        fuzzFeed(handler, QStringLiteral("{\"device\":{\"identity\":{\"product\":\"TCC2\"}}}\r\n"));
    for (const QByteArray &record : input.records) {
        for (const QString &piece : FuzzRecords::linePieces(record)) {
            fuzzFeed(handler, piece);
            fuzzRequire(handler.getPartialText().size() <= SennheiserTCC2Handler::kMaxPartialText,
                        "partial text not capped", handler.getPartialText().size());
        }
        handler.sendCheckDeviceAzimuth();
    }
    fuzzRequire(handler.getCurrentChannel() <= 127, "current channel beyond 127", handler.getCurrentChannel());
    fuzzRequire(handler.getLastChannel() <= 127, "last channel beyond 127", handler.getLastChannel());
    handler.stopMicSignal();
    fuzzRequire(handler.getPartialText().isEmpty(), "partial text kept after stop", handler.getPartialText().size());
    return 0;
}
