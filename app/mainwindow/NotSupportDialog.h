#pragma once

#include "widgets/ClosingDialog.h"

namespace Ui {
class NotSupportDialog;
}

// Tells the user that a USB connection is not available (reason -3, the
// default) or that the group limit is reached (reason -2).
//
// Fixed 450 by 220, modal, titled "Brena Camvox"; each button first clears
// its hover look and then closes the dialog. Created hidden by its owner and
// shown again each time; it keeps no state but its texts. GUI thread only.
class NotSupportDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit NotSupportDialog(QWidget *parent = nullptr);
    ~NotSupportDialog() override;

    // Re-translates the form, then shows the text of reason -3 or -2; any
    // other reason keeps the USB text.
    void updateString(int reason);
    QString messageText() const;

    // The buttons' handlers (connected by the constructor).
    void on_button_clicked();

protected:
    void closeSteps() override;

private:
    Ui::NotSupportDialog *ui;
};
