/*
 * Hooks the two report signals of a handler and checks each report while it is being emitted,
 * aborting on the first bad one. On-reports that pass are counted in onReports.
 */
#include "ChannelReportCheck.h"

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what, int channel)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s (channel %d)\n", what, channel);
    std::abort();
}

} // namespace

ChannelReportCheck::ChannelReportCheck(QObject *handler)
{
    // Connected by signature text because the handler comes as a plain QObject. A signature that
    // doesn't match gives only a run-time warning, and the checks would then never run.
    connect(handler, SIGNAL(setChannelStateSignal(int,int,QVariant)), this,
            SLOT(onState(int,int,QVariant)), Qt::DirectConnection);
    connect(handler, SIGNAL(triggerSignalChannel(int,bool)), this, SLOT(onSignal(int,bool)),
            Qt::DirectConnection);
}

void ChannelReportCheck::onState(int channel, int state, QVariant micData)
{
    require(channel >= 0 && channel <= 127, "channel state outside 0..127", channel);
    require(state == 1 || state == 2, "channel state neither 1 nor 2", channel);
    require(!micData.isValid(), "ClearOne reports carry no talker data", channel);
    if (state == 2)
        ++onReports;
}

void ChannelReportCheck::onSignal(int channel, bool on)
{
    Q_UNUSED(on)
    require(channel >= 0 && channel <= 127, "audio signal outside 0..127", channel);
}
