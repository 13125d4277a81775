#include "LockedDeviceList.h"

#include "foundation/DeviceListLock.h"

#include <QWriteLocker>

void LockedDeviceList::rebuild(const QStringList &linkStates)
{
    QWriteLocker lock(&DeviceListLock::lock());
    devices.clear();
    for (int i = 0; i < linkStates.size(); ++i) {
        PTZDevice device;
        device.did = quint32(i + 1);
        device.linkState = linkStates.at(i);
        devices.append(device);
    }
}
