#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

// Watches a handler's talker reports during a fuzz run and aborts when a
// channel is reported on (state 2) or given an audio signal that it may not
// have: never outside 0..127 (such a report could take the focus or reach a
// preset), and, where the handler has a channel count of its own, never at
// or beyond the limit the check is given. Off reports may name -1 (no
// channel): they are not checked here. The reports of the handlers watched
// this way carry no talker data.
//
// Works with any handler that has the usual signals
// setChannelStateSignal(int,int,QVariant) and triggerSignalChannel(int,bool).
class OnReportCheck : public QObject
{
    Q_OBJECT

public:
    // How many channels (0..n-1) may be reported on; read at each report.
    using Limit = std::function<int()>;

    // Only 0..127; with a limit also below it.
    explicit OnReportCheck(QObject *handler, Limit limit = Limit());

    // The limit of a handler that turns an azimuth into a channel: its
    // channel count (at most 128), and channel 0 when the count is 0 or less.
    static Limit azimuthSectors(const std::function<int()> &channelCount);

private slots:
    void onState(int channel, int state, QVariant micData);
    void onSignal(int channel, bool on);

private:
    int channelLimit() const;

    Limit limit;
};
