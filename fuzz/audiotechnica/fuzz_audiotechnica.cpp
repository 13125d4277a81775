// Arbitrary device text through the Audio-Technica handler on its own and
// through the engine's multicast road (datagramReceived) into the handler
// the engine selected. Nothing may crash; no channel outside 0..127 may be
// reported as talking, take the focus or reach a preset request.

#include "FuzzEngineLink.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/AtHandler.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_audiotechnica";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

void require(bool condition, const char *what, int channel)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s (channel %d)\n", what, channel);
    std::abort();
}

class OnReportCheck : public QObject
{
public:
    explicit OnReportCheck(AtHandler *handler)
    {
        connect(handler, &AtHandler::setChannelStateSignal, this, [](int channel, int state, QVariant data) {
            if (state == 2)
                require(channel >= 0 && channel <= 127, "on report outside 0..127", channel);
            require(!data.isValid(), "Audio-Technica reports carry no talker data", channel);
        });
        connect(handler, &AtHandler::triggerSignalChannel, this, [](int channel, bool on) {
            if (on)
                require(channel >= 0 && channel <= 127, "signal on outside 0..127", channel);
        });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const uint8_t focus = size > 0 ? data[0] : 0xff;
    const bool muted = size > 1 && (data[1] & 1);
    const QByteArray bytes = size > 2 ? QByteArray(reinterpret_cast<const char *>(data + 2), int(size - 2))
                                      : QByteArray();
    // Records separated by 0x1e arrive as separate texts (datagrams).
    const QList<QByteArray> records = bytes.split('\x1e');

    {
        QBuffer wire;
        wire.open(QIODevice::WriteOnly);
        AtHandler handler;
        OnReportCheck check(&handler);
        handler.setTcpSocket(&wire);
        handler.setFocusedChannel(focus == 0xff ? -1 : focus % 128);
        handler.setAllMuted(muted);
        handler.startMicSignal();
        for (const QByteArray &record : records) {
            const int nul = record.indexOf('\0');
            handler.triggerToParserMicReplyData(QString::fromUtf8(nul >= 0 ? record.left(nul) : record));
            QMetaObject::invokeMethod(&handler, "parserMicReplyData", Qt::DirectConnection);
            for (int channel : handler.getTalkingChannels())
                require(channel >= 0 && channel <= 127, "talking channel outside 0..127", channel);
        }
        handler.stopMicSignal();
    }

    static FuzzEngineLink *link = new FuzzEngineLink(QStringLiteral("AudioTechnica"), QStringLiteral("AudioTechnica"));
    auto *handler = qobject_cast<AtHandler *>(link->handler());
    if (!handler) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "engine link did not come up: engine road skipped\n");
        told = true;
        return 0;
    }
    static OnReportCheck *engineCheck = new OnReportCheck(handler);
    Q_UNUSED(engineCheck)
    for (const QByteArray &record : records) {
        const int nul = record.indexOf('\0');
        QMetaObject::invokeMethod(link->engine(), "datagramReceived", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromUtf8(nul >= 0 ? record.left(nul) : record)));
        link->settle();
    }
    return 0;
}
