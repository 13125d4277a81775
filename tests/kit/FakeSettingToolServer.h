#pragma once

#include "camera/SettingToolFrame.h"

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalSocket;

// A stand-in for the camera setting tool's local server "CamvoxServer":
// takes one client at a time, decodes its version-16 QString records into
// `received`, answers each received text that matches a scripted verb with
// the scripted replies, and sends replies on demand.
//
// On Unix the server name lies in the temporary folder: the test sets its
// own TMPDIR before the server and the link exist. GUI thread; owned by the
// test.
class FakeSettingToolServer : public QObject
{
    Q_OBJECT

public:
    explicit FakeSettingToolServer(QObject *parent = nullptr);
    ~FakeSettingToolServer() override;

    bool listen(const QString &name = QStringLiteral("CamvoxServer"));
    QString fullServerName() const { return server.fullServerName(); }
    bool hasClient() const { return !client.isNull(); }
    // Sends texts as version-16 records (false without a client).
    bool send(const QString &text);
    bool sendRaw(const QByteArray &bytes);
    // A received text containing `verb` is answered with `replies`.
    void script(const QString &verb, const QStringList &replies) { scripts.append({verb, replies}); }
    // Acknowledge every received message with "CMVX_REP_Ack Message : ".
    void setAutoAck(bool on) { autoAck = on; }
    void dropClient();
    void close();

    QStringList received;
    int connections = 0;

signals:
    void clientConnected();
    void messageReceived(QString text);

private:
    void onNewConnection();
    void onReadyRead();

    struct Script
    {
        QString verb;
        QStringList replies;
    };
    QLocalServer server;
    QPointer<QLocalSocket> client;
    FrameReader reader;
    QList<Script> scripts;
    bool autoAck = false;
};
