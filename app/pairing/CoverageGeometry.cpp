/*
 * Computes rectangles for the coverage map from the numbers passed in and keeps no state between
 * calls. During a drag, moveArea and resizeArea work from the rectangle at its start plus the
 * total offset, so rounding or clamping in one step does not carry into the next. pullBack works
 * on the records after the drop and shifts the layout as a whole instead of clamping each area.
 */
#include "pairing/CoverageGeometry.h"

#include <algorithm>

QRect CoverageGeometry::defaultArea(int visibleCount, int width, int height)
{
    // Each area already visible moves the next one 20 to the right, so they do not cover each
    // other: on the 540 wide map the first starts at 220, the third at 260.
    const int left = (width - 100) / 2 + 20 * visibleCount;
    const int top = (height - 100) / 2;
    QRect r;
    r.setCoords(left, top, left + 100, top + 100);
    return r;
}

QRect CoverageGeometry::defaultIcon(int width, int height)
{
    QRect r;
    r.setCoords(width / 2 - 21, height / 2 - 25, width / 2 + 21, height / 2 + 17);
    return r;
}

QRect CoverageGeometry::placeIcon(int left, int right, int top, int bottom)
{
    // right and bottom count only in this test; the size is otherwise fixed from left and top.
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
        return defaultIcon();
    QRect r;
    r.setCoords(left, top, left + 42, top + 42);
    return r;
}

QList<QRect> CoverageGeometry::handles(const QRect &a)
{
    auto square = [](int x, int y) {
        QRect r;
        r.setCoords(x - 5, y - 5, x + 4, y + 4);
        return r;
    };
    return {square(a.left(), a.top()), square(a.right(), a.top()), square(a.left(), a.bottom()),
            square(a.right(), a.bottom())};
}

QRect CoverageGeometry::moveArea(const QRect &s, QPoint d, bool withIcon, int width, int height)
{
    int left = s.left() + d.x();
    int right = s.right() + d.x();
    int top = s.top() + d.y();
    int bottom = s.bottom() + d.y();
    if (!withIcon) {
        // Differences of inclusive edges, one less than the pixel size. Each clamp sets one edge
        // and derives the other from these, which keeps the size: with w = 100 on a 540 wide map,
        // a right edge of 550 becomes 535 and left 435.
        const int w = s.right() - s.left();
        const int h = s.bottom() - s.top();
        if (left < 4) {
            left = 3;
            right = 3 + w;
        }
        if (right >= width - 5) {
            right = width - 5;
            left = right - w;
        }
        if (top <= 0) {
            top = 0;
            bottom = h;
        }
        if (bottom >= height - 5) {
            bottom = height - 5;
            top = bottom - h;
        }
    }
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

bool CoverageGeometry::resizeArea(const QRect &s, int dx, int dy, bool left, bool top, bool right, bool bottom,
                                  QRect *current, int width, int height)
{
    if (left) {
        const int v = std::max(s.left() + dx, 0);
        // The side is measured against the start rectangle's opposite edge: with that at 200, a
        // left of 180 is taken and 181 refused. A refusal ends the step, so the edges after it are
        // not tried.
        if (v >= s.right() - (kMinSize - 1))
            return false;
        current->setLeft(v);
    }
    if (top) {
        const int v = std::max(s.top() + dy, 0);
        if (v >= s.bottom() - (kMinSize - 1))
            return false;
        current->setTop(v);
    }
    if (right) {
        const int v = std::min(s.right() + dx, width);
        if (v - (kMinSize - 1) <= s.left())
            return false;
        current->setRight(v);
    }
    if (bottom) {
        const int v = std::min(s.bottom() + dy, height);
        if (v - (kMinSize - 1) <= s.top())
            return false;
        current->setBottom(v);
    }
    return true;
}

CoverageGeometry::Layout CoverageGeometry::pullBack(const Box &icon, const QList<Box> &areas,
                                                    const QList<bool> &visible, int width, int height)
{
    // The largest overhang on each side, zero or negative for left and top, zero or positive for
    // right and bottom. One value per side serves the icon and the areas, so they keep their
    // arrangement.
    int oLeft = std::min(0, icon.left);
    int oRight = std::max(0, icon.right - width);
    int oTop = std::min(0, icon.top);
    int oBottom = std::max(0, icon.bottom - height);
    for (const Box &a : areas) {
        if (a == Box())
            continue;
        oLeft = std::min(oLeft, a.left);
        oRight = std::max(oRight, a.right - width);
        oTop = std::min(oTop, a.top);
        oBottom = std::max(oBottom, a.bottom - height);
    }
    Layout out;
    out.icon = icon;
    out.areas = areas;
    out.iconPlace = QPoint(icon.left, icon.top);
    Box &L = out.icon;
    auto shiftAreas = [&](int dx, int dy) {
        for (int i = 0; i < out.areas.size(); ++i) {
            // value() gives false past the end of the list, so areas without a flag stay put.
            if (!visible.value(i))
                continue;
            out.areas[i].left += dx;
            out.areas[i].right += dx;
            out.areas[i].top += dy;
            out.areas[i].bottom += dy;
        }
    };
    // The branches run in turn on the same record L, so a sideways pull keeps the vertical one
    // before it. Each sets iconPlace anew, and the last to run decides it.
    if (oTop != 0) {
        L.top -= oTop;
        L.bottom -= oTop;
        out.iconPlace = QPoint(L.left, L.top - 6);
        shiftAreas(0, -oTop);
        out.moved = true;
    }
    if (oBottom != 0) {
        L.top -= oBottom;
        L.bottom -= oBottom;
        out.iconPlace = QPoint(L.left, L.top);
        // The extra 6 brings an area that caused the overhang to height - 6, just inside
        // moveArea's limit of height - 5.
        shiftAreas(0, -oBottom - 6);
        out.moved = true;
    }
    if (oLeft != 0) {
        L.left -= oLeft;
        L.right -= oLeft;
        out.iconPlace = QPoint(L.left - 2, L.top);
        // With oLeft = -30 an area at -30 lands on 4, the first left edge moveArea leaves alone.
        shiftAreas(-oLeft + 4, 0);
        out.moved = true;
    }
    if (oRight != 0) {
        L.left -= oRight;
        L.right -= oRight;
        out.iconPlace = QPoint(L.left, L.top);
        shiftAreas(-oRight - 6, 0);
        out.moved = true;
    }
    return out;
}
