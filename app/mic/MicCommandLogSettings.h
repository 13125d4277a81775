#pragma once

class GetMicObjectHandler;

// The received-text log switches and the connection-attempt log switch of
// the settings file: group "KeepMicCommand" with the keys "Shure",
// "Sennheiser TCCM", "Sennheiser", "Yamaha", "Clearone", "Nureva",
// "AudioTechnica", "Biamp", "Bosch" and "RetryConnection", and the top-level
// key "enableCoordinates", which also switches the Shure log on. Each is on
// when its integer value is 1 (default 0). Nothing is written.
class MicCommandLogSettings
{
public:
    bool keepShure = false;
    bool keepSennheiserTccm = false;
    bool keepSennheiser = false;
    bool keepYamaha = false;
    bool keepClearone = false;
    bool keepNureva = false;
    bool keepAudioTechnica = false;
    bool keepBiamp = false;
    bool keepBosch = false;
    bool retryConnection = false;
    bool enableCoordinates = false;

    // Reads PlatformPaths::settingsFile().
    static MicCommandLogSettings load();

    // Hands the nine received-text switches to a handler.
    void applyTo(GetMicObjectHandler *handler) const;
};
