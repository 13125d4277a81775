/*
 * Creates one process-wide reporter on first request, records the running version and wires the
 * object's own signal to its own slot. The slot and the consent switch discard their arguments.
 */
#include "analytics/BigDataGA4.h"

#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QSettings>

BigDataGA4 *BigDataGA4::RequireBigData()
{
    static BigDataGA4 *instance = new BigDataGA4();
    return instance;
}

BigDataGA4::BigDataGA4()
{
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    Util::beginGroup(&settings, QStringLiteral("BigData"));
    settings.setValue(QStringLiteral("appVersion"), AppVersion::text());
    settings.endGroup();
    // Sender and receiver are the same object, so an emission on its own thread runs the slot
    // before the emit returns. The slot's parameters must stay compatible with the signal's or
    // this line no longer compiles.
    connect(this, &BigDataGA4::sendCommand, this, &BigDataGA4::sendCommandForAnalytics);
}

void BigDataGA4::enableGoogleAnalytics(bool enable)
{
    Q_UNUSED(enable)
}

void BigDataGA4::sendCommandForAnalytics(int command, QVariant data1, QVariant data2, QVariant data3,
                                         QVariant data4, QVariant data5, QVariant data6)
{
    Q_UNUSED(command)
    Q_UNUSED(data1)
    Q_UNUSED(data2)
    Q_UNUSED(data3)
    Q_UNUSED(data4)
    Q_UNUSED(data5)
    Q_UNUSED(data6)
}
