#pragma once

#include "foundation/PTZDevice.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The console line of a channel focus change:
//   "[yyyy.MM.dd hh:mm:ss.zzz] [Group <name> <camera>+<microphone model>] "
//   "Channel <index + 1> is focused." (or "is unfocused."), followed by
//   " By " and the microphone's report as compact JSON when the report is
//   a JSON document, object or array, or a map or list.
//
// Pure; any thread.
class ChannelFocusLine
{
public:
    static QString compose(const QDateTime &now, const PTZDevice &group, int triggerChId, bool focused,
                           const QVariant &micData);
    // The report as compact JSON; empty when it is none of the kinds above.
    static QString reportJson(const QVariant &micData);
};
