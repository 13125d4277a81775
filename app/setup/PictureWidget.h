#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QMouseEvent;

// The microphone icon of the coverage map: 43 x 43 pixels, dragged with the
// mouse without limits. Like the areas it covers the whole map, takes no
// mouse events itself (the dialog hands them on) and paints when its place or
// look changed or when it is exposed, reporting its rectangle (right and
// bottom one beyond its last pixel) and whether the model name is to be shown
// at each painting.
// GUI thread only.
class PictureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PictureWidget(QWidget *parent = nullptr);

    void setSelectedRect(int left, int right, int top, int bottom);
    void setHover(bool hover);
    void setPressed(bool pressed);
    QRect iconRect() const { return rect_; }
    bool isHovered() const { return hovered; }
    bool isPressed() const { return pressed; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

signals:
    void emitUpdateMicDevicePosition(int left, int right, int top, int bottom);
    void emitShowMicModelName(bool isShow);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect rect_{QPoint(0, 0), QPoint(-1, -1)};
    QPoint pressPoint;
    QRect startRect;
    QPoint startPoint;
    QPoint movePoint;
    QPoint releasePoint;
    bool dragging = false;
    bool hovered = false;
    bool pressed = false;
};
