#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QMouseEvent;

// One coverage area of the coverage map: a numbered rectangle joined by a
// line to the microphone, movable, and resizable by its corner handles while
// selected. It covers the whole map (its coordinates are map coordinates),
// draws only its rectangle and takes no mouse events itself: the map dialog
// hands it the events it received (their map point is the position in the
// dialog less (30, 84)) and sets its states. It paints when something it
// shows changed (its rectangle, a state, the microphone position) or when it
// is exposed, and reports its rectangle at each painting while the program
// has an active window. GUI thread only.
class CoverageWidget : public QWidget
{
    Q_OBJECT

public:
    CoverageWidget(int coverageIdx, QWidget *parent = nullptr);

    // The map point of an event the dialog received.
    static QPoint mapPoint(const QMouseEvent *event);

    void setSelectedRect(int left, int right, int top, int bottom);
    void setVisibleCoverageWidgetCnt(int count);
    void setEditable(bool editable);
    void setMicPressed(bool pressed) { micPressed = pressed; }
    void setHover(bool hover);
    void setMicDevicePosition(QPoint point);
    void clearCoverageMode();
    void enlargeCoverageArea(int dx, int dy, bool left, bool top, bool right, bool bottom);

    QRect area() const { return rect_; }
    bool isEditable() const { return editable; }
    bool isHovered() const { return hovered; }
    int getCornerMode() const { return cornerMode; }
    int getCoverageIdx() const { return coverageIdx; }

    // The dialog's events, handed on.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

signals:
    void emitUpdateCoverageArea(int coverageIdx, int left, int right, int top, int bottom);
    void emitUpdateEditableCorner(int coverageIdx, QRect r1, QRect r2, QRect r3, QRect r4);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawRelationLine(QPainter &painter, QPoint mic);
    void drawNumber(QPainter &painter, QPoint centre);
    QPoint centre() const;
    void report();

    int coverageIdx = 0;
    QRect rect_{QPoint(0, 0), QPoint(-1, -1)};
    QRect handle[4];
    QPoint pressPoint;
    QRect startRect;
    QPoint startPoint;
    QPoint movePoint;
    QPoint releasePoint;
    int cornerMode = -1;
    bool pressedInside = false;
    bool editable = false;
    bool micPressed = false;
    bool hovered = false;
    QPoint micPosition;
    int visibleCount = 0;
};
