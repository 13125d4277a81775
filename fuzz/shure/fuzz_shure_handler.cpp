// Arbitrary device text through the Shure handler, read by read as the
// engine's TCP reader hands it over, under every combination of options.

#include "ShureFuzzInput.h"
#include "ShureReportCheck.h"
#include "mic/handlers/ShureMicHandler.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdlib>

namespace {

// Made on the first call and kept for every later input; argc and argv are static because
// QCoreApplication refers to them for its whole life.
QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_shure_handler";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

// Called after each read, so a broken rule is caught at the read that exposed it.
void checkState(const ShureMicHandler &handler)
{
    const int focused = handler.getFocusedChannel();
    if (focused < -1 || focused > 127)
        std::abort();
    if (handler.getPendingText().size() > ShureMicHandler::kMaxPendingText)
        std::abort();
    const QList<int> open = handler.getOpenGateChannels();
    for (int channel : open) {
        // The count catches duplicates: a list of 3, 3 aborts at the first 3.
        if (channel < 0 || channel > 127 || open.count(channel) != 1)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const ShureFuzzInput input(data, size);
    // Declared before the handler, so it is destroyed after the handler that was given its
    // address.
    QBuffer wire;
    wire.open(QIODevice::WriteOnly);
    ShureMicHandler handler;
    handler.setChList(input.channelList());
    handler.setChannelPickup(input.pickup());
    handler.setCurrentMode(input.mode());
    handler.setTalkerPositionOnly(input.positionsOnly());
    handler.setTcpSocket(&wire);
    handler.startMicSignal();
    handler.setModelName(input.model());
    handler.setAllMuted(input.muted());
    handler.setFocusedChannel(input.focusedChannel());
    // Connected after the setup calls, so signals raised by those are not checked.
    ShureReportCheck check(&handler, true);
    if (input.acknowledgesPositions()) {
        handler.triggerToParserMicReplyData(QStringLiteral("< REP TALKER_POSITION_RATE 200 >"));
        handler.parserMicReplyData();
    }
    for (const QString &text : input.reads()) {
        handler.triggerToParserMicReplyData(text);
        handler.parserMicReplyData();
        checkState(handler);
    }
    // The handler writes only its own commands: bracketed texts.
    const QByteArray written = wire.buffer();
    // An empty buffer fails as well, so the model query must have gone out even when the input
    // holds no text.
    if (!written.startsWith("< GET MODEL >") || !written.endsWith(" >"))
        std::abort();
    handler.stopMicSignal();
    // A stop must leave neither partial text nor open gates behind, whatever state the last read
    // ended in.
    if (!handler.getPendingText().isEmpty() || !handler.getOpenGateChannels().isEmpty())
        std::abort();
    return 0;
}
