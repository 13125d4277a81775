#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button that also paints an image, its top-left corner at (10, 3),
// over the normal button; without an image it paints and sizes like a plain
// push button. GUI thread only.
class ComplexPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ComplexPushButton(QWidget *parent = nullptr);

    // Drawn at the next repaint.
    void setPixmap(const QPixmap &pixmap);
    QPixmap getPixmap() const { return pixmap; }
    // The button's own hint widened by the image, as tall as the taller.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap pixmap;
};
