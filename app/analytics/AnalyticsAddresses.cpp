/*
 * Resolves each address at the moment it is asked for, through a fixed chain in which the first
 * usable source wins. The three text lookups share one helper for the settings file and the
 * default, while the port never consults the file. Nothing is kept between calls.
 */
#include "analytics/AnalyticsAddresses.h"

#include "platform/OutsideAddressSeam.h"

#include <QSettings>

namespace {

QString configured(const QString &settingsFile, const char *key, const char *fallback)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("BigData"));
    // Trimming comes before the empty test, so a key holding only blanks falls back to the default
    // just as a missing key does.
    const QString value = settings.value(QLatin1String(key)).toString().trimmed();
    settings.endGroup();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

} // namespace

QString AnalyticsAddresses::collectionHost(const QString &settingsFile)
{
    const QString seam = OutsideAddressSeam::host(OutsideAddressSeam::kCollectionHostVariable);
    return seam.isEmpty() ? configured(settingsFile, kCollectionHostKey, kDefaultCollectionHost) : seam;
}

QString AnalyticsAddresses::geolocationHost(const QString &settingsFile)
{
    const QString seam = OutsideAddressSeam::host(OutsideAddressSeam::kGeolocationHostVariable);
    return seam.isEmpty() ? configured(settingsFile, kGeolocationHostKey, kDefaultGeolocationHost) : seam;
}

QString AnalyticsAddresses::analyticsPage(const QString &settingsFile)
{
    const QString seam = OutsideAddressSeam::pageAddress(OutsideAddressSeam::kAnalyticsPageVariable);
    QString page = seam.isEmpty() ? configured(settingsFile, kAnalyticsPageKey, kDefaultAnalyticsPage) : seam;
    // A loop, so that a text ending in "//" loses both slashes; it runs on the seam's text, the
    // file's and the default alike.
    while (page.endsWith(QLatin1Char('/')))
        page.chop(1);
    return page;
}

quint16 AnalyticsAddresses::webChannelPort()
{
    const int seam = OutsideAddressSeam::port(OutsideAddressSeam::kWebChannelPortVariable);
    // Zero is a valid seam answer, so only a negative one selects the default.
    return seam < 0 ? kDefaultWebChannelPort : static_cast<quint16>(seam);
}
