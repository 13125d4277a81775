// One instance per user account: the check a new start makes, the server
// that answers it and the window's answer (it comes to the front).
#include "mainwindow/MainWindow.h"

#include "foundation/Util.h"
#include "platform/SingleInstancePlace.h"

#include <QLocalServer>
#include <QLocalSocket>

// Lets a second start find the first one through a local socket whose name both sides take from
// SingleInstancePlace. The new start only connects and closes again; no data is sent, as the
// connection itself is the message. In the running window, startSingleInstanceServer listens and
// instanceSocketConnected answers by bringing the window to the front.
bool MainWindow::isSingleInstanceRunning()
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstancePlace::serverName(), QIODevice::ReadWrite);
    const bool running = socket.isOpen();
    socket.close();
    return running;
}

void MainWindow::startSingleInstanceServer()
{
    closeSingleInstanceServer();
    SingleInstancePlace::prepare();
    singleInstanceServer = new QLocalServer(this);
    // The access option has to be set before listen, since it is applied when the socket is
    // created.
    singleInstanceServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (singleInstanceServer->listen(SingleInstancePlace::serverName())) {
        connect(singleInstanceServer, &QLocalServer::newConnection, this, &MainWindow::instanceSocketConnected);
        return;
    }
    Util::writeLog(QStringLiteral("startSingleInstanceServer"),
                   QStringLiteral("Unable to start the single instance server error: %1")
                       .arg(singleInstanceServer->errorString()));
}

void MainWindow::closeSingleInstanceServer()
{
    if (!singleInstanceServer)
        return;
    singleInstanceServer->close();
    singleInstanceServer->deleteLater();
    singleInstanceServer = nullptr;
}

void MainWindow::instanceSocketConnected()
{
    if (!singleInstanceServer)
        return;
    QLocalSocket *socket = singleInstanceServer->nextPendingConnection();
    if (socket) {
        // Connected before the disconnect below, which may emit the signal at once; otherwise the
        // socket would stay until its server is destroyed.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
    }
    if (isHidden())
        show();
    else
        showNormal();
    raise();
    activateWindow();
    // Replaces the whole state, so minimized, maximized and full-screen flags are dropped too.
    setWindowState(Qt::WindowActive);
}
