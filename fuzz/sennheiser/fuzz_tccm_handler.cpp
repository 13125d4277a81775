// Arbitrary reply bodies through SennheiserTCCMHandler: each record is the
// body of one reply, its first byte choosing the path it answers (% 4:
// identity, beam direction, input level, mute; see SennheiserFuzzSupport.h
// for the option bytes). A beam azimuth names one of the channel-count
// sectors.

#include "FuzzApplication.h"
#include "FuzzRequire.h"
#include "OnReportCheck.h"
#include "SennheiserFuzzSupport.h"
#include "mic/handlers/SennheiserTCCMHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_tccm_handler");
    const SennheiserFuzz::Input input(data, size);
    SennheiserTCCMHandler handler;
    OnReportCheck check(&handler, OnReportCheck::azimuthSectors([&handler]() { return handler.getChannelCount(); }));
    handler.setChannelCount(input.channelCount);
    handler.setFocusedChannel(input.focusedChannel);
    handler.setAllMuted(input.muted);
    const QString paths[] = {QString::fromLatin1(SennheiserTCCMHandler::kIdentityPath),
                             QString::fromLatin1(SennheiserTCCMHandler::kDirectionPath),
                             QString::fromLatin1(SennheiserTCCMHandler::kLevelPath),
                             QString::fromLatin1(SennheiserTCCMHandler::kMutePath)};
    for (const QByteArray &record : input.records) {
        if (record.isEmpty())
            continue;
        const QString &path = paths[static_cast<uint8_t>(record.at(0)) % 4];
        handler.parserMicReplyData(path, FuzzRecords::text(record.mid(1)));
    }
    fuzzRequire(handler.getCurrentChannel() <= 127, "current channel beyond 127", handler.getCurrentChannel());
    fuzzRequire(handler.getLastChannel() <= 127, "last channel beyond 127", handler.getLastChannel());
    handler.stopMicSignal(); // also stops a poll the identity may have started
    return 0;
}
