#include "analytics/GoogleAnalyticsGA4.h"

#include "analytics/ConsentReconciliation.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QDateTime>
#include <QSettings>

GoogleAnalyticsGA4::GoogleAnalyticsGA4(QObject *parent)
    : QObject(parent)
    , settings(new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat, this))
{
    defineGoogleAnalytic();
}

GoogleAnalyticsGA4::~GoogleAnalyticsGA4() = default;

void GoogleAnalyticsGA4::defineGoogleAnalytic()
{
    Util::beginGroup(settings, QStringLiteral("BigData"));
    enableGA = ConsentReconciliation::reconcile(*settings, PlatformPaths::prelaunchFile(), QDateTime::currentDateTime());
    settings->endGroup();
    settings->sync();
}
