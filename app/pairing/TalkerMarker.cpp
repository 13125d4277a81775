/*
 * Scales talker coordinates to view pixels and picks a colour for them.
 */
#include "pairing/TalkerMarker.h"

#include <cmath>

double TalkerMarker::readCoordinate(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || std::isnan(value))
        return 0.0;
    return value;
}

QPoint TalkerMarker::markerTopLeft(double x, double y)
{
    double px = x / 1140.0 * 665.0 + 332.0;
    // The negative divisor turns y upside down: y = 347 gives 57.5, near the top.
    double py = y / -694.0 * 405.0 + 209.0 + 51.0;
    // The clamps hold the marker's centre and keep infinities out of the int conversion below.
    if (px > 665.0)
        px = 665.0;
    if (py > 456.0)
        py = 456.0;
    if (px < 0.0)
        px = 0.0;
    if (py < 51.0)
        py = 51.0;
    return QPoint(int(std::trunc(px - 10.0)), int(std::trunc(py - 10.0)));
}

QString TalkerMarker::colour(bool adjusted, double z, int state)
{
    // The order sets the priority: adjusted hides a negative z, which hides the state.
    if (adjusted)
        return QStringLiteral("#196f3d");
    if (z < 0)
        return QStringLiteral("#ff0000");
    if (state != 0)
        return QStringLiteral("#b8b8b8");
    return QStringLiteral("#00ff66");
}
