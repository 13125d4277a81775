/*
 * Connects to a handler's two report signals by name and checks each report as it is emitted. The
 * connections are direct, so an abort happens inside the emit, with the reporting code still on
 * the stack. The limit function is called anew for each on report, so a channel count changed
 * during a run counts at once.
 */
#include "OnReportCheck.h"

#include "FuzzRequire.h"

#include <QtGlobal>

#include <utility>

namespace {

constexpr int kEngineChannels = 128;

} // namespace

OnReportCheck::OnReportCheck(QObject *handler, Limit channelLimitOf)
    : limit(std::move(channelLimitOf))
{
    // A handler without these signals would pass unchecked.
    fuzzRequire(bool(connect(handler, SIGNAL(setChannelStateSignal(int,int,QVariant)), this,
                             SLOT(onState(int,int,QVariant)), Qt::DirectConnection)),
                "handler without setChannelStateSignal(int,int,QVariant)", 0);
    fuzzRequire(bool(connect(handler, SIGNAL(triggerSignalChannel(int,bool)), this, SLOT(onSignal(int,bool)),
                             Qt::DirectConnection)),
                "handler without triggerSignalChannel(int,bool)", 0);
}

OnReportCheck::Limit OnReportCheck::azimuthSectors(const std::function<int()> &channelCount)
{
    return [channelCount]() { return qBound(1, channelCount(), kEngineChannels); };
}

int OnReportCheck::channelLimit() const
{
    // A limit of 0 or less allows no channel at all. Without a limit function the result is 128,
    // and the second check of a report adds nothing to the first.
    return limit ? qBound(0, limit(), kEngineChannels) : kEngineChannels;
}

void OnReportCheck::onState(int channel, int state, QVariant micData)
{
    fuzzRequire(state == 1 || state == 2, "channel state neither 1 nor 2", state);
    fuzzRequire(!micData.isValid(), "talker report with talker data", channel);
    if (state != 2)
        return;
    fuzzRequire(channel >= 0 && channel < kEngineChannels, "on report outside 0..127", channel);
    fuzzRequire(channel < channelLimit(), "on report beyond the handler's channels", channel);
}

void OnReportCheck::onSignal(int channel, bool on)
{
    if (!on)
        return;
    fuzzRequire(channel >= 0 && channel < kEngineChannels, "signal on outside 0..127", channel);
    fuzzRequire(channel < channelLimit(), "signal on beyond the handler's channels", channel);
}
