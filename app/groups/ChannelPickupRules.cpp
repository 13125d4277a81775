/*
 * Answers questions about a group's microphone by looking for model or brand names in its
 * description, with no stored state.
 */
#include "groups/ChannelPickupRules.h"

bool ChannelPickupRules::offersPickupButton(const QString &modePage, const QString &micDescription)
{
    if (modePage.toInt() != 0)
        return false;
    // Upper and lower case count: "HDL410" does not match.
    return micDescription.contains(QLatin1String("MXA920")) || micDescription.contains(QLatin1String("hdl410"))
        || micDescription.contains(QLatin1String("Biamp"));
}

bool ChannelPickupRules::showsBetaMark(const QString &micDescription)
{
    return micDescription.contains(QLatin1String("Biamp"));
}

QString ChannelPickupRules::pickupLabel(const QString &pickupMicModel, int mode)
{
    // Negative values count as the second mode too, so "MXA920" with -1 gives "Coverage".
    const bool first = mode == 0;
    if (pickupMicModel.contains(QLatin1String("hdl410")))
        return first ? QStringLiteral("Direction") : QStringLiteral("Coverage");
    if (pickupMicModel.contains(QLatin1String("Biamp")))
        return first ? QStringLiteral("Parle Azimuth") : QStringLiteral("Tesira Logic");
    return first ? QStringLiteral("Lobe") : QStringLiteral("Coverage");
}

// Not the same set as offersPickupButton: MXA901 passes here but gets no button there.
bool ChannelPickupRules::supportsActivePosition(const QString &micDescription)
{
    return micDescription.contains(QLatin1String("MXA920")) || micDescription.contains(QLatin1String("MXA901"));
}
