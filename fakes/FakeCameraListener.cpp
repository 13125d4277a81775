/*
 * Turns each incoming descriptor into a plain or a TLS socket, as fixed at construction; a TLS
 * socket takes the certificate stored at that moment, so setCertificate must come before the first
 * TLS client connects.
 */
#include "FakeCameraListener.h"

#include <QSslSocket>

FakeCameraListener::FakeCameraListener(bool tls, QObject *parent)
    : QTcpServer(parent)
    , tls(tls)
{
}

bool FakeCameraListener::isTls() const
{
    return tls;
}

void FakeCameraListener::setCertificate(const FakeCameraCertificate &certificate)
{
    this->certificate = certificate;
}

void FakeCameraListener::incomingConnection(qintptr descriptor)
{
    if (!tls) {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        addPendingConnection(socket);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The client is not asked for a certificate of its own.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setLocalCertificate(certificate.certificate);
    socket->setPrivateKey(certificate.key);
    addPendingConnection(socket);
    socket->startServerEncryption();
}
