#pragma once

#include <QString>

class DispatchHost;
struct ContainerItem;
class DispatchState;
class PTZDevice;

// A request for the preset a camera already holds is not sent again while
// human tracking runs on it in the same mode, nor while the centre-character
// option keeps the talker centred (no mode). Both the direct preset call and
// the AI front-face path apply it; each logs under its own function name.
// GUI thread; stateless.
class SamePresetRule
{
public:
    // True when the request is suppressed; then one log line (function name,
    // " .. deviceId=…") and, while the console is on, one console line were
    // written. A request for channel -1 is never suppressed.
    static bool suppress(const QString &function, const DispatchState &state, DispatchHost &host,
                         const PTZDevice &group, const ContainerItem &slot, int deviceId, int channelId,
                         int presetValue, int mode);
};
