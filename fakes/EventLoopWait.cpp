/*
 * Alternates short event loop passes with the condition, testing it before the clock, so a zero
 * timeout still checks once.
 */
#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

bool EventLoopWait::until(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
