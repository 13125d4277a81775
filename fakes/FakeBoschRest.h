#pragma once

#include "FakeHttpServer.h"

#include <QSet>
#include <QStringList>

// The REST API of a Bosch conference system on 127.0.0.1: the shared HTTP
// fixture under the device's name (plain HTTP; replies per path, hung
// paths, every request recorded).
//
// With useSessions() it keeps log-in sessions as the system does: a POST to
// "/api/login" whose JSON body names the account opens a session and
// answers its id ("sid"); a wrong account gets 401. "/api/system-info" and
// "/api/speakers" need the id of an open session in "Bosch-Sid" (else 401);
// the probe "/api/ptztest" answers 401 without one and 404 with one.
// restart() forgets every session and drops the open connections, as a
// system that reboots does.
class FakeBoschRest : public FakeHttpServer
{
    Q_OBJECT

public:
    explicit FakeBoschRest(QObject *parent = nullptr);
    ~FakeBoschRest() override;

    void useSessions(const QString &user, const QString &password);
    // The seats speaking now (their names), answered by "/api/speakers".
    void setSpeakers(const QStringList &seatNames);
    void restart();
    // Sessions opened since the start (restarts included).
    int sessionsOpened() const { return opened; }
    // Log-ins refused for a wrong account.
    int loginsRefused() const { return refused; }

protected:
    bool respond(const Request &request, int *status, QByteArray *body) override;

private:
    bool sessions = false;
    QString user;
    QString password;
    QStringList speakers;
    QSet<QByteArray> live;
    int opened = 0;
    int refused = 0;
};
