#pragma once

#include <QPoint>
#include <QString>

// Where the Active Position view puts its talker marker and how it colours
// the coordinates. The view is 665 x 456 with the canvas from y 51; the
// microphone sits at (332, 260); the canvas spans 1140 units of x and 694 of
// y. Pure functions; any thread.
class TalkerMarker
{
public:
    TalkerMarker() = delete;

    // A coordinate text as a double: a non-number and "nan" count 0 (a NaN
    // would pass the clamps); infinities stay and are clamped.
    static double readCoordinate(const QString &text);
    // Top-left corner of the 20 x 20 marker for a talker at (x, y).
    static QPoint markerTopLeft(double x, double y);
    // "#196f3d" adjusted, "#ff0000" below the floor, "#b8b8b8" outside the
    // coverage (state not 0), "#00ff66" otherwise.
    static QString colour(bool adjusted, double z, int state);
};
