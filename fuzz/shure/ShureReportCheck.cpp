/*
 * Watches three signals of a handler and aborts the process at the first report that breaks a
 * rule. The connections are direct, so each check runs inside the emitting call: an abort happens
 * with the handler still on the stack, and a focus change made in onState takes effect before the
 * handler continues.
 */
#include "ShureReportCheck.h"

#include "mic/handlers/ShureMicHandler.h"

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

ShureReportCheck::ShureReportCheck(ShureMicHandler *h, bool followFocus)
    : handler(h)
    , follow(followFocus)
{
    connect(handler, &ShureMicHandler::setChannelStateSignal, this, &ShureReportCheck::onState,
            Qt::DirectConnection);
    connect(handler, &ShureMicHandler::triggerSignalChannel, this, &ShureReportCheck::onSignal,
            Qt::DirectConnection);
    connect(handler, &ShureMicHandler::sendCoordinate, this, &ShureReportCheck::onCoordinate,
            Qt::DirectConnection);
}

void ShureReportCheck::onState(int channel, int state, QVariant micData)
{
    require(channel >= 0 && channel <= 127, "channel state outside 0..127", channel);
    require(state == 1 || state == 2, "channel state neither 1 nor 2", state);
    require(!micData.isValid(), "Shure reports carry no talker data", channel);
    if (state == 2)
        ++onReports;
    if (!follow)
        return;
    // Only a free focus is taken, and only its own channel frees it: with 5 focused, a 2 from
    // channel 9 changes nothing, and once 5 reports 1 the focus stays empty until the next 2.
    if (state == 2 && handler->getFocusedChannel() < 0)
        handler->setFocusedChannel(channel);
    else if (state == 1 && handler->getFocusedChannel() == channel)
        handler->setFocusedChannel(-1);
}

void ShureReportCheck::onSignal(int channel, bool on)
{
    Q_UNUSED(on)
    require(channel >= 0 && channel <= 127, "audio signal outside 0..127", channel);
}

void ShureReportCheck::onCoordinate(QStringList list, QString content)
{
    // Comes before first(), which must not be called on an empty list.
    require(list.size() == 6, "coordinate list of six texts", list.size());
    bool ok = false;
    const int k = list.first().toInt(&ok);
    // A failed toInt leaves k at 0, inside the range, so ok is tested too.
    require(ok && k >= 0 && k <= 7, "coordinate channel outside the eight lobes and areas", k);
    require(content.endsWith(QLatin1Char('>')), "coordinate content ends the sample", content.size());
}
