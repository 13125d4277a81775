#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// What the fake camera does with one request: answer with a status and a
// body, hang (never answer) or close the connection without an answer.
struct FakeCameraReply
{
    enum Action { Answer, Hang, Close };

    Action action = Answer;
    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("text/plain");
    QList<QPair<QByteArray, QByteArray>> headers;

    static FakeCameraReply text(const QByteArray &body, int status = 200);

    // The HTTP/1.1 response with Content-Length and the connection header.
    QByteArray toBytes(bool keepAlive) const;
    static QByteArray reasonPhrase(int status);
};
