#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

class FakeCamera;
class FakeShureDevice;

// The devices a new user links in the journey, on loopback: one network
// camera (cgi-bin dialect) at kCameraAddress with an ephemeral port and the
// account kAccount / kPassword, and one Shure array on 127.0.0.1 with an
// ephemeral port. apply() writes the program's environment seams so that the
// window the program's way dials them: the camera's HTTP port
// (CAMVOX_CAMERA_HTTP_PORT) and every microphone brand listed with
// addMicPort (CAMVOX_MIC_PORTS; the Shure array is listed by start()).
// The destructor clears those variables and the camera port override.
//
// GUI thread only; the fakes answer on the thread's event loop.
class JourneyPeers
{
public:
    // What a person types into the form to reach these peers. The
    // microphone addresses are any loopback addresses: the seam dials every
    // microphone on 127.0.0.1.
    static constexpr const char *kCameraAddress = "127.0.0.2";
    static constexpr const char *kMicAddress = "127.0.0.3";
    static constexpr const char *kAccount = "admin";
    static constexpr const char *kPassword = "Journey-pw1";

    JourneyPeers();
    ~JourneyPeers();
    JourneyPeers(const JourneyPeers &) = delete;
    JourneyPeers &operator=(const JourneyPeers &) = delete;

    // Starts the camera and the Shure array; false (with a warning) when
    // either cannot listen.
    bool start();
    // Another maker's fake, listening on 127.0.0.1 at port.
    void addMicPort(const QString &brandKey, quint16 port);
    // Writes the environment; call after start() and addMicPort(), before
    // JourneyDriver::startWindow().
    void apply() const;

    FakeCamera &camera() const { return *cam; }
    FakeShureDevice &shure() const { return *array; }

private:
    FakeCamera *cam = nullptr;
    FakeShureDevice *array = nullptr;
    QHash<QString, quint16> micPorts;
};
