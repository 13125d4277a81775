/*
 * Reads port settings from the environment and turns them into a camera port override and a
 * connection seam for microphone engines.
 */
#include "mainwindow/EntryLinks.h"

#include "camera/CameraEndpoint.h"
#include "mainwindow/MainWindow.h"
#include "mic/LoopbackMicSeam.h"
#include "mic/SocketTcpConnect.h"
#include "platform/EntryEnvironment.h"

#include <memory>

void EntryLinks::apply(MainWindow &window)
{
    const quint16 httpPort = EntryEnvironment::cameraHttpPort();
    const quint16 httpsPort = EntryEnvironment::cameraHttpsPort();
    // One non-zero port is enough; the other is then passed on as 0.
    if (httpPort != 0 || httpsPort != 0)
        CameraEndpoint::setPortOverride(httpPort, httpsPort);
    const QHash<QString, quint16> micPorts = EntryEnvironment::micPorts();
    if (!micPorts.isEmpty()) {
        std::shared_ptr<const MicConnectionSeam> seam = std::make_shared<LoopbackMicSeam>(micPorts);
        // The lambda holds a share of the seam, which therefore outlives this function.
        window.setSocketSeam([seam](SocketTcpConnect *socket) { socket->setConnectionSeam(seam); });
    }
}
