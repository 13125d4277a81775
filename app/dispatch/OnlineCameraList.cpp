/*
 * Keeps at most one entry per device, newest report last: a present state drops the old entry
 * before appending.
 */
#include "dispatch/OnlineCameraList.h"

#include <algorithm>

void OnlineCameraList::report(int deviceId, int state)
{
    switch (state) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 51:
    case 52:
        remove(deviceId);
        items.append(OnlineItem{1, deviceId, state});
        break;
    case 0:
    case 50:
        remove(deviceId);
        break;
    default:
        break;
    }
}

void OnlineCameraList::remove(int deviceId)
{
    // remove_if only moves the kept entries forward; erase then cuts the tail. An unknown id
    // changes nothing.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [deviceId](const OnlineItem &item) { return item.deviceId == deviceId; }),
                items.end());
}

bool OnlineCameraList::contains(int deviceId) const
{
    return std::any_of(items.cbegin(), items.cend(),
                       [deviceId](const OnlineItem &item) { return item.deviceId == deviceId; });
}
