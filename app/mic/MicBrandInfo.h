#pragma once

#include <QString>

// A connection target of a group's microphone link: brand key, port and
// transport variant.
//
//   brand key          variant  port   transport
//   "Shure"            -1       2202   TCP
//   "AudioTechnica"    -1       17300  TCP
//   "Nureva"           -1       8931   WebSocket ws://
//   "Clearone"         0        3603   TCP
//   "Clearone"         other    23     telnet
//   "Yamaha"           -1       49280  TCP
//   "Sennheiser TCCM"  -1       443    the handler's own HTTPS requests
//   "Sennheiser"       0        45     TCP
//   "Sennheiser"       1        45     UDP
//   "Biamp"            -1       22     SSH
//   "Bosch"            6        31416  WebSocket wss:// (DICENTIS)
//   "Bosch"            3        80     the handler's own HTTP requests
//
// Targets are compared by brand key (exact) and port; the two Sennheiser
// targets also by variant, and the DICENTIS target requires variant 6.
class MicBrandInfo
{
public:
    static constexpr const char *kShure = "Shure";
    static constexpr const char *kAudioTechnica = "AudioTechnica";
    static constexpr const char *kClearone = "Clearone";
    static constexpr const char *kYamaha = "Yamaha";
    static constexpr const char *kBiamp = "Biamp";
    static constexpr const char *kBosch = "Bosch";
    static constexpr const char *kNureva = "Nureva";
    static constexpr const char *kSennheiser = "Sennheiser";
    static constexpr const char *kSennheiserTccm = "Sennheiser TCCM";

    int port = 2202;
    int variant = -1;
    QString micBrandName = QString::fromLatin1(kShure);

    // The target rule: stores the variant, then sets port and key for a known
    // key; any other key changes only the variant.
    void setTarget(const QString &brandKey, int targetVariant);

    // Brand key and port equal (exact comparison).
    bool is(const char *brandKey, int targetPort) const;

    bool isShure() const { return is(kShure, 2202); }
    bool isAudioTechnica() const { return is(kAudioTechnica, 17300); }
    bool isNureva() const { return is(kNureva, 8931); }
    bool isClearoneTelnet() const { return is(kClearone, 23); }
    bool isClearoneTcp() const { return is(kClearone, 3603); }
    bool isYamaha() const { return is(kYamaha, 49280); }
    bool isSennheiserTccm() const { return is(kSennheiserTccm, 443); }
    bool isSennheiserTcp() const { return is(kSennheiser, 45) && variant == 0; }
    bool isSennheiserUdp() const { return is(kSennheiser, 45) && variant == 1; }
    bool isBiamp() const { return is(kBiamp, 22); }
    bool isBoschDicentis() const { return is(kBosch, 31416) && variant == 6; }
    bool isBoschHttp() const { return is(kBosch, 80); }

    // The target after this one: the automatic-detection cycle through all
    // brands, or, with a set brand, the next variant of the same brand (other
    // targets stay as they are).
    MicBrandInfo next(bool autoDetect) const;

    // The target chosen by a group's stored microphone model text (first
    // match wins, case-insensitive). False when the text names no brand; the
    // key and variant are then left alone.
    static bool fromBrandText(const QString &text, QString *brandKey, int *targetVariant);

    // "key/port/variant", for log lines and test messages.
    QString describe() const;

    bool operator==(const MicBrandInfo &other) const
    {
        return port == other.port && variant == other.variant && micBrandName == other.micBrandName;
    }
    bool operator!=(const MicBrandInfo &other) const { return !(*this == other); }

    static MicBrandInfo of(const QString &brandKey, int targetVariant);
};
