#pragma once

#include "FakeCameraCertificate.h"

#include <QTcpServer>

// The listening socket of the fake camera: plain TCP, or TLS with a
// certificate that can be changed for the connections still to come.
class FakeCameraListener : public QTcpServer
{
    Q_OBJECT

public:
    explicit FakeCameraListener(bool tls, QObject *parent = nullptr);

    bool isTls() const;
    void setCertificate(const FakeCameraCertificate &certificate);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    bool tls;
    FakeCameraCertificate certificate;
};
