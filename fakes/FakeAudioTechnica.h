#pragma once

#include "FakeMicServer.h"

#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringList>

class QUdpSocket;

// A fake Audio-Technica conference system on its TCP command port, with its
// multicast level data, for tests and by hand.
//
// Commands are texts ended by a carriage return; every command received is
// kept exactly (trailing blanks included), also when it arrives split over
// several reads. Answers:
//   g_permission ...  -> g_permission A 0000 00 "<model>",1
//   gperm ...         -> gperm NAK 0000 00
//   g_mute ...        -> g_mute A 0000 00 <0|1>
//   g_network ...     -> the network answer naming the multicast group and
//                        port (fields 9 and 10)
//   gnetw ...         -> gnetw NAK 0000 00
// Multicast datagrams leave through the loopback interface from a chosen
// loopback address (127.0.0.1 is the system itself; another address of
// 127.0.0.0/8 plays a foreign sender).
class FakeAudioTechnica : public FakeMicServer
{
    Q_OBJECT

public:
    explicit FakeAudioTechnica(QObject *parent = nullptr);
    ~FakeAudioTechnica() override;

    void setModel(const QString &model) { modelName = model; }
    void setMulticast(const QString &group, quint16 port);
    QString multicastGroup() const { return group; }
    quint16 multicastPort() const { return groupPort; }
    void setMuted(bool muted) { isMuted = muted; }

    QStringList commands() const { return commandLog; }
    bool waitForCommands(int count, int timeoutMs = 5000);

    // Texts over TCP, each followed by a carriage return, in one write.
    void pushText(const QStringList &records);
    // One datagram to the multicast group, sent from the given address.
    bool sendMulticast(const QByteArray &bytes, const QString &fromAddress = QStringLiteral("127.0.0.1"));

    // Reports as the system writes them (without the carriage return).
    static QString cameraControlNotice(bool talking, int channelNumber);
    static QString talkNotice(bool on, int mic, int channelNumber);
    static QString levelMonitor(int mic, int level);
    static QString muteNotice(bool muted);
    QString networkAnswer() const;

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;

private:
    QString answer(const QString &command) const;

    QString modelName = QStringLiteral("ATND1061");
    QString group = QStringLiteral("239.255.17.1");
    quint16 groupPort = 0;
    bool isMuted = false;
    QHash<int, QByteArray> pending;
    QStringList commandLog;
    QHash<QString, QUdpSocket *> senders;
};
