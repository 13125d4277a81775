#pragma once

// Implemented by a handler whose microphone system reports talker
// coordinates that the main window turns into coverage areas (Nureva): the
// engine relays the window's answers through it. The engine finds it with
// dynamic_cast on its current handler. GUI thread; the channel is a coverage
// area index.
class MicCoverageAreas
{
public:
    virtual void micChannelOn(int channel) = 0;
    virtual void micChannelOff(int channel) = 0;
    virtual void voiceTrackingDone(int channel) = 0;

protected:
    ~MicCoverageAreas() = default;
};
