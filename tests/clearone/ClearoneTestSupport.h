#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class ClearoneHandler;
class ClearoneTcpHandler;
class GetMicObjectHandler;
class QTelnet;

namespace ClearoneTest {

// Records a handler's reports, in emission order, as short texts:
//   "same:<0|1>", "state:<channel>:<1|2>", "signal:<channel>:<0|1>",
//   "model", "ng", "ready", "mute:<0|1>", "init", "console:<text>".
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    explicit SignalRecorder(QObject *handler);

    QStringList events;
    // Only the channel reports ("same", "state", "signal").
    QStringList channelEvents() const;
    int count(const QString &event) const { return events.count(event); }
    void clear() { events.clear(); }

private slots:
    void onState(int channel, int state);
    void onSignal(int channel, bool on);
    void onSame(bool same);
    void onModel() { events.append(QStringLiteral("model")); }
    void onNg() { events.append(QStringLiteral("ng")); }
    void onReady() { events.append(QStringLiteral("ready")); }
    void onMute(bool muted) { events.append(QStringLiteral("mute:%1").arg(muted ? 1 : 0)); }
    void onInit() { events.append(QStringLiteral("init")); }
    void onConsole(const QString &text) { events.append(QStringLiteral("console:") + text); }
};

// A telnet client connected to a plain TCP peer on loopback: the test
// writes raw bytes as the server and reads what the client answers.
class TelnetPair : public QObject
{
    Q_OBJECT

public:
    explicit TelnetPair(QObject *parent = nullptr);
    ~TelnetPair() override;

    bool open();
    QTelnet *client() const { return telnet; }
    QTcpSocket *server() const { return peer; }

    // Data handed out by the client's newData, all chunks joined, and each chunk.
    QByteArray data;
    QList<QByteArray> chunks;
    // Bytes the server side received from the client.
    QByteArray received;

    // The server writes bytes; returns once the client has read them.
    bool serverWrite(const QByteArray &bytes);
    // Waits until everything the client wrote so far reached the server
    // (the client sends a marker through the raw socket; it is cut off
    // again). Returns the bytes that arrived before the marker.
    QByteArray clientOutput();
    // Waits until the server has received at least n bytes in total.
    bool waitReceived(int n, int timeoutMs = 3000);

private:
    QTcpServer listener;
    QTelnet *telnet = nullptr;
    QPointer<QTcpSocket> peer;
    int readyReads = 0;
};

// A ClearOne telnet handler on a telnet client, fed as the engine feeds it
// (NUL bytes removed, local 8-bit text, every "\n" and "=> " removed, the
// account handed over before each parse). For tests of the handler against
// the fake without an engine.
class TelnetHandlerLink : public QObject
{
    Q_OBJECT

public:
    TelnetHandlerLink(ClearoneHandler *handler, const QString &user, const QString &password);
    ~TelnetHandlerLink() override;

    bool connectTo(quint16 port);
    QTelnet *client() const { return telnet; }
    QStringList texts;

private:
    ClearoneHandler *handler;
    QTelnet *telnet;
    QString user;
    QString password;
};

// A ClearOne TCP handler on a TCP socket, fed line by line as the engine's
// TCP reader does (a partial line is handed over as it is).
class TcpHandlerLink : public QObject
{
    Q_OBJECT

public:
    explicit TcpHandlerLink(ClearoneTcpHandler *handler);
    ~TcpHandlerLink() override;

    bool connectTo(quint16 port);
    QStringList texts;

private:
    ClearoneTcpHandler *handler;
    QTcpSocket *socket;
};

// Sets the chList of a handler: presets on the given channels only.
QList<QString> channelList(const QList<int> &channelsWithPreset);

} // namespace ClearoneTest
