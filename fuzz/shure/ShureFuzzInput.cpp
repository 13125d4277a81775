/*
 * Turns raw fuzz bytes into the settings and device text of one handler run. The constructor does
 * all the decoding, filling the option byte, the focused channel and the expanded text. The const
 * methods derive the model, the preset list and the reads from those fields, so they may be called
 * repeatedly and in any order.
 */
#include "ShureFuzzInput.h"

namespace {

// Text of the bytes 0xC0 to 0xFF: the words of the protocol, the most
// useful ones twice.
const char *const kWords[64] = {
    "< REP ", "< SAMPLE TALKER_POSITIONS ", " >", ">", " AUTOMXR_GATE ", " AUTOMIX_GATE_OUT_EXT_SIG ",
    " SPEAK_LIST_STATUS ", " AUTOMIX_GATE_OUT_CA ", " ON ", " OFF ", " IN_LIST ", " NOT_IN_LIST ",
    "MODEL {", "} ", "TALKER_POSITION_RATE 200", "MUTE_CONTROL_FUNC ", "LOCAL", "LOGIC", "DISABLED",
    "DEVICE_AUDIO_MUTE", "DEV_MUTE_STATUS_LED_STATE", "21 AUTOMXR_MUTE", "EXT_SWITCH_OUT_STATE",
    "DEV_LED_IN_STATE", "05", "128", "129", "0", " 3085", " 3 0 100 200 300 0", "-1",
    "TALKER_POSITION_ADVANCED",
    "< REP ", "< REP ", ">", ">", " >", " AUTOMXR_GATE ", " AUTOMXR_GATE ", " SPEAK_LIST_STATUS ",
    " ON ", " ON ", " OFF ", " IN_LIST ", "0", "05", "127", "128", "129", "4294967297", " 2 0 1 2 3 0",
    " 9 9 1 2 3 0", " 8 8 -5 5 0 1", "< SAMPLE TALKER_POSITIONS ", " 1", " 7", " 3085", "MXA901",
    " REP DEVICE_ID ", "< REP DEVICE_AUDIO_MUTE ON >", "< REP DEVICE_AUDIO_MUTE OFF >",
    "< REP EXT_SWITCH_OUT_STATE ON >", "< REP MUTE_CONTROL_FUNC LOCAL >", " ",
};

} // namespace

ShureFuzzInput::ShureFuzzInput(const uint8_t *data, size_t size)
{
    size_t at = 0;
    // Past the end this yields 0, so an empty input selects channel 0 as focus, not none.
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    options = next();
    const uint8_t focus = next();
    // 0xff must be tested before the modulo, which would make it 127; 0x80 wraps to 0.
    focused = focus == 0xff ? -1 : focus % 128;
    for (; at < size; ++at) {
        const uint8_t byte = data[at];
        if (byte >= 0xC0)
            text += kWords[byte - 0xC0];
        else
            text += static_cast<char>(byte);
    }
}

QString ShureFuzzInput::model() const
{
    switch ((options >> 5) & 3) {
    case 0: return QStringLiteral("MXA920");
    case 1: return QStringLiteral("MXA901");
    case 2: return QStringLiteral("MXA310");
    default: return QString();
    }
}

QList<QString> ShureFuzzInput::channelList() const
{
    QList<QString> list;
    for (int channel = 0; channel < 128; ++channel) {
        // Channels count from 0 here but presets from 1: with bit 7 clear the list runs 0#0, 2#0,
        // 0#0, 4#0 and so on.
        const bool preset = (options & 0x80) != 0 || channel % 2 == 1;
        list.append(preset ? QStringLiteral("%1#0").arg(channel + 1) : QStringLiteral("0#0"));
    }
    return list;
}

QList<QString> ShureFuzzInput::reads() const
{
    QList<QString> list;
    // Empty text still gives one empty read, and adjacent separators give an empty read between
    // them.
    for (QByteArray piece : text.split('\x1e')) {
        const int nul = piece.indexOf('\0');
        if (nul >= 0)
            piece.truncate(nul);
        list.append(QString::fromUtf8(piece));
    }
    return list;
}
