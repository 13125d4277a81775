#pragma once

#include <climits>
#include <cmath>
#include <limits>

// Rounding rules and angle factors of the calibration geometry. None of
// these converts to an integer type, so no value that is not finite or lies
// outside the int range is ever converted.
namespace CalibrationMath {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kEighthTurn = 0.7853981633974483; // 45 degrees in radians

// The nearest whole number, halves going towards positive infinity
// (2.5 -> 3, -2.5 -> -2); -0 comes back as 0; not finite stays as it is.
inline double roundHalfUp(double value)
{
    const double down = std::floor(value);
    const double whole = value - down >= 0.5 ? down + 1.0 : down;
    return whole + 0.0;
}

// True when a whole number can be held by an int.
inline bool fitsInt(double whole)
{
    return whole >= double(INT_MIN) && whole <= double(INT_MAX);
}

// A pan, tilt or zoom result: the whole number when it is finite and fits an
// int, otherwise NaN (the caller's "no meaningful result").
inline double wholeOrNaN(double whole)
{
    return std::isfinite(whole) && fitsInt(whole) ? whole + 0.0 : std::numeric_limits<double>::quiet_NaN();
}

} // namespace CalibrationMath
