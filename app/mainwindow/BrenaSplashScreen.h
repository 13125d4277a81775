#pragma once

#include <QSplashScreen>

// The start-up splash: the start-up picture with the product name and the
// maker's copyright line drawn over it. A null picture is replaced by a
// plain dark one of the picture's size (527 x 336) until the picture is
// part of the resources.
//
// GUI thread only.
class BrenaSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    explicit BrenaSplashScreen(const QPixmap &picture);

protected:
    void drawContents(QPainter *painter) override;
};
