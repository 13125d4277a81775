/*
 * Reads a group's stored text fields to decide whether it starts at load, which microphone address
 * is handed on and whether its camera counts as an IP camera.
 */
#include "groups/GroupStartRules.h"

#include "foundation/Util.h"

bool GroupStartRules::startsAtLoad(const PTZDevice &group)
{
    return group.linkState == QLatin1String("true")
        && (group.remoteControl == QLatin1String("false") || group.remoteControl.isEmpty());
}

QString GroupStartRules::engineMicAddress(const QString &stored)
{
    const QString plain = Util::removeIPLeadingZero(stored);
    return plain.isEmpty() ? stored : plain;
}

bool GroupStartRules::isIpCamera(const QList<PTZDevice> &list, int index)
{
    if (index < 0 || index >= list.size())
        return false;
    // toInt() also gives 0 for text that is not a number.
    return list.at(index).connectType.toInt() == 0;
}
