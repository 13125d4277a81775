/*
 * Answers JSON requests over WebSocket from values held in the object. The setters only store, so
 * a new value shows up in the next reply or push. handleReceived() parses and logs each message,
 * then answer() builds the reply; pushAudioLocation() uses the same builder for an unrequested
 * report.
 */
#include "FakeNureva.h"

#include <QJsonArray>
#include <QJsonDocument>

FakeNureva::FakeNureva(QObject *parent)
    : FakeMicServer(Transport::WebSocket, parent)
{
}

void FakeNureva::setTalker(int newAzimuth, double powerLevel, int x, int y)
{
    azimuth = newAzimuth;
    power = powerLevel;
    coordinateX = x;
    coordinateY = y;
}

void FakeNureva::pushAudioLocation()
{
    // With no request to echo, the requestId is an empty string; the report goes to the latest
    // connection.
    send(answer(QStringLiteral("v1/devices/audioLocation"), QString()));
}

int FakeNureva::requestCount(const QString &request) const
{
    int count = 0;
    for (const QJsonObject &object : requests)
        count += object.value(QStringLiteral("request")).toString() == request ? 1 : 0;
    return count;
}

QByteArray FakeNureva::answer(const QString &request, const QString &requestId) const
{
    QJsonObject message;
    message.insert(QStringLiteral("request"), request);
    message.insert(QStringLiteral("requestId"), requestId);
    // The errors array is added beside the body, which is still filled in as usual.
    if (statusCode != 0) {
        QJsonObject status;
        status.insert(QStringLiteral("statusCode"), statusCode);
        message.insert(QStringLiteral("errors"), QJsonArray{status});
    }
    QJsonObject body;
    if (request == QLatin1String("v1/devices/info")) {
        body.insert(QStringLiteral("model"), modelName);
    } else {
        body.insert(QStringLiteral("azimuth"), azimuth);
        body.insert(QStringLiteral("powerLevel"), power);
        QJsonObject coordinates;
        coordinates.insert(QStringLiteral("x"), coordinateX);
        coordinates.insert(QStringLiteral("y"), coordinateY);
        body.insert(QStringLiteral("coordinates"), coordinates);
    }
    message.insert(QStringLiteral("body"), body);
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

void FakeNureva::handleReceived(int connection, const QByteArray &bytes)
{
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // Text that is not a JSON object gives an empty object here, just as {} does; neither is
    // logged or answered.
    if (object.isEmpty())
        return;
    // Logged before the name is checked, so requestCount() also counts requests that get no
    // answer.
    requests.append(object);
    const QString request = object.value(QStringLiteral("request")).toString();
    if (request != QLatin1String("v1/devices/info") && request != QLatin1String("v1/devices/audioLocation"))
        return;
    send(answer(request, object.value(QStringLiteral("requestId")).toString()), connection);
}
