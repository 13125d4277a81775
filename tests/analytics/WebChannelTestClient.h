#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QWebSocket>

// A web page's side of the web channel, spoken over a QWebSocket as
// qwebchannel.js does: init, connect to "core".sendText, invoke
// "core".receiveText. Records every sendText argument and every frame that
// is not a protocol answer. Test thread only.
class WebChannelTestClient : public QObject
{
    Q_OBJECT

public:
    // `origin`: the Origin header of the handshake (none when empty).
    explicit WebChannelTestClient(const QString &origin, QObject *parent = nullptr);

    // Connects, initialises the channel and subscribes to sendText; false
    // when any step did not finish within the time.
    bool open(quint16 port, int timeoutMs = 5000);
    // Only the WebSocket handshake; true when the socket got connected.
    bool connectOnly(quint16 port, int timeoutMs = 5000);
    void receiveText(const QString &text);
    void sendRaw(const QString &frame);
    bool isConnected() const;

    QWebSocket socket;
    QStringList texts;     // sendText arguments, in order
    int framesReceived = 0;
    bool closedByPeer = false;

private:
    void onFrame(const QString &frame);
    int nextId = 0;
    int receiveTextMethod = -1;
    int sendTextSignal = -1;
    bool initialised = false;
    int responses = 0;
};
