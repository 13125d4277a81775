/*
 * Reads the vendor id as text and converts it in base 10; a missing key gives an empty text, which
 * fails the conversion and selects the default.
 */
#include "calibration/UsbVendorIdSetting.h"

#include "foundation/Util.h"
#include "platform/PlatformPaths.h"

#include <QSettings>

int UsbVendorIdSetting::load()
{
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    Util::beginGroup(&settings, QStringLiteral("UsbCamera"));
    bool ok = false;
    const int vendorId = settings.value(QStringLiteral("MakerVendorId")).toString().toInt(&ok, 10);
    settings.endGroup();
    return ok ? vendorId : kDefaultVendorId;
}
