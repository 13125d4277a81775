#pragma once

#include <functional>

// Waits for a condition while the event loop runs (fakes, engines and
// stand-ins all live on the test's thread).
class EventLoopWait
{
public:
    // True as soon as done() holds; false when timeoutMs passed first.
    static bool until(const std::function<bool()> &done, int timeoutMs);
};
