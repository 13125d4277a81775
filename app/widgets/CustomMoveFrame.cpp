/*
 * Passes mouse events on as signals and keeps no drag state.
 */
#include "widgets/CustomMoveFrame.h"

#include <QMouseEvent>

CustomMoveFrame::CustomMoveFrame(QWidget *parent)
    : QFrame(parent)
{
}

void CustomMoveFrame::mousePressEvent(QMouseEvent *event)
{
    // buttons() holds all buttons down, so a left press while the right one is held is not
    // reported.
    if (event->buttons() == Qt::LeftButton)
        emit framePress(event);
}

void CustomMoveFrame::mouseMoveEvent(QMouseEvent *event)
{
    emit frameMove(event);
}

void CustomMoveFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit frameRelease(event);
}
