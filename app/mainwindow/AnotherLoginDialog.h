#pragma once

#include "widgets/ClosingDialog.h"

namespace Ui {
class AnotherLoginDialog;
}

// Tells the user that another user session took the program over; every
// close (OK, the window's own control or Escape) emits emitAnotherLoginOk().
//
// Fixed 450 by 220, modal, titled "Brena Camvox"; each button first clears
// its hover look and then closes the dialog. Created hidden by its owner and
// shown again each time; it keeps no state but its texts. GUI thread only.
class AnotherLoginDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit AnotherLoginDialog(QWidget *parent = nullptr);
    ~AnotherLoginDialog() override;

    void updateString();
    QString messageText() const;

    // The buttons' handlers (connected by the constructor).
    void on_OkButton_clicked();

signals:
    void emitAnotherLoginOk();

protected:
    void closeSteps() override;

private:
    Ui::AnotherLoginDialog *ui;
};
