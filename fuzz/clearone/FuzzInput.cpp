/*
 * Takes ten leading bytes in a fixed order, one for focus, one for mute and eight for the preset
 * mask, and keeps the rest as text. Missing bytes read as 0, so an empty input focuses channel 0.
 */
#include "FuzzInput.h"

FuzzInput::FuzzInput(const uint8_t *data, size_t size)
{
    size_t at = 0;
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    const uint8_t focus = next();
    // 0xff: nothing focused; otherwise one of the 128 channels.
    focused = focus == 0xff ? -1 : focus % 128;
    allMuted = (next() & 1) != 0;
    for (int i = 0; i < 8; ++i)
        presetMask = (presetMask << 8) | next();
    if (at < size)
        text = QByteArray(reinterpret_cast<const char *>(data + at), static_cast<int>(size - at));
}

QList<QString> FuzzInput::channelList() const
{
    QList<QString> list;
    for (int channel = 0; channel < 128; ++channel) {
        // The 64 mask bits repeat: bit 0 decides channels 0 and 64.
        const bool preset = (presetMask >> (channel % 64)) & 1;
        list.append(preset ? QStringLiteral("%1#0").arg(channel + 1) : QStringLiteral("0#0"));
    }
    return list;
}

QList<QByteArray> FuzzInput::records() const
{
    return text.split('\x1e');
}
