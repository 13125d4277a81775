#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 standing in for the REST API of a
// Bosch conference system. Every request is recorded; the answer of a path
// is set with setReply (default: 404 with an empty body). A path marked
// hung is never answered (the connection stays open).
class FakeBoschRest : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString method;
        QString path;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };

    explicit FakeBoschRest(QObject *parent = nullptr);
    ~FakeBoschRest() override;

    bool listen();
    quint16 port() const;

    void setReply(const QString &path, int status, const QByteArray &body);
    void setHung(const QString &path, bool hung);

    QList<Request> requests;
    int count(const QString &path) const;
    QList<Request> requestsTo(const QString &path) const;
    // Requests received but not answered yet (hung paths).
    int pendingCount(const QString &path) const;

signals:
    void requestReceived(QString path);

private slots:
    void onNewConnection();
    void onReadyRead();

private:
    struct Answer
    {
        int status = 404;
        QByteArray body;
    };
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer *server = nullptr;
    QHash<QString, Answer> answers;
    QSet<QString> hungPaths;
    QHash<QTcpSocket *, QByteArray> buffers;
    QList<QPair<QPointer<QTcpSocket>, QString>> unanswered;
};
