// Cost of one preset request on the GUI thread, from the dispatch's
// setPreset to the group's camera poller being told the preset, with 25
// groups on 25 cameras: the direct path (no priority group, AI front face
// off) and the AI front-face path (collected, then sent when the output's
// timer fires). Compare with the engine's own cost per report printed by
// MicTrackingBench.
//
// The pollers have no camera link, so their preset call returns at once;
// every request is checked to have reached its slot (the preset the camera
// was last told).
#include "camera/CheckCamAliveThread.h"
#include "dispatch/DispatchCore.h"
#include "dispatch/DispatchFollowUps.h"
#include "dispatch/DispatchHost.h"
#include "dispatch/OnlineCameraList.h"
#include "TraceHub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

constexpr int kGroups = 25;
constexpr int kRequests = 200000;

// The window around the dispatch: every camera online, every switch on.
class BenchHost : public DispatchHost
{
public:
    void setState(const DispatchState *dispatchState) { state = dispatchState; }
    bool getComboBoxItemEnable(int) const override { return true; }
    bool hasOnlineCamera() const override { return !online.isEmpty(); }
    bool isCameraDeviceIdOnline(int deviceId) const override { return online.contains(deviceId); }
    QStringList getChListByIndex(int index) const override
    {
        QStringList list;
        for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
            list.append(state->deviceList.at(index).channel(n));
        return list;
    }
    void consoleLine(const QString &) override {}
    void callStCameraPreset(int, QString, int, int) override {}
    void sendCmdStartAIFrontFace(QList<int>) override { ++aiStarts; }
    void backToDefaultGroupImage(int) override {}
    void printVirtualCamInfo(int, QString) override {}
    bool getVirtualCamLayout(int) override { return false; }
    void sendCmdGetPanTiltZoomValue(QString, int) override {}
    void sendCmdSetHumanTrackingMode(QString, int) override {}

    OnlineCameraList online;
    int aiStarts = 0;

private:
    const DispatchState *state = nullptr;
};

// Follow-ups are counted and dropped: the bench measures the request alone.
class DroppedFollowUps : public DispatchFollowUps
{
public:
    void after(int, std::function<void()>) override { ++count; }
    int count = 0;
};

PTZDevice benchGroup(int index)
{
    PTZDevice d;
    d.did = quint32(100 + index);
    d.deviceName = QStringLiteral("Room %1").arg(index + 1);
    d.cameraName = QStringLiteral("VC-A71P");
    d.cameraIP = QStringLiteral("127.0.1.%1").arg(index + 1);
    d.connectType = QStringLiteral("0");
    d.supportTracking = QStringLiteral("1");
    d.supportTrackingMode = QStringLiteral("1");
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("%1#0").arg(n));
    return d;
}

struct Result
{
    double usPerRequest = 0;
    bool allArrived = true;
};

Result run(bool aiFrontFace)
{
    DroppedFollowUps later;
    BenchHost host;
    DispatchCore core(host, later);
    DispatchState *statePtr = &core.state();
    host.setState(statePtr);
    QObject timerOwner;
    statePtr->initSlots();
    statePtr->createTimers(&timerOwner, 3600 * 1000);
    statePtr->aiFrontFaceEnabled = aiFrontFace;
    std::vector<std::unique_ptr<CheckCamAliveThread>> pollers;
    for (int i = 0; i < kGroups; ++i) {
        statePtr->deviceList.append(benchGroup(i));
        pollers.push_back(std::make_unique<CheckCamAliveThread>());
        statePtr->containerItemList[i].checkCamAliveThread = pollers.back().get();
        host.online.report(int(statePtr->deviceList.at(i).did), 1);
    }

    Result result;
    QElapsedTimer clock;
    clock.start();
    for (int r = 0; r < kRequests; ++r) {
        const int group = r % kGroups;
        const PTZDevice &d = statePtr->deviceList.at(group);
        // Preset 1..8 in turn: never the same preset twice for a camera.
        const int channel = (r / kGroups) % 8;
        core.setPreset(int(d.did), QString(), d.cameraIP, channel, channel + 1, false);
        if (aiFrontFace && group == kGroups - 1) {
            statePtr->outputs[1].aiFrontFaceTimer->stop();
            core.handleAiFrontFaceQueuedPresetItem(1);
        }
        if (group == kGroups - 1) {
            for (int g = 0; g < kGroups; ++g)
                result.allArrived = result.allArrived && statePtr->containerItemList[g].presetValue == channel + 1;
        }
    }
    result.usPerRequest = double(clock.nsecsElapsed()) / 1000.0 / kRequests;
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The pollers' own debug lines are not the bench's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            QTextStream(stderr) << text << '\n';
    });
    TraceHub::getSysTraceHub()->setLogLevel(TraceHub::MAJOR_MSG);
    QTextStream out(stdout);
    const Result direct = run(false);
    const Result ai = run(true);
    out << "dispatch: " << kRequests << " requests over " << kGroups << " groups, setPreset to the poller's preset call\n";
    out << QStringLiteral("  direct path:        %1 us per request%2\n")
               .arg(direct.usPerRequest, 0, 'f', 2)
               .arg(direct.allArrived ? QString() : QStringLiteral("  (SOME REQUESTS LOST)"));
    out << QStringLiteral("  AI front-face path: %1 us per request%2\n")
               .arg(ai.usPerRequest, 0, 'f', 2)
               .arg(ai.allArrived ? QString() : QStringLiteral("  (SOME REQUESTS LOST)"));
    out.flush();
    return direct.allArrived && ai.allArrived ? 0 : 1;
}
