/*
 * Picks a translucent or a solid window background by whether the desktop blends. A value set for
 * tests comes before the platform check, and only xcb in a build with X11Extras is really queried.
 */
#include "widgets/WindowComposition.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(CAMVOX_HAVE_X11EXTRAS)
#include <QX11Info>
#endif

namespace {

// -1 asks the desktop, 1 answers true, 0 answers false.
int compositedForTests = -1;

} // namespace

bool WindowComposition::isComposited()
{
    if (compositedForTests >= 0)
        return compositedForTests == 1;
#if defined(CAMVOX_HAVE_X11EXTRAS)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QX11Info::isCompositingManagerRunning();
#endif
    return true;
}

void WindowComposition::makeTranslucent(QWidget *window, const QColor &opaque)
{
    if (!window)
        return;
    if (isComposited()) {
        window->setAttribute(Qt::WA_TranslucentBackground, true);
        return;
    }
    // opaque.name() has the form #rrggbb without alpha, so the fill is solid even for a
    // half-transparent colour.
    window->setAttribute(Qt::WA_TranslucentBackground, false);
    // Appended last, so it wins over the form's own rule for the same name.
    window->setStyleSheet(window->styleSheet()
                          + QStringLiteral("QWidget#%1{background-color:%2;}")
                                .arg(window->objectName(), opaque.name()));
}

void WindowComposition::setCompositedForTests(int composited)
{
    compositedForTests = composited;
}
