#pragma once

#include "foundation/PTZDevice.h"

#include <QString>

// The stored record of one group as the engine tests set it up: microphone
// at micIp, camera on loopback, linked, trigger time 1000 ms, go-back off,
// channel field n (1..128) bound to "n#0".
class TestGroupRecord
{
public:
    static PTZDevice make(quint32 did, const QString &brandText,
                          const QString &micIp = QStringLiteral("127.0.0.1"), int channels = 8);
};
