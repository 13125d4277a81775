/*
 * Accepts local socket connections, collects the decoded texts and writes replies back. Each new
 * connection replaces the current one, and incoming bytes pass through one frame reader whose
 * texts may trigger an acknowledgement and scripted replies. Every reply ends in sendRaw(), which
 * refuses when no client is left.
 */
#include "FakeSettingToolServer.h"

#include <QLocalSocket>

FakeSettingToolServer::FakeSettingToolServer(QObject *parent)
    : QObject(parent)
{
    connect(&server, &QLocalServer::newConnection, this, &FakeSettingToolServer::onNewConnection);
}

FakeSettingToolServer::~FakeSettingToolServer()
{
    close();
}

bool FakeSettingToolServer::listen(const QString &name)
{
    // On Unix a socket file left by a crashed run would make listen() fail.
    QLocalServer::removeServer(name);
    return server.listen(name);
}

void FakeSettingToolServer::onNewConnection()
{
    while (QLocalSocket *next = server.nextPendingConnection()) {
        if (client) {
            client->abort();
            client->deleteLater();
        }
        client = next;
        // A fresh reader keeps half a record from the previous client out of this one's first
        // text.
        reader = FrameReader();
        ++connections;
        connect(next, &QLocalSocket::readyRead, this, &FakeSettingToolServer::onReadyRead);
        emit clientConnected();
    }
}

void FakeSettingToolServer::onReadyRead()
{
    if (!client)
        return;
    reader.append(client->readAll());
    QString text;
    while (reader.next(&text)) {
        received.append(text);
        emit messageReceived(text);
        if (autoAck)
            send(QStringLiteral("CMVX_REP_Ack Message : "));
        // There is no break: every matching script answers, in the order added and after the
        // acknowledgement.
        for (const Script &entry : qAsConst(scripts)) {
            if (text.contains(entry.verb)) {
                for (const QString &reply : entry.replies)
                    send(reply);
            }
        }
    }
}

bool FakeSettingToolServer::send(const QString &text)
{
    return sendRaw(SettingToolFrame::encode(text));
}

bool FakeSettingToolServer::sendRaw(const QByteArray &bytes)
{
    if (!client)
        return false;
    client->write(bytes);
    client->flush();
    return true;
}

void FakeSettingToolServer::dropClient()
{
    if (client) {
        client->disconnectFromServer();
        client->deleteLater();
        client = nullptr;
    }
}

void FakeSettingToolServer::close()
{
    dropClient();
    server.close();
}
