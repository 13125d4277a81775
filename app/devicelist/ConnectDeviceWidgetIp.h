#pragma once

#include <QWidget>

// The form that adds a group with a network camera, in the left column of
// the window; so far only the widget the layout animations move. The form's
// fields come later. GUI thread only; the window owns it.
class ConnectDeviceWidgetIp : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectDeviceWidgetIp(QWidget *parent = nullptr);
};
