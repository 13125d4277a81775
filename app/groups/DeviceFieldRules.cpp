/*
 * Checks and shapes what the device forms take in, using the passed values alone. A Link goes
 * through checkLink, which looks for empty fields first and examines the addresses only when that
 * passes. Both steps report through an Outcome, whose flags name the labels to show.
 * channelRowText and channelCount form a pair: one writes the list rows that the other reads back.
 */
#include "groups/DeviceFieldRules.h"

#include "foundation/Util.h"

// Limits the digits, not the range: 999 fits the pattern as a part.
QString DeviceFieldRules::ipFilterPattern()
{
    return QStringLiteral("[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}");
}

bool DeviceFieldRules::isValidIpAddress(const QString &address)
{
    return Util::isValidIpAddress(address);
}

// Counts parts without looking into them: "1..2.3" has four, "1.2.3" has three.
bool DeviceFieldRules::hasFourParts(const QString &address)
{
    return address.split(QLatin1Char('.'), Qt::KeepEmptyParts).size() == 4;
}

QString DeviceFieldRules::fitDeviceName(const QString &text, const std::function<int(const QString &)> &width)
{
    QString fitted = text.left(kNameMaxLength);
    // Ends with an empty string if even one character is too wide; the empty test also keeps width
    // from being called on empty text.
    while (!fitted.isEmpty() && width(fitted) > kNameMaxWidth)
        fitted.chop(1);
    return fitted;
}

int DeviceFieldRules::channelCount(int row, const QString &rowText, const QString &channelsWord)
{
    // Row 1 carries the default word after its number, which would not parse, so it is answered
    // without reading the text.
    if (row <= 1)
        return 8;
    QString text = rowText;
    text.remove(channelsWord);
    bool ok = false;
    // Row 3 reads " 24 " once the word is removed and gives 24. The word must be the one
    // channelRowText used, or parsing fails and 8 is returned.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 8;
}

QString DeviceFieldRules::channelRowText(int row, const QString &channelsWord, const QString &defaultWord)
{
    if (row <= 0)
        return QStringLiteral(" ") + channelsWord;
    QString text = QStringLiteral(" %1 %2").arg(8 * row).arg(channelsWord);
    if (row == 1)
        text += defaultWord;
    return text;
}

// With no addresses the name alone decides. Addresses are not trimmed, so a blank one counts as
// filled.
bool DeviceFieldRules::linkEnabled(const QStringList &addresses, const QString &name)
{
    for (const QString &address : addresses) {
        if (address.isEmpty())
            return false;
    }
    return !name.trimmed().isEmpty();
}

// Unlike checkEmpty, this gathers failures: an empty account and a camera address "1.2.3" set both
// flags.
DeviceFieldRules::Outcome DeviceFieldRules::checkAddresses(const QString &cameraIp, const QString &micIp,
                                                           const QString &account, const QString &password)
{
    Outcome outcome;
    bool passed = true;
    if (account.isEmpty()) {
        outcome.account = true;
        passed = false;
    }
    if (password.isEmpty()) {
        outcome.password = true;
        passed = false;
    }
    if (!hasFourParts(cameraIp)) {
        outcome.cameraIp = true;
        passed = false;
    }
    if (!hasFourParts(micIp)) {
        outcome.micIp = true;
        return outcome;
    }
    // While an earlier test has failed, a four-part address with a wrong value shows no label yet.
    if (!passed)
        return outcome;
    // Every part of both addresses is examined: each address shows its own
    // label when any of its parts is wrong.
    outcome.cameraIp = !isValidIpAddress(cameraIp);
    outcome.micIp = !isValidIpAddress(micIp);
    outcome.passed = !outcome.cameraIp && !outcome.micIp;
    return outcome;
}

// At most one flag is set, the first in this order. An empty name leaves them all false, so the
// caller sees a failure without a label.
DeviceFieldRules::Outcome DeviceFieldRules::checkEmpty(const QString &cameraIp, const QString &micIp,
                                                       const QString &account, const QString &password,
                                                       const QString &name)
{
    Outcome outcome;
    if (cameraIp.isEmpty())
        outcome.cameraIp = true;
    else if (micIp.isEmpty())
        outcome.micIp = true;
    else if (account.isEmpty())
        outcome.account = true;
    else if (password.isEmpty())
        outcome.password = true;
    else
        outcome.passed = !name.isEmpty();
    return outcome;
}

DeviceFieldRules::Outcome DeviceFieldRules::checkLink(const QString &cameraIp, const QString &micIp,
                                                      const QString &account, const QString &password,
                                                      const QString &name)
{
    // Past this point account and password are filled, so checkAddresses can fail on the two
    // addresses alone.
    const Outcome empty = checkEmpty(cameraIp, micIp, account, password, name);
    if (!empty.passed)
        return empty;
    return checkAddresses(cameraIp, micIp, account, password);
}
