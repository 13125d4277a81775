#pragma once

#include <QColor>

class QWidget;

// Whether the desktop blends translucent windows over what lies beneath, and
// the one way a window of the program becomes translucent. An X server
// without a compositing manager shows every clear pixel of a translucent
// window black (round corners, a shield meant to be invisible), so there the
// window is drawn opaque in the colour its owner gives instead. macOS,
// Windows, Wayland and the offscreen platform always blend.
class WindowComposition
{
public:
    // True unless the program runs on an X server whose screen has no
    // compositing manager (no owner of the _NET_WM_CM_S<n> selection).
    static bool isComposited();

    // Translucent when composited; otherwise the window (found by its
    // object name, which must be set) fills its background with opaque.
    // Call before the window is first shown.
    static void makeTranslucent(QWidget *window, const QColor &opaque);

    // Tests choose the answer of isComposited (-1: ask the desktop again).
    static void setCompositedForTests(int composited);
};
