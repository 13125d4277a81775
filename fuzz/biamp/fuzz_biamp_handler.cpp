// Arbitrary Tesira text through the Biamp handler, read by read as the
// engine's SSH reader hands it over, with a stand-in for the engine's focus.
// Aborts when a channel outside 0..127 is reported, when a channel at or
// beyond the channel count is reported on, takes the focus or is tracked, or
// when held text outgrows its cap.

#include "BiampFuzzInput.h"
#include "mic/QSshSocket.h"
#include "mic/handlers/BiampHandler.h"
#include "mic/handlers/BiampLineFramer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// The instance is made on the first call and then kept for the life of the process, because the
// fuzzer calls the entry point many times and Qt allows one application object. argc and argv are
// static because QCoreApplication keeps references to them.
QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_biamp_handler";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

// Aborts instead of returning an error, so the fuzzer records the current input as a crash; the
// message and value go to stderr first.
void require(bool condition, const char *what, int value)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s (%d)\n", what, value);
    std::abort();
}

bool isChannel(int channel)
{
    return channel >= 0 && channel <= 127;
}

void feed(BiampHandler &handler, const QByteArray &bytes)
{
    // The SSH reader: UTF-8 up to the first NUL.
    const int nul = bytes.indexOf('\0');
    handler.triggerToParserMicReplyData(QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes));
    handler.parserMicReplyData();
    // Checked after each read, so an abort points at the read that broke the rule and not at a
    // later one.
    require(handler.getPendingData().size() <= BiampLineFramer::kMaxPendingChars, "held text over its cap",
            handler.getPendingData().size());
    const QList<int> tracked = handler.getTrackedZones().keys();
    // The count is clamped to 0..128 before the comparison: with a count of 8, channel 7 passes
    // and channel 8 aborts; with a count of 0 or less, no channel may be tracked.
    for (int channel : tracked)
        require(isChannel(channel) && channel < qBound(0, handler.getChannelCount(), 128), "tracked channel",
                channel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const BiampFuzzInput input(data, size);
    // Declared before the handler and so destroyed after it, which keeps the pointer given to
    // setSshSocket valid for the handler's whole life.
    QSshSocket ssh; // never connected: commands only queue up
    BiampHandler handler;
    int focused = input.focusedChannel();

    // The direct connection runs the lambda inside the emit, so the handler already has the new
    // focus when it goes on with the same report.
    QObject::connect(&handler, &BiampHandler::setChannelStateSignal, &handler,
                     [&](int channel, int state, QVariant) {
                         require(isChannel(channel), "channel state outside 0..127", channel);
                         require(state == 1 || state == 2, "channel state neither 1 nor 2", state);
                         // An on-report takes the focus from whoever holds it; an off-report
                         // releases it only for the holder. With the focus on 5, on 7 moves it to
                         // 7, a later off 5 changes nothing, and off 7 sets it to -1.
                         if (state == 2) {
                             require(channel < qBound(0, handler.getChannelCount(), 128),
                                     "on report beyond the channel count", channel);
                             focused = channel;
                             handler.setFocusedChannel(channel);
                         } else if (channel == focused) {
                             focused = -1;
                             handler.setFocusedChannel(-1);
                         }
                     },
                     Qt::DirectConnection);
    QObject::connect(&handler, &BiampHandler::triggerSignalChannel, &handler,
                     [](int channel, bool) { require(isChannel(channel), "audio signal outside 0..127", channel); },
                     Qt::DirectConnection);
    QObject::connect(&handler, &BiampHandler::emitMuteChannelPage, &handler,
                     [](bool, int page, bool) { require(page >= 0 && page <= 12, "mute page", page); },
                     Qt::DirectConnection);

    handler.setSshSocket(&ssh);
    handler.setChList(input.channelList());
    handler.setChannelCount(input.channelCount());
    handler.setChannelPickup(input.pickup());
    handler.setChannelIntensityThreshold(input.threshold());
    handler.setConsoleLogEnabled(input.consoleOn());
    handler.setFocusedChannel(focused);
    if (input.primed()) {
        for (const QString &text : BiampFuzzInput::primingTexts())
            feed(handler, text.toUtf8());
    }
    // The records' wait times are not used here; the reads simply follow one another.
    for (const BiampFuzzInput::Record &record : input.records()) {
        for (const QByteArray &read : record.reads)
            feed(handler, read);
    }
    // A NaN ratio aborts too, since both comparisons are false for it.
    require(handler.getIntensityRatio() > 0.0 && handler.getIntensityRatio() <= 1.0, "intensity ratio", 0);

    handler.stopMicSignal();
    require(handler.getTrackedZones().isEmpty(), "tracked zones after stop", 0);
    require(handler.getPendingData().isEmpty(), "held text after stop", 0);
    require(handler.getActiveLogicChannels().isEmpty(), "active channels after stop", 0);
    return 0;
}
