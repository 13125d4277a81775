#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QString>

class CertificatePinStore;
class MicConnectionSeam;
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
};
