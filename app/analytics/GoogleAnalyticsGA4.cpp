/*
 * Builds JSON payloads and emits them as text, leaving the transport to whoever listens to
 * sendText. Construction settles the consent flag, which both send methods check first. The user
 * properties are collected in one step and sent in another, so setGoogleAnalytic() has to run
 * before sendUserProperties() for the payload to carry current values. Events go out without the
 * properties.
 */
#include "analytics/GoogleAnalyticsGA4.h"

#include "analytics/ConsentReconciliation.h"
#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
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
    // The group must be open at this point, since the reconciliation works on keys relative to it;
    // the sync that follows puts the result into the file.
    enableGA = ConsentReconciliation::reconcile(*settings, PlatformPaths::prelaunchFile(), QDateTime::currentDateTime());
    settings->endGroup();
    settings->sync();
}

void GoogleAnalyticsGA4::setGoogleAnalytic(const QString &country, const QString &language, const QString &pcOS,
                                           const QString &pcOSVersion, const QString &pcCPUType,
                                           const QString &pcCores, const QString &pcRAM,
                                           const QString &screenResolution, const QString &userAgent)
{
    // Wraps each text in an object of its own: "8" for pcCores ends up as
    // {"pcCores":{"value":"8"}}. Inserting under an existing name replaces the value, so a second
    // call refreshes the set instead of adding to it.
    const auto value = [](const QString &text) { return QJsonObject{{QStringLiteral("value"), text}}; };
    properties.insert(QStringLiteral("country"), value(country));
    properties.insert(QStringLiteral("language"), value(language));
    properties.insert(QStringLiteral("pcOS"), value(pcOS));
    properties.insert(QStringLiteral("pcOSVersion"), value(pcOSVersion));
    properties.insert(QStringLiteral("pcCPUType"), value(pcCPUType));
    properties.insert(QStringLiteral("pcCores"), value(pcCores));
    properties.insert(QStringLiteral("pcRAM"), value(pcRAM));
    properties.insert(QStringLiteral("screenResolution"), value(screenResolution));
    properties.insert(QStringLiteral("userAgent"), value(userAgent));
    // The version is not a parameter; it comes from the running program, so callers cannot set it
    // to something else.
    properties.insert(QStringLiteral("swVersion"), value(AppVersion::text()));
}

void GoogleAnalyticsGA4::sendUserProperties()
{
    if (!enableGA)
        return;
    // Both parameters are fixed texts, so they appear in the JSON as quoted strings, not as
    // numbers.
    const QJsonObject params{{QStringLiteral("session_id"), QStringLiteral("123")},
                             {QStringLiteral("engagement_time_msec"), QStringLiteral("100")}};
    const QJsonObject event{{QStringLiteral("name"), QStringLiteral("UserProperty")}, {QStringLiteral("params"), params}};
    // Sends the whole property set each time, attached to a single event in a one-element array.
    emitPayload(QJsonObject{{QStringLiteral("client_id"), clientId},
                            {QStringLiteral("user_properties"), properties},
                            {QStringLiteral("events"), QJsonArray{event}}});
}

void GoogleAnalyticsGA4::sendEvent(const QJsonObject &event, const QString &id)
{
    if (!enableGA)
        return;
    // A given id applies to this payload alone; the stored client id is neither used nor changed.
    // With an empty id the stored one is taken.
    emitPayload(QJsonObject{{QStringLiteral("client_id"), id.isEmpty() ? clientId : id},
                            {QStringLiteral("events"), QJsonArray{event}}});
}

void GoogleAnalyticsGA4::emitPayload(const QJsonObject &payload)
{
    // toJson() returns UTF-8 bytes, so decoding them as UTF-8 keeps accented letters in names
    // intact. The compact form puts the payload on one line. Listeners connected directly have run
    // by the time this returns.
    emit sendText(QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
}
