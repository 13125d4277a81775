#pragma once

#include "FuzzOptions.h"
#include "FuzzRecords.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// Shared by the Sennheiser fuzz targets: the input split into options and
// records.
namespace SennheiserFuzz {

// Byte 0 the channel count (% 129), byte 1 the focused channel (% 130 - 1),
// byte 2 bit 0 the mute-all flag and bits 1-7 a selector each target reads
// its own way; the rest are records separated by 0x1e, each one text from
// the device. Shorter inputs are one record.
struct Input
{
    int channelCount = 8;
    int focusedChannel = -1;
    bool muted = false;
    int selector = 0;
    QList<QByteArray> records;

    Input(const uint8_t *data, size_t size)
    {
        const QByteArray bytes = FuzzRecords::bytes(data, size);
        if (bytes.size() >= 3) {
            channelCount = FuzzOptions::channelCount(bytes.at(0));
            focusedChannel = FuzzOptions::focusedChannel(bytes.at(1));
            muted = (bytes.at(2) & 1) != 0;
            selector = (static_cast<uint8_t>(bytes.at(2)) >> 1);
            records = FuzzRecords::split(bytes.mid(3));
        } else {
            records.append(bytes);
        }
    }
};

} // namespace SennheiserFuzz
