#pragma once

#include <QReadWriteLock>

// The device-list lock: guards the main window's group list (`deviceList`).
// The main window holds it for writing while it clears and refills the
// list on the GUI thread; every reader on another thread (the remote-control
// API's queryStatus on a connection thread) holds it for reading while it
// reads the list. One lock for the process, as there is one such list.
class DeviceListLock
{
public:
    static QReadWriteLock &lock();
};
