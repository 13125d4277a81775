#pragma once

#include "FakeMicServer.h"

#include <QHash>

// A Sennheiser TeamConnect Ceiling 2 on TCP (loopback): answers the identity
// query with its product and the beam azimuth, beam elevation, input peak and
// mute queries with the values a test sets, one reply line (CR LF) per query.
class FakeSennheiserTcc2 : public FakeMicServer
{
    Q_OBJECT

public:
    explicit FakeSennheiserTcc2(QObject *parent = nullptr);

    void setProduct(const QString &product) { productName = product; }
    void setBeam(const QString &azimuth, const QString &elevation);
    void setPeak(const QString &peak) { peakText = peak; }
    void setMuted(bool muted) { isMuted = muted; }
    int queryCount(const QString &key) const { return queries.value(key, 0); }

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;

private:
    QString productName = QStringLiteral("TCC2");
    QString azimuthText = QStringLiteral("0");
    QString elevationText = QStringLiteral("0");
    QString peakText = QStringLiteral("-60");
    bool isMuted = false;
    QHash<QString, int> queries;
    QHash<int, QByteArray> partial;
};
