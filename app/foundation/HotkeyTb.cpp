/*
 * Starts a hotkey row with key 0 and empty, non-null texts.
 */
#include "foundation/HotkeyTb.h"

HotkeyTb::HotkeyTb()
    : hkid(0)
    , hotkeyName(QLatin1String(""))
    , hotkeyContent(QLatin1String(""))
{
}
