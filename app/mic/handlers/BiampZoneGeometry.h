#pragma once

#include <QPair>

// Azimuth arithmetic of the Parlé zone tracking: the circle around a
// microphone is cut into 8 zones of 45 degrees (zone 0 centred on 0
// degrees), and a report of count zones into count sectors of whole
// degrees.
//
// Azimuths are taken modulo 360 (a negative azimuth counts as azimuth +
// 360); an azimuth that is not a finite number counts as 0.
class BiampZoneGeometry
{
public:
    static constexpr int kZoneCount = 8;

    // The azimuth folded into [0, 360).
    static double normalizedAzimuth(double azimuth);

    // Zone index 0 to 7 of an azimuth: zone k (k = 1 to 7) covers azimuths
    // from 45k - 22.5 up to but not including 45k + 22.5; zone 0 the rest
    // (below 22.5 and from 337.5).
    static int zoneIndex(double azimuth);

    // The sector, among count sectors, that holds the azimuth, as its bounds
    // (lo, hi); false for count of 0 or less or an azimuth in no sector.
    static bool sectorOf(double azimuth, int count, QPair<double, double> &range);

    // Whether an azimuth lies inside a sector (lo, hi): across 0 when
    // lo > hi; never when lo = hi.
    static bool inSector(double azimuth, const QPair<double, double> &range);
};
