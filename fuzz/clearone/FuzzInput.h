#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// Reads a fuzz input: a few leading bytes choose the handler's options (the
// focused channel, the mute-all flag, which channels have a preset), the
// rest is the device text.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size);

    int focusedChannel() const { return focused; }
    bool muted() const { return allMuted; }
    // 128 chList entries; a preset on the channels the options chose.
    QList<QString> channelList() const;
    QByteArray body() const { return text; }
    // The body cut at every byte 0x1e (record separator), kept empty pieces.
    QList<QByteArray> records() const;

private:
    int focused = -1;
    bool allMuted = false;
    quint64 presetMask = 0;
    QByteArray text;
};
