#pragma once

#include "widgets/ClosingDialog.h"

namespace Ui {
class TransferDataDialog;
}
class QCloseEvent;

// The result notice of a settings package export or import: one message
// and one button, chosen by type (0 not a package, 1 package of a newer
// version, 2 import prepared, 3 export failed, 4 exported). Every close, from
// its button or the window's control, emits emitRestartApp() first when the
// type is 2, then emitCloseSubDialog().
//
// Fixed 450 by 220, modal, titled "Brena Camvox". Created hidden without
// parent by the main window, which owns it and sets the type before each
// show. GUI thread only.
class TransferDataDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit TransferDataDialog(QWidget *parent = nullptr);
    ~TransferDataDialog() override;

    // Stores the type; types 0 to 4 set their message and button text, any
    // other leaves the texts as they are.
    void setDialogType(int type);
    int getDialogType() const { return dialogType; }
    // The form's texts again (type 0's message and "OK").
    void updateString();
    QString messageText() const;
    QString buttonText() const;

signals:
    void emitRestartApp();
    void emitCloseSubDialog();

public:
    // The button's handler (connected by the constructor; not a slot, so
    // the form does not connect it a second time by name).
    void on_button_clicked();

protected:
    void closeSteps() override;

private:
    Ui::TransferDataDialog *ui;
    int dialogType = -1;
};
