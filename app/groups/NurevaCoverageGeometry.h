#pragma once

#include "foundation/CoverageData.h"

#include <QList>
#include <QPoint>

// Turns a talker position a Nureva bar reports into the coverage map's
// marker and hit point, and finds the coverage areas that hold the hit
// point. The arithmetic is single precision in a fixed order (the map's
// placement depends on the rounding). Stateless; any thread.
class NurevaCoverageGeometry
{
public:
    // Map pixels to the bar's position units, and back.
    static constexpr float kMapToPosition = 3.1578948f;
    static constexpr float kPositionToMap = 0.31666666f;

    struct Placement
    {
        QPoint marker; // where the talker marker's corner goes
        QPoint hit;    // the point tested against the areas
    };

    // The microphone icon's row gives `iconLeft` and `iconTop`; (x, y) is the
    // reported position.
    static Placement place(int iconLeft, int iconTop, float x, float y);
    // An area's rectangle runs from (left + 35, top + 35) to (right + 34,
    // bottom + 34), both corners inside.
    static bool areaContains(const CoverageData &area, const QPoint &point);
    // The indexes (0 based) of every area of rows[1..] holding the point;
    // rows[0] is the microphone icon.
    static QList<int> areasHolding(const QList<CoverageData> &rows, const QPoint &point);
};
