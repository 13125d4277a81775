/*
 * Paints an image over a normal push button and enlarges the size hint for it.
 */
#include "widgets/ComplexPushButton.h"

#include <QPainter>

ComplexPushButton::ComplexPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

void ComplexPushButton::setPixmap(const QPixmap &value)
{
    pixmap = value;
}

QSize ComplexPushButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    // A base hint of 80 x 24 with a 40 x 30 image gives 120 x 30.
    return QSize(base.width() + pixmap.width(), qMax(base.height(), pixmap.height()));
}

void ComplexPushButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(10, 3, pixmap);
}
