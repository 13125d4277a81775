#pragma once

#include <QLabel>

// A label that reports a click when a mouse button goes down (any button),
// and the pointer entering and leaving it. Its own press handling (text
// selection, links) does not run. GUI thread only.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();
    void mouseEnterLabel();
    void mouseLeaveLabel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
