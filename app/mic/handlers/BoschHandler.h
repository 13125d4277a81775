#pragma once

#include "mic/GetMicObjectHandler.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class HttpLinkAccess;
class QNetworkReply;
class QTimer;

// The REST interface of Bosch conference systems over plain HTTP (brand
// "Bosch", port 80; the engine opens no socket, the handler makes its own
// requests).
//
// A start probes the system; a failed probe either reuses the session of
// another group logged in to the same system with the same account (the
// process-wide registry in Util) or logs in. Once a session exists the
// handler reads the device type and asks for the speaking seats every
// 500 ms. A seat whose name ends in 1..128 is channel (number - 1).
//
// At most one speakers request is in flight: a tick while one is unfinished
// sends nothing. The log-in POST is aborted after kLoginTimeoutMs and then
// counts as a log-in without status. Session ids never reach a log line.
//
// A session ends on the system's side when it restarts: a speakers or
// system-info request refused (401, 403) with a session that has already
// answered a poll means the session is gone, not the account. The handler
// then logs in again at once (log-in, system info, poll) unless another
// group of the same system and account has renewed the shared session
// already or is renewing it; only a refused log-in reports the account.
class BoschHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 500;
    static constexpr int kLoginTimeoutMs = 10000;

    explicit BoschHandler(QObject *parent = nullptr);
    ~BoschHandler() override;

    QNetworkReply *httpGetRequest(QString path);
    QNetworkReply *httpPostRequest();
    QString getAgentName() const;

    // The indented JSON text of the log-in request.
    static QByteArray loginBody(const QString &user, const QString &password);
    // Channel of a seat name: its last blank-separated word read as a
    // decimal 1..128, minus one; -1 otherwise.
    static int channelForSeatName(const QString &seatName);
    // The text written in log lines in place of a session id.
    static QString maskSid(const QString &sid);

    // Read-only views and seams for diagnostics and tests.
    QList<int> getSpeakerChannelList() const { return speakerChannelList; }
    QString getSid() const { return sid; }
    bool isPolling() const;
    bool isSpeakersPending() const;
    void setPollInterval(int ms);
    void setLoginTimeout(int ms);

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void sendCheckBosch();
    void parserMicReplyData() override;

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void emitMicModelReady();
    void emitMicAccountNg();
    void emitMicNotFound();
    void emitFindTakeOverBosch();

private slots:
    void requestFinished();
    void parserMicReplyData(QString cmd, QString micdata);
    void loginTimedOut();

private:
    bool ownsRecord() const;
    void removeOwnedRecord();
    void reuseOrLogin(bool loginningTexts);
    // A request carrying `refusedSid` was refused after the session had
    // worked: log in again unless the shared session is being renewed.
    void sessionEnded(const QString &refusedSid);
    // The session a request was sent with is no longer the shared one.
    bool isOldSession(const QString &sentSid) const;
    void applySpeakers(const QList<int> &speaking);
    int focusTarget() const;
    HttpLinkAccess *createNetworkAccess();

    QString loginPath;
    QString systemInfoPath;
    QString speakersPath;
    QString ptzTestPath;
    // The handler's way to the shared HTTP client; made anew by a stop.
    HttpLinkAccess *networkAccess = nullptr;
    QList<int> speakerChannelList;
    QString sid;
    // A speakers poll was answered with the session in use.
    bool sessionWorked = false;
    QPointer<QNetworkReply> speakersReply;
    QPointer<QNetworkReply> loginReply;
    QTimer *loginTimer = nullptr;
};
