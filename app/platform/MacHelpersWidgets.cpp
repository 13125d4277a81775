// The visibility test of a widget's native window; it needs widgets, so it
// is built into the widgets library.
#include "platform/MacHelpers.h"

#include <QWidget>
#include <QWindow>

#ifdef Q_OS_MACOS
bool macNativeWindowVisible(WId view); // MacHelpersMac.mm
#endif

bool isVisibleMac(QWidget *widget)
{
    if (!widget)
        return false;
    const WId view = widget->winId(); // makes the native window when there is none yet
#ifdef Q_OS_MACOS
    return macNativeWindowVisible(view);
#else
    Q_UNUSED(view)
    const QWindow *handle = widget->window()->windowHandle();
    return handle && handle->isVisible();
#endif
}
