#pragma once

#include <QDialog>

namespace Ui {
class GroupLimitDialog;
}

// Tells the user that all 25 group slots are used.
//
// Fixed 450 by 220, modal, titled "Brena Camvox"; each button first clears
// its hover look and then closes the dialog. Created hidden by its owner and
// shown again each time; it keeps no state but its texts. GUI thread only.
class GroupLimitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GroupLimitDialog(QWidget *parent = nullptr);
    ~GroupLimitDialog() override;

    void updateString();
    QString messageText() const;

    // The buttons' handlers (connected by the constructor).
    void on_OkButton_clicked();

private:
    Ui::GroupLimitDialog *ui;
};
