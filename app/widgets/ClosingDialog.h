#pragma once

#include <QDialog>

// A dialog whose close steps run however it is closed: a button of its own
// that calls close(), the window's close control (a close event from the
// window system), the Escape key and reject() all end in closeEvent, which
// runs closeSteps() once and hides the dialog with the result Rejected.
//
// Without this, Escape (QDialog::reject) hides a dialog without any close
// event, so steps kept in closeEvent (signals to the owner, error labels
// cleared, pop-ups hidden) were skipped. A subclass puts its steps in
// closeSteps() and never overrides closeEvent or reject. Closing such a
// dialog never quits the application.
//
// GUI thread only.
class ClosingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ClosingDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ClosingDialog() override;

public slots:
    // Escape and reject(): the same close as the window's close control.
    void reject() final;

protected:
    // Runs closeSteps(), accepts the close and hides the dialog.
    void closeEvent(QCloseEvent *event) final;
    // What every close of this dialog does, before it hides. Empty here.
    virtual void closeSteps();
};
