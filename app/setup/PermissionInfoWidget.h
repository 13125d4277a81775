#pragma once

#include <QWidget>

// The explanation of the administrator and user badges, so far a stand-in
// the window creates and hides. GUI thread only.
class PermissionInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PermissionInfoWidget(QWidget *parent = nullptr);
};
