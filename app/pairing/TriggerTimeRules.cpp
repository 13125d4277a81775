/*
 * Translates between list positions and the times in milliseconds behind them, and checks the
 * times entered against each other. The index functions give -1 for a time that is not on offer.
 * The mode built by modeValue later decides, in threeTimesApplies, whether the rule in
 * threeTimesHolds counts.
 */
#include "pairing/TriggerTimeRules.h"

namespace {
const int kTrigger[] = {500, 1000, 2000, 3000, 4000, 5000};
const int kFarEnd[] = {0, 500, 1000, 2000, 3000, 4000, 5000};

template <int N>
int indexOf(const int (&values)[N], int ms)
{
    for (int i = 0; i < N; ++i) {
        if (values[i] == ms)
            return i;
    }
    return -1;
}
} // namespace

int TriggerTimeRules::triggerIndex(int ms) { return indexOf(kTrigger, ms); }
// A position outside the list falls back to 1000 ms.
int TriggerTimeRules::triggerValue(int index) { return index >= 0 && index < 6 ? kTrigger[index] : 1000; }
int TriggerTimeRules::windowIndex(int ms)
{
    // Only whole steps of 5000 up to 20000 have a position: 10000 gives 1, while 7500 and 25000
    // give -1.
    return ms > 0 && ms % 5000 == 0 && ms / 5000 <= 4 ? ms / 5000 - 1 : -1;
}
int TriggerTimeRules::windowValue(int index) { return 5000 * (index + 1); }
int TriggerTimeRules::farEndIndex(int ms) { return indexOf(kFarEnd, ms); }
int TriggerTimeRules::farEndValue(int index) { return index >= 0 && index < 7 ? kFarEnd[index] : 0; }

int TriggerTimeRules::readInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

void TriggerTimeRules::goBackFields(int ms, QString *minutes, QString *seconds)
{
    // Parts of a second are dropped: 95500 ms shows as 1 and 35.
    const int s = ms / 1000;
    if (ms > 59999) {
        *minutes = QString::number(s / 60);
        *seconds = QString::number(s % 60);
    } else {
        *minutes = QStringLiteral("0");
        *seconds = QString::number(s);
    }
}

int TriggerTimeRules::modeValue(bool backToPreset0, bool countByAudio, bool checkPreset)
{
    if (!backToPreset0)
        return 0;
    if (countByAudio && checkPreset)
        return 0x81;
    if (countByAudio)
        return 0x21;
    if (checkPreset)
        return 0x41;
    return 0x11;
}

bool TriggerTimeRules::threeTimesApplies(int mode, const QString &modePage)
{
    if (mode == 0)
        return false;
    const int page = readInt(modePage);
    if (page == 1)
        return true;
    // On page 0 only the two modes that modeValue gives without countByAudio qualify. An
    // unreadable page text also counts as page 0.
    return page == 0 && (mode == 0x11 || mode == 0x41);
}

bool TriggerTimeRules::threeTimesHolds(int triggerMs, int window1Ms, int window2Ms)
{
    // Computed in 64 bits so that a large trigger time cannot overflow. Both windows must be
    // strictly longer: a trigger of 5000 refuses a window of 15000 and takes 20000.
    const qint64 limit = 3 * qint64(triggerMs);
    return window1Ms > limit && window2Ms > limit;
}

// Writes goBackMs only on Ok. One empty field counts as 0.
TriggerTimeRules::GoBack TriggerTimeRules::checkGoBack(const QString &minutes, const QString &seconds,
                                                       int triggerMs, int *goBackMs)
{
    if (minutes.isEmpty() && seconds.isEmpty())
        return GoBack::BothEmpty;
    const int m = minutes.isEmpty() ? 0 : minutes.toInt();
    const int s = seconds.isEmpty() ? 0 : seconds.toInt();
    if (s > 59 || s < 0)
        return GoBack::BadSeconds;
    // Without minutes the seconds alone must exceed the trigger time: at 3000 ms, 3 is refused and
    // 4 accepted.
    if (m == 0 && (s < 1 || s > 59 || qint64(s) * 1000 <= triggerMs))
        return GoBack::BadSeconds;
    *goBackMs = (m * 60 + s) * 1000;
    return GoBack::Ok;
}
