#include "mainwindow/BrenaSplashScreen.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace {

QPixmap orPlain(const QPixmap &picture)
{
    if (!picture.isNull())
        return picture;
    QPixmap plain(527, 336);
    plain.fill(QColor(40, 40, 40));
    return plain;
}

} // namespace

BrenaSplashScreen::BrenaSplashScreen(const QPixmap &picture)
    : QSplashScreen(orPlain(picture))
{
}

void BrenaSplashScreen::drawContents(QPainter *painter)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    painter->setFont(font);
    painter->setPen(QColor(QStringLiteral("#ffffff")));
    painter->drawText(QRect(QPoint(0, 0), QPoint(524, 424)), Qt::AlignCenter, tr("Brena Camvox"));
    font.setPixelSize(10);
    painter->setFont(font);
    painter->setPen(QColor(QStringLiteral("#828282")));
    painter->drawText(QRect(QPoint(0, 0), QPoint(524, 479)), Qt::AlignCenter,
                      tr("Copyright \u00a9 Brena. All rights reserved."));
}
