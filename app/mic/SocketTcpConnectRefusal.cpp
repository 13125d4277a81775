// A device that refuses the group's account, or presents a certificate or an
// SSH host key other than the one remembered for its address.
//
// A refused account keeps its link (the device asks again, or the handler
// can log in again on it): the log-in is tried again every
// refusedRetryIntervalMs, and at once when the account is changed. A refused
// certificate or host key ends the attempt like a missing device (the next
// target of the group's cycle follows), every attempt then coming at that
// slow cadence. Either way the refusal is reported to the main window once
// per episode (so its account prompt does not come back with every retry)
// and stays the state shown: the losses of the retried links are not
// reported as "offline" on top of it. The episode ends when the device
// answers as its brand, the account changes, or the group is unlinked or
// edited; a refused account also ends when the device is no longer found.

#include "mic/SocketTcpConnect.h"

#include "mic/GetMicObjectHandler.h"
#include "foundation/Util.h"

#include <QTimer>

namespace {

QString refusalWord(MicRefusal kind)
{
    switch (kind) {
    case MicRefusal::Account: return QStringLiteral("account");
    case MicRefusal::Certificate: return QStringLiteral("certificate");
    case MicRefusal::HostKey: return QStringLiteral("host key");
    case MicRefusal::None: break;
    }
    return QString();
}

} // namespace

bool SocketTcpConnect::isTrustRefused() const
{
    return refusal == MicRefusal::Certificate || refusal == MicRefusal::HostKey;
}

void SocketTcpConnect::clearRefusal()
{
    refusal = MicRefusal::None;
    webSocketCertificateRefused = false;
    if (loginRetryTimer)
        loginRetryTimer->stop();
}

void SocketTcpConnect::refuseAccount()
{
    const bool first = refusal != MicRefusal::Account;
    refusal = MicRefusal::Account;
    if (first) {
        Util::writeLog(QStringLiteral("micAccountNg"),
                       QStringLiteral("micAccountNg .. account refused, tried again every %1 s .. deviceId=%2, "
                                      "micBrandName=%3, port=%4")
                           .arg(seam->refusedRetryIntervalMs() / 1000.0)
                           .arg(deviceID)
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port));
        emit emitMicAccountNg(deviceID);
    }
    if (!loginRetryTimer) {
        loginRetryTimer = new QTimer(this);
        loginRetryTimer->setObjectName(QStringLiteral("loginRetryTimer"));
        loginRetryTimer->setSingleShot(true);
        connect(loginRetryTimer, &QTimer::timeout, this, &SocketTcpConnect::retryRefusedLogin);
    }
    loginRetryTimer->start(seam->refusedRetryIntervalMs());
}

void SocketTcpConnect::retryRefusedLogin()
{
    if (refusal != MicRefusal::Account || !currentHandler || linkState != QLatin1String("true"))
        return;
    Util::writeLog(QStringLiteral("retryRefusedLogin"),
                   QStringLiteral("retryRefusedLogin .. deviceId=%1, micBrandName=%2, port=%3")
                       .arg(deviceID)
                       .arg(micBrandInfo.micBrandName)
                       .arg(micBrandInfo.port));
    logInAgain();
}

void SocketTcpConnect::refuseTrust(MicRefusal kind)
{
    const bool first = refusal != kind;
    if (loginRetryTimer)
        loginRetryTimer->stop();
    refusal = kind;
    // The attempt ends as a missing device's does (a group that was online
    // is reported offline first), then the refusal is the state shown and
    // the next target of the group's cycle follows, at the slow cadence.
    handleDisconnected();
    if (first) {
        Util::writeLog(QStringLiteral("refuseTrust"),
                       QStringLiteral("refuseTrust .. %1 changed, link refused until the group is edited, tried "
                                      "again every %2 s .. deviceId=%3, micBrandName=%4, port=%5")
                           .arg(refusalWord(kind))
                           .arg(seam->refusedRetryIntervalMs() / 1000.0)
                           .arg(deviceID)
                           .arg(micBrandInfo.micBrandName)
                           .arg(micBrandInfo.port),
                       false, TraceHub::MAJOR_WARNING);
        emit emitMicTrustRefused(deviceID, kind == MicRefusal::HostKey);
    }
    connectToNextBrand();
}

void SocketTcpConnect::logInAgain()
{
    if (!currentHandler)
        return;
    if (micBrandInfo.isClearoneTelnet()) {
        // The device waits at its user-name prompt.
        sendTelnetUserName(micUsername);
        currentHandler->setSentUserName(micUsername);
    } else if (micBrandInfo.isBiamp()) {
        restartSshLogin();
    } else if (micBrandInfo.isSennheiserTccm() || micBrandInfo.isBoschHttp() || micBrandInfo.isBoschDicentis()) {
        currentHandler->startMicSignal();
    }
}

void SocketTcpConnect::restartReconnectTimer()
{
    reconnectTimer->stop();
    reconnectTimer->setInterval(refusal == MicRefusal::None ? seam->reconnectIntervalMs()
                                                            : seam->refusedRetryIntervalMs());
    reconnectTimer->start();
}
