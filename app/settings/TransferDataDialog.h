#pragma once

#include <QDialog>

// The result notice of a settings package export or import, so far a
// stand-in: its type (0 to 4) and the two signals the window connects.
// Closing it emits emitRestartApp() for type 2, then emitCloseSubDialog().
// GUI thread only; created hidden.
class TransferDataDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TransferDataDialog(QWidget *parent = nullptr);

    void setDialogType(int type) { dialogType = type; }
    int getDialogType() const { return dialogType; }
    void updateString() {}

signals:
    void emitRestartApp();
    void emitCloseSubDialog();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int dialogType = 0;
};
