#pragma once

#include <QString>
#include <QStringList>

// The rules of the channel pick-up dialog without its widgets: the brand
// table (model label and mode names for a microphone description), the hint
// of a brand and mode, and the intensity threshold read from and written to
// the dialog's field. Descriptions are tested case-sensitively, first match
// wins: "Shure", "hdl410", "Biamp". Texts come translated (context
// "ChannelPickupDialog"). Stateless; GUI thread (translations).
class PickupDialogRules
{
public:
    enum class Brand { None, Shure, Nureva, Biamp };

    static Brand brandOf(const QString &description);
    // The label shown for the model: "Nureva HDL410", "Biamp Systems", or the
    // description itself.
    static QString modelLabel(const QString &description);
    // The two mode names of the brand, or none.
    static QStringList modeNames(const QString &description);
    // The hint of a brand and mode row (0 or 1); empty for other rows and
    // brands. The Biamp hints name the instance tags the Biamp handler seeks.
    static QString hint(Brand brand, int index);
    // The Biamp instance tags the hints name, in the order they appear.
    static QStringList hintTags();

    // The threshold field read at Save, in hundredths: the text as a C-locale
    // single-precision number (not a number: 0) times 100 in single
    // precision, rounded half up. 1 to 100 is valid.
    static int thresholdHundredths(const QString &text);
    static bool isValidThreshold(int hundredths) { return hundredths >= 1 && hundredths <= 100; }
    // The field's text for stored hundredths: the single-precision quotient
    // as the shortest decimal of at most 6 significant digits, C locale (80
    // is "0.8", 100 is "1", 5 is "0.05").
    static QString thresholdText(int hundredths);
};
