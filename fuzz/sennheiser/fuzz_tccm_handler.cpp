// Arbitrary reply bodies through SennheiserTCCMHandler: each record is the
// body of one reply, its first byte choosing the path it answers.

#include "SennheiserFuzzSupport.h"
#include "mic/handlers/SennheiserTCCMHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SennheiserFuzz::application();
    const SennheiserFuzz::Input input(data, size);
    SennheiserTCCMHandler handler;
    SennheiserFuzz::watchReports(&handler);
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
        handler.parserMicReplyData(path, SennheiserFuzz::decode(record.mid(1)));
    }
    if (handler.getCurrentChannel() > 127 || handler.getLastChannel() > 127)
        std::abort();
    handler.stopMicSignal(); // also stops a poll the identity may have started
    return 0;
}
