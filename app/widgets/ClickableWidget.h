#pragma once

#include <QWidget>

// A plain widget that paints its style sheet (background, border, radius)
// and reports presses and clicks: pressed() when any button goes down,
// clicked() when it is released inside the widget. While a button is held
// the dynamic property "pressed" is true, so style-sheet rules such as
// [pressed="true"] apply. GUI thread only.
class ClickableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ClickableWidget(QWidget *parent = nullptr);

signals:
    void pressed();
    void clicked();
    void mouseEnterWidget();
    void mouseLeaveWidget();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setPressed(bool pressed);
};
