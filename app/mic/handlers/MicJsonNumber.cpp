/*
 * Converts values from device replies into numbers and ring sectors, checking type, finiteness and
 * range before a result is handed out. azimuthSector only turns the angle into a sector position
 * and leaves the bounds check to sectorIndex.
 */
#include "mic/handlers/MicJsonNumber.h"

#include <cmath>
#include <limits>

namespace MicJsonNumber {

int wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number)
        return 0;
    // Must come before the cast, since converting an out-of-range double to int is undefined
    // behaviour.
    if (number < static_cast<double>(std::numeric_limits<int>::min())
        || number > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(number);
}

bool decimal(const QJsonValue &value, double *out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return false;
    *out = number;
    return true;
}

bool decimalText(const QString &text, double *out)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    *out = number;
    return true;
}

int sectorIndex(double value, int count)
{
    if (count <= 0 || !std::isfinite(value))
        return -1;
    const double index = std::floor(value);
    if (index < 0.0 || index >= static_cast<double>(count))
        return -1;
    return static_cast<int>(index);
}

int azimuthSector(float azimuth, int count)
{
    if (count <= 0)
        return -1;
    const float width = 360.0f / static_cast<float>(count);
    float a = azimuth + width / 2.0f;
    // With 8 sectors of 45 degrees, 350 becomes 372.5, wraps to 12.5 and so falls in sector 0.
    if (a > 360.0f)
        a = a - 360.0f;
    return sectorIndex(static_cast<double>(a / width), count);
}

} // namespace MicJsonNumber
