/*
 * Computes window positions and the choices made at closing from plain values alone, so each
 * result depends only on the arguments.
 */
#include "groups/WindowShellRules.h"

#include <QString>

int WindowShellRules::indexToStore(int current, int groupCount)
{
    if (current < 0 || current > kLastStoredIndex || current >= groupCount)
        return 0;
    return current;
}

bool WindowShellRules::closeAsks(const QVariant &stored)
{
    // Comparing as text treats a stored integer 1 and a stored string "1" alike.
    return (stored.isValid() ? stored : QVariant(0)).toString() == QLatin1String("1");
}

QPoint WindowShellRules::centred(const QRect &screen, const QRect &own)
{
    // On a 1920 wide screen starting at 0, a 450 wide window gets x = 1919 / 2 - 449 / 2 = 959 -
    // 224 = 735.
    return QPoint((screen.left() + screen.right()) / 2 - (own.right() - own.left()) / 2,
                  (screen.top() + screen.bottom()) / 2 - (own.bottom() - own.top()) / 2);
}

QPoint WindowShellRules::miniWindowCorner(const QRect &full, const QRect &available, const QSize &size)
{
    return QPoint(full.right() - size.width(), available.bottom() - size.height());
}

bool WindowShellRules::pullBack(const QRect &window, const QRect &full, const QRect &available, QPoint *to)
{
    int x = window.x();
    int y = window.y();
    bool changed = false;
    if (x < 0) {
        x = 0;
        changed = true;
    }
    if (y < 0) {
        y = 0;
        changed = true;
    }
    const int lastColumn = full.left() + full.width() - 1;
    // With a last column of 1919, a 300 wide window at x 1700 would reach 2000 and moves to 1619.
    // There the sum equals the limit, so a second call leaves it alone.
    if (x + window.width() > lastColumn) {
        x = lastColumn - window.width();
        changed = true;
    }
    const int lastRow = available.bottom();
    if (y + window.height() > lastRow) {
        y = lastRow - window.height();
        changed = true;
    }
    if (changed && to)
        *to = QPoint(x, y);
    return changed;
}
