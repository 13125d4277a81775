#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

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
    // For a screen that could not even be built.
    void fail(const QString &name, const QString &reason);

    QStringList failures() const { return failed; }
    QStringList written() const { return files; }

private:
    static bool isBlank(const QImage &image);

    QString folder;
    QStringList failed;
    QStringList files;
};
