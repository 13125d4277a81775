#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// The options and the device text a fuzz input stands for.
//
// Layout: one flag byte (bit 0: pick-up "Tesira Logic", bit 1: start from a
// connected system that already listed every agreed block, bit 2: console
// lines on), one byte of channel count, one signed byte of intensity
// threshold, one byte of focused channel (0xff: none), eight bytes of preset
// mask, then the text. The text is cut into records at 0x1e; the first byte
// of a record says how long the record waits (in steps of 20 ms), the rest
// is one or more reads, cut at 0x1f. A read that starts with 0x01 to 0x04 is
// made into a well-formed published report (see expandRead), so the fuzzer
// reaches the report rules without having to find the tokens first.
class BiampFuzzInput
{
public:
    struct Record
    {
        int waitMs = 0;
        QList<QByteArray> reads;
    };

    BiampFuzzInput(const uint8_t *data, size_t size);

    int pickup() const { return (flags & 1) ? 1 : 0; }
    bool primed() const { return (flags & 2) != 0; }
    bool consoleOn() const { return (flags & 4) != 0; }
    int channelCount() const { return count; }
    int threshold() const { return thresholdValue; }
    int focusedChannel() const { return focused; }
    // The 128 channel values, with presets where the mask says.
    QList<QString> channelList() const;
    QList<Record> records() const;

    // 0x01 N (azimuth hi, azimuth lo, intensity)*: audio-source report of
    //      token N (azimuth a signed 16-bit tenth of a degree, intensity in
    //      hundredths);
    // 0x02 N bits*: active-mic states, N of them;
    // 0x03 M N bits*: states of meter M, N of them;
    // 0x04 N muted: mute report of token N;
    // anything else: the bytes as they are.
    static QByteArray expandRead(const QByteArray &read);

    // Texts that bring a handler to a system listing every agreed block, with
    // tokens 1 to 12 given out and every audio source active. Made once and
    // shared by every input.
    static const QList<QString> &primingTexts();

private:
    static QList<QString> makePrimingTexts();

    uint8_t flags = 0;
    int count = 8;
    int thresholdValue = 80;
    int focused = -1;
    quint64 presetMask = 0;
    QByteArray text;
};
