/*
 * Builds the description of each fake brand and decides which brand a group gets. An entry starts
 * from make, which lets every channel talk; entry then narrows the talk list where the device
 * cannot report some direction or has fewer talkers than channels. Narrowing by direction asks
 * SoakAzimuth about one channel at a time, for the channel count already set in the entry. lineUp
 * and brandOfGroup cast plain integers to Brand, so the enumerators must stay contiguous from 0
 * and kBrandCount must match them.
 */
#include "SoakBrandTable.h"

#include "SoakAzimuth.h"

namespace {

QList<int> range(int count)
{
    QList<int> channels;
    for (int c = 0; c < count; ++c)
        channels.append(c);
    return channels;
}

// The channels whose direction the device can report.
template<typename Reachable>
QList<int> reachable(int count, Reachable ok)
{
    QList<int> channels;
    for (int c = 0; c < count; ++c) {
        if (ok(c))
            channels.append(c);
    }
    return channels;
}

SoakBrandTable::Entry make(SoakBrandTable::Brand brand, const char *name, const char *brandText, const char *key,
                           int variant, const char *transport, int channels, int pollMs)
{
    SoakBrandTable::Entry e;
    e.brand = brand;
    e.name = QString::fromLatin1(name);
    e.brandText = QString::fromLatin1(brandText);
    e.targetKey = QString::fromLatin1(key);
    e.variant = variant;
    e.transport = QString::fromLatin1(transport);
    e.channels = channels;
    // The polled flag follows from the period, so a poll time of 0 is how a caller marks a brand
    // as not polled.
    e.polled = pollMs > 0;
    e.pollMs = pollMs;
    e.talkChannels = range(channels);
    return e;
}

} // namespace

SoakBrandTable::Entry SoakBrandTable::entry(Brand brand)
{
    switch (brand) {
    case Shure:
        return make(brand, "Shure", "Shure MXA920", "Shure", -1, "tcp", 8, 0);
    case AudioTechnica:
        return make(brand, "AudioTechnica", "AudioTechnica ATND1061", "AudioTechnica", -1, "tcp", 8, 0);
    case ClearoneBeamformer:
        // Twelve beams: one bit each in the beam report, polled every second.
        return make(brand, "Clearone BMA360D", "Clearone BMA360D", "Clearone", 0, "tcp", 12, 1000);
    case Yamaha: {
        Entry e = make(brand, "Yamaha", "Yamaha RM-CG", "Yamaha", -1, "tcp", 8, 0);
        // The lambda reads the channel count through a reference to e and is used up inside this
        // call, before e is returned.
        e.talkChannels = reachable(e.channels, [&e](int c) { return SoakAzimuth::yamahaRaw(c, e.channels) >= 0; });
        return e;
    }
    case Nureva: {
        Entry e = make(brand, "Nureva", "Nureva HDL300", "Nureva", -1, "ws", 8, 0);
        // Success comes through the flag and not the sign, because negative azimuths are valid
        // answers here.
        e.talkChannels = reachable(e.channels, [&e](int c) {
            bool ok = false;
            SoakAzimuth::nurevaAzimuth(c, e.channels, &ok);
            return ok;
        });
        return e;
    }
    case Biamp:
        // One Parlé microphone with one audio source: eight 45-degree zones.
        return make(brand, "Biamp", "Biamp Tesira", "Biamp", -1, "ssh", 8, 0);
    case BoschDicentis:
        return make(brand, "Bosch DICENTIS", "Bosch DICENTIS", "Bosch", 6, "wss", 8, 0);
    case BoschCcs:
        return make(brand, "Bosch CCS", "Bosch CCS 1000 D", "Bosch", 3, "http", 8, 500);
    case SennheiserTcc2: {
        Entry e = make(brand, "Sennheiser TCC2", "Sennheiser TCC2", "Sennheiser", 0, "tcp", 8, 1000);
        e.talkChannels =
            reachable(e.channels, [&e](int c) { return SoakAzimuth::sennheiserAzimuth(c, e.channels) >= 0; });
        return e;
    }
    case SennheiserTccm: {
        Entry e = make(brand, "Sennheiser TCCM", "Sennheiser TCCM", "Sennheiser TCCM", -1, "https", 8, 1000);
        e.talkChannels =
            reachable(e.channels, [&e](int c) { return SoakAzimuth::sennheiserAzimuth(c, e.channels) >= 0; });
        return e;
    }
    case ClearoneConverge:
        // One beamforming unit of twelve beams.
        return make(brand, "Clearone Converge", "Clearone Converge Pro 2", "Clearone", 2, "telnet", 12, 0);
    case SennheiserEwdx: {
        // An EM 4 receiver: four transmitters.
        Entry e = make(brand, "Sennheiser EW-DX", "Sennheiser EWDXEM", "Sennheiser", 1, "udp", 8, 0);
        // The group keeps its 8 channels, but talkers come only from channels 0 to 3.
        e.talkChannels = range(4);
        return e;
    }
    }
    // Reached only for a value outside the enum; the default entry has empty texts and no talk
    // channels.
    return Entry();
}

SoakBrandTable::Brand SoakBrandTable::brandOfGroup(int index)
{
    if (index < 0)
        return Shure;
    // With 12 brands, index 11 is still the EW-DX. Index 12 gives (12 - 12) % 11 = 0, Shure; index
    // 22 gives 10, Clearone Converge; index 23 wraps to Shure again.
    if (index < kBrandCount)
        return Brand(index);
    // Later rounds: the line-up without the EW-DX entry (the last one).
    return Brand((index - kBrandCount) % (kBrandCount - 1));
}

QList<SoakBrandTable::Entry> SoakBrandTable::lineUp()
{
    QList<Entry> entries;
    for (int b = 0; b < kBrandCount; ++b)
        entries.append(entry(Brand(b)));
    return entries;
}
