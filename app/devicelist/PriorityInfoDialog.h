#pragma once

#include "widgets/ClosingDialog.h"

#include <memory>

class QSettings;

namespace Ui {
class PriorityInfoDialog;
}

// Explains what the priority group is for, with a "Do not show again" box
// written to Priority/InfoChecked ("1" ticked, "0" not) at every change.
// Every close (OK, the window's button or Escape) emits
// emitHoverChangeAllow(true).
// GUI thread only; owns its form and its settings object on the shared
// settings file.
class PriorityInfoDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit PriorityInfoDialog(QWidget *parent = nullptr);
    ~PriorityInfoDialog() override;

    void updateString();
    void priorityCheckBoxStateChanged(int state);

signals:
    void emitHoverChangeAllow(bool isAllow);

protected:
    void closeSteps() override;

private:
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Ui::PriorityInfoDialog> ui;
};
