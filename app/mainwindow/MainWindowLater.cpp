// Steps of the virtual camera, the USB cameras and the camera setting tool
// that the dispatch already calls. They do nothing yet; the call seam sees
// each call.
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowCallSeam.h"

void MainWindow::reportCall(const QString &name, const QVariantList &args)
{
    if (callSeam)
        callSeam->called(name, args);
}
