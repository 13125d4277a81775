/*
 * Builds the update addresses anew on each call from the settings file, with a built-in default
 * wherever the stored text is not accepted as a web address.
 */
#include "update/UpdateAddresses.h"

#include "platform/OutsideAddressSeam.h"
#include "platform/WebLink.h"

#include <QSettings>
#include <QUrl>

namespace {

QString configured(const QString &settingsFile, const char *key, const char *fallback)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Update"));
    const QString value = settings.value(QLatin1String(key)).toString().trimmed();
    settings.endGroup();
    // An absent key reads as empty text and takes the same way to the default as a malformed
    // address.
    return WebLink::isWebAddress(QUrl(value, QUrl::StrictMode)) ? value : QString::fromLatin1(fallback);
}

} // namespace

QString UpdateAddresses::server(const QString &settingsFile)
{
    const QString seam = OutsideAddressSeam::pageAddress(OutsideAddressSeam::kUpdateServerVariable);
    // A non-empty seam address wins outright; the settings file is not read then.
    QString base = seam.isEmpty() ? configured(settingsFile, kServerKey, kDefaultServer) : seam;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString UpdateAddresses::descriptionAddress(const QString &settingsFile)
{
    return server(settingsFile) + QStringLiteral("Camvox/check4Update/update.cfg");
}

QString UpdateAddresses::releaseNote(const QString &settingsFile)
{
    return configured(settingsFile, kReleaseNoteKey, kDefaultReleaseNote);
}
