#pragma once

#include <QDialog>

namespace Ui {
class CloseConfirmDialog;
}

// Asks before the program exits: OK closes the dialog and then emits
// closeSystemAndResetState(); Cancel or the window's own control close it
// and emit nothing.
//
// Fixed 450 by 220, modal, titled "Brena Camvox"; each button first clears
// its hover look and then closes the dialog. Created hidden by its owner and
// shown again each time; it keeps no state but its texts. GUI thread only.
class CloseConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CloseConfirmDialog(QWidget *parent = nullptr);
    ~CloseConfirmDialog() override;

    void updateString();
    QString messageText() const;

    // The buttons' handlers (connected by the constructor).
    void on_CancelButton_clicked();
    void on_OkButton_clicked();

signals:
    void closeSystemAndResetState();

private:
    Ui::CloseConfirmDialog *ui;
};
