#pragma once

#include <QObject>
#include <QString>

class MicClock;
class QTimer;

// A single-shot timer of the voice-tracking rules (trigger, go-to-Preset-0,
// far-end, multiple-speaker and clear-focus timers).
//
// It runs on the event loop like a single-shot QTimer, unless its clock
// drives timers (MicClock::drivesTimers): it then tells the clock when it is
// armed and disarmed, and the clock calls expire() at the due time. Either
// way it emits timeout() once per start. A negative interval counts as 0.
class TrackingTimer : public QObject
{
    Q_OBJECT

public:
    TrackingTimer(const QString &name, int intervalMs, QObject *parent);
    ~TrackingTimer() override;

    // The clock that decides the due time; null: the system clock. A running
    // timer is stopped first.
    void setClock(MicClock *clock);

    void setInterval(int intervalMs);
    int interval() const { return intervalMs; }

    // Starts or restarts the timer with its interval.
    void start();
    void stop();
    bool isActive() const;

    // On a driving clock: when the timer falls due (clock time).
    qint64 dueAtMs() const { return dueMs; }

    // Called by the driving clock when the due time is reached.
    void expire();

signals:
    void timeout();

private:
    bool isDriven() const;

    QTimer *timer = nullptr;
    MicClock *clock = nullptr;
    int intervalMs = 0;
    bool drivenActive = false;
    qint64 dueMs = 0;
};
