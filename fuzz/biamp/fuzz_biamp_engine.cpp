// Arbitrary Tesira text through the Biamp handler wired to a real engine: the
// engine's focus, trigger and go-to-Preset-0 rules run inside the handler's
// reports and on a clock the input moves, and every preset request is
// answered as the main window does. Aborts when a channel outside 0..127
// takes the focus, shows its audio indicator or reaches a preset request.

#include "BiampFuzzInput.h"
#include "foundation/PTZDevice.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicClock.h"
#include "mic/MicConnectionSeam.h"
#include "mic/SocketTcpConnect.h"
#include "mic/TrackingTimer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_biamp_engine";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

void require(bool condition, const char *what, int value)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s (%d)\n", what, value);
    std::abort();
}

// The Biamp target counts as connected at once, without a transport.
class NoTransportSeam : public MicConnectionSeam
{
public:
    bool connectsWithoutTransport(const MicBrandInfo &) const override { return true; }
    int reconnectIntervalMs() const override { return 3600 * 1000; }
};

// Fires the engine's tracking timers when the input moves it on.
class InputClock : public MicClock
{
public:
    qint64 nowMs() const override { return now; }
    bool drivesTimers() const override { return true; }
    void timerArmed(TrackingTimer *timer) override
    {
        if (!armed.contains(timer))
            armed.append(timer);
    }
    void timerDisarmed(TrackingTimer *timer) override { armed.removeAll(timer); }

    void advance(qint64 ms)
    {
        const qint64 end = now + ms;
        // Timers that re-arm with no interval could fire forever.
        for (int fired = 0; fired < 200; ++fired) {
            TrackingTimer *next = nullptr;
            for (TrackingTimer *timer : qAsConst(armed)) {
                if (timer->dueAtMs() <= end && (!next || timer->dueAtMs() < next->dueAtMs()))
                    next = timer;
            }
            if (!next)
                break;
            now = qMax(now, next->dueAtMs());
            armed.removeAll(next);
            next->expire();
        }
        now = end;
    }

private:
    qint64 now = 1700000000000;
    QList<TrackingTimer *> armed;
};

PTZDevice group(const BiampFuzzInput &input)
{
    PTZDevice d;
    d.did = 1;
    d.deviceName = QStringLiteral("Fuzz");
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.1");
    d.chNum = QString::number(input.channelCount());
    d.channelPickupMicModel = QStringLiteral("Biamp Tesira");
    d.linkState = QStringLiteral("true");
    d.goPresetTime = QStringLiteral("200");
    d.goBackDefaultTime = QStringLiteral("1000");
    d.modePage = QStringLiteral("0");
    const QList<QString> channels = input.channelList();
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, channels.at(n - 1));
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const BiampFuzzInput input(data, size);
    const PTZDevice device = group(input);
    auto clock = std::make_shared<InputClock>();

    SocketTcpConnect engine;
    engine.setConnectionSeam(std::make_shared<NoTransportSeam>());
    engine.setClock(clock);
    QObject::connect(&engine, &SocketTcpConnect::emitPrepareSetPreset, &engine,
                     [&engine, &device](int) { engine.prepareSetPreset({device}); }, Qt::DirectConnection);
    QObject::connect(&engine, &SocketTcpConnect::emitSetPreset, &engine,
                     [](int, QString, QString, int channel, int preset, bool) {
                         require(channel == -1 || channel == -2 || (channel >= 0 && channel <= 127),
                                 "preset request for a channel outside 0..127", channel);
                         require(channel >= 0 || preset == 0, "preset 0 for a default request", preset);
                     },
                     Qt::DirectConnection);
    QObject::connect(&engine, &SocketTcpConnect::emitAudioIndicatorShow, &engine,
                     [](int channel, int) {
                         require(channel >= 0 && channel <= 127, "audio indicator outside 0..127", channel);
                     },
                     Qt::DirectConnection);
    QObject::connect(&engine, &SocketTcpConnect::emitChannelLabelFocus, &engine,
                     [](int channel, int, QVariant) {
                         require(channel >= 0 && channel <= 127, "focus outside 0..127", channel);
                     },
                     Qt::DirectConnection);

    engine.initSocketInfo(1, device.MicIP, device.cameraIP, QString(), QString(), device.chNum);
    engine.setTriggerTime(200, 1000, 0, 0, 0, 0);
    engine.setBrand(device.channelPickupMicModel);
    engine.setChannelPickup(input.pickup(), false);
    engine.setChannelIntensityThreshold(input.threshold());
    engine.setConsoleLogEnabled(input.consoleOn());
    engine.socketConnect();
    engine.setDeviceList({device});
    engine.setCameraLoginState(true);
    GetMicObjectHandler *handler = engine.getCurrentHandler();
    require(handler != nullptr, "no Biamp handler selected", 0);

    auto feed = [&](const QByteArray &bytes) {
        GetMicObjectHandler *current = engine.getCurrentHandler();
        if (!current)
            return;
        const int nul = bytes.indexOf('\0');
        current->triggerToParserMicReplyData(QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes));
        current->parserMicReplyData();
    };
    if (input.primed()) {
        for (const QString &text : BiampFuzzInput::primingTexts())
            feed(text.toUtf8());
    }
    for (const BiampFuzzInput::Record &record : input.records()) {
        for (const QByteArray &read : record.reads)
            feed(read);
        clock->advance(record.waitMs);
    }
    clock->advance(5000);
    engine.setLinkState(QStringLiteral("false"));
    engine.socketDisconnect();
    return 0;
}
