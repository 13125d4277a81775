/*
 * Formats raw facts from the probe and the system locale into report texts, and looks up the
 * country over the network. The constructor starts the lookup; its reply arrives later through the
 * event loop, may fill in the country, and is followed by updateUserProperties. The other facts do
 * not depend on the lookup and can be read at once.
 */
#include "analytics/DeviceInfo.h"

#include "analytics/AnalyticsAddresses.h"
#include "analytics/DeviceProbe.h"
#include "foundation/AppVersion.h"
#include "platform/PlatformPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// A geolocation answer is a few hundred bytes; a larger body is not one.
constexpr qint64 kMaxReplyBytes = 64 * 1024;

} // namespace

DeviceInfo::DeviceInfo(QObject *parent)
    : DeviceInfo(DeviceProbe::system(), parent)
{
}

DeviceInfo::DeviceInfo(std::shared_ptr<const DeviceProbe> probe, QObject *parent)
    : QObject(parent)
    , probe(std::move(probe))
    , network(new QNetworkAccessManager(this))
{
    // The HTTP client is made in the initializer list because this call already uses it. The reply
    // is handled later from the event loop, which leaves the creator time to connect to
    // updateUserProperties.
    httpGetIPGeolocationRequest();
}

DeviceInfo::~DeviceInfo() = default;

void DeviceInfo::httpGetIPGeolocationRequest()
{
    // The three-argument arg() fills all places in one pass, so a "%1" inside the configured host
    // would not be expanded again.
    address = QUrl(QStringLiteral("%1%2%3")
                       .arg(QStringLiteral("https://"),
                            AnalyticsAddresses::geolocationHost(PlatformPaths::settingsFile()) + QLatin1Char('/'),
                            QStringLiteral("json/")));
    QNetworkRequest request(address);
    request.setRawHeader("User-Agent", getAgentName().toLocal8Bit());
    request.setRawHeader("Connection", "keep-alive");
    QNetworkReply *reply = network->get(request);
    connect(reply, &QNetworkReply::finished, this, &DeviceInfo::replyFinished);
}

void DeviceInfo::replyFinished()
{
    // sender() gives the reply only while a signal is calling this slot. Without one the signal is
    // still emitted, so listeners are not left waiting.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        emit updateUserProperties();
        return;
    }
    // An oversized body is skipped whole instead of being parsed from its first 65536 bytes.
    if (reply->error() == QNetworkReply::NoError && reply->bytesAvailable() <= kMaxReplyBytes) {
        const QJsonDocument document = QJsonDocument::fromJson(reply->read(kMaxReplyBytes));
        if (document.isObject()) {
            const QJsonObject object = document.object();
            // A value that is not a string turns into empty text, which getCountry() treats as no
            // country.
            if (object.contains(QStringLiteral("country_name")))
                country = object.value(QStringLiteral("country_name")).toString();
        }
    }
    // The reply is still emitting its finished signal here, so it may only be deleted once control
    // is back in the event loop.
    reply->deleteLater();
    emit updateUserProperties();
}

QString DeviceInfo::getCountry() const
{
    if (!country.isEmpty())
        return country;
    return QLocale::countryToString(QLocale::system().country());
}

QString DeviceInfo::getLanguage() const
{
    return QLocale::system().name();
}

// Parts 14, 2 and 1 give "14.2.1" or "14_2_1", depending on the separator. A part the probe
// reports as 0 is kept, as in "14.2.0".
QString DeviceInfo::versionParts(const QString &separator) const
{
    QStringList parts;
    for (int part = 1; part <= 3; ++part)
        parts.append(QString::number(probe->productVersionPart(part)));
    return parts.join(separator);
}

QString DeviceInfo::getOS() const
{
    return probe->osWord() + QLatin1Char(' ') + versionParts(QStringLiteral("."));
}

QString DeviceInfo::getOSVersion() const
{
    return probe->kernelVersion();
}

QString DeviceInfo::getCPUType() const
{
    return probe->cpuBrand().left(99);
}

QString DeviceInfo::getCores() const
{
    // With 0 available and 8 in all the result is "8"; with both unknown it is "1", so a report
    // never shows zero processors.
    long count = probe->availableProcessors();
    if (count <= 0)
        count = probe->allProcessors();
    if (count <= 0)
        count = 1;
    return QString::number(count);
}

QString DeviceInfo::getRAM() const
{
    // Integer division: 17179869184 bytes give "16384MB", and unknown memory gives "0MB".
    return QString::number(probe->memoryBytes() / 1048576u) + QStringLiteral("MB");
}

QString DeviceInfo::getScreenResolution() const
{
    const QSize size = probe->primaryScreenSize();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString DeviceInfo::getUserAgent() const
{
    return probe->userAgentPrefix() + versionParts(QStringLiteral("_"));
}

QString DeviceInfo::getAgentName()
{
    return QStringLiteral("Brena Camvox ") + AppVersion::text();
}
