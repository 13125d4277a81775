/*
 * Answers the log-in paths itself: respond() returns true once it has filled in an answer and
 * false when it declines the request. It declines everything until useSessions() has been called.
 * Log-ins put ids into a set, the other paths look up the id of the request there, and restart()
 * empties it, so a client must then log in again.
 */
#include "FakeBoschRest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

FakeBoschRest::FakeBoschRest(QObject *parent)
    : FakeHttpServer(parent)
{
}

FakeBoschRest::~FakeBoschRest() = default;

void FakeBoschRest::useSessions(const QString &newUser, const QString &newPassword)
{
    sessions = true;
    user = newUser;
    password = newPassword;
}

void FakeBoschRest::setSpeakers(const QStringList &seatNames)
{
    speakers = seatNames;
}

void FakeBoschRest::restart()
{
    // The counters are kept, so an id from before the restart is not given out again.
    live.clear();
    dropConnections();
}

bool FakeBoschRest::respond(const Request &request, int *status, QByteArray *body)
{
    if (!sessions)
        return false;
    if (request.path == QLatin1String("/api/login")) {
        // A body that is not a JSON object gives an empty object, whose missing fields compare as
        // empty strings.
        const QJsonObject account = QJsonDocument::fromJson(request.body).object();
        if (account.value(QStringLiteral("username")).toString() != user
            || account.value(QStringLiteral("password")).toString() != password) {
            ++refused;
            *status = 401;
            *body = QByteArrayLiteral("{}");
            return true;
        }
        const QByteArray sid = "session-" + QByteArray::number(++opened);
        live.insert(sid);
        *status = 200;
        *body = QJsonDocument(QJsonObject{{QStringLiteral("sid"), QString::fromLatin1(sid)}})
                    .toJson(QJsonDocument::Compact);
        return true;
    }
    // A missing header gives an empty id, which no log-in ever inserts, so it counts as not open.
    const bool open = live.contains(request.headers.value("bosch-sid"));
    // Answered before the general check below, because an open session gets 404 here.
    if (request.path == QLatin1String("/api/ptztest")) {
        *status = open ? 404 : 401;
        return true;
    }
    if (!open) {
        *status = 401;
        *body = QByteArrayLiteral("{}");
        return true;
    }
    if (request.path == QLatin1String("/api/system-info")) {
        *status = 200;
        *body = QByteArrayLiteral("{\"Device Type\":\"DCNm-SERVER\"}");
        return true;
    }
    if (request.path == QLatin1String("/api/speakers")) {
        QJsonArray seats;
        for (const QString &seat : qAsConst(speakers))
            seats.append(QJsonObject{{QStringLiteral("seatName"), seat}});
        *status = 200;
        *body = QJsonDocument(seats).toJson(QJsonDocument::Compact);
        return true;
    }
    return false;
}
