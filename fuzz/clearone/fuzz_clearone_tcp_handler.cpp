// Arbitrary device text through the ClearOne beamforming TCP handler, line by
// line as the engine's TCP reader hands it over (each piece up to and
// including its "\n", the rest as a partial line).

#include "ChannelReportCheck.h"
#include "FuzzInput.h"
#include "mic/handlers/ClearoneTcpHandler.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_clearone_tcp_handler";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const FuzzInput input(data, size);
    QBuffer wire;
    wire.open(QIODevice::WriteOnly);
    ClearoneTcpHandler handler;
    ChannelReportCheck check(&handler);
    handler.setTcpSocket(&wire);
    handler.setChList(input.channelList());
    handler.setFocusedChannel(input.focusedChannel());
    handler.setAllMuted(input.muted());
    handler.startMicSignal();
    // Pieces cut at the line ends and at every record separator, so a line
    // can also arrive in parts.
    for (const QByteArray &record : input.records()) {
        int start = 0;
        while (start < record.size()) {
            int end = record.indexOf('\n', start);
            end = end < 0 ? record.size() : end + 1;
            QByteArray piece = record.mid(start, end - start);
            const int nul = piece.indexOf('\0');
            if (nul >= 0)
                piece.truncate(nul);
            handler.triggerToParserMicReplyData(QString::fromUtf8(piece));
            handler.parserMicReplyData();
            if (handler.getPartialText().size() > ClearoneTcpHandler::kMaxPartialText)
                std::abort();
            start = end;
        }
        // A poll tick between records.
        handler.sendCheckDeviceStatus();
    }
    if (handler.getCurrentChannel() > 127 || handler.getLastChannel() > 127)
        std::abort();
    handler.stopMicSignal();
    if (!handler.getPartialText().isEmpty())
        std::abort();
    return 0;
}
