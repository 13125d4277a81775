#include "analytics/BigDataGA4.h"

#include "analytics/AnalyticsAddresses.h"
#include "analytics/Core.h"
#include "analytics/DeviceInfo.h"
#include "analytics/GoogleAnalyticsGA4.h"
#include "analytics/UsageForms.h"
#include "analytics/WebSocketClientWrapper.h"
#include "analytics/WebSocketTransport.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebSocketServer>

namespace {

constexpr int kFirstEvent = 0x11000001;
constexpr int kLastEvent = 0x11000074;

} // namespace

BigDataGA4::BigDataGA4(QObject *parent)
    : QObject(parent)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.network.ssl.warning=false"));
    builder = new GoogleAnalyticsGA4();
    builder->setParent(this);
    device = new DeviceInfo();
    device->setParent(this);
    connect(device, &DeviceInfo::updateUserProperties, this, &BigDataGA4::updateUserPropertiesForAnalytics);
    const QMetaObject &meta = staticMetaObject;
    pageEnum = meta.enumerator(meta.indexOfEnumerator("PAGE"));
    eventEnum = meta.enumerator(meta.indexOfEnumerator("EVENT"));
    page = 0;
    connect(this, &BigDataGA4::sendUserProperties, this, &BigDataGA4::sendUserPropertiesForAnalytics);
    connect(this, &BigDataGA4::sendCommand, this, &BigDataGA4::sendCommandForAnalytics);
    startWebSocketServer();
}

BigDataGA4::~BigDataGA4()
{
    delete channel;
    delete core;
    delete server;
}

BigDataGA4 *BigDataGA4::RequireBigData()
{
    static BigDataGA4 *instance = new BigDataGA4();
    return instance;
}

void BigDataGA4::enableGoogleAnalytics(bool on)
{
    builder->enableGoogleAnalytic(on);
}

void BigDataGA4::startWebSocketServer()
{
    server = new QWebSocketServer(QStringLiteral("QWebChannel Standalone Example Server"),
                                  QWebSocketServer::NonSecureMode);
    if (!server->listen(QHostAddress::LocalHost, AnalyticsAddresses::webChannelPort()))
        Util::writeLog(QStringLiteral("startWebSocketServer"), QStringLiteral("Failed to open web socket server."));
    clientWrapper = new WebSocketClientWrapper(
        server, AnalyticsAddresses::analyticsPage(PlatformPaths::settingsFile()), this);
    channel = new QWebChannel();
    connect(clientWrapper, &WebSocketClientWrapper::clientConnected, channel, &QWebChannel::connectTo);
    core = new Core(builder);
    channel->registerObject(QStringLiteral("core"), core);
}

quint16 BigDataGA4::webChannelPort() const
{
    return server && server->isListening() ? server->serverPort() : 0;
}

void BigDataGA4::updateUserPropertiesForAnalytics()
{
    builder->setGoogleAnalytic(device->getCountry(), device->getLanguage(), device->getOS(), device->getOSVersion(),
                               device->getCPUType(), device->getCores(), device->getRAM(),
                               device->getScreenResolution(), device->getUserAgent());
    emit sendUserProperties();
}

void BigDataGA4::sendUserPropertiesForAnalytics()
{
    builder->sendUserProperties();
}

void BigDataGA4::sendCommandForAnalytics(int command, QVariant data1, QVariant data2, QVariant data3,
                                         QVariant data4, QVariant data5, QVariant)
{
    if (!builder->isEnableGA())
        return;
    if (command < kFirstEvent || command > kLastEvent) {
        if (command == Program_Start)
            page = Program_Start;
        return;
    }
    const char *name = eventEnum.valueToKey(command);
    if (!name)
        return;
    const QByteArray key(name);
    const UsageForms::Form form = UsageForms::formOf(key);
    if (form == UsageForms::Form::NotReported || form == UsageForms::Form::Unknown)
        return;
    if (form != UsageForms::Form::Plain && UsageForms::isAbsent(data1))
        return;

    const QString keyText = QString::fromLatin1(key);
    QJsonObject params{{QStringLiteral("event_category"), keyText},
                       {QStringLiteral("page"), page == 0 ? QString() : QString::fromLatin1(pageEnum.valueToKey(page))},
                       {QStringLiteral("country"), device->getCountry()}};
    QString clientId;
    switch (form) {
    case UsageForms::Form::Label:
        params.insert(QStringLiteral("event_label"), UsageForms::asText(data1));
        break;
    case UsageForms::Form::Switch:
        params.insert(QStringLiteral("event_label"), UsageForms::switchLabel(key, data1));
        break;
    case UsageForms::Form::LabelAndValue:
        params.insert(QStringLiteral("event_label"), UsageForms::asIntegerText(data1));
        params.insert(QStringLiteral("value"), UsageForms::asText(data2));
        break;
    case UsageForms::Form::TrackingMode:
        params.insert(QStringLiteral("event_label"), UsageForms::asIntegerText(data1));
        params.insert(QStringLiteral("mode"), UsageForms::trackingModeLabel(data2));
        break;
    case UsageForms::Form::StartupInfo:
        params.insert(QStringLiteral("event_label"), UsageForms::asText(data1));
        params.insert(QStringLiteral("mode"), UsageForms::asText(data2));
        params.insert(QStringLiteral("value"), UsageForms::asText(data3));
        params.insert(QStringLiteral("event_device"), UsageForms::asText(data4));
        params.insert(QStringLiteral("event_uac_device"), UsageForms::asText(data5));
        break;
    case UsageForms::Form::LoginDevice:
        params.insert(QStringLiteral("event_label"), UsageForms::asText(data2));
        params.insert(QStringLiteral("event_login_os"), UsageForms::asText(data2));
        params.insert(QStringLiteral("value"), UsageForms::asText(data3));
        clientId = UsageForms::asText(data1);
        break;
    default:
        break;
    }
    builder->sendEvent(QJsonObject{{QStringLiteral("name"), keyText}, {QStringLiteral("params"), params}}, clientId);
}
