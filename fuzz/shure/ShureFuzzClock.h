#pragma once

#include "mic/MicClock.h"

#include <QList>

// A tracking clock moved by hand: the engine's tracking timers wait for it,
// and advance() fires every timer that falls due, in due order.
class ShureFuzzClock : public MicClock
{
public:
    qint64 nowMs() const override { return now; }
    bool drivesTimers() const override { return true; }
    void timerArmed(TrackingTimer *timer) override;
    void timerDisarmed(TrackingTimer *timer) override;

    // Moves the time on and fires the timers due by then.
    void advance(qint64 ms);

private:
    qint64 now = 1700000000000;
    QList<TrackingTimer *> armed;
};
