/*
 * Centres a window by subtracting its own centre from the screen's; without a window or a screen
 * it does nothing.
 */
#include "setup/DialogCentring.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void DialogCentring::centreOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    const QRect area = screen->geometry();
    const QRect own = window->rect();
    window->move(area.center() - own.center());
}
