/*
 * Turns the handler's signals into short texts in one list, so a test can compare a whole sequence
 * with a single check. The constructor makes every connection, and what the handler reported
 * earlier is not on the tape. With following on, the state reports also write the focused channel
 * back into the handler, which changes what it reports next.
 */
#include "ShureSignalTape.h"

#include "mic/handlers/ShureMicHandler.h"

// The handler is the parent and deletes the tape with itself, so a tape on the stack must be
// declared after its handler.
ShureSignalTape::ShureSignalTape(ShureMicHandler *h, bool followFocus)
    : QObject(h)
    , handler(h)
    , follow(followFocus)
{
    connect(handler, &ShureMicHandler::triggerSignalChannel, this, [this](int channel, bool on) {
        entries << QStringLiteral("sig %1 %2").arg(channel).arg(on ? QStringLiteral("on") : QStringLiteral("off"));
    });
    connect(handler, &ShureMicHandler::setChannelStateSignal, this, [this](int channel, int state, QVariant data) {
        entries << QStringLiteral("state %1 %2%3").arg(channel).arg(state).arg(data.isValid() ? QStringLiteral(" data")
                                                                                              : QString());
        if (!follow)
            return;
        // With nothing focused, state 2 for channel 4 sets the focus to 4; a later state 1 for
        // channel 6 leaves it there.
        if (state == 2 && handler->getFocusedChannel() < 0)
            handler->setFocusedChannel(channel);
        else if (state == 1 && handler->getFocusedChannel() == channel)
            handler->setFocusedChannel(-1);
    });
    connect(handler, &ShureMicHandler::triggerInitChannel, this, [this]() { entries << QStringLiteral("init"); });
    connect(handler, &ShureMicHandler::emitMuteAll, this, [this](bool muted) {
        entries << (muted ? QStringLiteral("mute on") : QStringLiteral("mute off"));
    });
    connect(handler, &ShureMicHandler::emitMicModelReady, this, [this]() { entries << QStringLiteral("model"); });
    connect(handler, &ShureMicHandler::supportAutoFocus, this, [this]() { entries << QStringLiteral("autofocus"); });
    connect(handler, &ShureMicHandler::sendCoordinate, this, [this](const QStringList &list, const QString &content) {
        entries << QStringLiteral("coord %1 | %2").arg(list.join(QLatin1Char(',')), content);
    });
    connect(handler, &ShureMicHandler::restartClearFocusTimer, this, [this]() { entries << QStringLiteral("clear"); });
    connect(handler, &ShureMicHandler::emitConsoleLog, this,
            [this](const QString &text) { entries << QStringLiteral("console ") + text; });
}
