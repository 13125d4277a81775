#pragma once

#include "TestCertificate.h"
#include "mic/MicBrandInfo.h"

#include <QObject>
#include <QString>

#include <memory>

class GetMicObjectHandler;
class SocketTcpConnect;

// The fake microphone system of one brand target, on 127.0.0.1 with an
// ephemeral port, as a group with an empty brand text meets it: the fake of
// fakes/ that answers that target's handler, the target itself, the
// account a group needs for it, the check that the right handler class is
// in charge and the check that this handler really talked to the fake.
class DetectionPeer
{
public:
    enum class Brand {
        Shure,
        AudioTechnica,
        Nureva,
        ClearoneTelnet,
        ClearoneTcp,
        Yamaha,
        SennheiserTccm,
        SennheiserTcp,
        SennheiserUdp,
        Biamp,
        BoschDicentis,
        BoschRest,
    };

    explicit DetectionPeer(Brand brand);
    ~DetectionPeer();
    DetectionPeer(const DetectionPeer &) = delete;
    DetectionPeer &operator=(const DetectionPeer &) = delete;

    // Starts the fake; false when it cannot listen.
    bool start();
    quint16 port() const { return listenPort; }
    Brand brand() const { return kind; }
    // The connection target this fake answers.
    MicBrandInfo target() const;

    // The microphone account a group needs to log in (empty for most).
    QString user() const;
    QString password() const;

    // Poll interval of the Sennheiser TCC2/EW-DX handler in these tests.
    static constexpr int kTcc2PollMs = 80;

    // Before a group connects: short handler times, multicast on "lo".
    static void prepare(SocketTcpConnect *engine);
    // What the device does on its own once the handler is logged in and
    // asking (the ClearOne telnet device reports a beam, which is what
    // makes that target online). Call it repeatedly; acts once.
    void nudge();
    // The handler is the brand's own class.
    bool isBrandHandler(const GetMicObjectHandler *handler) const;
    // The fake has received the handler's start request.
    bool heardHandler() const;
    // Connections the fake has accepted (UDP: distinct senders); -1 for the
    // HTTP and HTTPS fakes, which count requests instead.
    int connectionCount() const;

    // Every brand target, in the order of the automatic cycle.
    static QList<Brand> cycleOrder();
    static MicBrandInfo targetOf(Brand brand);

private:
    template<typename T>
    T *as() const
    {
        return static_cast<T *>(fake.get());
    }

    Brand kind;
    std::unique_ptr<QObject> fake;
    TestCertificate certificate;
    quint16 listenPort = 0;
    bool nudged = false;
};
