#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 (plain, or TLS with a certificate
// made at test time) that stands in for an outside web service: a device's
// REST API, the usage collection endpoint, the geolocation service, a page
// server. Every request is recorded; the answer of a path is set with
// setReply (default: 404 with an empty body). A path marked hung is never
// answered (the connection stays open). Request paths are matched without
// their query. GUI thread (the test's) only.
class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString method;
        QString path;   // without the query
        QString target; // as sent, with the query
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };

    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    // Where listen() and listenTls() listen: an address of 127.0.0.0/8 and a
    // port (default 127.0.0.1 and a free port). False, and nothing changes,
    // for any other address.
    bool setListenAddress(const QHostAddress &loopbackAddress, quint16 port = 0);
    // Plain HTTP on the listen address.
    bool listen();
    // Why the last listen() failed (the system's text), empty after a success.
    QString listenError() const;
    // HTTPS with the given server configuration (certificate and key).
    bool listenTls(const QSslConfiguration &configuration);
    quint16 port() const;
    // "<address>:<port>".
    QString hostAndPort() const;

    void setReply(const QString &path, int status, const QByteArray &body,
                  const QByteArray &contentType = QByteArrayLiteral("application/json"));
    void setHung(const QString &path, bool hung);
    // A device that stops answering: every request is kept unanswered.
    void setSilent(bool silent) { silentMode = silent; }
    // A device that is down: nothing listens and the open connections are
    // reset; resume() listens again on the same port.
    void refuse();
    bool resume();
    // A status that answers a request instead of its path's reply (a
    // refused session); 0 lets the path's reply go out.
    using Gate = std::function<int(const Request &)>;
    void setGate(Gate gate) { requestGate = std::move(gate); }
    // One more header line of the answer of `path` (e.g. "Location").
    void setReplyHeader(const QString &path, const QByteArray &name, const QByteArray &value);
    // The body of `path` goes out `chunkBytes` at a time, one part every
    // `intervalMs` (the headers, with the full length, go first).
    void setTrickle(const QString &path, int chunkBytes, int intervalMs);
    // The answer of `path` announces no length and repeats its body without
    // end, one copy every `intervalMs`, until the client closes (an
    // endless download). Bytes sent so far: sentEndless().
    void setEndless(const QString &path, int intervalMs);
    qint64 sentEndless() const { return endlessSent; }

    QList<Request> requests;
    int count(const QString &path) const;
    QList<Request> requestsTo(const QString &path) const;
    // Requests received but not answered yet (hung paths).
    int pendingCount(const QString &path) const;
    // Connections accepted so far.
    int connectionCount() const { return connections; }
    // Closes every open connection (as a device that restarts does); the
    // server goes on listening.
    void dropConnections();

signals:
    void requestReceived(QString path);

protected:
    // A subclass that answers some requests itself (from state of its own)
    // sets status and body and returns true; false leaves the request to the
    // answers set with setReply.
    virtual bool respond(const Request &request, int *status, QByteArray *body);

private slots:
    void onNewConnection();
    void onReadyRead();

private:
    struct Answer
    {
        int status = 404;
        QByteArray body;
        QByteArray contentType;
        QList<QPair<QByteArray, QByteArray>> headers;
        int chunkBytes = 0;
        int intervalMs = 0;
        bool endless = false;
    };
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer *server = nullptr;
    bool silentMode = false;
    Gate requestGate;
    QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 listenPort = 0;
    QHash<QString, Answer> answers;
    QSet<QString> hungPaths;
    QHash<QTcpSocket *, QByteArray> buffers;
    QList<QPair<QPointer<QTcpSocket>, QString>> unanswered;
    QList<QPointer<QTcpSocket>> open;
    int connections = 0;
    qint64 endlessSent = 0;
};
