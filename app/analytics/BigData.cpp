/*
 * Creates one process-wide object on first request, whose constructor writes the running version
 * into the settings file; the consent and event methods discard their arguments.
 */
#include "analytics/BigData.h"

#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QSettings>

BigData *BigData::RequireBigData()
{
    // Held by pointer, so no destructor runs at program exit.
    static BigData *instance = new BigData();
    return instance;
}

BigData::BigData()
{
    // This local handle writes its pending change to the file when it is destroyed at the end of
    // the constructor.
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    Util::beginGroup(&settings, QStringLiteral("BigData"));
    settings.setValue(QStringLiteral("appVersion"), AppVersion::text());
    settings.endGroup();
}

void BigData::enableGoogleAnalytic(bool enable)
{
    Q_UNUSED(enable)
}

void BigData::receiveCommand(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4,
                             QVariant data5, QVariant data6)
{
    Q_UNUSED(command)
    Q_UNUSED(data1)
    Q_UNUSED(data2)
    Q_UNUSED(data3)
    Q_UNUSED(data4)
    Q_UNUSED(data5)
    Q_UNUSED(data6)
}
