#pragma once

#include <QString>

// The rules of the trigger-time dialog that need no widgets: how stored
// times map to the lists, the multiple-speaker mode value, the go-back text
// and the checks on Save. Pure functions; any thread.
class TriggerTimeRules
{
public:
    TriggerTimeRules() = delete;

    // List positions of a stored value; -1 when the value is not offered.
    static int triggerIndex(int ms); // 500, 1000 .. 5000
    static int triggerValue(int index);
    static int windowIndex(int ms); // 5000, 10000, 15000, 20000
    static int windowValue(int index);
    static int farEndIndex(int ms); // 0, 500, 1000 .. 5000
    static int farEndValue(int index);

    // A stored text read as a number; empty or not a number reads 0.
    static int readInt(const QString &text);
    // Minutes and seconds fields for a go-back time in ms (non-zero).
    static void goBackFields(int ms, QString *minutes, QString *seconds);

    // The mode value of the list and boxes: 0 off; 0x11, 0x21, 0x41, 0x81.
    static int modeValue(bool backToPreset0, bool countByAudio, bool checkPreset);
    static bool countsByAudio(int mode) { return mode == 0x21 || mode == 0x81; }
    static bool checksPreset(int mode) { return mode == 0x41 || mode == 0x81; }

    // Whether the three-times rule applies for this mode and group page.
    static bool threeTimesApplies(int mode, const QString &modePage);
    // Both windows longer than three trigger times.
    static bool threeTimesHolds(int triggerMs, int window1Ms, int window2Ms);

    // The go-back fields on Save with go-back enabled (after the empty ones
    // became "0"): Ok and the time in ms, or which message to show.
    enum class GoBack { Ok, BothEmpty, BadSeconds };
    static GoBack checkGoBack(const QString &minutes, const QString &seconds, int triggerMs, int *goBackMs);
};
