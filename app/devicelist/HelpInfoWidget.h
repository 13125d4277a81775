#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class HelpInfoWidget;
}

// The "Device Status" legend beside the device list: what the green, gray
// and red camera icons of a row mean, with an OK button that hides it. A
// frameless child panel of its parent, placed at (0, 115) in it; the form's
// two virtual-camera rows stay hidden. GUI thread only; owns its form.
class HelpInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HelpInfoWidget(QWidget *parent = nullptr);
    ~HelpInfoWidget() override;

    // Applies the texts again in the current language.
    void updateString();
    // Hides the legend (the OK button's handler).
    void on_btnOk_clicked();

private:
    std::unique_ptr<Ui::HelpInfoWidget> ui;
};
