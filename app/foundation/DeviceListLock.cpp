#include "foundation/DeviceListLock.h"

QReadWriteLock &DeviceListLock::lock()
{
    static QReadWriteLock theLock;
    return theLock;
}
