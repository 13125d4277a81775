#pragma once

#include "widgets/ClosingDialog.h"

namespace Ui {
class ImportConfirmDialog;
}
class QCloseEvent;

// The warning before a settings package import, and its file chooser.
// Continue closes the dialog and then emits emitImport(); Cancel only
// closes it; every close emits emitCloseSubDialog() first.
//
// Fixed 532 by 332, modal, titled "Brena Camvox". Created hidden without
// parent by the settings dialog, which owns it and shows it for every
// import. GUI thread only.
class ImportConfirmDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit ImportConfirmDialog(QWidget *parent = nullptr);
    ~ImportConfirmDialog() override;

    // The package chosen through PathPicker (".cmvx" files, starting at the
    // Desktop); empty when the choice was cancelled.
    QString getImportFilePath();
    void updateString();
    QString messageText() const;
    // Continue without the button: close, then relay the import.
    void confirm() { on_ContinueButton_clicked(); }

signals:
    void emitImport();
    void emitCloseSubDialog();

public:
    // The buttons' handlers (connected by the constructor; not slots, so the
    // form does not connect them a second time by name).
    void on_ContinueButton_clicked();
    void on_CancelButton_clicked();

protected:
    void closeSteps() override;

private:
    Ui::ImportConfirmDialog *ui;
};
