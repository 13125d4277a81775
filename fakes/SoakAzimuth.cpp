/*
 * Converts between reported directions and zero-based channel numbers, with a different zero point
 * and step for each kind of microphone. The channel functions divide the circle into equal
 * sectors. Their reverse functions try every whole input value and keep those that the channel
 * function maps to the wanted channel, so both directions agree; biampAzimuth() is computed
 * directly.
 */
#include "SoakAzimuth.h"

#include <QList>

#include <cmath>
#include <limits>

namespace {

// The middle one of the candidates, or `none` when there is none.
int middle(const QList<int> &candidates, int none)
{
    // For an even number this is the upper of the two middle ones: index 2 of 4.
    return candidates.isEmpty() ? none : candidates.at(candidates.size() / 2);
}

double circularDistance(double a, double b)
{
    // The shorter way round: 350 and 10 differ by 340, which gives 20.
    const double d = std::fabs(std::fmod(a - b, 360.0));
    return d > 180.0 ? 360.0 - d : d;
}

// The candidate whose direction (value * degreesPerStep) lies closest to the
// centre, or `none` when there is none.
int closest(const QList<int> &candidates, double centre, double degreesPerStep, int none)
{
    int best = none;
    // Above the largest possible distance of 180, so the first candidate is always taken; on a tie
    // the earlier one stays.
    double bestDistance = 1000.0;
    for (int value : candidates) {
        const double distance = circularDistance(value * degreesPerStep, centre);
        if (distance < bestDistance) {
            best = value;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

int SoakAzimuth::yamahaChannel(int raw, int channelCount)
{
    if (channelCount <= 0)
        return -1;
    const float value = static_cast<float>(2.0 * raw);
    const float width = 360.0f / static_cast<float>(channelCount);
    // Half a width centres the sectors and the later 180 puts channel 0 at the back. With 4
    // channels, raw 0 gives 45, then 225, and 225 / 90 is channel 2; raw 90 gives 225, then 405,
    // wrapped to 45, channel 0.
    float b = value + width / 2.0f;
    if (b > 360.0f)
        b -= 360.0f;
    b = b + 180.0f;
    if (b > 360.0f)
        b -= 360.0f;
    const float c = std::floor(b / width);
    if (c >= 0.0f && c < static_cast<float>(channelCount))
        return static_cast<int>(c);
    return -1;
}

int SoakAzimuth::yamahaRaw(int channel, int channelCount)
{
    QList<int> candidates;
    // One byte of meter data: 0..179 covers the whole circle.
    for (int raw = 0; raw < 180; ++raw) {
        if (yamahaChannel(raw, channelCount) == channel)
            candidates.append(raw);
    }
    // Channel k faces k sector widths from the back (180 degrees).
    const double centre = std::fmod(channel * 360.0 / channelCount + 180.0, 360.0);
    // For channel 0 of 4 the centre is 180 degrees, so raw 90 is chosen.
    return closest(candidates, centre, 2.0, -1);
}

int SoakAzimuth::nurevaChannel(int azimuth, int channelCount)
{
    if (channelCount <= 0)
        return -1;
    const float width = 360.0f / static_cast<float>(channelCount);
    const float a = static_cast<float>(azimuth);
    // Doubling stretches -90..90 to the full circle. With 4 channels, -90 gives 0 and 0 gives 2,
    // while 90 gives index 4, which is out of range and so -1.
    const double sector = static_cast<double>((a + a + 180.0f) / width);
    if (!std::isfinite(sector))
        return -1;
    const double index = std::floor(sector);
    if (index < 0.0 || index >= static_cast<double>(channelCount))
        return -1;
    return static_cast<int>(index);
}

int SoakAzimuth::nurevaAzimuth(int channel, int channelCount, bool *ok)
{
    QList<int> candidates;
    // The bar reports the talker's direction across its front: -90..90.
    for (int azimuth = -90; azimuth <= 90; ++azimuth) {
        if (nurevaChannel(azimuth, channelCount) == channel)
            candidates.append(azimuth);
    }
    // 0 is also a valid azimuth, so only ok tells that no azimuth fits.
    if (ok)
        *ok = !candidates.isEmpty();
    return middle(candidates, 0);
}

int SoakAzimuth::sennheiserChannel(int azimuth, int channelCount)
{
    if (channelCount <= 0)
        return -1;
    const float width = 360.0f / static_cast<float>(channelCount);
    // Half a width centres channel 0 on 0 degrees: with 4 channels, 350 becomes 395, wraps to 35
    // and gives channel 0.
    float a = static_cast<float>(azimuth) + width / 2.0f;
    if (a > 360.0f)
        a = a - 360.0f;
    const double index = std::floor(static_cast<double>(a / width));
    if (index < 0.0 || index >= static_cast<double>(channelCount))
        return -1;
    return static_cast<int>(index);
}

int SoakAzimuth::sennheiserAzimuth(int channel, int channelCount)
{
    QList<int> candidates;
    for (int azimuth = 0; azimuth < 360; ++azimuth) {
        if (sennheiserChannel(azimuth, channelCount) == channel)
            candidates.append(azimuth);
    }
    // Channel 0 has candidates at both ends of the range, with 4 channels 0..44 and 316..359. The
    // middle of that list would be 44, while the circular distance finds 0.
    return closest(candidates, channel * 360.0 / channelCount, 1.0, -1);
}

// An unknown zone gives NaN, which is unequal even to itself, so test for it with std::isnan().
double SoakAzimuth::biampAzimuth(int zone)
{
    // Eight zones of 45 degrees, zone z centred on z * 45.
    if (zone < 0 || zone > 7)
        return std::numeric_limits<double>::quiet_NaN();
    return 45.0 * zone;
}
