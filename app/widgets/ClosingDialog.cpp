#include "widgets/ClosingDialog.h"

#include <QCloseEvent>

ClosingDialog::ClosingDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Closing a dialog never ends the program, also when no other window
    // is shown (the main window may be hidden in the tray).
    setAttribute(Qt::WA_QuitOnClose, false);
}

ClosingDialog::~ClosingDialog() = default;

void ClosingDialog::reject()
{
    close();
}

void ClosingDialog::closeEvent(QCloseEvent *event)
{
    closeSteps();
    event->accept();
    // Hides and reports the result without QDialog's own close handling,
    // which would call reject() and so close() again.
    QDialog::done(QDialog::Rejected);
}

void ClosingDialog::closeSteps()
{
}
