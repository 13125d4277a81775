/*
 * Paints the microphone icon and moves it while it is dragged. A press inside the icon stores its
 * rectangle and the press point, each move places the icon relative to these two, and the next
 * paint draws it and reports its place by signal. Hover and pressed state only choose the picture;
 * a press does not set the pressed state here, but a release clears it.
 */
#include "setup/PictureWidget.h"

#include "pairing/CoverageGeometry.h"
#include "setup/CoverageWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

PictureWidget::PictureWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void PictureWidget::setSelectedRect(int left, int right, int top, int bottom)
{
    const QRect before = rect_;
    // Four zeros ask for the default place, computed from the widget's current size.
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
        rect_ = CoverageGeometry::defaultIcon(width(), height());
    else
        rect_ = CoverageGeometry::placeIcon(left, right, top, bottom);
    if (rect_ != before)
        update();
}

void PictureWidget::setHover(bool hover)
{
    if (hover == hovered)
        return;
    hovered = hover;
    update();
}

void PictureWidget::setPressed(bool value)
{
    if (value == pressed)
        return;
    pressed = value;
    update();
}

void PictureWidget::paintEvent(QPaintEvent *)
{
    // The rectangle starts out empty, so an icon that was never placed gets its default place at
    // the first paint, when the size is known.
    if (rect_.right() < rect_.left() || rect_.bottom() < rect_.top())
        rect_ = CoverageGeometry::defaultIcon(width(), height());
    const char *image = pressed ? ":/resource/Nureva_HDL410_dw.png"
                                : (hovered ? ":/resource/Nureva_HDL410_on.png" : ":/resource/Nureva_HDL410.png");
    emit emitShowMicModelName(hovered && !pressed);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // QRect's right and bottom are the last pixels inside, hence the plus one: 10 to 52 is 43
    // wide.
    painter.drawPixmap(QRect(rect_.left(), rect_.top(), rect_.right() - rect_.left() + 1,
                             rect_.bottom() - rect_.top() + 1),
                       QPixmap(QLatin1String(image)));
    emit emitUpdateMicDevicePosition(rect_.left(), rect_.right() + 1, rect_.top(), rect_.bottom() + 1);
}

void PictureWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = CoverageWidget::mapPoint(event);
    pressPoint = p;
    if (rect_.contains(p)) {
        startRect = rect_;
        startPoint = p;
        dragging = true;
    } else {
        dragging = false;
    }
}

void PictureWidget::mouseMoveEvent(QMouseEvent *event)
{
    update();
    const QPoint p = CoverageWidget::mapPoint(event);
    movePoint = p;
    if (!dragging)
        return;
    // Measured from the start of the drag, so no error builds up: an icon at (100, 50), gripped at
    // (110, 60) and moved to (130, 55), lands at (120, 45).
    const QPoint topLeft = startRect.topLeft() + (p - startPoint);
    const QRect before = rect_;
    rect_.setCoords(topLeft.x(), topLeft.y(), topLeft.x() + 42, topLeft.y() + 42);
    if (rect_ != before)
        update();
}

void PictureWidget::mouseReleaseEvent(QMouseEvent *event)
{
    setPressed(false);
    dragging = false;
    releasePoint = CoverageWidget::mapPoint(event);
}
