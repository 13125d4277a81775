#pragma once

#include "FakeCamera.h"
#include "FakeCameraCertificate.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

// A Sennheiser TeamConnect Ceiling Medium faked on 127.0.0.1 over HTTPS with
// a certificate made at test time. It answers the four REST paths of the
// microphone ("/api/device/identity", ".../beam/direction", ".../level",
// ".../global/mute") with JSON bodies that a test sets, checks Basic
// authorisation when an account is set, and can answer a path with any
// status or never answer it (hang). Every request is kept (FakeCamera's log).
class FakeTccm : public QObject
{
    Q_OBJECT

public:
    static const QByteArray kIdentityPath;
    static const QByteArray kDirectionPath;
    static const QByteArray kLevelPath;
    static const QByteArray kMutePath;

    explicit FakeTccm(QObject *parent = nullptr);

    // HTTPS on an address of 127.0.0.0/8 (port 0: a free one).
    bool listen(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0);
    quint16 port() const { return server.httpsPort(); }
    void refuse() { server.refuseHttps(); }
    // A new certificate for the connections still to come.
    void changeCertificate();
    QString fingerprint() const { return certificate.fingerprint(); }

    void setProduct(const QString &product);
    void setDirection(int azimuth, int elevation);
    void setPeak(double peak);
    void setMuted(bool muted);
    // The body of a path, as is.
    void setBody(const QByteArray &path, const QByteArray &body);
    // Status for a path (0: the normal answer).
    void setStatus(const QByteArray &path, int status);
    void setHang(const QByteArray &path, bool hang);
    // While on, the answers of the three poll paths are held back until
    // release() sends them (one poll's replies in an order a test chooses).
    void setHoldPolls(bool hold);
    int heldCount() const { return server.heldRequests().size(); }
    bool release(const QByteArray &path) { return server.releaseHeld(path); }
    // Basic authorisation required when the user is not empty.
    void setAccount(const QString &user, const QString &password);

    QList<FakeCameraRequest> requests() const { return server.requests(); }
    int requestCount(const QByteArray &path) const;
    void clearRequests() { server.clearRequests(); }

signals:
    // Every request, as it arrives.
    void requestReceived(const FakeCameraRequest &request);

private:
    bool answer(const FakeCameraRequest &request, FakeCameraReply *reply);

    FakeCamera server;
    FakeCameraCertificate certificate;
    QHash<QByteArray, QByteArray> bodies;
    QHash<QByteArray, int> statuses;
    QHash<QByteArray, bool> hanging;
    bool holdPolls = false;
    QByteArray expectedAuthorization;
};
