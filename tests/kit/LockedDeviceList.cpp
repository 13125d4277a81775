/*
 * Refills a list of groups in place, giving them ids from 1 in the order of the texts.
 */
#include "LockedDeviceList.h"

#include "foundation/DeviceListLock.h"


void LockedDeviceList::rebuild(const QStringList &linkStates)
{
    // Held until return, so readers holding the lock never meet a half-filled list.
    DeviceListLock::Writing lock;
    devices.clear();
    for (int i = 0; i < linkStates.size(); ++i) {
        PTZDevice device;
        device.did = quint32(i + 1);
        device.linkState = linkStates.at(i);
        devices.append(device);
    }
}
