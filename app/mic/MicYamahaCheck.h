#pragma once

// Implemented by the Yamaha handler: sends its check (meter start and mute
// query) at once, as its own 10 s timer does. The engine calls it when the
// main window refreshes the channel view, found with dynamic_cast on the
// Yamaha target's handler. GUI thread.
class MicYamahaCheck
{
public:
    virtual void sendCheckYamaha() = 0;

protected:
    ~MicYamahaCheck() = default;
};
