#pragma once

#include <QObject>
#include <QString>

class QWebSocketServer;
class WebSocketTransport;

// Hands each new connection of the web channel's WebSocket server to the
// channel as a WebSocketTransport, when the Origin of its handshake is the
// origin of the analytics page (scheme, host and port of the configured
// page address). Every other client, and one without Origin, is closed at
// once and never reaches the channel. Any number of accepted clients.
//
// GUI thread only. Does not own the server.
class WebSocketClientWrapper : public QObject
{
    Q_OBJECT

public:
    WebSocketClientWrapper(QWebSocketServer *server, const QString &allowedOrigin, QObject *parent = nullptr);

    // True when `origin` (as a handshake sends it) has the scheme, host and
    // port of `pageAddress`.
    static bool sameOrigin(const QString &origin, const QString &pageAddress);

signals:
    void clientConnected(WebSocketTransport *client);

private slots:
    void handleNewConnection();

private:
    QWebSocketServer *server;
    QString allowedOrigin;
};
