#pragma once

#include <cstdint>

// How the leading option bytes of a fuzz input map onto a handler's
// settings, the same way in every target that reads them.
namespace FuzzOptions {

// 0..128 channels: also none at all and the most a group can have.
inline int channelCount(uint8_t byte)
{
    return byte % 129;
}

// -1 (no focus) to 128 (one past the last channel).
inline int focusedChannel(uint8_t byte)
{
    return static_cast<int>(byte % 130) - 1;
}

} // namespace FuzzOptions
