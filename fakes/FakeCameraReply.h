#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// What the fake camera does with one request: answer with a status and a
// body, hang (never answer), hold the answer until the test releases it,
// close the connection without an answer, or
// stream a body of streamBytes bytes ("x"), written as the connection drains
// so that the fake never holds more than a few hundred KiB of it (a faulty
// camera sending hundreds of megabytes).
struct FakeCameraReply
{
    enum Action { Answer, Hang, Hold, Close, Stream };

    Action action = Answer;
    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("text/plain");
    QList<QPair<QByteArray, QByteArray>> headers;

    // Stream only: the body's size, and whether the head announces it
    // (Content-Length) or the body runs until the camera closes.
    qint64 streamBytes = 0;
    bool announceLength = true;

    static FakeCameraReply text(const QByteArray &body, int status = 200);
    static FakeCameraReply stream(qint64 bytes, bool announceLength);

    // The HTTP/1.1 response with Content-Length and the connection header
    // (for Stream: the head only, "Connection: close" without a length).
    QByteArray toBytes(bool keepAlive) const;
    static QByteArray reasonPhrase(int status);
};
