#pragma once

#include <QString>

// One channel field of a group (ch1 .. ch128): the camera preset bound to a
// microphone channel and its human-tracking mode, stored as the preset in
// decimal, "#", and the mode in decimal ("5#2"). Every reader and writer of
// those fields goes through here.
//
// Reading: the text is split at "#"; the preset is the first part, the mode
// the second when there is one, else 0; text that is no number counts as 0.
// Writing: both numbers in decimal without leading zeros or blanks.
//
// Pure; any thread.
class ChannelString
{
public:
    struct Value
    {
        int preset = 0;
        int mode = 0;
        bool hasMode = false; // the text has a "#" part
    };

    static Value read(const QString &text);
    static QString write(int preset, int mode);
};
