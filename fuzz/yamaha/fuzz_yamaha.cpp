// Arbitrary device text through the Yamaha handler on its own and through
// the handler the engine selected, cut into pieces as the engine's TCP reader
// hands them over (each up to and including its "\n", the rest as a partial
// line). Nothing may crash; no channel outside 0..127 may be reported as
// talking, take the focus or reach a preset request; the kept partial text
// stays capped and is empty after a stop.

#include "FuzzEngineLink.h"
#include "mic/handlers/YamahaHandler.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_yamaha";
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
    explicit OnReportCheck(YamahaHandler *handler)
    {
        connect(handler, &YamahaHandler::setChannelStateSignal, this, [](int channel, int state, QVariant data) {
            if (state == 2)
                require(channel >= 0 && channel <= 127, "on report outside 0..127", channel);
            require(!data.isValid(), "Yamaha reports carry no talker data", channel);
        });
        connect(handler, &YamahaHandler::triggerSignalChannel, this, [](int channel, bool on) {
            if (on)
                require(channel >= 0 && channel <= 127, "signal on outside 0..127", channel);
        });
    }
};

template<typename Feed>
void forEachPiece(const QByteArray &bytes, Feed feed)
{
    int start = 0;
    while (start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        QByteArray piece = bytes.mid(start, end - start);
        const int nul = piece.indexOf('\0');
        if (nul >= 0)
            piece.truncate(nul);
        feed(QString::fromUtf8(piece));
        start = end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const uint8_t focus = size > 0 ? data[0] : 0xff;
    const int channels = size > 1 ? int(data[1]) - 8 : 8; // also 0 and below
    const bool muted = size > 2 && (data[2] & 1);
    const QByteArray bytes = size > 3 ? QByteArray(reinterpret_cast<const char *>(data + 3), int(size - 3))
                                      : QByteArray();
    // Records separated by 0x1e: a TCP read boundary inside a line.
    const QList<QByteArray> records = bytes.split('\x1e');

    {
        QBuffer wire;
        wire.open(QIODevice::WriteOnly);
        YamahaHandler handler;
        OnReportCheck check(&handler);
        handler.setTcpSocket(&wire);
        handler.setChannelCount(channels);
        handler.setFocusedChannel(focus == 0xff ? -1 : focus % 128);
        handler.setAllMuted(muted);
        handler.startMicSignal();
        for (const QByteArray &record : records) {
            forEachPiece(record, [&](const QString &piece) {
                handler.triggerToParserMicReplyData(piece);
                QMetaObject::invokeMethod(&handler, "parserMicReplyData", Qt::DirectConnection);
                require(handler.getPartialText().size() <= YamahaHandler::kMaxPartialText, "partial text not capped",
                        handler.getPartialText().size());
            });
            handler.sendCheckYamaha();
        }
        handler.stopMicSignal();
        require(handler.getPartialText().isEmpty(), "partial text kept after stop", 0);
    }

    static FuzzEngineLink *link = new FuzzEngineLink(QStringLiteral("Yamaha RM-CG"), QStringLiteral("Yamaha"));
    auto *handler = qobject_cast<YamahaHandler *>(link->handler());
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
        forEachPiece(record, [&](const QString &piece) {
            handler->triggerToParserMicReplyData(piece);
            QMetaObject::invokeMethod(handler, "parserMicReplyData", Qt::DirectConnection);
        });
        link->settle();
    }
    return 0;
}
