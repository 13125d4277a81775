#pragma once

#include "FakeCameraCertificate.h"
#include "FakeCameraReply.h"
#include "FakeCameraRequest.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class FakeCameraListener;
class QTcpSocket;

// A network PTZ camera of the maker, faked on loopback for tests and for
// trying the program by hand (tools/fakecamera).
//
// It speaks HTTP/1.1 with keep-alive, on a plain port, a TLS port or both,
// and answers as a camera of one URL dialect:
//   storks  "/storks/?cmd=get_sys_stat", "/storks/?cmd=load_preset:N", and
//           the web root "/" (its log-in check);
//   webui   "/webui?GetString=...", "/webui?Authenticate=<password>",
//           "/webui?ActPreset=0,N";
//   cgi-bin "/cgi-bin?GetString=sys_name&...", "/cgi-bin?Get=a,3&b,3"
//           (answered "a,3=value&b,3=value"), "/cgi-bin?Set=..." and the rest;
//           "Get=ptz_moving" reports 1 for a set number of queries, then 0;
//           "GetTrackingDetectZone=N" lists the detection zones, one line
//           "zone<i>:x,y,width,height" each.
// Paths of the other dialects get 404. Storks and cgi-bin requests must
// carry "Authorization: Basic" of the configured account unless that check
// is off; a wrong or missing one gets 401 (or the status set). The webui
// password is checked in "Authenticate=" (">>>Fail to Pass Authentication"
// when wrong).
//
// It can also stop listening (the connection is refused), hang, close
// without an answer, or answer with an empty body, an unknown body or any
// status. Every request is kept with its arrival time.
class FakeCamera : public QObject
{
    Q_OBJECT

public:
    enum Dialect { Storks = 1, Webui = 2, CgiBin = 3 };
    enum Failure { NoFailure, Hang, Close, EmptyBody, UnknownBody, Status };
    // Answers a request before the camera does; returns false to let the
    // camera answer.
    using Responder = std::function<bool(const FakeCameraRequest &request, FakeCameraReply *reply)>;

    explicit FakeCamera(Dialect dialect = CgiBin, QObject *parent = nullptr);
    ~FakeCamera() override;

    // The address the next listenHttp() and listenHttps() take: one of
    // 127.0.0.0/8 (default 127.0.0.1); false, and nothing changes, for any
    // other.
    bool setListenAddress(const QHostAddress &loopbackAddress);
    QHostAddress listenAddress() const;
    // Listening on the listen address; port 0 takes an ephemeral port.
    bool listenHttp(quint16 port = 0);
    bool listenHttps(const FakeCameraCertificate &certificate, quint16 port = 0);
    // After listenHttp(): the same camera also answers plain HTTP on another
    // loopback address (127.x.y.z) at the same port, so several cameras of
    // a test can have addresses of their own. False for any other address.
    bool alsoListenHttpOn(const QHostAddress &loopbackAddress);
    quint16 httpPort() const;
    quint16 httpsPort() const;
    // Why the last listenHttp() or listenHttps() failed.
    QString listenError() const;
    // Stop listening (new connections are refused) and close the open
    // connections; the port numbers stay known so that listening can resume.
    void refuseHttp();
    void refuseHttps();
    // The certificate for TLS connections still to come.
    void setCertificate(const FakeCameraCertificate &certificate);
    // Closes every open connection.
    void closeConnections();
    // Answers held back (FakeCameraReply::Hold), in arrival order.
    QList<FakeCameraRequest> heldRequests() const;
    // Sends the held answer of the oldest held request for `path`; false
    // when none is held.
    bool releaseHeld(const QByteArray &path);

    // The camera.
    void setDialect(Dialect dialect);
    Dialect dialect() const;
    void setModelName(const QString &name);
    QString modelName() const;
    void setMac(const QString &mac);
    QString mac() const;
    void setCredentials(const QString &account, const QString &password);
    void setCheckAuthorization(bool on);
    // Status of a refused Basic authorisation: 401 (default) or 403.
    void setAuthFailureStatus(int status);
    // Value of a cgi-bin "Get=" item (the name before its first ","); "0"
    // when not set.
    void setValue(const QByteArray &name, const QByteArray &value);
    // The next count "ptz_moving" queries are answered 1 (moving), later
    // ones 0.
    void setMovingPolls(int count);
    int movingPollsLeft() const;
    // The persons the camera detects: "trk_detect_num" reports their count
    // and "GetTrackingDetectZone=" their zones.
    void setDetectZones(const QList<QRect> &zones);
    // A failure for every request from now on (NoFailure ends it); status is
    // the answer of Status.
    void setFailure(Failure failure, int status = 500);
    void setResponder(Responder responder);

    // Request log.
    QList<FakeCameraRequest> requests() const;
    int requestCount() const;
    void clearRequests();
    // Number of connections accepted so far.
    int connectionCount() const;

    // The camera's own answer to a request (no failure, no responder).
    FakeCameraReply cameraAnswer(const FakeCameraRequest &request) const;

signals:
    void requestReceived(const FakeCameraRequest &request);

private:
    struct Connection
    {
        int id = 0;
        bool https = false;
        bool hung = false;
        QByteArray buffer;
        // Bytes of a streamed body still to write.
        qint64 streamLeft = 0;
    };

    bool listenOn(FakeCameraListener *listener, quint16 port, quint16 *boundPort);
    void acceptConnections(FakeCameraListener *listener);
    void readSocket(QTcpSocket *socket);
    // Writes more of a streamed body while little waits unsent; closes the
    // connection after the last byte.
    void feedStream(QTcpSocket *socket);
    FakeCameraReply answer(const FakeCameraRequest &request) const;
    bool authorised(const FakeCameraRequest &request) const;
    FakeCameraReply storksAnswer(const FakeCameraRequest &request) const;
    FakeCameraReply webuiAnswer(const FakeCameraRequest &request) const;
    FakeCameraReply cgiBinAnswer(const FakeCameraRequest &request) const;
    FakeCameraReply authFailure() const;

    FakeCameraListener *httpListener = nullptr;
    QList<FakeCameraListener *> extraHttpListeners;
    FakeCameraListener *httpsListener = nullptr;
    quint16 boundHttpPort = 0;
    quint16 boundHttpsPort = 0;
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    QString lastListenError;
    FakeCameraCertificate certificate;

    Dialect cameraDialect;
    QString name;
    QString macAddress;
    QString account;
    QString password;
    bool checkAuthorization = true;
    int authStatus = 401;
    QMap<QByteArray, QByteArray> values;
    // Changed while answering (answers are otherwise pure).
    mutable int movingPolls = 0;
    QList<QRect> detectZones;
    Failure failure = NoFailure;
    int failureStatus = 500;
    Responder responder;

    struct Held
    {
        QPointer<QTcpSocket> socket;
        FakeCameraRequest request;
        FakeCameraReply reply;
    };

    QElapsedTimer clock;
    QList<FakeCameraRequest> log;
    QList<Held> held;
    QHash<QTcpSocket *, Connection> connections;
    int connectionSerial = 0;
};
