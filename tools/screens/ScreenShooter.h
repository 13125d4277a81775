#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QWidget;

// Shows one screen at a fixed size, waits until the window system has
// exposed it, grabs it and writes <folder>/<name>.png. A grab that is one
// flat colour counts as blank. Keeps the list of failures for the summary.
// GUI thread only; does not own the widgets it shoots.
class ScreenShooter
{
public:
    explicit ScreenShooter(const QString &folder);

    // False (and a failure recorded) when the screen is missing, not
    // exposed within a few seconds, blank, or the file cannot be written.
    bool shoot(const QString &name, QWidget *screen, const QSize &size);
    // As shoot, but `open` runs once the screen is exposed (a combo box's
    // pop-up, say) and the window system's picture of the screen's place is
    // written, so windows above it (the pop-up) are in the PNG.
    bool shootOpen(const QString &name, QWidget *screen, const QSize &size, const std::function<void()> &open);
    // A screen already on show (a window in the middle of a journey),
    // grabbed at its own size and left shown.
    bool shootShown(const QString &name, QWidget *screen);
    // For a screen that could not even be built.
    void fail(const QString &name, const QString &reason);

    QStringList failures() const { return failed; }
    QStringList written() const { return files; }

private:
    static bool isBlank(const QImage &image);
    bool save(const QString &name, const QImage &image, const QSize &size);

    QString folder;
    QStringList failed;
    QStringList files;
};
