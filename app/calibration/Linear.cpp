/*
 * Blends the two table entries around x: entries 10 and 20 at x = 0.25 give 12.5, and a whole x
 * reads its own entry twice.
 */
#include "calibration/Linear.h"

#include <cmath>

float linear(const int *values, float x)
{
    const float low = std::floor(x);
    const float fraction = x - low;
    const int lowIndex = static_cast<int>(low);
    const int highIndex = static_cast<int>(std::ceil(x));
    return static_cast<float>(values[lowIndex]) * (1.0f - fraction)
           + static_cast<float>(values[highIndex]) * fraction;
}
