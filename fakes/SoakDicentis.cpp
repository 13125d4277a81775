/*
 * Plays the conference system's side of a JSON exchange in which each message has an operation and
 * its parameters. The current speaker list is the shared state: setSpeakers stores it and
 * announces only that something changed, and handleReceived sends the seats when the client asks
 * for them.
 */
#include "SoakDicentis.h"

#include "TestCertificate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray answer(const QString &operation, const QJsonObject &parameters)
{
    QJsonObject object;
    object.insert(QStringLiteral("operation"), operation);
    object.insert(QStringLiteral("parameters"), parameters);
    return compact(object);
}

} // namespace

SoakDicentis::SoakDicentis(QObject *parent)
    : FakeMicServer(Transport::WebSocket, parent)
{
    // A function-local static, so later instances reuse the first one's certificate, or its
    // failure.
    static const TestCertificate certificate = TestCertificate::create();
    certificateMade = certificate.isValid();
    if (certificateMade)
        setTls(certificate.serverConfiguration());
}

QByteArray SoakDicentis::discussionListAnswer(const QList<int> &channels)
{
    QJsonArray seats;
    for (int channel : channels) {
        QJsonObject seat;
        seat.insert(QStringLiteral("screenLine"), QStringLiteral("Seat %1").arg(channel + 1));
        seat.insert(QStringLiteral("microphoneState"), QStringLiteral("on"));
        seats.append(seat);
    }
    QJsonObject parameters;
    parameters.insert(QStringLiteral("discussionList"), seats);
    return answer(QStringLiteral("GetDiscussionList"), parameters);
}

QByteArray SoakDicentis::discussionChangedEvent()
{
    QJsonObject parameters;
    parameters.insert(QStringLiteral("events"), QJsonArray{QStringLiteral("DiscussionListChanged")});
    return answer(QStringLiteral("event"), parameters);
}

void SoakDicentis::setSpeakers(const QList<int> &channels)
{
    // The comparison is order-sensitive: the same channels in another order count as a change and
    // send an event.
    if (channels == speaking)
        return;
    // Stored before the event goes out, so the request it provokes reads the new list. Without a
    // connection no event is sent, but the next request still gets these speakers.
    speaking = channels;
    if (openConnectionCount() > 0)
        send(discussionChangedEvent());
}

void SoakDicentis::handleReceived(int connection, const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Text that is not a JSON object is dropped without an answer, as is an unknown operation
    // further down.
    if (!document.isObject())
        return;
    const QString operation = document.object().value(QStringLiteral("operation")).toString();
    if (operation == QLatin1String("Login")) {
        QJsonObject parameters;
        parameters.insert(QStringLiteral("loggedIn"), true);
        send(answer(operation, parameters), connection);
    } else if (operation == QLatin1String("RegisterEvents")) {
        send(answer(operation, QJsonObject()), connection);
    } else if (operation == QLatin1String("GetDiscussionList")) {
        ++lists;
        send(discussionListAnswer(speaking), connection);
    }
}
