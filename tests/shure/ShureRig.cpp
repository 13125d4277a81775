/*
 * Runs groups of microphones against fake Shure devices inside one process. Record, fake device
 * and connection seam of a group share one index across three lists, which the constructor fills.
 * start() joins them to an engine, and waitReady() then runs the event loop until the handlers
 * have their answers. Without start() there is no engine, so handler() gives null and the wait
 * runs into its timeout.
 */
#include "ShureRig.h"

#include "TestMicSeam.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/ShureMicHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

ShureRig::ShureRig(int groupCount)
{
    for (int i = 0; i < groupCount; ++i) {
        PTZDevice d;
        d.did = static_cast<quint32>(groupId(i));
        d.deviceName = QStringLiteral("Room %1").arg(i + 1);
        d.MicIP = QStringLiteral("127.0.0.1");
        d.cameraIP = QStringLiteral("127.0.0.%1").arg(i + 2);
        d.chNum = QStringLiteral("128");
        // The model the fake reports, so the stand-in keeps the pickup.
        d.channelPickupMicModel = QStringLiteral("Shure MXA920");
        d.linkState = QStringLiteral("true");
        d.remoteControl = QStringLiteral("false");
        d.goPresetTime = QString::number(kTriggerMs);
        d.goBackDefaultTime = QStringLiteral("0");
        d.modePage = QStringLiteral("0");
        // Channels count from 1 but presetOf() is given an index from 0, hence n - 1.
        for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
            d.setChannel(n, QStringLiteral("%1#0").arg(presetOf(n - 1) + 1));
        records << d;
        devices << std::make_shared<FakeShureDevice>();
        seams << std::make_shared<TestMicSeam>();
    }
}

ShureRig::~ShureRig()
{
    // Groups are deleted here because members are destroyed only after this body, so the fakes and
    // seams still exist.
    for (int i = 0; i < records.size(); ++i)
        standIn.deleteGroup(groupId(i));
}

SocketTcpConnect *ShureRig::engine(int index) const
{
    return standIn.engine(groupId(index));
}

ShureMicHandler *ShureRig::handler(int index) const
{
    SocketTcpConnect *e = engine(index);
    return e ? qobject_cast<ShureMicHandler *>(e->getCurrentHandler()) : nullptr;
}

bool ShureRig::start()
{
    standIn.setDevices(records);
    for (int i = 0; i < records.size(); ++i) {
        // Listening comes first because the port is read for the seam right after it.
        if (!devices.at(i)->listen())
            return false;
        seams.at(i)->setEndpoint(QStringLiteral("Shure"), -1, QStringLiteral("127.0.0.1"), devices.at(i)->port());
        seams.at(i)->setTimes(200, 300, 5000);
        auto *e = new SocketTcpConnect();
        // The seam is set before the group connects, so the connection goes to the fake's port.
        e->setConnectionSeam(seams.at(i));
        standIn.initDeviceSocket(groupId(i), e);
        e->setCameraLoginState(true);
        standIn.connectGroup(groupId(i));
    }
    return true;
}

bool ShureRig::waitReady(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    auto ready = [this]() {
        for (int i = 0; i < records.size(); ++i) {
            ShureMicHandler *h = handler(i);
            // The mute control answer comes after every gate answer.
            if (!standIn.isMicOnline(groupId(i)) || !h
                || h->getMuteControlFunction() == QLatin1String("NOT_READY"))
                return false;
        }
        return true;
    };
    while (!ready()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        // Handles pending events for about 5 ms a pass, since the answers awaited here arrive
        // through the event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
