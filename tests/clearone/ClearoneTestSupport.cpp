/*
 * Lets a test drive the Clearone handlers and a telnet client over real loopback sockets and see
 * what they emit, receive and send. A recorder turns handler signals into short texts in the order
 * of emission, while the link types pass cleaned replies to a handler and start its parsing. The
 * telnet pair joins a client to a local server so that both directions can be checked byte by
 * byte. Waiting means running the event loop until a condition holds. A link uses its handler
 * until the end, so the handler must outlive it.
 */
#include "ClearoneTestSupport.h"

#include "mic/QTelnet.h"
#include "mic/handlers/ClearoneHandler.h"
#include "mic/handlers/ClearoneTcpHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>

namespace ClearoneTest {

namespace {

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. Slots and lambdas fire inside processEvents(), which is how the condition can change.
template<typename Predicate>
bool spinUntil(Predicate done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

const QByteArray kMarker = QByteArrayLiteral("\x01<sync>\x01");

} // namespace

SignalRecorder::SignalRecorder(QObject *handler)
{
    const QMetaObject *meta = handler->metaObject();
    // The leading "2" and "1" are what SIGNAL() and SLOT() put before a signature. A handler
    // without a given signal is skipped, so one recorder fits different handlers, and the direct
    // connection records inside the emit, keeping the order.
    auto hook = [&](const char *signal, const char *slot) {
        if (meta->indexOfSignal(signal) >= 0)
            connect(handler, QByteArray(QByteArray("2") + signal).constData(), this,
                    QByteArray(QByteArray("1") + slot).constData(), Qt::DirectConnection);
    };
    hook("setChannelStateSignal(int,int,QVariant)", "onState(int,int)");
    hook("triggerSignalChannel(int,bool)", "onSignal(int,bool)");
    hook("emitIsSameChannel(bool)", "onSame(bool)");
    hook("emitMicModelReady()", "onModel()");
    hook("emitMicAccountNg()", "onNg()");
    hook("emitClearoneReady()", "onReady()");
    hook("emitMuteAll(bool)", "onMute(bool)");
    hook("triggerInitChannel()", "onInit()");
    hook("emitConsoleLog(QString)", "onConsole(QString)");
}

QStringList SignalRecorder::channelEvents() const
{
    QStringList list;
    for (const QString &event : events) {
        if (event.startsWith(QLatin1String("same:")) || event.startsWith(QLatin1String("state:"))
            || event.startsWith(QLatin1String("signal:")))
            list.append(event);
    }
    return list;
}

void SignalRecorder::onState(int channel, int state)
{
    events.append(QStringLiteral("state:%1:%2").arg(channel).arg(state));
}

void SignalRecorder::onSignal(int channel, bool on)
{
    events.append(QStringLiteral("signal:%1:%2").arg(channel).arg(on ? 1 : 0));
}

void SignalRecorder::onSame(bool same)
{
    events.append(QStringLiteral("same:%1").arg(same ? 1 : 0));
}

TelnetPair::TelnetPair(QObject *parent)
    : QObject(parent)
    , telnet(new QTelnet(this))
{
    connect(telnet, &QTelnet::newData, this, [this](const char *buff, int len) {
        const QByteArray chunk(buff, len);
        chunks.append(chunk);
        data += chunk;
    });
    connect(telnet, &QIODevice::readyRead, this, [this]() { ++readyReads; });
}

TelnetPair::~TelnetPair()
{
    if (peer)
        peer->abort();
    telnet->abort();
}

bool TelnetPair::open()
{
    if (!listener.listen(QHostAddress(QHostAddress::LocalHost), 0))
        return false;
    telnet->connectToHost(QStringLiteral("127.0.0.1"), listener.serverPort());
    // Either end may be ready first, so both are awaited.
    if (!spinUntil([this]() { return listener.hasPendingConnections()
                                      && telnet->state() == QAbstractSocket::ConnectedState; },
                   3000))
        return false;
    peer = listener.nextPendingConnection();
    connect(peer.data(), &QIODevice::readyRead, this, [this]() { received += peer->readAll(); });
    return true;
}

bool TelnetPair::serverWrite(const QByteArray &bytes)
{
    // Taken before writing, so that the readyRead caused by these bytes is counted as new; an
    // earlier one cannot end the wait.
    const int before = readyReads;
    peer->write(bytes);
    peer->flush();
    return spinUntil([this, before]() { return readyReads > before && telnet->bytesAvailable() == 0; },
                     3000);
}

QByteArray TelnetPair::clientOutput()
{
    // The marker goes through the socket itself, behind everything the
    // client wrote before.
    telnet->write(kMarker);
    telnet->flush();
    spinUntil([this]() { return received.contains(kMarker); }, 3000);
    const int at = received.indexOf(kMarker);
    // The text tells a timeout apart from a client that wrote nothing.
    if (at < 0)
        return QByteArray("<no marker>");
    // With "abc" before the marker, "abc" is returned and both are removed, so the next call
    // starts with later output.
    const QByteArray before = received.left(at);
    received.remove(0, at + kMarker.size());
    return before;
}

bool TelnetPair::waitReceived(int n, int timeoutMs)
{
    return spinUntil([this, n]() { return received.size() >= n; }, timeoutMs);
}

TelnetHandlerLink::TelnetHandlerLink(ClearoneHandler *clearone, const QString &name,
                                     const QString &secret)
    : handler(clearone)
    , telnet(new QTelnet(this))
    , user(name)
    , password(secret)
{
    handler->setTelnetSocket(telnet);
    connect(telnet, &QTelnet::newData, this, [this](const char *buff, int len) {
        QByteArray bytes(buff, len);
        // Zeros go first, then line feeds, then the prompt: "=> OK\r\n" becomes "OK\r", as
        // carriage returns stay.
        bytes.replace('\0', QByteArray());
        QString text = QString::fromLocal8Bit(bytes);
        text.remove(QLatin1Char('\n'));
        text.remove(QStringLiteral("=> "));
        texts.append(text);
        handler->setMicAccount(user, password);
        handler->triggerToParserMicReplyData(text);
        static_cast<GetMicObjectHandler *>(handler)->parserMicReplyData();
    });
}

TelnetHandlerLink::~TelnetHandlerLink()
{
    // The handler lets go of the socket before it is closed and then destroyed with this link.
    handler->setTelnetSocket(nullptr);
    telnet->abort();
}

bool TelnetHandlerLink::connectTo(quint16 port)
{
    telnet->connectToHost(QStringLiteral("127.0.0.1"), port);
    return spinUntil([this]() { return telnet->state() == QAbstractSocket::ConnectedState; }, 3000);
}

TcpHandlerLink::TcpHandlerLink(ClearoneTcpHandler *tcpHandler)
    : handler(tcpHandler)
    , socket(new QTcpSocket(this))
{
    handler->setTcpSocket(socket);
    connect(socket, &QIODevice::readyRead, this, [this]() {
        // One readyRead can bring several lines, so reading goes on until nothing is left. An
        // incomplete line is passed on as it is.
        while (socket->bytesAvailable() > 0) {
            const QByteArray line = socket->readLine(64 * 1024);
            if (line.isEmpty())
                break;
            const int nul = line.indexOf('\0');
            const QString text = QString::fromUtf8(nul >= 0 ? line.left(nul) : line);
            texts.append(text);
            handler->triggerToParserMicReplyData(text);
            handler->parserMicReplyData();
        }
    });
}

TcpHandlerLink::~TcpHandlerLink()
{
    handler->stopMicSignal();
    handler->setTcpSocket(nullptr);
    socket->abort();
}

bool TcpHandlerLink::connectTo(quint16 port)
{
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    return spinUntil([this]() { return socket->state() == QAbstractSocket::ConnectedState; }, 3000);
}

// Positions count from 0 but the text from 1: channel 2 gives "3#0" at position 2, and a channel
// not listed gives "0#0". Numbers outside 0 to 127 have no effect.
QList<QString> channelList(const QList<int> &channelsWithPreset)
{
    QList<QString> list;
    for (int channel = 0; channel < 128; ++channel)
        list.append(channelsWithPreset.contains(channel) ? QStringLiteral("%1#0").arg(channel + 1)
                                                         : QStringLiteral("0#0"));
    return list;
}

} // namespace ClearoneTest
