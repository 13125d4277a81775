#include "TrackingRig.h"

#include "mic/MicHandlerFactory.h"
#include "mic/SocketTcpConnect.h"

#include <QCoreApplication>

const QString TrackingRig::kCameraIp = TrackingGroup::cameraIp();

PTZDevice TrackingRig::makeDevice(const QString &brandText)
{
    return TrackingGroup::makeDevice(brandText);
}

TrackingRig::TrackingRig(const PTZDevice &device, bool scripted)
    : clockObject(std::make_shared<ManualMicClock>())
{
    clockObject->setAfterFire([this]() { drain(); });
    if (scripted)
        MicHandlerFactory::setCreator(ScriptedMicHandler::creator());
    // The creator is a global setting, so it is installed just for the engine's construction and
    // reset right after; otherwise a later rig with scripted = false would also get scripted
    // handlers.
    engineObject = new SocketTcpConnect();
    MicHandlerFactory::setCreator(MicHandlerFactory::Creator());
    engineObject->setConnectionSeam(std::make_shared<InstantMicSeam>());
    engineObject->setClock(clockObject);
    standIn.setDevices({device});
    standIn.initDeviceSocket(kDeviceId, engineObject);
    drain();
    standIn.clearRecords();
}

TrackingRig::~TrackingRig()
{
    standIn.deleteGroup(kDeviceId);
}

void TrackingRig::connect(bool cameraLoggedIn)
{
    standIn.connectGroup(kDeviceId);
    engineObject->setCameraLoginState(cameraLoggedIn);
    drain();
    standIn.clearRecords();
}

void TrackingRig::drain()
{
    // A delivered slot may queue further signals, so several passes are made. No event loop runs,
    // so real timers and sockets stay idle.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents();
}

void TrackingRig::advance(qint64 ms)
{
    clockObject->advance(ms);
    drain();
}

ScriptedMicHandler *TrackingRig::handler() const
{
    // Null when there is no current handler or when it is a built-in one.
    return qobject_cast<ScriptedMicHandler *>(engineObject->getCurrentHandler());
}

QList<QVariantList> TrackingRig::presetRequests() const
{
    QList<QVariantList> found;
    for (const MainWindowStandIn::Record &r : standIn.recordsNamed(QStringLiteral("setPreset"), kDeviceId))
        found << r.args;
    return found;
}

QList<int> TrackingRig::channels(const QString &name) const
{
    QList<int> found;
    for (const MainWindowStandIn::Record &r : standIn.recordsNamed(name, kDeviceId))
        found << r.args.value(0).toInt();
    return found;
}

QStringList TrackingRig::names() const
{
    QStringList found;
    for (const MainWindowStandIn::Record &r : standIn.records())
        found << r.name;
    return found;
}
