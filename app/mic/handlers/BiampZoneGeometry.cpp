/*
 * Folds azimuths onto one turn and maps them to a fixed zone or to one of count equal sectors.
 * sectorOf gives bounds that inSector can test, with the lower bound outside and the upper one
 * inside.
 */
#include "mic/handlers/BiampZoneGeometry.h"

#include <cmath>

double BiampZoneGeometry::normalizedAzimuth(double azimuth)
{
    if (!std::isfinite(azimuth))
        return 0.0;
    // fmod keeps the sign: -370 gives -10, which becomes 350.
    double a = std::fmod(azimuth, 360.0);
    if (a < 0.0)
        a += 360.0;
    // A tiny negative value plus 360 can round to exactly 360.
    if (a >= 360.0)
        a = 0.0;
    return a;
}

int BiampZoneGeometry::zoneIndex(double azimuth)
{
    // The zone width in single precision (exactly 45), widened to double.
    const double width = static_cast<double>(360.0f / static_cast<float>(kZoneCount));
    // The half-width shift centres zone 0 on 0: azimuth 30 becomes 52.5, which is zone 1.
    double centred = normalizedAzimuth(azimuth) + width * 0.5;
    if (centred > 360.0)
        centred -= 360.0;
    // 337.5 gives exactly 360, the first zone of the next turn: zone 0.
    const int index = static_cast<int>(std::floor(centred / width));
    return ((index % kZoneCount) + kZoneCount) % kZoneCount;
}

bool BiampZoneGeometry::sectorOf(double azimuth, int count, QPair<double, double> &range)
{
    if (count <= 0)
        return false;
    if (count == 1) {
        range = qMakePair(0.0, 360.0);
        return true;
    }
    const double a = normalizedAzimuth(azimuth);
    // Whole degrees can leave a gap: 7 sectors get width 51 and half 25, so azimuths above 331 up
    // to 335 belong to none.
    const int width = 360 / count;
    const int half = width / 2;
    if (a <= half || a > 360 - half) {
        range = qMakePair(double(360 - half), double(half));
        return true;
    }
    if (width <= 0)
        return false;
    // Sector k (k = 1 to count - 1) is (half + width * (k - 1), half + width * k].
    const int k = static_cast<int>(std::ceil((a - half) / width));
    if (k < 1 || k > count - 1)
        return false;
    range = qMakePair(double(half + width * (k - 1)), double(half + width * k));
    return true;
}

bool BiampZoneGeometry::inSector(double azimuth, const QPair<double, double> &range)
{
    const double a = normalizedAzimuth(azimuth);
    const double lo = range.first;
    const double hi = range.second;
    // Bounds (315, 45) hold 350 and 45 but not 315.
    if (lo > hi)
        return a > lo || a <= hi;
    if (lo < hi)
        return lo < a && a <= hi;
    return false;
}
