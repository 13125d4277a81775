#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The field rules the device forms share (the add forms by IP and for USB
// cameras, both edit dialogs), without widgets so they are tested alone:
// the IP address filter and check, the device-name fit, the channel-count
// reading, Link enabling, and the order of the checks of a Link.
// Stateless; any thread.
class DeviceFieldRules
{
public:
    DeviceFieldRules() = delete;

    // Longest device name in characters, widest in pixels of the field font.
    static constexpr int kNameMaxLength = 20;
    static constexpr int kNameMaxWidth = 142;

    // Rule 1: what may be typed into an address field (digits and dots, at
    // most three digits a part, four parts; incomplete input allowed).
    static QString ipFilterPattern();
    // Rule 2 for one address: Util::isValidIpAddress.
    static bool isValidIpAddress(const QString &address);
    // Four parts when split at every ".", empty parts kept.
    static bool hasFourParts(const QString &address);

    // Rule 3: the text cut at its end, one character at a time, until
    // `width` of it is at most 142 pixels; at most 20 characters.
    static QString fitDeviceName(const QString &text, const std::function<int(const QString &)> &width);

    // Rule 5: the channel count of a row of the channel-count list: 8 for
    // row 0 (the prompt) and row 1; else the row's text without the
    // (translated) word for channels, trimmed, read as a decimal number.
    static int channelCount(int row, const QString &rowText, const QString &channelsWord);
    // The text of row k (1..16) of the channel-count list, and of the prompt.
    static QString channelRowText(int row, const QString &channelsWord, const QString &defaultWord);

    // Rule 6: Link is enabled when every watched address is non-empty and
    // the name is non-empty after trimming.
    static bool linkEnabled(const QStringList &addresses, const QString &name);

    // Which error labels a check shows, and whether it passed.
    struct Outcome
    {
        bool cameraIp = false;
        bool micIp = false;
        bool account = false;
        bool password = false;
        bool passed = false;
        bool operator==(const Outcome &o) const
        {
            return cameraIp == o.cameraIp && micIp == o.micIp && account == o.account && password == o.password &&
                   passed == o.passed;
        }
    };

    // The address check of the IP form (checkIPAddress): account and
    // password first, then the number of parts (camera before MIC), then
    // each address by rule 2 only when nothing failed so far.
    static Outcome checkAddresses(const QString &cameraIp, const QString &micIp, const QString &account,
                                  const QString &password);
    // The first steps of a Link of the IP form: empty camera IP, MIC IP,
    // account, password (the first empty one shows its label and stops), an
    // empty name stops without a label; passed when none of them stopped.
    static Outcome checkEmpty(const QString &cameraIp, const QString &micIp, const QString &account,
                              const QString &password, const QString &name);
    // A whole Link of the IP form: checkEmpty, then checkAddresses.
    static Outcome checkLink(const QString &cameraIp, const QString &micIp, const QString &account,
                             const QString &password, const QString &name);
};
