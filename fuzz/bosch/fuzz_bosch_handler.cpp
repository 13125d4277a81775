// Arbitrary reply bodies of the speakers and system-info requests through
// BoschHandler. No channel outside 0..127 may be reported as talking or
// with an audio signal.
//
// Input: byte 0 the focused channel (% 129 - 1), byte 1 bit 0 the mute-all
// flag, then one reply body per record (records separated by 0x1e): a body
// of odd length answers "/api/system-info", one of even length
// "/api/speakers". Shorter inputs are one speakers body.

#include "FuzzApplication.h"
#include "FuzzRecords.h"
#include "OnReportCheck.h"
#include "mic/handlers/BoschHandler.h"

#include <QMetaObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_bosch_handler");
    const QByteArray bytes = FuzzRecords::bytes(data, size);
    BoschHandler handler;
    OnReportCheck check(&handler);
    QList<QByteArray> records{bytes};
    if (bytes.size() >= 2) {
        handler.setFocusedChannel(static_cast<int>(static_cast<uint8_t>(bytes.at(0)) % 129) - 1);
        handler.setAllMuted(bytes.at(1) & 1);
        records = FuzzRecords::split(bytes.mid(2));
    }
    for (const QByteArray &record : records) {
        const QString cmd = (record.size() & 1) ? QStringLiteral("/api/system-info") : QStringLiteral("/api/speakers");
        QMetaObject::invokeMethod(&handler, "parserMicReplyData", Qt::DirectConnection, Q_ARG(QString, cmd),
                                  Q_ARG(QString, FuzzRecords::text(record)));
    }
    return 0;
}
