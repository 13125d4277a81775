#include "mainwindow/BrenaSplashScreen.h"

#include <QFont>
#include <QPainter>

BrenaSplashScreen::BrenaSplashScreen(const QPixmap &pixmap)
    : QSplashScreen(pixmap)
{
}

QString BrenaSplashScreen::copyrightText()
{
    return tr("Copyright \u00A9 Brena. All rights reserved.");
}

void BrenaSplashScreen::drawContents(QPainter *painter)
{
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(18);
    painter->setFont(title);
    painter->setPen(QColor(QStringLiteral("#ffffff")));
    painter->drawText(QRect(QPoint(0, 0), QPoint(524, 424)), Qt::AlignCenter, tr("Brena Camvox"));

    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(10);
    painter->setFont(small);
    painter->setPen(QColor(QStringLiteral("#828282")));
    painter->drawText(QRect(QPoint(0, 0), QPoint(524, 479)), Qt::AlignCenter, copyrightText());
}
