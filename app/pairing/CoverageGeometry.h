#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// The geometry of the coverage map that needs no widgets: default places,
// the move clamps and the corner resize of an area, the icon's place and the
// pull-back of the whole layout inside the map after the icon is dropped.
// Map coordinates; an area's right and bottom are its last pixel, the icon
// record's lie one beyond. Pure functions; any thread.
class CoverageGeometry
{
public:
    CoverageGeometry() = delete;

    static constexpr int kMapWidth = 540;
    static constexpr int kMapHeight = 536;
    static constexpr int kMinSize = 20;

    // A rectangle as the records hold it.
    struct Box
    {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        bool inUse() const { return left < right && top < bottom; }
        bool contains(QPoint p) const { return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom; }
        bool operator==(const Box &o) const
        {
            return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
        }
    };

    // Area n-th of the visible ones: 100 x 100 (101 pixels) near the centre.
    static QRect defaultArea(int visibleCount, int width = kMapWidth, int height = kMapHeight);
    // The icon's default place, (249, 243) to (291, 285) on the map.
    static QRect defaultIcon(int width = kMapWidth, int height = kMapHeight);
    // The icon placed at (left, top): 43 x 43; all four zero: the default.
    static QRect placeIcon(int left, int right, int top, int bottom);
    // The four 10 x 10 corner handles of an area: top left, top right,
    // bottom left, bottom right.
    static QList<QRect> handles(const QRect &area);
    // A whole area moved by d from startRect: held inside the map (left 3,
    // top 0, right width - 5, bottom height - 5) unless it moves with the
    // icon; the size never changes.
    static QRect moveArea(const QRect &startRect, QPoint d, bool withIcon, int width = kMapWidth,
                          int height = kMapHeight);
    // One resize step of the chosen edges from startRect by (dx, dy),
    // starting from `current`: edges held at the map, a side shorter than
    // 20 refused (edges already set stay). Returns true when every chosen
    // edge took its value (the step is reported).
    static bool resizeArea(const QRect &startRect, int dx, int dy, bool left, bool top, bool right, bool bottom,
                           QRect *current, int width = kMapWidth, int height = kMapHeight);

    // The layout after the icon was dropped: the icon record and every
    // visible area pulled back inside the map. `areas` holds the eight
    // records; only the `visible` ones move. iconPlace is where the icon's
    // top-left corner goes.
    struct Layout
    {
        Box icon;
        QList<Box> areas;
        QPoint iconPlace;
        bool moved = false;
    };
    static Layout pullBack(const Box &icon, const QList<Box> &areas, const QList<bool> &visible,
                           int width = kMapWidth, int height = kMapHeight);
};
