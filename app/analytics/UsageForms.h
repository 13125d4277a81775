#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// How a usage event's key becomes a report: which values it reads and which
// words stand for them. Both reporters share these rules (they go by key
// name, so the two numberings do not matter here). Stateless; any thread.
class UsageForms
{
public:
    enum class Form {
        Unknown,       // not an event key
        NotReported,   // declared, never sent
        Plain,         // sent always, no values
        Label,         // data1 as text
        Switch,        // the switch word of data1
        LabelAndValue, // data1 as integer, data2 as text
        TrackingMode,  // data1 as integer, the tracking-mode word of data2
        StartupInfo,   // data1..data5 as text
        LoginDevice,   // data1 as client id, data2 and data3 as text
    };

    static Form formOf(const QByteArray &key);

    // A value carries nothing when it is the integer -1 (texts never are).
    static bool isAbsent(const QVariant &value);
    // The value's own text when it holds text, else its integer in decimal
    // (a boolean gives 0 or 1).
    static QString asText(const QVariant &value);
    // The value read as an integer, in decimal (a text that is no number
    // gives 0).
    static QString asIntegerText(const QVariant &value);

    // The word of a Switch key for data1 (0 or 1); "Unknown" otherwise.
    static QString switchLabel(const QByteArray &key, const QVariant &data1);
    // 1 "Presenter", 2 "Zone", 3 "Hybrid", 4 "Segment", anything else "Off".
    static QString trackingModeLabel(const QVariant &data2);
};
