/*
 * Builds a real engine over a loopback connection once, then drives it with one fuzz input per
 * run() call. The constructor processes events until the engine has selected its handler; run()
 * uses that handler unchecked, so isReady() must be true first. In a run, settings and channel
 * list come first, then the reads, each followed by settle(), which delivers queued calls and
 * moves the hand-driven clock. The engine's signals come back to the slots here, which abort on a
 * value out of range.
 */
#include "ShureFuzzEngine.h"

#include "LoopbackShureSeam.h"
#include "ShureFuzzClock.h"
#include "ShureFuzzInput.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/ShureMicHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what, int value)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s (%d)\n", what, value);
    std::abort();
}

} // namespace

// Ends early with handler still null when listening fails, and also leaves it null when no Shure
// handler appears within five seconds of real time.
ShureFuzzEngine::ShureFuzzEngine()
    : clock(std::make_shared<ShureFuzzClock>())
{
    server = new QTcpServer(this);
    connect(server, &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket *peer = server->nextPendingConnection()) {
            // The array says nothing; what the handler writes is read away.
            connect(peer, &QTcpSocket::readyRead, peer, [peer]() { peer->readAll(); });
            peers << peer;
        }
    });
    // Port 0 lets the system pick a free port; serverPort() is only known after this, so the seam
    // is created later.
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), 0))
        return;

    engine = new SocketTcpConnect();
    engine->setConnectionSeam(std::make_shared<LoopbackShureSeam>(server->serverPort()));
    engine->setClock(clock);
    engine->initSocketInfo(kGroupId, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"), QString(),
                           QString(), QStringLiteral("128"));
    engine->setTriggerTime(100, 0, 0, 5000, 5000, 0);
    engine->setBrand(QStringLiteral("Shure"));
    engine->setCameraLoginState(true);
    connect(engine, &SocketTcpConnect::emitChannelLabelFocus, this, &ShureFuzzEngine::onLabelFocus);
    connect(engine, &SocketTcpConnect::emitAudioIndicatorShow, this, &ShureFuzzEngine::onIndicatorShow);
    connect(engine, &SocketTcpConnect::emitSetPreset, this, &ShureFuzzEngine::onSetPreset);
    // The main window answers the preparation later, as a queued call.
    connect(engine, &SocketTcpConnect::emitPrepareSetPreset, this, &ShureFuzzEngine::answerPrepare,
            Qt::QueuedConnection);

    // An empty input supplies the first channel list, since the engine needs a group record before
    // any run.
    ShureFuzzInput none(nullptr, 0);
    devices = {groupRecord(none)};
    engine->socketConnect();
    engine->setDeviceList(devices);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The cast also gives null for a handler of another type, so the wait goes on until a
        // Shure handler is selected.
        handler = qobject_cast<ShureMicHandler *>(engine->getCurrentHandler());
        if (handler)
            break;
    }
}

ShureFuzzEngine::~ShureFuzzEngine()
{
    // The engine has no parent and must be deleted here. This happens before the server, a child
    // of this object, goes away; after a failed listen the pointer is null and the delete does
    // nothing.
    delete engine;
}

PTZDevice ShureFuzzEngine::groupRecord(const ShureFuzzInput &input) const
{
    PTZDevice d;
    d.did = kGroupId;
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.2");
    d.chNum = QStringLiteral("128");
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QStringLiteral("100");
    d.channelPickupMicModel = QStringLiteral("Shure");
    const QList<QString> channels = input.channelList();
    // Channels count from 1 in the record but from 0 in the list, so channel 1 takes entry 0;
    // entries missing from a short list become "0#0".
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, channels.value(n - 1, QStringLiteral("0#0")));
    return d;
}

void ShureFuzzEngine::run(const ShureFuzzInput &input)
{
    engine->setCurrentMode(input.mode());
    engine->setTalkerPositionOnly(input.positionsOnly());
    engine->setChannelPickup(input.pickup(), true);
    // Kept in the member as well, because answerPrepare() later hands this same list back to the
    // engine.
    devices = {groupRecord(input)};
    engine->setDeviceList(devices);
    engine->initFocusState();
    handler->stopMicSignal();
    handler->setModelName(input.model());
    handler->setAllMuted(input.muted());
    if (input.acknowledgesPositions()) {
        handler->triggerToParserMicReplyData(QStringLiteral("< REP TALKER_POSITION_RATE 200 >"));
        handler->parserMicReplyData();
    }
    // Emits the handler's own signal with state 2, so the starting focus takes the path of a
    // talker report; a negative channel starts the run without one.
    if (input.focusedChannel() >= 0)
        emit handler->setChannelStateSignal(input.focusedChannel(), 2);

    for (const QString &text : input.reads()) {
        handler->triggerToParserMicReplyData(text);
        handler->parserMicReplyData();
        // Checked before settle() too, as the timers fired there could move a bad focus away
        // unnoticed.
        checkFocus();
        settle();
    }
    // Gives the last read another second of tracking time, and lets timers run even when the input
    // has no reads.
    settle();
}

void ShureFuzzEngine::settle()
{
    // Queued answers first, then every tracking timer that falls due, then
    // the answers those timers asked for.
    QCoreApplication::processEvents();
    // Moves tracking time by one second without waiting. Timers armed by the event processing
    // after this stay pending until the next settle().
    clock->advance(1000);
    QCoreApplication::processEvents();
    checkFocus();
}

void ShureFuzzEngine::checkFocus() const
{
    const int focused = handler->getFocusedChannel();
    // -1 is accepted here as the state without a focused channel, while the focus signal itself
    // must name a real channel.
    require(focused >= -1 && focused <= 127, "focused channel outside 0..127", focused);
}

void ShureFuzzEngine::onLabelFocus(int channel, int, QVariant)
{
    require(channel >= 0 && channel <= 127, "a channel outside 0..127 took the focus", channel);
}

void ShureFuzzEngine::onIndicatorShow(int channel, int)
{
    require(channel >= 0 && channel <= 127, "audio indicator outside 0..127", channel);
}

void ShureFuzzEngine::onSetPreset(int deviceId, QString, QString, int channelId, int presetValue,
                                  bool defaultPresetTimerTriggered)
{
    // Counted before the checks and not reset by run(), so the number grows over all runs of this
    // object.
    ++presetRequests;
    require(deviceId == kGroupId, "preset request for another group", deviceId);
    if (channelId >= 0) {
        require(channelId <= 127, "a channel outside 0..127 reached a preset request", channelId);
        require(presetValue >= 0, "channel preset request without a preset", presetValue);
        return;
    }
    // With preset value 0, channel -1 needs the timer flag set and -2 needs it clear. So (-1, 0,
    // true) passes, while (-1, 0, false) and any request for -3 abort.
    require((channelId == -1 && presetValue == 0 && defaultPresetTimerTriggered)
                || (channelId == -2 && presetValue == 0 && !defaultPresetTimerTriggered),
            "Preset 0 request of an unknown kind", channelId);
}

void ShureFuzzEngine::answerPrepare(int deviceId)
{
    // Runs from the event queue, never inside the engine's emit, and so reads the devices of the
    // moment it is delivered. Requests for another group get no answer.
    if (deviceId == kGroupId)
        engine->prepareSetPreset(devices);
}
