// Arbitrary WebSocket messages through NurevaHandler (one record per
// message) in the Direction or Coverage pickup mode.

#include "mic/handlers/NurevaHandler.h"

#include <QCoreApplication>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_nureva_handler";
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(qMin<size_t>(size, 1 << 16)));
    NurevaHandler handler;
    // Reports from device text: a channel outside 0..127 must never be
    // reported as talking or with an audio signal.
    QObject::connect(&handler, &NurevaHandler::setChannelStateSignal, [](int channel, int state, const QVariant &) {
        if (state == 2 && (channel < 0 || channel > 127))
            std::abort();
    });
    QObject::connect(&handler, &NurevaHandler::triggerSignalChannel, [](int channel, bool on) {
        if (on && (channel < 0 || channel > 127))
            std::abort();
    });
    QList<QByteArray> records{bytes};
    if (bytes.size() >= 3) {
        handler.setChannelCount(static_cast<uint8_t>(bytes.at(0)) % 129);
        handler.setFocusedChannel(static_cast<int>(static_cast<uint8_t>(bytes.at(1)) % 130) - 1);
        handler.setChannelPickup(bytes.at(2) & 1);
        records = bytes.mid(3).split('\x1e');
    }
    for (const QByteArray &record : records) {
        const int nul = record.indexOf('\0');
        handler.triggerToParserMicReplyData(QString::fromUtf8(nul >= 0 ? record.left(nul) : record));
        handler.parserMicReplyData();
    }
    handler.stopMicSignal();
    return 0;
}
