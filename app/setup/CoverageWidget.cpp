/*
 * Paints one numbered coverage rectangle and turns the mouse events handed to it into moves and
 * resizes. A press stores the rectangle and the point where the drag starts; each later move works
 * out the new rectangle from that stored start through CoverageGeometry, and a release ends the
 * drag. The corner handles are refreshed only while painting in the editable state, and the mouse
 * code tests against those last painted. Changes leave through report(), called both from dragging
 * and from painting.
 */
#include "setup/CoverageWidget.h"

#include "pairing/CoverageGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
const QColor kBlue(30, 163, 255);

// Unlike QRect::contains this leaves out the border pixels: with left 10 and right 20, only x from
// 11 to 19 passes. An empty handle never matches.
bool strictlyInside(const QRect &r, QPoint p)
{
    return p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom();
}
} // namespace

CoverageWidget::CoverageWidget(int index, QWidget *parent)
    : QWidget(parent)
    , coverageIdx(index)
{
    for (QRect &h : handle)
        h = QRect(QPoint(0, 0), QPoint(-1, -1));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

// Rounds halves upwards before taking off the map's offset: (130.5, 184.2) becomes (131, 184) and
// then the map point (101, 100).
QPoint CoverageWidget::mapPoint(const QMouseEvent *event)
{
    const QPointF p = event->localPos();
    return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5))) - QPoint(30, 84);
}

void CoverageWidget::setSelectedRect(int left, int right, int top, int bottom)
{
    const QRect before = rect_;
    // The arguments come as left, right, top, bottom, while setCoords wants left, top, right,
    // bottom.
    rect_.setCoords(left, top, right, bottom);
    // Painting reports the rectangle, so a receiver that hands the same one back must not cause
    // another painting.
    if (rect_ != before)
        update();
}

void CoverageWidget::setHover(bool hover)
{
    if (hover == hovered)
        return;
    hovered = hover;
    update();
}

void CoverageWidget::setMicDevicePosition(QPoint point)
{
    if (point == micPosition)
        return;
    micPosition = point;
    update();
}

void CoverageWidget::setVisibleCoverageWidgetCnt(int count)
{
    visibleCount = count;
    // Replaces the present rectangle, using the widget's size at this moment. The count is kept
    // because paintEvent may need to build the default area again.
    rect_ = CoverageGeometry::defaultArea(count, width(), height());
    show();
    update();
}

void CoverageWidget::setEditable(bool value)
{
    // update() only schedules a painting, which happens later and sees the new value.
    update();
    editable = value;
}

void CoverageWidget::clearCoverageMode()
{
    cornerMode = -1;
    pressedInside = false;
    editable = false;
    micPressed = false;
    update();
}

// Counts the inclusive edges as a full width, so for left 10 and right 19 it gives 15, where
// QRect::center gives 14.
QPoint CoverageWidget::centre() const
{
    return QPoint(rect_.left() + (rect_.right() - rect_.left() + 1) / 2,
                  rect_.top() + (rect_.bottom() - rect_.top() + 1) / 2);
}

void CoverageWidget::report()
{
    emit emitUpdateCoverageArea(coverageIdx, rect_.left(), rect_.right(), rect_.top(), rect_.bottom());
}

void CoverageWidget::paintEvent(QPaintEvent *)
{
    // An empty or inverted rectangle, as after construction, is replaced by the default area
    // before anything is drawn or reported.
    if (rect_.left() > rect_.right() || rect_.top() > rect_.bottom())
        rect_ = CoverageGeometry::defaultArea(visibleCount, width(), height());
    if (QApplication::activeWindow())
        report();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Drawn first, so that the rectangle's fill and the number lie over the end of the line.
    drawRelationLine(painter, micPosition);
    const QPoint c = centre();
    if (editable) {
        painter.setPen(QPen(kBlue, 2));
        painter.setBrush(QColor(30, 163, 255, 150));
        painter.drawRect(QRect(rect_.left(), rect_.top(), rect_.width(), rect_.height()));
        drawNumber(painter, c);
        const QList<QRect> h = CoverageGeometry::handles(rect_);
        for (int i = 0; i < 4; ++i)
            handle[i] = h.at(i);
        emit emitUpdateEditableCorner(coverageIdx, handle[0], handle[1], handle[2], handle[3]);
        painter.setPen(QPen(kBlue, 2));
        painter.setBrush(Qt::white);
        for (const QRect &r : handle)
            painter.drawRect(r);
    } else {
        painter.setPen(QPen(kBlue, 1));
        painter.setBrush(hovered ? QColor(192, 192, 192, 80) : QColor(192, 192, 192, 20));
        painter.drawRoundedRect(QRect(rect_.left(), rect_.top(), rect_.right() - rect_.left() + 1,
                                      rect_.bottom() - rect_.top() + 1),
                                5, 5);
        drawNumber(painter, c);
    }
}

void CoverageWidget::drawRelationLine(QPainter &painter, QPoint mic)
{
    painter.save();
    painter.setPen(QPen(editable || hovered ? QColor(Qt::white) : QColor(0xa0, 0xa0, 0xa4), 2));
    painter.drawLine(mic, centre());
    painter.restore();
}

void CoverageWidget::drawNumber(QPainter &painter, QPoint c)
{
    painter.save();
    QFont font(QStringLiteral("Arial"), 18);
    font.setWeight(75);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The point is the left end of the text's baseline, so the fixed offset brings the number near
    // the centre. Index 0 is shown as 1.
    painter.drawText(QPoint(c.x() - 8, c.y() + 7), QString::number(coverageIdx + 1));
    painter.restore();
}

void CoverageWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = mapPoint(event);
    cornerMode = -1;
    pressPoint = p;
    bool hit = rect_.contains(p);
    for (const QRect &h : handle)
        hit = hit || h.contains(p);
    if (hit) {
        pressedInside = true;
        startRect = rect_;
        startPoint = p;
    } else {
        pressedInside = false;
        // While the microphone is dragged, an area moves even if the press missed it, so it needs
        // a start too. setMicPressed(true) must therefore come before the press is handed on.
        if (micPressed) {
            startRect = rect_;
            startPoint = p;
        }
    }
}

void CoverageWidget::mouseMoveEvent(QMouseEvent *event)
{
    update();
    // A drag of the microphone is enough by itself; otherwise the area must be editable and the
    // press must have hit it.
    if (!(editable || micPressed) || !(pressedInside || micPressed))
        return;
    // movePoint is still the point of the last accepted move. A resize goes on only once painting
    // has brought the handle to that point.
    if (cornerMode >= 1 && cornerMode <= 4 && !strictlyInside(handle[cornerMode - 1], movePoint))
        return;
    if (rect_.left() >= rect_.right() || rect_.top() >= rect_.bottom())
        return;
    const QPoint p = mapPoint(event);
    movePoint = p;
    // Measured from the press and applied to startRect, so the steps do not add up: a press at
    // (100, 100) and a move to (110, 95) give (10, -5), however many events lie between.
    const QPoint d = p - startPoint;
    int m = cornerMode;
    // Corner n resizes: 1 left+top, 2 top+right, 3 left+bottom, 4 right+bottom.
    const bool edges[4][4] = {{true, true, false, false}, {false, true, true, false},
                              {true, false, false, true}, {false, false, true, true}};
    for (int n = 1; n <= 4; ++n) {
        // A corner takes over once the point is inside its handle, even if the drag began in the
        // middle of the area; m == n then keeps it.
        if (strictlyInside(handle[n - 1], p) || m == n) {
            const bool *e = edges[n - 1];
            enlargeCoverageArea(d.x(), d.y(), e[0], e[1], e[2], e[3]);
            cornerMode = n;
            m = n;
        }
    }
    // The corner has dealt with this event, so the area is not moved as well.
    if (m > 0)
        return;
    const QRect before = rect_;
    rect_ = CoverageGeometry::moveArea(startRect, d, micPressed, width(), height());
    if (rect_ != before)
        update();
    report();
}

void CoverageWidget::enlargeCoverageArea(int dx, int dy, bool left, bool top, bool right, bool bottom)
{
    if (!editable)
        return;
    const QRect before = rect_;
    // Works from startRect, so a press must have stored it before this is called.
    const bool resized =
        CoverageGeometry::resizeArea(startRect, dx, dy, left, top, right, bottom, &rect_, width(), height());
    if (rect_ != before)
        update();
    if (resized)
        report();
}

void CoverageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // micPressed stays set until setMicPressed(false) or clearCoverageMode() clears it.
    pressedInside = false;
    cornerMode = -1;
    releasePoint = mapPoint(event);
}
