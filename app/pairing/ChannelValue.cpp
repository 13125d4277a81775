/*
 * Converts the pairing page's stored texts and labels to numbers, falling back to a fixed value
 * where a text does not parse. modeOfKey inverts modeKey by trying its results, so the key texts
 * stand in one place.
 */
#include "pairing/ChannelValue.h"

#include <QStringList>

#include <cmath>

ChannelValue::Parsed ChannelValue::parse(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('#'), Qt::KeepEmptyParts);
    Parsed parsed;
    bool ok = false;
    // Empty parts are kept, so "#2" reads as preset 0 and mode 2.
    const int preset = parts.value(0).toInt(&ok, 10);
    parsed.preset = ok ? preset : 0;
    if (parts.size() > 1) {
        parsed.modePart = parts.at(1);
        const int mode = parts.at(1).toInt(&ok, 10);
        parsed.mode = ok ? mode : 0;
    }
    return parsed;
}

const char *ChannelValue::modeKey(int mode)
{
    switch (mode) {
    case 1:
        return "Presenter";
    case 2:
        return "Zone";
    case 3:
        return "Hybrid";
    case 4:
        return "Segment";
    default:
        return "Off";
    }
}

int ChannelValue::modeOfKey(const QString &key)
{
    for (int mode = 1; mode <= 4; ++mode) {
        if (key == QLatin1String(modeKey(mode)))
            return mode;
    }
    return 0;
}

int ChannelValue::channelCount(const QString &chNum)
{
    return qBound(0, chNum.toInt(), kMaxChannels);
}

int ChannelValue::pageCount(int count)
{
    const int held = qBound(0, count, kMaxChannels);
    // An eighth, rounded up: 9 channels give 1.125 and so 2 pages, 128 give 16, and 0 give none.
    return int(std::ceil(float(held) * 0.125f));
}

int ChannelValue::channelOfLabel(const QString &label)
{
    const QStringList parts = label.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return -1;
    return parts.at(1).toInt() - 1;
}
