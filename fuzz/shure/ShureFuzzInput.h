#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// How a fuzz input drives a Shure handler: the first byte picks the options
// (bit 0 pickup, bit 1 coordinates mode, bit 2 talker positions only, bit 3
// the array acknowledges talker positions, bit 4 muted, bits 5-6 the model,
// bit 7 every channel has a preset, else only the odd ones), the second the
// focused channel (0xff: none); the rest is device text, cut into separate
// reads at every
// 0x1e byte. Bytes 0xC0 to 0xFF of the text stand for the words of the
// protocol (see kWords), so that short inputs reach deep into the parser.
class ShureFuzzInput
{
public:
    ShureFuzzInput(const uint8_t *data, size_t size);

    int pickup() const { return options & 1; }
    int mode() const { return (options >> 1) & 1; }
    bool positionsOnly() const { return (options & 4) != 0; }
    bool acknowledgesPositions() const { return (options & 8) != 0; }
    bool muted() const { return (options & 16) != 0; }
    QString model() const;
    int focusedChannel() const { return focused; }
    QList<QString> channelList() const;
    // The reads, each decoded as the engine's TCP reader does (UTF-8 up to
    // the first NUL byte).
    QList<QString> reads() const;

private:
    uint8_t options = 0;
    int focused = -1;
    QByteArray text;
};
