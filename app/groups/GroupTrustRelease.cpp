/*
 * Removes remembered certificates and host keys by rebuilding the host and port they are kept
 * under and asking the store to forget that entry. The release methods for one address first look
 * for it in the groups they are given and then hand over to the forget methods, which make no such
 * check. The list must therefore already reflect the edit, or the group's old record still counts
 * as a user. releaseRefused() goes straight to the forget methods, led by what the engine and the
 * poller report.
 */
#include "groups/GroupTrustRelease.h"

#include "camera/CameraEndpoint.h"
#include "camera/CheckCamAliveThread.h"
#include "groups/GroupStartRules.h"
#include "mic/MicBrandInfo.h"
#include "mic/MicConnectionSeam.h"
#include "mic/SocketTcpConnect.h"
#include "net/CertificatePinStore.h"
#include "net/SshKnownHosts.h"

#include <QUrl>

namespace {
constexpr int kHttpsPort = 443;
}

bool GroupTrustRelease::cameraInUse(const QString &address, const QList<PTZDevice> &groups)
{
    for (const PTZDevice &g : groups) {
        if (g.cameraIP == address)
            return true;
    }
    return false;
}

bool GroupTrustRelease::microphoneInUse(const QString &address, const QList<PTZDevice> &groups)
{
    const QString engineAddress = GroupStartRules::engineMicAddress(address);
    for (const PTZDevice &g : groups) {
        if (GroupStartRules::engineMicAddress(g.MicIP) == engineAddress)
            return true;
    }
    return false;
}

bool GroupTrustRelease::releaseCamera(const QString &oldAddress, const QList<PTZDevice> &groups,
                                      CertificatePinStore &pins)
{
    if (oldAddress.isEmpty() || cameraInUse(oldAddress, groups))
        return false;
    return forgetCamera(oldAddress, pins);
}

bool GroupTrustRelease::forgetCamera(const QString &address, CertificatePinStore &pins)
{
    if (address.isEmpty())
        return false;
    const QString base = CameraEndpoint::baseUrl(address, true);
    if (base.isEmpty())
        return false;
    const QUrl url(base);
    // A port named in the base URL wins; kHttpsPort is used only when the URL has none.
    return pins.forget(url.host(), quint16(url.port(kHttpsPort)));
}

int GroupTrustRelease::releaseMicrophone(const QString &oldAddress, const QList<PTZDevice> &groups,
                                         const MicConnectionSeam &seam, CertificatePinStore &pins,
                                         const SshKnownHosts &knownHosts)
{
    if (oldAddress.isEmpty() || microphoneInUse(oldAddress, groups))
        return 0;
    return forgetMicrophone(oldAddress, seam, pins, knownHosts);
}

bool GroupTrustRelease::releaseRefused(const PTZDevice &group, const SocketTcpConnect *engine,
                                       const CheckCamAliveThread *poller, CertificatePinStore &pins,
                                       const SshKnownHosts &knownHosts)
{
    bool refused = false;
    if (engine && engine->isTrustRefused()) {
        // Records the report, not the removal, so the result is true even when no entry was found
        // to forget.
        refused = true;
        forgetMicrophone(group.MicIP, engine->connectionSeam(), pins, knownHosts);
    }
    if (poller && poller->isCertificateRefused()) {
        refused = true;
        forgetCamera(group.cameraIP, pins);
    }
    return refused;
}

int GroupTrustRelease::forgetMicrophone(const QString &address, const MicConnectionSeam &seam,
                                        CertificatePinStore &pins, const SshKnownHosts &knownHosts)
{
    if (address.isEmpty())
        return 0;
    const QString engineAddress = GroupStartRules::engineMicAddress(address);
    int removed = 0;
    // The caller passes no brand, so the seam is asked for the Biamp endpoint whatever microphone
    // the group uses.
    const MicConnectionSeam::Endpoint ssh =
        seam.endpointFor(MicBrandInfo::of(QString::fromLatin1(MicBrandInfo::kBiamp), -1), engineAddress);
    if (knownHosts.forget(ssh.host, ssh.port))
        ++removed;
    const MicBrandInfo pinned[] = {MicBrandInfo::of(QString::fromLatin1(MicBrandInfo::kBosch), 6),
                                   MicBrandInfo::of(QString::fromLatin1(MicBrandInfo::kSennheiserTccm), -1)};
    // Each target may have its own host and port, so each is looked up separately. One without a
    // pin adds nothing, which leaves a result between 0 and 3.
    for (const MicBrandInfo &target : pinned) {
        const MicConnectionSeam::Endpoint e = seam.endpointFor(target, engineAddress);
        if (pins.forget(e.host, quint16(e.port)))
            ++removed;
    }
    return removed;
}
