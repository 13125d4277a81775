#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>

// The window shell's small rules, kept apart from the widgets: where the
// window and the desktop mini window go, what the close button does, which
// group row is stored at shutdown. Rectangles use Qt's inclusive right()
// and bottom(). Stateless; any thread.
class WindowShellRules
{
public:
    // The highest group row stored as `indexSelected`.
    static constexpr int kLastStoredIndex = 24;

    // The row stored at shutdown: 0 unless 0 <= current <= 24 and below
    // the number of groups.
    static int indexToStore(int current, int groupCount);
    // `CloseButtonBehavior` (absent: 0) compared as text with "1": true
    // asks for confirmation, false minimises.
    static bool closeAsks(const QVariant &stored);
    // Top-left that centres `own` on `screen` (integer halves toward zero).
    static QPoint centred(const QRect &screen, const QRect &own);
    // The mini window's first place: one pixel inside the right edge of the
    // whole screen and one above the bottom of its free area.
    static QPoint miniWindowCorner(const QRect &full, const QRect &available, const QSize &size);
    // Where a dragged mini window goes when the drag ends: x and y below 0
    // become 0; past the last column R of the whole screen x becomes
    // R - width; past the last row B of the free area y becomes B - height.
    // False (and `to` untouched) when it already lies inside.
    static bool pullBack(const QRect &window, const QRect &full, const QRect &available, QPoint *to);
};
