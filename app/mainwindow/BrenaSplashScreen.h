#pragma once

#include <QSplashScreen>

// The start-up splash: the start-up picture with the product name and the
// maker's copyright line drawn over it (instead of the base class's
// message). Shown and closed by the program's entry. GUI thread only.
class BrenaSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    explicit BrenaSplashScreen(const QPixmap &pixmap);

    // The copyright line as drawn (translated).
    static QString copyrightText();

protected:
    void drawContents(QPainter *painter) override;
};
