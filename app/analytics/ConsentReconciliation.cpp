/*
 * Merges two records of installation time and consent, the installer's and the settings file's,
 * into the settings file. The time decides: when the installer's counts as later, its time and its
 * consent are taken over together. The resulting flag is then read back and returned, and the
 * version is written on every path.
 */
#include "analytics/ConsentReconciliation.h"

#include "foundation/AppVersion.h"

#include <QSettings>

namespace {

const QString kInstallTime = QStringLiteral("InstallDateTime");
const QString kAgree = QStringLiteral("UserDataCollectAgree");

// True when `stored` is earlier than `installer`; a text that does not
// parse counts as later than any valid time.
bool earlier(const QString &stored, const QString &installer)
{
    const QString format = QLatin1String(ConsentReconciliation::kTimeFormat);
    const QDateTime storedTime = QDateTime::fromString(stored, format);
    const QDateTime installerTime = QDateTime::fromString(installer, format);
    // The stored text is tested first, so when neither text parses the result is false and the
    // stored pair stays. Stored "01-05-2024 10:00:00" against installer "02-01-2024 09:00:00"
    // gives true.
    if (!storedTime.isValid())
        return false;
    return !installerTime.isValid() || storedTime < installerTime;
}

} // namespace

bool ConsentReconciliation::reconcile(QSettings &settings, const QString &prelaunchFile, const QDateTime &now)
{
    QSettings prelaunch(prelaunchFile, QSettings::IniFormat);
    prelaunch.beginGroup(QStringLiteral("BigData"));
    // Only the exact text "true" becomes "1"; "TRUE", "1" or a missing key becomes "0".
    const QString installerAgree =
        prelaunch.value(kAgree).toString() == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");

    if (prelaunch.contains(kInstallTime)) {
        const QString installerTime = prelaunch.value(kInstallTime).toString();
        if (!settings.contains(kInstallTime)) {
            settings.setValue(kInstallTime, installerTime);
            settings.setValue(kAgree, installerAgree);
        } else {
            // Equal times do not count as earlier, so running again with the same installer file
            // keeps a consent the user has changed since.
            if (earlier(settings.value(kInstallTime).toString(), installerTime)) {
                settings.setValue(kInstallTime, installerTime);
                settings.setValue(kAgree, installerAgree);
            }
            if (!settings.contains(kAgree))
                settings.setValue(kAgree, installerAgree);
        }
    } else if (!settings.contains(kInstallTime)) {
        settings.setValue(kInstallTime, now.toString(QLatin1String(kTimeFormat)));
        settings.setValue(kAgree, QStringLiteral("0"));
    }
    prelaunch.endGroup();

    const bool consent = settings.value(kAgree, QStringLiteral("0")).toBool();
    settings.setValue(QStringLiteral("appVersion"), AppVersion::text());
    return consent;
}
