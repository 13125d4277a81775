#pragma once

#include <QMap>

// Implemented by a handler that knows the mute state of each page of 8
// channels (Biamp). The engine finds it with dynamic_cast on its current
// handler. GUI thread.
class MicMutePages
{
public:
    // Fills map (page index -> muted) and whether the pages' mute marks apply.
    virtual void getChannelMuteMap(QMap<int, bool> &map, bool &enableMutePage) const = 0;

protected:
    ~MicMutePages() = default;
};
