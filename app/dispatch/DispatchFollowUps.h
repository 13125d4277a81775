#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// The single-shot follow-ups of the dispatch (PTZ read-back every 300 ms,
// moving re-query after 100 ms, AI batch examination after 300 ms). Each
// task carries what it needs (a slot index, an output id) and looks it up
// again when it runs. GUI thread only.
class DispatchFollowUps
{
public:
    virtual ~DispatchFollowUps() = default;
    // Runs task once, delayMs from now, on the GUI thread.
    virtual void after(int delayMs, std::function<void()> task) = 0;
};

// Follow-ups on GUI-thread single-shot timers; tasks still pending when the
// context object goes away are dropped.
class TimerFollowUps : public DispatchFollowUps
{
public:
    explicit TimerFollowUps(QObject *context);
    void after(int delayMs, std::function<void()> task) override;

private:
    QPointer<QObject> context;
};
