// The call seam: the window's calls into the steps of the virtual camera,
// the USB cameras and the camera setting tool are reported here as well.
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowCallSeam.h"

void MainWindow::reportCall(const QString &name, const QVariantList &args)
{
    if (callSeam)
        callSeam->called(name, args);
}

