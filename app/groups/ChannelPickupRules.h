#pragma once

#include <QString>

// Which groups the pairing page offers the channel pick-up button, which show
// the beta-microphone mark, and the label a pick-up mode is reported under.
// All tests on the microphone description are case-sensitive substring tests.
// Stateless; any thread.
class ChannelPickupRules
{
public:
    // Offered when the group is not on the Active Position page (`modePage`
    // reads as 0, also when empty or not a number) and its description names
    // an "MXA920", "hdl410" or "Biamp" microphone.
    static bool offersPickupButton(const QString &modePage, const QString &micDescription);
    // A Biamp microphone, whatever the page.
    static bool showsBetaMark(const QString &micDescription);
    // The usage label of pick-up mode `mode` (0: the first mode, any other
    // value the second) for the description the pick-up was set up for:
    // "hdl410" Direction/Coverage, "Biamp" Parle Azimuth/Tesira Logic,
    // otherwise Lobe/Coverage; the first match wins.
    static QString pickupLabel(const QString &pickupMicModel, int mode);
    // The model shows Active Position only for these arrays.
    static bool supportsActivePosition(const QString &micDescription);
};
