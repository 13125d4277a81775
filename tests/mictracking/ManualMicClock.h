#pragma once

#include "mic/MicClock.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

// A clock the test moves by hand. It drives the engine's tracking timers:
// advance() fires every timer that falls due on the way, in order of due
// time (then of arming), with the clock set to that due time.
class ManualMicClock : public MicClock
{
public:
    explicit ManualMicClock(qint64 startMs = 1700000000000LL);

    qint64 nowMs() const override { return now; }
    bool drivesTimers() const override { return true; }
    void timerArmed(TrackingTimer *timer) override;
    void timerDisarmed(TrackingTimer *timer) override;

    void advance(qint64 ms);

    // Runs after each timer has fired (the rig delivers queued signals here,
    // as the event loop would between two timer events).
    void setAfterFire(std::function<void()> hook) { afterFire = std::move(hook); }

    // Names of the armed timers, in arming order.
    QStringList armedTimers() const;
    bool isArmed(const QString &name) const { return armedTimers().contains(name); }

private:
    qint64 now;
    QList<QPointer<TrackingTimer>> armed;
    std::function<void()> afterFire;
};
