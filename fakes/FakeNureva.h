#pragma once

#include "FakeMicServer.h"

#include <QJsonObject>

// A Nureva microphone system on WebSocket (loopback): answers each
// "v1/devices/info" and "v1/devices/audioLocation" request with the model and
// the talker a test sets (echoing the request and its requestId), or with a
// status code in "errors" (11001/11003 offline, 11004 muted) while one is set.
class FakeNureva : public FakeMicServer
{
    Q_OBJECT

public:
    explicit FakeNureva(QObject *parent = nullptr);

    void setModel(const QString &model) { modelName = model; }
    void setTalker(int azimuth, double powerLevel, int x = 0, int y = 0);
    // 0: no status.
    void setStatusCode(int code) { statusCode = code; }
    // Sends one audio-location report without a request.
    void pushAudioLocation();
    int requestCount(const QString &request) const;
    QList<QJsonObject> requestsReceived() const { return requests; }

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;

private:
    QByteArray answer(const QString &request, const QString &requestId) const;

    QString modelName = QStringLiteral("HDL300");
    int azimuth = 0;
    double power = 0;
    int coordinateX = 0;
    int coordinateY = 0;
    int statusCode = 0;
    QList<QJsonObject> requests;
};
