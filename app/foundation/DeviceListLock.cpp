/*
 * Supplies the one mutex, built on first use, that both guards lock.
 */
#include "foundation/DeviceListLock.h"

std::shared_mutex &DeviceListLock::mutex()
{
    static std::shared_mutex theLock;
    return theLock;
}
