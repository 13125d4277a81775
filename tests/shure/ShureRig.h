#pragma once

#include "FakeShureDevice.h"
#include "MainWindowStandIn.h"
#include "foundation/PTZDevice.h"

#include <QList>

#include <memory>

class ShureMicHandler;
class SocketTcpConnect;
class TestMicSeam;

// Groups linked to fake Shure arrays on loopback, each with its own engine,
// set up and recorded by the main-window stand-in.
//
// Each group's brand text is "Shure MXA920" (the fake's model, so the
// stand-in keeps the group's pickup), its camera is logged in, its trigger
// time is short and channel k (wire number k + 1) holds preset k + 10
// (stored value "k+11#0"). Change a group's record with group() before
// start().
class ShureRig
{
public:
    static constexpr int kTriggerMs = 150;

    explicit ShureRig(int groupCount = 1);
    ~ShureRig();

    ShureRig(const ShureRig &) = delete;
    ShureRig &operator=(const ShureRig &) = delete;

    static int groupId(int index) { return 101 + index; }
    static int presetOf(int channel) { return channel + 10; }

    PTZDevice &group(int index) { return records[index]; }
    FakeShureDevice &device(int index) { return *devices.at(index); }
    MainWindowStandIn &window() { return standIn; }
    SocketTcpConnect *engine(int index) const;
    ShureMicHandler *handler(int index) const;

    // Sets up every group's engine and connects it; false when a fake
    // cannot listen.
    bool start();
    // Waits until each group's microphone is online and the answers to its
    // gate and mute queries have been read.
    bool waitReady(int timeoutMs = 20000);

private:
    QList<PTZDevice> records;
    QList<std::shared_ptr<FakeShureDevice>> devices;
    QList<std::shared_ptr<TestMicSeam>> seams;
    MainWindowStandIn standIn;
};
