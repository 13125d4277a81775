#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QStringList>

// A group list like the main window's, rebuilt in place under the
// device-list lock (DeviceListLock) as generateDeviceList does: clear, then
// refill. list() is the address handed to the remote-control API.
// Thread: rebuild() from one thread at a time; readers hold the lock.
class LockedDeviceList
{
public:
    // One group per entry, its linkState the given text.
    void rebuild(const QStringList &linkStates);
    QList<PTZDevice> *list() { return &devices; }

private:
    QList<PTZDevice> devices;
};
