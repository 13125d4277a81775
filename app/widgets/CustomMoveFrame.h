#pragma once

#include <QFrame>

class QMouseEvent;

// A frame that hands mouse drags to its owner, which moves its window in
// answer: a press with exactly the left button held, every move, and the
// release of the left button are reported with the event itself (valid only
// during the signal). The frame moves nothing. GUI thread only.
class CustomMoveFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CustomMoveFrame(QWidget *parent = nullptr);

signals:
    void framePress(QMouseEvent *event);
    void frameMove(QMouseEvent *event);
    void frameRelease(QMouseEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
