/*
 * Turns mouse events into press and click signals and mirrors the held state in a dynamic property
 * that style sheets can test.
 */
#include "widgets/ClickableWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

ClickableWidget::ClickableWidget(QWidget *parent)
    : QWidget(parent)
{
    setProperty("pressed", false);
}

void ClickableWidget::paintEvent(QPaintEvent *)
{
    // A QWidget subclass does not draw its style sheet background by itself, so the style is asked
    // to here.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ClickableWidget::mousePressEvent(QMouseEvent *)
{
    emit pressed();
    // Set after the signal, so slots called directly by pressed() still see the property as false.
    setPressed(true);
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->pos()))
        emit clicked();
    setPressed(false);
}

void ClickableWidget::enterEvent(QEvent *event)
{
    emit mouseEnterWidget();
    QWidget::enterEvent(event);
}

void ClickableWidget::leaveEvent(QEvent *event)
{
    emit mouseLeaveWidget();
    QWidget::leaveEvent(event);
}

void ClickableWidget::setPressed(bool value)
{
    setProperty("pressed", value);
    // Style-sheet rules that test the property are applied again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
