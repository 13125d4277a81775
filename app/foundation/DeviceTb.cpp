/*
 * Starts a device record with empty, non-null texts and -1 in connectType, operateType,
 * enableTracking and streamingType; the other numbers start at 0.
 */
#include "foundation/DeviceTb.h"

DeviceTb::DeviceTb()
    : did(0)
    , deviceType(0)
    , connectType(-1)
    , ipAddress(QLatin1String(""))
    , account(QLatin1String(""))
    , pwd(QLatin1String(""))
    , ndiGroup(QLatin1String(""))
    , uniqueString(QLatin1String(""))
    , deviceName(QLatin1String(""))
    , operateType(-1)
    , enableTracking(-1)
    , humanTrackingMaxMode(0)
    , rtspUrl(QLatin1String(""))
    , streamingType(-1)
{
}
