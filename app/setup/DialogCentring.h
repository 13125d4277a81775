#pragma once

class QWidget;

// Moves a window so that its centre is the centre of the primary screen's
// whole area (centres as ((left + right) / 2, (top + bottom) / 2) with the
// inclusive right and bottom). GUI thread only.
class DialogCentring
{
public:
    static void centreOnPrimaryScreen(QWidget *window);
};
