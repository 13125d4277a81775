/*
 * Turns widgets into PNG files and collects a reason for each picture that fails. The three ways
 * of shooting differ in how they show the widget and where the pixels come from, but all wait for
 * exposure and end in save(), which alone writes files. No failure throws or stops the run: it
 * returns false and adds a line to the list. Because waiting runs the event loop, timers and
 * network replies of the widget are handled during a shot.
 */
#include "ScreenShooter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kExposeWaitMs = 5000;

// The window handle is null until the widget has a native window, hence the double test. It is
// repeated at the end because the exposure can change during the settling rounds.
bool waitExposed(QWidget *screen)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (screen->windowHandle() && screen->windowHandle()->isExposed())
            break;
    }
    // A few more rounds so layouts, style sheets and first frames settle.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return screen->windowHandle() && screen->windowHandle()->isExposed();
}

} // namespace

ScreenShooter::ScreenShooter(const QString &outFolder)
    : folder(outFolder)
{
    // Creates missing parent folders too. A failure here shows later, when save() cannot write.
    QDir().mkpath(folder);
}

bool ScreenShooter::shoot(const QString &name, QWidget *screen, const QSize &size)
{
    if (!screen) {
        fail(name, QStringLiteral("not built"));
        return false;
    }
    screen->resize(size);
    screen->show();
    const bool exposed = waitExposed(screen);
    const QImage image = screen->grab().toImage();
    // Hidden before the exposure is judged, so a failed shot does not leave its window over the
    // next one.
    screen->hide();
    if (!exposed) {
        fail(name, QStringLiteral("never exposed"));
        return false;
    }
    return save(name, image, size);
}

bool ScreenShooter::shootOpen(const QString &name, QWidget *screen, const QSize &size,
                              const std::function<void()> &open)
{
    if (!screen) {
        fail(name, QStringLiteral("not built"));
        return false;
    }
    screen->resize(size);
    // Moved to the corner so that the whole size fits on the screen, since only visible pixels are
    // captured.
    screen->move(0, 0);
    screen->show();
    const bool exposed = waitExposed(screen);
    open();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked for only now, because the window system may have put the window elsewhere than
    // requested.
    const QPoint origin = screen->mapToGlobal(QPoint(0, 0));
    QImage image;
    // Window 0 stands for the whole screen, so pop-ups are included. Without a screen the image
    // stays null and save() rejects its size.
    if (QScreen *where = screen->screen())
        image = where->grabWindow(0, origin.x(), origin.y(), size.width(), size.height()).toImage();
    screen->hide();
    if (!exposed) {
        fail(name, QStringLiteral("never exposed"));
        return false;
    }
    return save(name, image, size);
}

bool ScreenShooter::shootShown(const QString &name, QWidget *screen)
{
    if (!screen || !screen->isVisible()) {
        fail(name, QStringLiteral("not on show"));
        return false;
    }
    if (!waitExposed(screen)) {
        fail(name, QStringLiteral("never exposed"));
        return false;
    }
    return save(name, screen->grab().toImage(), screen->size());
}

bool ScreenShooter::save(const QString &name, const QImage &image, const QSize &size)
{
    // Sizes are compared in real pixels: at a device pixel ratio of 2 a 400x233 widget gives
    // 800x466 and is refused.
    if (image.size() != size) {
        fail(name, QStringLiteral("grabbed %1x%2").arg(image.width()).arg(image.height()));
        return false;
    }
    if (isBlank(image)) {
        fail(name, QStringLiteral("blank"));
        return false;
    }
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!image.save(file, "PNG")) {
        fail(name, QStringLiteral("cannot write ") + file);
        return false;
    }
    files.append(file);
    return true;
}

void ScreenShooter::fail(const QString &name, const QString &reason)
{
    failed.append(name + QStringLiteral(": ") + reason);
}

// Stops at the first pixel that differs from the corner, so only a flat picture is read in full.
// The null test has to come first, as pixel(0, 0) needs an image.
bool ScreenShooter::isBlank(const QImage &image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}
