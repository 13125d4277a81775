#include "analytics/BigDataGA4.h"

#include "analytics/DeviceInfo.h"
#include "analytics/GoogleAnalyticsGA4.h"

#include <QLoggingCategory>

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
    const QMetaObject &meta = staticMetaObject;
    pageEnum = meta.enumerator(meta.indexOfEnumerator("PAGE"));
    eventEnum = meta.enumerator(meta.indexOfEnumerator("EVENT"));
    page = 0;
    connect(this, &BigDataGA4::sendCommand, this, &BigDataGA4::sendCommandForAnalytics);
}

BigDataGA4::~BigDataGA4() = default;

BigDataGA4 *BigDataGA4::RequireBigData()
{
    static BigDataGA4 *instance = new BigDataGA4();
    return instance;
}

void BigDataGA4::enableGoogleAnalytics(bool on)
{
    builder->enableGoogleAnalytic(on);
}

void BigDataGA4::sendCommandForAnalytics(int command, QVariant, QVariant, QVariant, QVariant, QVariant, QVariant)
{
    if (!builder->isEnableGA())
        return;
    if (command < kFirstEvent || command > kLastEvent) {
        if (command == Program_Start)
            page = Program_Start;
        return;
    }
}
