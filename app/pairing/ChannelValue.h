#pragma once

#include <QString>

// The rules of the pairing page that need no widgets: a channel's stored
// value "P#M" (preset position and tracking mode), the mode texts, the
// channel count as the page reads it, the page count and the channel of a
// row label. Pure functions; any thread.
class ChannelValue
{
public:
    ChannelValue() = delete;

    // The page offers at most this many channels.
    static constexpr int kMaxChannels = 128;
    static constexpr int kMaxPreset = 256; // positions 0 .. 256

    struct Parsed
    {
        int preset = 0; // P: 0 none, k + 1 camera preset k
        int mode = 0; // M: 0 Off .. 4 Segment (any number as stored)
        QString modePart; // the mode part as stored, empty when missing
    };

    // Splits at every "#": P is the first part, M the second, each read as a
    // base-10 integer; a missing or non-numeric part counts 0.
    static Parsed parse(const QString &value);
    // "Off", "Presenter", "Zone", "Hybrid", "Segment" for 0 .. 4; "Off" for
    // any other number (untranslated; the page translates the key).
    static const char *modeKey(int mode);
    // The mode a tracking item's text stands for: the five keys, else 0.
    static int modeOfKey(const QString &key);
    // A stored channel count, read as an integer and held to 0 .. 128 (a
    // damaged database or package may hold anything).
    static int channelCount(const QString &chNum);
    // Pages of eight rows for `count` channels, the count held to 0 .. 128.
    static int pageCount(int count);
    // The channel (0-based) a label "Channel 12" names: the second word as
    // an integer minus one; -1 with fewer than two words.
    static int channelOfLabel(const QString &label);
};
