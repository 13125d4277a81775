/*
 * Drives a web channel server from a test by writing the protocol's JSON frames by hand. The open
 * method sends the set-up frames and waits, while onFrame, called from the socket's signal,
 * updates the state those waits test, so progress depends on the event loop running. The first
 * answer supplies the numeric indices of receiveText and sendText, which later frames carry in
 * place of the names; receiveText therefore needs a successful open first, while sendRaw needs
 * only a connected socket.
 */
#include "WebChannelTestClient.h"

#include "EventLoopWait.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Message types of the web channel protocol.
enum Type { Signal = 1, Init = 3, Idle = 4, InvokeMethod = 6, ConnectToSignal = 7, Response = 10 };

QString frame(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Each entry is a [name, index] pair: in [["a",0],["sendText",5]] the name sendText gives 5. An
// absent name gives -1, which makes open fail.
int indexOf(const QJsonArray &list, const QString &name)
{
    for (const QJsonValue &entry : list) {
        const QJsonArray pair = entry.toArray();
        if (pair.at(0).toString() == name)
            return pair.at(1).toInt();
    }
    return -1;
}

} // namespace

WebChannelTestClient::WebChannelTestClient(const QString &origin, QObject *parent)
    : QObject(parent)
    , socket(origin)
{
    connect(&socket, &QWebSocket::textMessageReceived, this, &WebChannelTestClient::onFrame);
    connect(&socket, &QWebSocket::disconnected, this, [this]() { closedByPeer = true; });
}

bool WebChannelTestClient::connectOnly(quint16 port, int timeoutMs)
{
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    return EventLoopWait::until([this]() { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs);
}

bool WebChannelTestClient::open(quint16 port, int timeoutMs)
{
    if (!connectOnly(port, timeoutMs))
        return false;
    socket.sendTextMessage(frame({{QStringLiteral("type"), Init}, {QStringLiteral("id"), nextId++}}));
    if (!EventLoopWait::until([this]() { return initialised; }, timeoutMs))
        return false;
    socket.sendTextMessage(frame({{QStringLiteral("type"), ConnectToSignal},
                                  {QStringLiteral("object"), QStringLiteral("core")},
                                  {QStringLiteral("signal"), sendTextSignal}}));
    socket.sendTextMessage(frame({{QStringLiteral("type"), Idle}}));
    // The channel answers in order: once a second init is answered, the
    // subscription above is in place.
    const int answered = responses;
    socket.sendTextMessage(frame({{QStringLiteral("type"), Init}, {QStringLiteral("id"), nextId++}}));
    // The first init's answer is already counted, so with answered at 1 this waits until responses
    // reaches 2.
    if (!EventLoopWait::until([this, answered]() { return responses > answered; }, timeoutMs))
        return false;
    // An answer that lacks either member leaves its index at -1, so open can fail even though both
    // inits were answered.
    return sendTextSignal >= 0 && receiveTextMethod >= 0;
}

void WebChannelTestClient::receiveText(const QString &text)
{
    socket.sendTextMessage(frame({{QStringLiteral("type"), InvokeMethod},
                                  {QStringLiteral("object"), QStringLiteral("core")},
                                  {QStringLiteral("method"), receiveTextMethod},
                                  {QStringLiteral("args"), QJsonArray{text}},
                                  {QStringLiteral("id"), nextId++}}));
}

void WebChannelTestClient::sendRaw(const QString &text)
{
    socket.sendTextMessage(text);
}

bool WebChannelTestClient::isConnected() const
{
    return socket.state() == QAbstractSocket::ConnectedState;
}

void WebChannelTestClient::onFrame(const QString &text)
{
    ++framesReceived;
    // Text that does not parse to a JSON object gives an empty object and so type 0, which matches
    // no branch below; it still counts as a received frame.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const int type = message.value(QStringLiteral("type")).toInt();
    if (type == Response)
        ++responses;
    // Only the first answer is read for indices. Later ones, from the second init or from
    // receiveText calls, just raise the count.
    if (type == Response && !initialised) {
        const QJsonObject core = message.value(QStringLiteral("data")).toObject().value(QStringLiteral("core")).toObject();
        receiveTextMethod = indexOf(core.value(QStringLiteral("methods")).toArray(), QStringLiteral("receiveText"));
        sendTextSignal = indexOf(core.value(QStringLiteral("signals")).toArray(), QStringLiteral("sendText"));
        initialised = true;
    } else if (type == Signal && message.value(QStringLiteral("object")).toString() == QLatin1String("core")
               && message.value(QStringLiteral("signal")).toInt() == sendTextSignal) {
        texts.append(message.value(QStringLiteral("args")).toArray().at(0).toString());
    }
}
