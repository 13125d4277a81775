#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QString>

class CertificatePinStore;
class CheckCamAliveThread;
class MicConnectionSeam;
class SocketTcpConnect;
class SshKnownHosts;

// Forgets the trust remembered for a device address that a group edit left
// behind: the camera's certificate pin, or the microphone system's SSH host
// key and its DICENTIS and TCCM certificate pins. An address that one of the
// remaining groups still uses keeps its trust.
//
// The camera's pin is kept per host and the https port the camera links use
// (CameraEndpoint::baseUrl, so a test's port override counts); the
// microphone's per host and port the engine's seam dials for each target,
// with the address as the engine takes it (no leading zeros).
//
// Pure apart from the two stores it is handed; any thread.
class GroupTrustRelease
{
public:
    // True when `address` is the camera address of one of `groups`.
    static bool cameraInUse(const QString &address, const QList<PTZDevice> &groups);
    // True when `address` is the microphone address of one of `groups`
    // (compared as the engine takes them).
    static bool microphoneInUse(const QString &address, const QList<PTZDevice> &groups);

    // Forgets the camera pin of `oldAddress` unless a group of `groups`
    // still uses it. True when a pin was removed.
    static bool releaseCamera(const QString &oldAddress, const QList<PTZDevice> &groups, CertificatePinStore &pins);
    // Forgets the SSH host key (Biamp target) and the DICENTIS and TCCM pins
    // of `oldAddress` unless a group of `groups` still uses it. Returns how
    // many entries were removed.
    static int releaseMicrophone(const QString &oldAddress, const QList<PTZDevice> &groups,
                                 const MicConnectionSeam &seam, CertificatePinStore &pins,
                                 const SshKnownHosts &knownHosts);

    // Forgets, whatever other groups use, the camera pin of `address`, and
    // the SSH host key and certificate pins of the microphone at `address`.
    static bool forgetCamera(const QString &address, CertificatePinStore &pins);
    static int forgetMicrophone(const QString &address, const MicConnectionSeam &seam, CertificatePinStore &pins,
                                const SshKnownHosts &knownHosts);

    // The way to trust a device's new certificate or host key is to save the
    // edit of its group: forgets what the group's engine (its microphone's
    // certificate or host key) or camera poller (its camera's certificate)
    // reports refused now, at the group's addresses. True when either
    // reported a refusal: the group is then set up again even if the edit
    // changed nothing.
    static bool releaseRefused(const PTZDevice &group, const SocketTcpConnect *engine,
                               const CheckCamAliveThread *poller, CertificatePinStore &pins,
                               const SshKnownHosts &knownHosts);
};
