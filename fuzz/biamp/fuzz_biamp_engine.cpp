// Arbitrary Tesira text through the Biamp handler wired to a real engine: the
// engine's focus, trigger and go-to-Preset-0 rules run inside the handler's
// reports and on a clock the input moves, and every preset request is
// answered as the main window does. Aborts when a channel outside 0..127
// takes the focus, shows its audio indicator or reaches a preset request.
//
// One engine serves the whole process (building one costs its eleven
// handlers and transports). Each input connects it afresh with its own
// options and ends with the disconnection; then the timers still running
// are stopped, the clock goes back to its start and the handler forgets the
// system it saw, and a check that engine and handler are back at their
// starting state keeps every input judged on its own.

#include "BiampFuzzInput.h"
#include "FuzzApplication.h"
#include "FuzzRequire.h"
#include "foundation/PTZDevice.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicBrandInfo.h"
#include "mic/MicClock.h"
#include "mic/MicConnectionSeam.h"
#include "mic/SocketTcpConnect.h"
#include "mic/TrackingTimer.h"
#include "mic/handlers/BiampHandler.h"

#include <memory>

namespace {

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

    // Stops every timer still armed, as destroying the engine would, and
    // sets the time back to its start.
    void rewind()
    {
        const QList<TrackingTimer *> running = armed;
        for (TrackingTimer *timer : running)
            timer->stop();
        armed.clear();
        now = kStartMs;
    }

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
    static constexpr qint64 kStartMs = 1700000000000;
    qint64 now = kStartMs;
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

// The engine, its clock and the group of the input under way.
struct BiampRig
{
    std::shared_ptr<InputClock> clock = std::make_shared<InputClock>();
    SocketTcpConnect engine;
    PTZDevice device;
    QList<PTZDevice> devices; // the group alone, as the main window hands it over

    BiampRig()
    {
        engine.setConnectionSeam(std::make_shared<NoTransportSeam>());
        engine.setClock(clock);
        QObject::connect(&engine, &SocketTcpConnect::emitPrepareSetPreset, &engine,
                         [this](int) { engine.prepareSetPreset(devices); }, Qt::DirectConnection);
        QObject::connect(&engine, &SocketTcpConnect::emitSetPreset, &engine,
                         [](int, QString, QString, int channel, int preset, bool) {
                             fuzzRequire(channel == -1 || channel == -2 || (channel >= 0 && channel <= 127),
                                     "preset request for a channel outside 0..127", channel);
                             fuzzRequire(channel >= 0 || preset == 0, "preset 0 for a default request", preset);
                         },
                         Qt::DirectConnection);
        QObject::connect(&engine, &SocketTcpConnect::emitAudioIndicatorShow, &engine,
                         [](int channel, int) {
                             fuzzRequire(channel >= 0 && channel <= 127, "audio indicator outside 0..127", channel);
                         },
                         Qt::DirectConnection);
        QObject::connect(&engine, &SocketTcpConnect::emitChannelLabelFocus, &engine,
                         [](int channel, int, QVariant) {
                             fuzzRequire(channel >= 0 && channel <= 127, "focus outside 0..127", channel);
                         },
                         Qt::DirectConnection);
    }

    BiampHandler *biamp() const
    {
        return qobject_cast<BiampHandler *>(
            engine.handlerFor(MicBrandInfo::of(QString::fromLatin1(MicBrandInfo::kBiamp), -1)));
    }

    // After the disconnection: back to the state of a new engine.
    void reset()
    {
        clock->rewind();
        BiampHandler *handler = biamp();
        fuzzRequire(handler != nullptr, "no Biamp handler in the engine", 0);
        handler->forgetSystem();
        fuzzRequire(engine.getCurrentHandler() == nullptr, "a handler still selected after the disconnection", 0);
        fuzzRequire(!engine.getIsChannelFocused(), "focus kept after the disconnection", 0);
        fuzzRequire(!engine.getIsMuteAll(), "mute-all kept after the disconnection", 0);
        fuzzRequire(!engine.isInMultipleSpeakerCM() && !engine.isInMultipleSpeakerDS(),
                "multiple-speaker mode kept after the disconnection", 0);
        fuzzRequire(handler->getFocusedChannel() == -1 && !handler->getAllMuted(),
                "handler options kept after the disconnection", 0);
        fuzzRequire(handler->getCurrentCommand().isEmpty() && handler->getCommandQueue().isEmpty()
                    && handler->getPendingData().isEmpty() && !handler->getHasActiveMic()
                    && handler->getParleMicList().isEmpty() && handler->getMeterChannelCountMap().isEmpty()
                    && handler->getAudioSourceMuteMap().isEmpty()
                    && handler->getAudioSourceActiveMap().isEmpty()
                    && handler->getActiveLogicChannels().isEmpty() && handler->getTrackedZones().isEmpty()
                    && !handler->getLastMuteAll(),
                "handler state kept after the reset", 0);
    }
};

BiampRig &rig()
{
    static BiampRig *instance = new BiampRig; // lives as long as the process
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_biamp_engine");
    const BiampFuzzInput input(data, size);
    BiampRig &r = rig();
    SocketTcpConnect &engine = r.engine;
    r.device = group(input);
    r.devices = {r.device};
    const PTZDevice &device = r.device;

    engine.initSocketInfo(1, device.MicIP, device.cameraIP, QString(), QString(), device.chNum);
    engine.setTriggerTime(200, 1000, 0, 0, 0, 0);
    engine.setBrand(device.channelPickupMicModel);
    engine.setChannelPickup(input.pickup(), false);
    engine.setChannelIntensityThreshold(input.threshold());
    engine.setConsoleLogEnabled(input.consoleOn());
    engine.socketConnect();
    engine.setDeviceList(r.devices);
    engine.setCameraLoginState(true);
    GetMicObjectHandler *handler = engine.getCurrentHandler();
    fuzzRequire(handler != nullptr, "no Biamp handler selected", 0);
    // The SSH transport never connects here: the commands the handler sends
    // would only pile up in its queue for the life of the process.
    handler->setSshSocket(nullptr);

    // Each read as the engine's SSH reader hands it over: UTF-8 up to the
    // first NUL.
    auto feedText = [&](const QString &text) {
        GetMicObjectHandler *current = engine.getCurrentHandler();
        if (!current)
            return;
        current->triggerToParserMicReplyData(text);
        current->parserMicReplyData();
    };
    auto feed = [&](const QByteArray &bytes) {
        const int nul = bytes.indexOf('\0');
        feedText(QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes));
    };
    if (input.primed()) {
        for (const QString &text : BiampFuzzInput::primingTexts())
            feedText(text);
    }
    for (const BiampFuzzInput::Record &record : input.records()) {
        for (const QByteArray &read : record.reads)
            feed(read);
        r.clock->advance(record.waitMs);
    }
    r.clock->advance(5000);
    engine.setLinkState(QStringLiteral("false"));
    engine.socketDisconnect();
    r.reset();
    return 0;
}
