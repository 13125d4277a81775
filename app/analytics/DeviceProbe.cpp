/*
 * Creates the probe of this computer on the first request and shares that one instance with later
 * callers.
 */
#include "analytics/DeviceProbe.h"

#include "analytics/SystemDeviceProbe.h"

DeviceProbe::~DeviceProbe() = default;

std::shared_ptr<const DeviceProbe> DeviceProbe::system()
{
    static const std::shared_ptr<const DeviceProbe> probe = std::make_shared<SystemDeviceProbe>();
    return probe;
}
