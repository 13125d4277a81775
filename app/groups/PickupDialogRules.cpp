/*
 * Supplies the texts and the number handling behind the pick-up dialog. brandOf() finds the brand
 * by substring, and modelLabel() and modeNames() branch on its answer, while hint() is handed the
 * brand and the row directly. The threshold travels from field text to whole hundredths and back,
 * so its range check works on integers.
 */
#include "groups/PickupDialogRules.h"

#include "mic/handlers/BiampTokens.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

PickupDialogRules::Brand PickupDialogRules::brandOf(const QString &description)
{
    if (description.contains(QLatin1String("Shure")))
        return Brand::Shure;
    if (description.contains(QLatin1String("hdl410")))
        return Brand::Nureva;
    if (description.contains(QLatin1String("Biamp")))
        return Brand::Biamp;
    return Brand::None;
}

QString PickupDialogRules::modelLabel(const QString &description)
{
    switch (brandOf(description)) {
    case Brand::Nureva: return QStringLiteral("Nureva HDL410");
    case Brand::Biamp: return QStringLiteral("Biamp Systems");
    // Shure has no fixed label; it and unknown microphones show their description.
    default: return description;
    }
}

QStringList PickupDialogRules::modeNames(const QString &description)
{
    // The position of each name is the row number hint() expects, so the two must stay in the same
    // order.
    switch (brandOf(description)) {
    case Brand::Shure: return {QCoreApplication::translate("ChannelPickupDialog", "Lobe"), QCoreApplication::translate("ChannelPickupDialog", "Coverage")};
    case Brand::Nureva: return {QCoreApplication::translate("ChannelPickupDialog", "Direction"), QCoreApplication::translate("ChannelPickupDialog", "Coverage")};
    case Brand::Biamp: return {QCoreApplication::translate("ChannelPickupDialog", "Parle Azimuth"), QCoreApplication::translate("ChannelPickupDialog", "Tesira Logic")};
    case Brand::None: break;
    }
    return {};
}

QString PickupDialogRules::hint(Brand brand, int index)
{
    if (brand == Brand::Shure) {
        if (index == 0)
            return QCoreApplication::translate("ChannelPickupDialog", "Select Lobe, Autocoverage needs to be turned off");
        if (index == 1)
            return QCoreApplication::translate("ChannelPickupDialog", "Select Coverage, Autocoverage needs to be turned on");
    } else if (brand == Brand::Biamp) {
        if (index == 0)
            return QCoreApplication::translate("ChannelPickupDialog", "The Instance Tag of the block to be controlled must be:\r\nParlé microphone block: "
                      "BrenaParleMicX (X=1-6).\r\nLogic Meter Block Parle Processing Block active mic output: "
                      "BrenaActiveMic.");
        if (index == 1)
            return QCoreApplication::translate("ChannelPickupDialog", "The Instance Tag of the block to be controlled must be:\r\nLogic Meter block: "
                      "BrenaMeterX (X=1-4).");
    }
    return QString();
}

QStringList PickupDialogRules::hintTags()
{
    // The ranges repeat those written in the Biamp hints, X=1-6 and X=1-4, and give eleven tags
    // with the single active-mic one. Change both places together.
    QStringList tags;
    for (int n = 1; n <= 6; ++n)
        tags.append(QStringLiteral("BrenaParleMic%1").arg(n));
    tags.append(QStringLiteral("BrenaActiveMic"));
    for (int n = 1; n <= 4; ++n)
        tags.append(QStringLiteral("BrenaMeter%1").arg(n));
    return tags;
}

int PickupDialogRules::thresholdHundredths(const QString &text)
{
    bool ok = false;
    const float value = QLocale::c().toFloat(text.trimmed(), &ok);
    // Text that reads as infinity or NaN parses without error, so it is caught here; 0 then fails
    // isValidThreshold().
    if (!ok || !std::isfinite(value))
        return 0;
    const float scaled = value * 100.0f;
    // "0.006" scales to about 0.6 and becomes 1, which is valid; "0.004" scales to about 0.4 and
    // becomes 0, which is not.
    const float rounded = std::floor(scaled + 0.5f);
    // Limited before the cast, because converting a float beyond the range of int is undefined.
    // 1001 and -1001 both lie outside the valid range.
    if (rounded > 1000.0f)
        return 1001;
    if (rounded < -1000.0f)
        return -1001;
    return int(rounded);
}

QString PickupDialogRules::thresholdText(int hundredths)
{
    const float value = float(hundredths) / 100.0f;
    return QLocale::c().toString(double(value), 'g', 6);
}
