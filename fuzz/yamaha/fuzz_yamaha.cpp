// Arbitrary device text through the Yamaha handler on its own and through
// the handler the engine selected, cut into pieces as the engine's TCP reader
// hands them over (each up to and including its "\n", the rest as a partial
// line). Nothing may crash; no channel outside 0..127 may be reported as
// talking, take the focus, show its indicator or reach a preset request; a
// channel taken from the beam direction lies within the handler's channel
// count; the kept partial text stays capped and is empty after a stop.
//
// Input: byte 0 the focused channel (0xff: none), byte 1 the channel count
// plus 8 (so 0 and below occur too), byte 2 bit 0 the mute-all flag, then
// records separated by 0x1e (a TCP read boundary, also inside a line).

#include "FuzzApplication.h"
#include "FuzzEngineLink.h"
#include "FuzzFeed.h"
#include "FuzzRecords.h"
#include "FuzzRequire.h"
#include "OnReportCheck.h"
#include "mic/handlers/YamahaHandler.h"

#include <QBuffer>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_yamaha");
    const uint8_t focus = size > 0 ? data[0] : 0xff;
    const int channels = size > 1 ? int(data[1]) - 8 : 8; // also 0 and below
    const bool muted = size > 2 && (data[2] & 1);
    const QByteArray bytes = size > 3 ? FuzzRecords::bytes(data + 3, size - 3) : QByteArray();
    const QList<QByteArray> records = FuzzRecords::split(bytes);

    {
        QBuffer wire;
        wire.open(QIODevice::WriteOnly);
        YamahaHandler handler;
        // A beam direction names one of the channel-count sectors (channel 0
        // without a count); input levels name the input port itself.
        OnReportCheck check(&handler, [&handler]() {
            return handler.getAzimuth() != -1.0f ? qBound(1, handler.getChannelCount(), 128) : 128;
        });
        handler.setTcpSocket(&wire);
        handler.setChannelCount(channels);
        handler.setFocusedChannel(focus == 0xff ? -1 : focus % 128);
        handler.setAllMuted(muted);
        handler.startMicSignal();
        for (const QByteArray &record : records) {
            for (const QString &piece : FuzzRecords::linePieces(record)) {
                fuzzFeed(handler, piece);
                fuzzRequire(handler.getPartialText().size() <= YamahaHandler::kMaxPartialText,
                            "partial text not capped", handler.getPartialText().size());
            }
            handler.sendCheckYamaha();
        }
        handler.stopMicSignal();
        fuzzRequire(handler.getPartialText().isEmpty(), "partial text kept after stop", 0);
    }

    static FuzzEngineLink *link = new FuzzEngineLink(QStringLiteral("Yamaha RM-CG"));
    auto *handler = qobject_cast<YamahaHandler *>(link->handler());
    if (!handler) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "engine link did not come up: engine road skipped\n");
        told = true;
        return 0;
    }
    static OnReportCheck *engineCheck = new OnReportCheck(handler);
    Q_UNUSED(engineCheck)
    for (const QByteArray &record : records) {
        for (const QString &piece : FuzzRecords::linePieces(record))
            fuzzFeed(*handler, piece);
        link->settle();
    }
    return 0;
}
