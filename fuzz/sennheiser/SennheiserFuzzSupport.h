#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <cstdlib>

// Shared by the Sennheiser fuzz targets: the application object, the input
// split into options and records, and the channel-report invariant.
namespace SennheiserFuzz {

inline QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_sennheiser";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

// The first bytes choose the options, the rest are records separated by
// 0x1E (each record one text from the device).
struct Input
{
    int channelCount = 8;
    int focusedChannel = -1;
    bool muted = false;
    int selector = 0;
    QList<QByteArray> records;

    Input(const uint8_t *data, size_t size)
    {
        const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(qMin<size_t>(size, 1 << 16)));
        if (bytes.size() >= 3) {
            channelCount = static_cast<uint8_t>(bytes.at(0)) % 129; // 0..128
            focusedChannel = static_cast<int>(static_cast<uint8_t>(bytes.at(1)) % 130) - 1;
            muted = (bytes.at(2) & 1) != 0;
            selector = (static_cast<uint8_t>(bytes.at(2)) >> 1);
            records = bytes.mid(3).split('\x1e');
        } else {
            records.append(bytes);
        }
    }
};

inline QString decode(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes);
}

// Aborts when a handler reports a channel outside 0..127 as talking or
// with an audio signal (those would take the focus or reach a preset).
template<typename Handler>
void watchReports(Handler *handler)
{
    QObject::connect(handler, &Handler::setChannelStateSignal, [](int channel, int state, const QVariant &) {
        if (state == 2 && (channel < 0 || channel > 127))
            std::abort();
    });
    QObject::connect(handler, &Handler::triggerSignalChannel, [](int channel, bool on) {
        if (on && (channel < 0 || channel > 127))
            std::abort();
    });
}

} // namespace SennheiserFuzz
