#pragma once

#include <QWidget>

namespace Ui {
class PermissionInfoWidget;
}

// The balloon that tells a user without administrator rights why some
// features are missing. Frameless, translucent, on top; placed at (610, 36)
// and given the main window as parent by its owner, who also decides when it
// shows. GUI thread only; owns its form.
class PermissionInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PermissionInfoWidget(QWidget *parent = nullptr);
    ~PermissionInfoWidget() override;

    void updateString();

private:
    Ui::PermissionInfoWidget *ui;
};
