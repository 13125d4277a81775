#pragma once

#include "MainWindowStandIn.h"
#include "ManualMicClock.h"
#include "foundation/PTZDevice.h"
#include "ScriptedMicHandler.h"
#include "TrackingGroup.h"
#include "mic/MicConnectionSeam.h"

#include <QString>
#include <QVariantList>

#include <memory>

class SocketTcpConnect;

// One group's engine for the tracking tests: scripted handlers, a clock moved
// by hand, and the recording main-window stand-in that answers preset
// preparations with its device list. Every connection target connects at
// once without a transport, so reports can be scripted for any brand.
class TrackingRig
{
public:
    static constexpr int kDeviceId = TrackingGroup::kDeviceId;
    static const QString kCameraIp;

    // TrackingGroup::makeDevice.
    static PTZDevice makeDevice(const QString &brandText);

    // With scripted = false the engine keeps its built-in protocol handlers.
    explicit TrackingRig(const PTZDevice &device, bool scripted = true);
    explicit TrackingRig(const QString &brandText) : TrackingRig(makeDevice(brandText)) {}
    ~TrackingRig();
    TrackingRig(const TrackingRig &) = delete;
    TrackingRig &operator=(const TrackingRig &) = delete;

    // socketConnect() and setDeviceList() as the main window does; the IP
    // camera counts as logged in unless told otherwise. Clears the records.
    void connect(bool cameraLoggedIn = true);

    // Delivers the queued signals between engine and stand-in.
    void drain();
    // Moves the clock (firing due timers), then drains.
    void advance(qint64 ms);

    SocketTcpConnect *engine() const { return engineObject; }
    // The current handler when it is a scripted one.
    ScriptedMicHandler *handler() const;
    MainWindowStandIn &window() { return standIn; }
    ManualMicClock &clock() { return *clockObject; }

    int count(const QString &name) const { return standIn.count(name, kDeviceId); }
    // Arguments of each setPreset the stand-in received: cameraId, cameraIp,
    // channel, preset, flag.
    QList<QVariantList> presetRequests() const;
    // Channels of the records with this name (label and indicator slots).
    QList<int> channels(const QString &name) const;
    // Names of the stand-in's records in order.
    QStringList names() const;

private:
    std::shared_ptr<ManualMicClock> clockObject;
    MainWindowStandIn standIn;
    SocketTcpConnect *engineObject = nullptr;
};

// Connection seam of the rig: every target counts as connected at once.
class InstantMicSeam : public MicConnectionSeam
{
public:
    bool connectsWithoutTransport(const MicBrandInfo &) const override { return true; }
    Endpoint endpointFor(const MicBrandInfo &target, const QString &) const override
    {
        return Endpoint{QStringLiteral("127.0.0.1"), target.port};
    }
    QString senderAddress(const QString &) const override { return QStringLiteral("127.0.0.1"); }
    int reconnectIntervalMs() const override { return 600000; }
    int udpIdentityTimeoutMs() const override { return 600000; }
};
