#pragma once

#include "dispatch/DispatchFollowUps.h"

#include <QList>

#include <functional>

// Follow-ups that run only when the test says so, oldest first: the test
// observes what a follow-up sends by the order of events, never by time.
class ManualFollowUps : public DispatchFollowUps
{
public:
    void after(int delayMs, std::function<void()> task) override;

    int count() const { return pending.size(); }
    // Delays of the pending follow-ups, oldest first.
    QList<int> delays() const;
    // Runs the oldest pending follow-up; false when none is pending.
    bool runNext();
    void clear() { pending.clear(); }

private:
    struct Pending
    {
        int delayMs = 0;
        std::function<void()> task;
    };
    QList<Pending> pending;
};
