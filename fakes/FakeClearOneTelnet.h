#pragma once

#include "FakeMicServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A fake ClearOne DSP system on its telnet port, for tests and by hand.
//
// Each new connection gets the raw option negotiation (by default IAC DO 24,
// IAC WILL 1, IAC WILL 3, IAC DO 31 and the terminal-type request IAC SB 24 1
// IAC SE), then its banner. With the ClearOne banner a log-in follows:
// "Username: ", "Password: ", and after the right account a bare prompt
// "=> "; a wrong account gets "Login incorrect" (optionally a stack
// discovery text) and the user-name prompt again. Logged in, it answers the
// unit-model query, the level-label queries of the configured units and the
// beam report command; beam reports are sent on request.
//
// The client's bytes are decoded as telnet: its negotiation answers are kept
// apart (negotiationReceived), its lines (CR LF or a lone LF ends a line, CR
// NUL is a CR inside the line) are recorded with their times.
class FakeClearOneTelnet : public FakeMicServer
{
    Q_OBJECT

public:
    enum class Banner {
        ClearOne,        // log-in prompts follow
        TooManySessions, // "Error Too many Telnet Sessions"
        Tesira,          // "Welcome to the Tesira Text Protocol Server"
        LoginColon,      // "login: "
    };

    struct Unit
    {
        QString id;
        QString label;
    };

    struct Line
    {
        qint64 atMs = 0;
        int connection = -1;
        QString text;
    };

    explicit FakeClearOneTelnet(QObject *parent = nullptr);
    ~FakeClearOneTelnet() override;

    // The negotiation bytes sent to every new connection.
    static QByteArray defaultNegotiation();
    void setNegotiation(const QByteArray &bytes) { negotiation = bytes; }
    void setBanner(Banner banner) { bannerKind = banner; }
    void setAccount(const QString &user, const QString &password);
    void setModel(const QString &model) { model_ = model; }
    void setUnits(const QList<Unit> &units) { unitList = units; }
    // Ten units 101..110, the first labelledCount of them with a label.
    static QList<Unit> tenUnits(int labelledCount);
    // After a refused log-in, send "STACK DISCOVERY ID 17" before the prompt.
    void setStackDiscoveryOnFailure(bool on) { stackDiscovery = on; }
    // Echo every received line but the password back before answering it,
    // as a terminal with remote echo does.
    void setEchoLines(bool on) { echoLines = on; }
    // Gap between texts that must arrive as separate reads.
    void setTextGapMs(int ms) { gapMs = ms; }

    // A beam report: per unit, the twelve bits as the device writes them.
    void sendBeamReport(const QStringList &unitBits, int connection = -1);
    // The beam report in which exactly the given channels are active
    // (channel n is unit n / 12, beam n % 12, counted from the right).
    void sendBeamChannels(const QList<int> &channels, int unitCount = 1, int connection = -1);
    static QStringList unitBitsFor(const QList<int> &channels, int unitCount);
    // Data text, telnet-escaped (255 doubled).
    void sendText(const QByteArray &text, int connection = -1);

    QList<Line> lines() const { return lineLog; }
    QStringList lineTexts(int connection = -1) const;
    int countLines(const QString &text) const;
    // Negotiation answers and subnegotiations received, raw, on a connection
    // (-1: the latest one).
    QByteArray negotiationReceived(int connection = -1) const;
    int refusedLogins() const { return refused; }
    bool isLoggedIn(int connection = -1) const;
    bool waitForLine(const QString &text, int count = 1, int timeoutMs = 5000);

signals:
    void lineReceived(int connection, const QString &text);

protected:
    void handleOpened(int connection) override;
    void handleReceived(int connection, const QByteArray &bytes) override;

private:
    enum class Stage { Silent, AwaitUser, AwaitPassword, LoggedIn };
    enum class Decode { Data, AfterCr, Iac, Option, Sub, SubIac };

    struct Session
    {
        Stage stage = Stage::Silent;
        Decode decode = Decode::Data;
        QByteArray line;
        QByteArray pendingCommand;
        QByteArray negotiation;
        QString user;
    };

    void decodeByte(int connection, Session &session, unsigned char byte);
    void handleLine(int connection, const QString &text);
    void handleCommand(int connection, const QString &text);
    void sendLater(int connection, const QByteArray &text, int delayMs);

    QByteArray negotiation;
    Banner bannerKind = Banner::ClearOne;
    QString accountUser = QStringLiteral("clearone");
    QString accountPassword;
    QString model_ = QStringLiteral("CONVERGE_PRO_2_128");
    QList<Unit> unitList;
    bool stackDiscovery = false;
    bool echoLines = false;
    int gapMs = 40;
    int refused = 0;
    QHash<int, Session> sessions;
    QList<Line> lineLog;
};
