#pragma once

#include <QString>

// One zone of a Parlé audio-source report, as parsed or as tracked for a
// channel of the Biamp handler.
struct ZoneItem {
    // Number N of the audio-source token that reported the zone (1 to 12).
    int parleMic = 0;
    // The audio source was active when the zone was parsed.
    bool activeMic = false;
    // The adjusted intensity was above half the activation ratio.
    bool activated = false;
    // Azimuth in degrees and intensity, as reported.
    double azimuth = 0.0;
    double intensity = 0.0;
    // Intensity after the focus hold rule.
    double adjustedIntensity = 0.0;
    // For a tracked zone: change of azimuth against the zone the channel
    // tracked before; 0 for a newly tracked channel.
    double azimuthDelta = 0.0;
};

// One Parlé microphone block found in the Tesira alias list.
struct ParleMicItem {
    // Microphone channels of the block; 0 until "get numChannels" answers.
    int numChannels = 0;
    // "BrenaParleMic" followed by n, n = 1 to 6.
    QString instanceTag;
};
