/*
 * Reads the command-log switches from the INI settings file and passes the brand switches to a
 * handler. load() returns a snapshot, so later edits of the file need another load() and
 * applyTo(). The retry and coordinate switches stay in the result, as applyTo() does not forward
 * them.
 */
#include "mic/MicCommandLogSettings.h"

#include "mic/GetMicObjectHandler.h"
#include "platform/PlatformPaths.h"
#include "foundation/Util.h"

#include <QSettings>

namespace {

bool isOn(const QSettings &settings, const char *key)
{
    // Only the number 1 switches on; a missing key or a word such as "true" counts as off.
    return settings.value(QLatin1String(key), 0).toInt() == 1;
}

} // namespace

MicCommandLogSettings MicCommandLogSettings::load()
{
    MicCommandLogSettings result;
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    Util::beginGroup(&settings, QStringLiteral("KeepMicCommand"));
    result.keepShure = isOn(settings, "Shure");
    result.keepSennheiserTccm = isOn(settings, "Sennheiser TCCM");
    result.keepSennheiser = isOn(settings, "Sennheiser");
    result.keepYamaha = isOn(settings, "Yamaha");
    result.keepClearone = isOn(settings, "Clearone");
    result.keepNureva = isOn(settings, "Nureva");
    result.keepAudioTechnica = isOn(settings, "AudioTechnica");
    result.keepBiamp = isOn(settings, "Biamp");
    result.keepBosch = isOn(settings, "Bosch");
    result.retryConnection = isOn(settings, "RetryConnection");
    settings.endGroup();
    // Read after endGroup(), so this key is looked up outside "KeepMicCommand".
    result.enableCoordinates = isOn(settings, "enableCoordinates");
    // Coordinates switch Shure logging on even when its own key is 0.
    if (result.enableCoordinates)
        result.keepShure = true;
    return result;
}

void MicCommandLogSettings::applyTo(GetMicObjectHandler *handler) const
{
    if (!handler)
        return;
    handler->setKeepCommandSwitches(keepShure, keepSennheiser, keepSennheiserTccm, keepYamaha,
                                    keepClearone, keepNureva, keepAudioTechnica, keepBiamp,
                                    keepBosch);
}
