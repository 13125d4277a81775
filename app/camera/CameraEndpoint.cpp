/*
 * Builds the base URL of a camera from a checked address and an optional port kept in process-wide
 * atomics, where 0 means no override.
 */
#include "camera/CameraEndpoint.h"

#include "foundation/Util.h"

#include <QAtomicInt>

namespace {

QAtomicInt g_httpPort(0);
QAtomicInt g_httpsPort(0);

} // namespace

bool CameraEndpoint::isValidAddress(const QString &address)
{
    return Util::isValidIpAddress(address);
}

QString CameraEndpoint::baseUrl(const QString &address, bool https)
{
    // Checked before any text is joined, so callers must expect an empty result.
    if (!isValidAddress(address))
        return QString();
    QString url = (https ? QStringLiteral("https://") : QStringLiteral("http://")) + address;
    const int port = https ? g_httpsPort.loadAcquire() : g_httpPort.loadAcquire();
    if (port > 0)
        url += QLatin1Char(':') + QString::number(port);
    return url;
}

void CameraEndpoint::setPortOverride(quint16 httpPort, quint16 httpsPort)
{
    // Each port is atomic by itself; the pair is not replaced in one step.
    g_httpPort.storeRelease(httpPort);
    g_httpsPort.storeRelease(httpsPort);
}

void CameraEndpoint::clearPortOverride()
{
    setPortOverride(0, 0);
}
