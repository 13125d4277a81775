#pragma once

#include <QPoint>

class QAbstractButton;
class QDialog;

// The dialog and button helpers every window uses: dialog window flags and
// modality, the hover reset of a button, and a screen point made relative to
// the active window. They need widgets, so they live in the GUI library
// beside the program's other helpers in foundation/Util.
class UtilWidgets
{
public:
    UtilWidgets() = delete;

    // Modal, fixed-size, no context-help, minimise or maximise button; on top
    // of other windows when stayOnTop is set.
    static void setDialogAttribute(QDialog *dialog, bool stayOnTop);
    // The same flags on a dialog that may already be shown: a shown dialog
    // stays shown.
    static void windowFlagChanged(QDialog *dialog, bool stayOnTop);
    // Clears the hover look of a button that stays where the pointer left it.
    static void buttonHoverEvent(QAbstractButton *button);
    // (x, y) relative to the active window; unchanged without one.
    static QPoint getPressPoint(int x, int y);
};
