// Arbitrary device text through the Audio-Technica handler on its own and
// through the engine's multicast road (datagramReceived) into the handler
// the engine selected. Nothing may crash; no channel outside 0..127 may be
// reported as talking, take the focus, show its indicator or reach a preset
// request.
//
// Input: byte 0 the focused channel (0xff: none), byte 1 bit 0 the mute-all
// flag, then records separated by 0x1e, each one text (a TCP read or a
// multicast datagram) whose lines end in "\r".

#include "FuzzApplication.h"
#include "FuzzEngineLink.h"
#include "FuzzFeed.h"
#include "FuzzRecords.h"
#include "FuzzRequire.h"
#include "OnReportCheck.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/AtHandler.h"

#include <QBuffer>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_audiotechnica");
    const uint8_t focus = size > 0 ? data[0] : 0xff;
    const bool muted = size > 1 && (data[1] & 1);
    const QByteArray bytes = size > 2 ? FuzzRecords::bytes(data + 2, size - 2) : QByteArray();
    const QList<QByteArray> records = FuzzRecords::split(bytes);

    {
        QBuffer wire;
        wire.open(QIODevice::WriteOnly);
        AtHandler handler;
        OnReportCheck check(&handler);
        handler.setTcpSocket(&wire);
        handler.setFocusedChannel(focus == 0xff ? -1 : focus % 128);
        handler.setAllMuted(muted);
        handler.startMicSignal();
        for (const QByteArray &record : records) {
            fuzzFeed(handler, FuzzRecords::text(record));
            for (int channel : handler.getTalkingChannels())
                fuzzRequire(channel >= 0 && channel <= 127, "talking channel outside 0..127", channel);
        }
        handler.stopMicSignal();
    }

    static FuzzEngineLink *link = new FuzzEngineLink(QStringLiteral("AudioTechnica"));
    auto *handler = qobject_cast<AtHandler *>(link->handler());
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
        QMetaObject::invokeMethod(link->engine(), "datagramReceived", Qt::DirectConnection,
                                  Q_ARG(QString, FuzzRecords::text(record)));
        link->settle();
    }
    return 0;
}
