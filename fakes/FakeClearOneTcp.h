#pragma once

#include "FakeMicServer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A fake ClearOne BMA360D beamforming array on its TCP control port, for
// tests and by hand.
//
// Answers, line by line (CR LF): "NAME" with "NAME <name>", "BEAMREPORT"
// with "BEAMREPORT <12 bits>" (the current beam bits), "MUTE 1 V" with
// "MUTE 1 V <0|1>", anything else with "Command not recognized". With echo
// on, each command line is sent back before its answer, as the array's
// terminal mode does. Replies go through the base's reply cuts, so a test can
// split every answer across several writes (setReplyCuts).
class FakeClearOneTcp : public FakeMicServer
{
    Q_OBJECT

public:
    struct Command
    {
        qint64 atMs = 0;
        QString text; // without the line end
    };

    explicit FakeClearOneTcp(QObject *parent = nullptr);
    ~FakeClearOneTcp() override;

    void setName(const QString &name) { arrayName = name; }
    // The twelve beam bits answered to "BEAMREPORT".
    void setBeamBits(const QString &bits) { beamBits = bits; }
    // The bits in which exactly these beams (0 = rightmost) are active.
    static QString bitsFor(const QList<int> &beams);
    void setMuted(bool muted) { isMuted = muted; }
    void setEcho(bool on) { echo = on; }

    QList<Command> commands() const { return commandLog; }
    QStringList commandTexts() const;
    int countCommands(const QString &text) const;
    bool waitForCommand(const QString &text, int count = 1, int timeoutMs = 5000);

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;

private:
    void answer(int connection, const QString &command);

    QString arrayName = QStringLiteral("BMA360D-Room1");
    QString beamBits = QStringLiteral("000000000000");
    bool isMuted = false;
    bool echo = false;
    QHash<int, QByteArray> pending;
    QList<Command> commandLog;
};
