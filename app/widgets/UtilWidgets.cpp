/*
 * Rewrites a dialog's window flags, resets a button's hover state and shifts a point into the
 * active window. Both dialog functions go through applyDialogFlags, and windowFlagChanged adds the
 * step that brings a shown dialog back. A null dialog or button is ignored.
 */
#include "widgets/UtilWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHoverEvent>
#include <QWidget>

namespace {

void applyDialogFlags(QDialog *dialog, bool stayOnTop)
{
    Qt::WindowFlags flags = dialog->windowFlags();
    flags &= ~Qt::WindowContextHelpButtonHint;
    flags &= ~Qt::WindowMinimizeButtonHint;
    flags &= ~Qt::WindowMaximizeButtonHint;
    flags |= Qt::CustomizeWindowHint;
    flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    else
        flags &= ~Qt::WindowStaysOnTopHint;
    // Set in one call from a modified copy, so flags not named above keep their value.
    dialog->setWindowFlags(flags);
    dialog->setModal(true);
}

} // namespace

void UtilWidgets::setDialogAttribute(QDialog *dialog, bool stayOnTop)
{
    if (!dialog)
        return;
    applyDialogFlags(dialog, stayOnTop);
}

void UtilWidgets::windowFlagChanged(QDialog *dialog, bool stayOnTop)
{
    if (!dialog)
        return;
    // Changing window flags hides a shown window, so whether it was shown is
    // taken before the change.
    const bool shown = !dialog->isHidden();
    applyDialogFlags(dialog, stayOnTop);
    if (shown) {
        dialog->hide();
        dialog->show();
    }
}

void UtilWidgets::buttonHoverEvent(QAbstractButton *button)
{
    if (!button)
        return;
    // Cleared before the event goes out, so a repaint it causes no longer sees the pointer over
    // the button.
    button->setAttribute(Qt::WA_UnderMouse, false);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(0, 0), Qt::NoModifier);
    QApplication::sendEvent(button, &leave);
}

QPoint UtilWidgets::getPressPoint(int x, int y)
{
    // Without an active window the point is returned as it came.
    const QWidget *window = QApplication::activeWindow();
    if (!window)
        return QPoint(x, y);
    // With the window at (100, 50), the point (130, 90) becomes (30, 40).
    const QRect geometry = window->geometry();
    return QPoint(x - geometry.left(), y - geometry.top());
}
