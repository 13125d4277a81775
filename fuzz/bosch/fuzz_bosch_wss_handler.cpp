// Arbitrary DICENTIS WebSocket messages through BoschWSSHandler (one record
// per message, no link: nothing is sent); channel count, focused channel,
// mute-all flag and presets come from the first bytes.

#include "mic/handlers/BoschWSSHandler.h"

#include <QCoreApplication>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_bosch_wss_handler";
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
    BoschWSSHandler handler;
    QObject::connect(&handler, &BoschWSSHandler::setChannelStateSignal, [](int channel, int state, const QVariant &) {
        if (state == 2 && (channel < 0 || channel > 127))
            std::abort();
    });
    QObject::connect(&handler, &BoschWSSHandler::triggerSignalChannel, [](int channel, bool on) {
        if (on && (channel < 0 || channel > 127))
            std::abort();
    });
    QList<QByteArray> records{bytes};
    if (bytes.size() >= 4) {
        handler.setChannelCount(static_cast<uint8_t>(bytes.at(0)) % 129);
        handler.setFocusedChannel(static_cast<int>(static_cast<uint8_t>(bytes.at(1)) % 130) - 1);
        handler.setAllMuted(bytes.at(2) & 1);
        QList<QString> presets;
        for (int n = 0; n < 128; ++n)
            presets.append(((bytes.at(3) >> (n % 8)) & 1) ? QStringLiteral("2#x") : QStringLiteral("0#"));
        handler.setChList(presets);
        records = bytes.mid(4).split('\x1e');
    }
    for (const QByteArray &record : records) {
        const int nul = record.indexOf('\0');
        handler.triggerToParserMicReplyData(QString::fromUtf8(nul >= 0 ? record.left(nul) : record));
        handler.parserMicReplyData();
    }
    handler.stopMicSignal();
    return 0;
}
