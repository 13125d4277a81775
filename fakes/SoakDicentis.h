#pragma once

#include "FakeMicServer.h"

#include <QList>

// A Bosch DICENTIS conference system on a TLS WebSocket (loopback), as far
// as the DICENTIS handler goes: every "Login" is answered as logged in,
// "RegisterEvents" with an empty answer, and "GetDiscussionList" with the
// seats that speak now ("Seat <n>", microphone "on"; seat n is channel
// n - 1). Changing the speakers pushes a "DiscussionListChanged" event to
// the latest connection; the handler then asks for the list.
//
// The certificate is made once per process (self-signed, in memory).
class SoakDicentis : public FakeMicServer
{
    Q_OBJECT

public:
    explicit SoakDicentis(QObject *parent = nullptr);

    // False when no certificate could be made.
    bool hasCertificate() const { return certificateMade; }

    // The speaking seats, as channels (from 0).
    void setSpeakers(const QList<int> &channels);
    QList<int> speakers() const { return speaking; }
    int listRequests() const { return lists; }

    static QByteArray discussionListAnswer(const QList<int> &channels);
    static QByteArray discussionChangedEvent();

protected:
    void handleReceived(int connection, const QByteArray &bytes) override;

private:
    bool certificateMade = false;
    QList<int> speaking;
    int lists = 0;
};
