// Arbitrary reply bodies of the speakers and system-info requests through
// BoschHandler (one body per record); the focused channel and the mute-all
// flag come from the first bytes.

#include "mic/handlers/BoschHandler.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>

#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_bosch_handler";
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
    BoschHandler handler;
    // A channel outside 0..127 must never take the focus or be reported on.
    QObject::connect(&handler, &BoschHandler::setChannelStateSignal, [](int channel, int state, const QVariant &) {
        if (state == 2 && (channel < 0 || channel > 127))
            std::abort();
    });
    QObject::connect(&handler, &BoschHandler::triggerSignalChannel, [](int channel, bool on) {
        if (on && (channel < 0 || channel > 127))
            std::abort();
    });
    QList<QByteArray> records{bytes};
    if (bytes.size() >= 2) {
        handler.setFocusedChannel(static_cast<int>(static_cast<uint8_t>(bytes.at(0)) % 129) - 1);
        handler.setAllMuted(bytes.at(1) & 1);
        records = bytes.mid(2).split('\x1e');
    }
    for (const QByteArray &record : records) {
        const int nul = record.indexOf('\0');
        const QString body = QString::fromUtf8(nul >= 0 ? record.left(nul) : record);
        const QString cmd = (record.size() & 1) ? QStringLiteral("/api/system-info") : QStringLiteral("/api/speakers");
        QMetaObject::invokeMethod(&handler, "parserMicReplyData", Qt::DirectConnection, Q_ARG(QString, cmd),
                                  Q_ARG(QString, body));
    }
    return 0;
}
