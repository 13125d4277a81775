#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>

// One HTTP request as the fake camera received it, with its arrival time.
struct FakeCameraRequest
{
    // Milliseconds since the fake camera was made, and the wall-clock time.
    qint64 arrivalMs = 0;
    QDateTime arrivalTime;
    // Serial number of the TCP connection that carried it (keep-alive shows
    // as several requests with one number) and whether it was TLS.
    int connectionId = 0;
    bool https = false;

    QByteArray method;
    // The request target exactly as sent, and its parts before and after
    // the first "?" (raw, still percent-encoded).
    QByteArray target;
    QByteArray path;
    QByteArray query;
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Header lookup without regard to case; empty when missing.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The value of the first query parameter of this name, percent-decoded
    // ("+" stays "+"); empty when missing.
    QByteArray queryValue(const QByteArray &name) const;
    bool keepAlive() const;

    // Takes one complete request off the front of buffer. Answers 1 when a
    // request was taken, 0 when more bytes are needed, -1 when the bytes are
    // no HTTP request (or too large).
    static int parse(QByteArray *buffer, FakeCameraRequest *request);
};

Q_DECLARE_METATYPE(FakeCameraRequest)
