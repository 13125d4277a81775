/*
 * Converts a reported talker position into map pixels with place(), whose hit point areasHolding()
 * then tests against the stored rectangles.
 */
#include "groups/NurevaCoverageGeometry.h"

NurevaCoverageGeometry::Placement NurevaCoverageGeometry::place(int iconLeft, int iconTop, float x, float y)
{
    // Each step rounds to float, as the map's placement was measured with.
    const float left = float(iconLeft + 21);
    const float top = float(570 - iconTop);
    // With iconLeft 0 and x 100, left is 21, the sum is about 166.32 and scales back to about
    // 52.67, so the marker lands at x 77 and the hit point at 87.
    float fx = left * kMapToPosition;
    fx = fx + x;
    fx = kPositionToMap * fx;
    fx = fx + 35.0f;
    fx = fx - 10.0f;
    float fy = top * kMapToPosition;
    fy = fy + y;
    fy = kPositionToMap * fy;
    fy = -fy + 626.0f;
    fy = fy - 10.0f;
    Placement placement;
    placement.marker = QPoint(int(fx), int(fy));
    const float hx = fx + 10.0f;
    const float hy = fy + 10.0f;
    placement.hit = QPoint(int(hx), int(hy));
    return placement;
}

bool NurevaCoverageGeometry::areaContains(const CoverageData &area, const QPoint &point)
{
    // An area with left 0 and right 10 holds columns 35 to 44, ten in all.
    return point.x() >= area.left + 35 && point.x() <= area.right + 34 && point.y() >= area.top + 35
        && point.y() <= area.bottom + 34;
}

QList<int> NurevaCoverageGeometry::areasHolding(const QList<CoverageData> &rows, const QPoint &point)
{
    QList<int> held;
    for (int k = 1; k < rows.size(); ++k) {
        if (areaContains(rows.at(k), point))
            held.append(k - 1);
    }
    return held;
}
