#pragma once

#include <mutex>
#include <shared_mutex>

// The device-list lock: guards the main window's group list (`deviceList`).
// The main window holds it for writing whenever it changes the list on the
// GUI thread (rebuilds it, or changes one group in place); every reader on
// another thread (the remote-control API's queryStatus on a connection
// thread) holds it for reading while it reads the list. One lock for the
// process, as there is one such list. A standard shared mutex, so thread
// checkers see what it orders.
class DeviceListLock
{
public:
    // Held while the list is read on another thread.
    class Reading
    {
    public:
        Reading() : held(mutex()) {}

    private:
        std::shared_lock<std::shared_mutex> held;
    };
    // Held while the list is changed; never taken again while held.
    class Writing
    {
    public:
        Writing() : held(mutex()) {}

    private:
        std::unique_lock<std::shared_mutex> held;
    };

private:
    static std::shared_mutex &mutex();
};
