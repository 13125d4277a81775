#pragma once

#include "SoakBrandTable.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <memory>

class FakeCamera;
class SoakMicPeer;
struct FakeCameraRequest;

// The devices a new user meets after the first group: one fake microphone
// system of each maker the add form offers besides Shure, and one fake
// camera that answers on an address of its own per group, all on loopback
// with ephemeral ports.
//
// The program reaches them through its start's environment
// (exportEnvironment(): CAMVOX_MIC_PORTS and CAMVOX_CAMERA_HTTP_PORT), so
// the window the test starts the program's way dials them for whatever
// brand is chosen in the form. Each maker's fake is the soak's peer of that
// brand (SoakMicPeer): one talker at a time, shown the way that maker's
// device shows it.
//
// The Biamp system asks for an account the form does not take: the user
// gives it in the window's microphone account prompt (kBiampUser and
// biampPassword()). GUI thread only.
class MakerPeers
{
public:
    // What a user types into the form for the camera.
    static constexpr const char *kCameraAccount = "admin";
    static constexpr const char *kCameraPassword = "camvox1";
    static constexpr const char *kBiampUser = "default";

    MakerPeers();
    ~MakerPeers();
    MakerPeers(const MakerPeers &) = delete;
    MakerPeers &operator=(const MakerPeers &) = delete;

    // Starts the camera and the fakes of the given brands; false (and why)
    // when one cannot listen.
    bool start(const QList<SoakBrandTable::Brand> &brands, QString *error);
    // Sets the program's environment seams to the fakes' ports. Call before
    // the window is made.
    void exportEnvironment() const;

    // A camera address of its own for a group (127.0.0.<20 + n>), on which
    // the fake camera answers too.
    QString cameraAddress(int n);

    SoakMicPeer *peer(SoakBrandTable::Brand brand) const;
    FakeCamera *camera() const { return fakeCamera.get(); }
    static QString biampPassword() { return QStringLiteral("tesira7"); }

    // The preset commands the camera received at `address` so far.
    QList<int> presetsAt(const QString &address) const;

private:
    std::unique_ptr<FakeCamera> fakeCamera;
    QHash<int, SoakMicPeer *> peers;
    QList<QHostAddress> cameraAddresses;
};
