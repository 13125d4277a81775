/*
 * Listens for the server's newConnection signal, takes each waiting socket, compares its origin
 * with the allowed page and passes accepted ones on through clientConnected.
 */
#include "analytics/WebSocketClientWrapper.h"

#include "analytics/WebSocketTransport.h"
#include "foundation/Util.h"

#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

int defaultPort(const QString &scheme)
{
    // Lets an address without a port equal one that spells out its scheme's default, such as https
    // with 443.
    return scheme == QLatin1String("https") ? 443 : 80;
}

} // namespace

WebSocketClientWrapper::WebSocketClientWrapper(QWebSocketServer *server, const QString &allowedOrigin,
                                               QObject *parent)
    : QObject(parent)
    , server(server)
    , allowedOrigin(allowedOrigin)
{
    connect(server, &QWebSocketServer::newConnection, this, &WebSocketClientWrapper::handleNewConnection);
}

bool WebSocketClientWrapper::sameOrigin(const QString &origin, const QString &pageAddress)
{
    const QUrl a(origin, QUrl::StrictMode);
    const QUrl b(pageAddress, QUrl::StrictMode);
    if (!a.isValid() || !b.isValid() || a.host().isEmpty() || a.scheme().isEmpty())
        return false;
    // An origin is only scheme, host and port, so even a trailing slash, which is the path "/",
    // refuses it. The page address may have a path, which is ignored.
    if (!a.path().isEmpty() || a.hasQuery() || a.hasFragment() || !a.userInfo().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(defaultPort(a.scheme())) == b.port(defaultPort(b.scheme()));
}

void WebSocketClientWrapper::handleNewConnection()
{
    // Drains the queue until null, so sockets that arrived together are handled in one call.
    while (QWebSocket *socket = server->nextPendingConnection()) {
        if (!sameOrigin(socket->origin(), allowedOrigin)) {
            Util::writeLog(QStringLiteral("handleNewConnection"),
                           QStringLiteral("refused a web channel client of origin \"%1\"")
                               .arg(socket->origin().left(200)));
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            // Deletion waits for the event loop, as the socket is still in use here.
            socket->deleteLater();
            continue;
        }
        emit clientConnected(new WebSocketTransport(socket));
    }
}
