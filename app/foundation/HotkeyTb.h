#pragma once

#include <QString>

// One row of hotkeyTb. Members are declared in table order.
class HotkeyTb
{
public:
    HotkeyTb();

    int hkid;               // key, assigned by the database
    QString hotkeyName;     // name of the action
    QString hotkeyContent;  // content of the hotkey
};
