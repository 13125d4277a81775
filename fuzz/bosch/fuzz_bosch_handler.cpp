// Arbitrary reply bodies of the speakers and system-info requests through
// BoschHandler. No channel outside 0..127 may be reported as talking or
// with an audio signal.
//
// Input: byte 0 the focused channel (% 129 - 1), byte 1 bit 0 the mute-all
// flag, then one reply body per record (records separated by 0x1e): a body
// of odd length answers "/api/system-info", one of even length
// "/api/speakers". Shorter inputs are one speakers body.
//
// One handler serves the whole process (building one costs a network
// manager and its configuration look-up); between inputs it is brought back
// to the state of a new handler, and a check that it got there keeps every
// input judged on its own.

#include "FuzzApplication.h"
#include "FuzzRecords.h"
#include "FuzzRequire.h"
#include "OnReportCheck.h"
#include "mic/handlers/BoschHandler.h"

#include <QMetaObject>

namespace {

const QString kSpeakersPath = QStringLiteral("/api/speakers");
const QString kSystemInfoPath = QStringLiteral("/api/system-info");

// A reply body as the handler's request-finished slot hands it over.
void reply(BoschHandler &handler, const QString &path, const QString &body)
{
    QMetaObject::invokeMethod(&handler, "parserMicReplyData", Qt::DirectConnection, Q_ARG(QString, path),
                              Q_ARG(QString, body));
}

struct BoschRig
{
    BoschHandler handler;
    OnReportCheck check{&handler};

    // Back to a new handler's state: an empty speakers reply ends every
    // talker (their off reports are not checked), the model is forgotten and
    // the options go back to their defaults. The replies fed here never
    // log in or start the poll, which the check at the end makes sure of.
    void reset()
    {
        handler.setFocusedChannel(-1);
        handler.setAllMuted(false);
        reply(handler, kSpeakersPath, QStringLiteral("[]"));
        handler.setModelName(QString());
        fuzzRequire(handler.getSpeakerChannelList().isEmpty(), "speakers left after the reset",
                    handler.getSpeakerChannelList().size());
        fuzzRequire(handler.getSid().isEmpty(), "session id after the reset", 0);
        fuzzRequire(!handler.isPolling() && !handler.isSpeakersPending(), "poll running after the reset", 0);
    }
};

BoschRig &rig()
{
    static BoschRig *instance = new BoschRig; // lives as long as the process
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_bosch_handler");
    BoschRig &r = rig();
    BoschHandler &handler = r.handler;
    const QByteArray bytes = FuzzRecords::bytes(data, size);
    QList<QByteArray> records{bytes};
    if (bytes.size() >= 2) {
        handler.setFocusedChannel(static_cast<int>(static_cast<uint8_t>(bytes.at(0)) % 129) - 1);
        handler.setAllMuted(bytes.at(1) & 1);
        records = FuzzRecords::split(bytes.mid(2));
    }
    for (const QByteArray &record : records)
        reply(handler, (record.size() & 1) ? kSystemInfoPath : kSpeakersPath, FuzzRecords::text(record));
    r.reset();
    return 0;
}
