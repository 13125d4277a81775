/*
 * Turns mouse and pointer events into signals. Presses and releases stop here, while enter and
 * leave events continue to QLabel.
 */
#include "widgets/ClickableLabel.h"

#include <QMouseEvent>

ClickableLabel::ClickableLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    emit clicked();
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Accepting the release keeps it from travelling on to the parent widget.
    event->accept();
}

void ClickableLabel::enterEvent(QEvent *event)
{
    emit mouseEnterLabel();
    QLabel::enterEvent(event);
}

void ClickableLabel::leaveEvent(QEvent *event)
{
    emit mouseLeaveLabel();
    QLabel::leaveEvent(event);
}
