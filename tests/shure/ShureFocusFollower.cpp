/*
 * Turns channel state reports into focus changes: state 2 claims the focus while it is negative,
 * and state 1 on the focused channel sets it back to -1.
 */
#include "ShureFocusFollower.h"

#include "mic/handlers/ShureMicHandler.h"

ShureFocusFollower::ShureFocusFollower(ShureMicHandler *h)
    : handler(h)
{
    connect(handler, &ShureMicHandler::setChannelStateSignal, this,
            [this](int channel, int state, const QVariant &) { onState(channel, state); });
}

void ShureFocusFollower::onState(int channel, int state)
{
    if (state == 2 && handler->getFocusedChannel() < 0)
        handler->setFocusedChannel(channel);
    else if (state == 1 && handler->getFocusedChannel() == channel)
        handler->setFocusedChannel(-1);
}
