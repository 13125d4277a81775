/*
 * Turns arbitrary bytes into settings and timed device reads for a fuzz run. Twelve header bytes
 * give flags, count, threshold, focus and a preset mask; the rest is text that records() cuts into
 * records and their reads. A read starting with a byte from 1 to 4 is expanded into a well-formed
 * publish line, so that small mutations still reach past the line's syntax. The priming texts are
 * fixed and do not depend on the input.
 */
#include "BiampFuzzInput.h"

BiampFuzzInput::BiampFuzzInput(const uint8_t *data, size_t size)
{
    size_t at = 0;
    // Reading past the end gives 0, so a short input is still valid; an empty one focuses channel
    // 0, not none.
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    flags = next();
    count = next();
    thresholdValue = static_cast<int8_t>(next());
    const uint8_t focus = next();
    // 0xff means no focus; other values wrap into 0..127, for example 200 to 72.
    focused = focus == 0xff ? -1 : focus % 128;
    // The first byte ends up in the highest bits, so the last of the eight covers channels 0 to 7.
    for (int i = 0; i < 8; ++i)
        presetMask = (presetMask << 8) | next();
    if (at < size)
        text = QByteArray(reinterpret_cast<const char *>(data + at), static_cast<int>(size - at));
}

QList<QString> BiampFuzzInput::channelList() const
{
    // The texts are made once: every input shares them.
    static const QList<QString> withPreset = []() {
        QList<QString> texts;
        for (int channel = 0; channel < 128; ++channel)
            texts.append(QStringLiteral("%1#0").arg(channel + 1));
        return texts;
    }();
    static const QString withoutPreset = QStringLiteral("0#0");
    QList<QString> list;
    list.reserve(128);
    for (int channel = 0; channel < 128; ++channel) {
        // The 64 bits serve 128 channels, so channel 70 shares bit 6 with channel 6.
        const bool preset = (presetMask >> (channel % 64)) & 1;
        list.append(preset ? withPreset.at(channel) : withoutPreset);
    }
    return list;
}

QList<BiampFuzzInput::Record> BiampFuzzInput::records() const
{
    QList<Record> list;
    // An empty part still yields a record, one without wait or reads, so two separators in a row
    // are not merged.
    for (const QByteArray &part : text.split('\x1e')) {
        Record record;
        if (!part.isEmpty()) {
            // The first byte is the wait in steps of 20 ms: 5 gives 100 ms, 255 gives 5100 ms.
            record.waitMs = static_cast<uint8_t>(part.at(0)) * 20;
            for (const QByteArray &read : part.mid(1).split('\x1f'))
                record.reads.append(expandRead(read));
        }
        list.append(record);
    }
    return list;
}

const QList<QString> &BiampFuzzInput::primingTexts()
{
    static const QList<QString> texts = makePrimingTexts();
    return texts;
}

QList<QString> BiampFuzzInput::makePrimingTexts()
{
    QList<QString> texts;
    texts << QStringLiteral("Welcome to the Tesira Text Protocol Server...\r\n");
    QString aliases = QStringLiteral("+OK \"list\":[\"BrenaActiveMic\"");
    for (int n = 1; n <= 6; ++n)
        aliases += QStringLiteral(" \"BrenaParleMic%1\"").arg(n);
    for (int n = 1; n <= 8; ++n)
        aliases += QStringLiteral(" \"BrenaMeter%1\"").arg(n);
    texts << aliases + QStringLiteral("]\r\n");
    // Active-mic subscription, then the channel counts of the first two
    // microphones (8 and 4 channels: all 12 tokens), then every other
    // subscription answered.
    texts << QStringLiteral("+OK\r\n") << QStringLiteral("+OK \"value\":8\r\n")
          << QStringLiteral("+OK \"value\":4\r\n");
    for (int i = 0; i < 40; ++i)
        texts << QStringLiteral("+OK\r\n");
    // Twelve states, matching the 8 and 4 channels answered above.
    texts << QStringLiteral("! \"publishToken\":\"CamvoxActiveMic\" \"value\":[true true true true true true "
                            "true true true true true true]\r\n");
    return texts;
}

namespace {

// Bits are taken lowest first: byte 0x05 with count 4 gives "true false true false". Bits past the
// end of the data read as false, so count alone sets the length.
QByteArray states(const QByteArray &bits, int count)
{
    QByteArray words;
    for (int i = 0; i < count; ++i) {
        const int byte = i / 8;
        const bool on = byte < bits.size() && ((static_cast<uint8_t>(bits.at(byte)) >> (i % 8)) & 1);
        if (i > 0)
            words += ' ';
        words += on ? "true" : "false";
    }
    return words;
}

} // namespace

QByteArray BiampFuzzInput::expandRead(const QByteArray &read)
{
    if (read.isEmpty())
        return read;
    const uint8_t kind = static_cast<uint8_t>(read.at(0));
    const QByteArray rest = read.mid(1);
    // Missing bytes count as 0, so a truncated read still expands.
    auto byteAt = [&rest](int i) -> int { return i < rest.size() ? static_cast<uint8_t>(rest.at(i)) : 0; };
    switch (kind) {
    case 0x01: {
        QByteArray zones;
        // Byte 0 picks the token, so zones start at 1 and take three bytes each: a signed 16-bit
        // azimuth in tenths, high byte first, and an intensity in hundredths. 0x03 0x84 0x32 gives
        // azimuth 90 and intensity 0.5. An incomplete zone at the end is dropped.
        for (int i = 1; i + 2 < rest.size(); i += 3) {
            const int16_t tenths = static_cast<int16_t>((byteAt(i) << 8) | byteAt(i + 1));
            if (!zones.isEmpty())
                zones += ' ';
            zones += "{\"azimuth\":" + QByteArray::number(tenths / 10.0) + " \"intensity\":"
                     + QByteArray::number(byteAt(i + 2) / 100.0) + '}';
        }
        return "! \"publishToken\":\"CamvoxAudioSource" + QByteArray::number(byteAt(0) % 14)
               + "\" \"value\":[" + zones + "]\r\n";
    }
    case 0x02:
        // The remainder limits the list to 0..15 states, and the state bits begin at the second
        // byte.
        return "! \"publishToken\":\"CamvoxActiveMic\" \"value\":[" + states(rest.mid(1), byteAt(0) % 16)
               + "]\r\n";
    case 0x03:
        // Here the second byte is the count, up to 255, so the state bits begin at the third.
        return "! \"publishToken\":\"CamvoxMeter" + QByteArray::number(byteAt(0) % 10) + "\" \"value\":["
               + states(rest.mid(2), byteAt(1)) + "]\r\n";
    case 0x04:
        return "! \"publishToken\":\"CamvoxAudioSource" + QByteArray::number(byteAt(0) % 14) + "\" \"value\":"
               + ((byteAt(1) & 1) ? "true" : "false") + "\r\n";
    // Other text passes unchanged, first byte included, which lets the input spell out raw lines
    // itself.
    default:
        return read;
    }
}
