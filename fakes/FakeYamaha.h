#pragma once

#include "FakeMicServer.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A fake Yamaha conference audio device (RM-CG, RM-CR, RM-TT) on its TCP
// remote-control port, for tests and by hand.
//
// Commands are lines ended by CR LF; each is kept as received (without the
// line end), also when split over several reads. Answers, each ended by LF:
//   devinfo productname       -> OK devinfo productname "<product>"
//   mtrstart <meter> 1000     -> OK mtrstart <meter> 1000
//   get RM:MicMute/All 0 0    -> OK get RM:MicMute/All 0 0 <0|1>
//   anything else             -> ERROR unknown
// Meter and mute notifications are pushed with the push functions.
class FakeYamaha : public FakeMicServer
{
    Q_OBJECT

public:
    explicit FakeYamaha(QObject *parent = nullptr);
    ~FakeYamaha() override;

    void setProduct(const QString &product) { productName = product; }
    void setMuted(bool muted) { isMuted = muted; }

    QStringList commands() const { return commandLog; }
    int countCommand(const QString &command) const { return commandLog.count(command); }
    bool waitForCommand(const QString &command, int count = 1, int timeoutMs = 5000);

    void pushInputLevels(const QList<int> &levels);
    void pushOutputLevel(int level);
    void pushBeamDirection(int raw);
    void pushMute(bool muted);
    void pushLine(const QString &line);

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;

private:
    QString answer(const QString &command) const;

    QString productName = QStringLiteral("RM-CG");
    bool isMuted = false;
    QHash<int, QByteArray> pending;
    QStringList commandLog;
};
