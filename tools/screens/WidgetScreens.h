#pragma once

#include "foundation/PTZDevice.h"

#include <QList>

class QWidget;

// Builds the screens of the widget kit and the device rows for the
// screenshot tool, filled the way the device list fills its rows. Every
// screen is a new top-level widget that the caller owns. GUI thread only.
class WidgetScreens
{
public:
    // One row to show: a stored group and the states the list gives it.
    struct RowState
    {
        PTZDevice group;
        int cameraState = 0;
        int micState = 0;
        bool priority = false;
        bool actionButton = false;
    };

    // The list of rows at the device list's size (296 x 410) on the panel's
    // colour; `selected` gets the select frame.
    static QWidget *deviceRows(const QList<RowState> &rows, int selected);
    // The kit's widgets side by side on a dark panel.
    static QWidget *widgetKit();
    // The pop-up rows of ConnectTypeComboBox, the second one hovered.
    static QWidget *connectTypeRows();
};
