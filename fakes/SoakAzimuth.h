#pragma once

// The direction a fake microphone reports so that the group's handler names
// a chosen channel: the inverse of each brand's azimuth-to-channel rule,
// found by trying every value the device can send and keeping, of those that
// give the channel, the one nearest the middle of the channel's sector.
//
// The forward rules below are an independent oracle, not calls into the
// handlers (YamahaHandler, NurevaHandler, SennheiserTCC2Handler...): each is
// the device's geometry as the handler must read it, written out again here
// on purpose, so that a changed handler rule shows as a missed talker in the
// soak instead of moving the fakes along with it. tst_soak_peers checks, for
// every brand and channel, that the handlers' own rules name the channel this
// oracle aimed at.
//
// When no value the device can send gives the channel, the Yamaha and
// Sennheiser functions answer -1, the Nureva one sets *ok to false, and the
// Biamp one answers NaN.
class SoakAzimuth
{
public:
    // Yamaha RM-CG beam direction: the raw meter value (azimuth = 2 * raw).
    static int yamahaRaw(int channel, int channelCount);
    // Nureva audio location: a whole azimuth in -90..90.
    static int nurevaAzimuth(int channel, int channelCount, bool *ok);
    // Sennheiser TCC2 and TCCM beam azimuth: whole degrees 0..359.
    static int sennheiserAzimuth(int channel, int channelCount);
    // Biamp Parlé zone (0..7) of an audio source: degrees.
    static double biampAzimuth(int zone);

    // The forward rules (channel of a value; -1 when the handler would fall
    // back to its default).
    static int yamahaChannel(int raw, int channelCount);
    static int nurevaChannel(int azimuth, int channelCount);
    static int sennheiserChannel(int azimuth, int channelCount);
};
