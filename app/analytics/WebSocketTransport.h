#pragma once

#include <QWebChannelAbstractTransport>

class QWebSocket;

// Carries the web channel's messages over one WebSocket: each text frame
// holds one JSON object. A frame that is no JSON object (or larger than
// kMaxMessageBytes) is logged as a warning and dropped; the connection is
// kept. The socket is the transport's parent; when it disconnects the
// transport is deleted later, and deleting the transport schedules the
// socket's deletion. GUI thread only.
class WebSocketTransport : public QWebChannelAbstractTransport
{
    Q_OBJECT

public:
    static constexpr int kMaxMessageBytes = 64 * 1024;

    explicit WebSocketTransport(QWebSocket *socket);
    ~WebSocketTransport() override;

    void sendMessage(const QJsonObject &message) override;

private slots:
    void textMessageReceived(const QString &message);

private:
    QWebSocket *socket;
};
