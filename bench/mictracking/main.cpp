// Cost of one microphone channel report on the GUI thread: 100 000 reports
// (audio on, talker on, talker off, audio off, cycling over 8 channels) go
// through one engine; the time includes the delivery of the queued signals
// the main window receives for them.
#include "BenchMicHandler.h"
#include "BenchWindow.h"
#include "foundation/PTZDevice.h"
#include "mic/MicConnectionSeam.h"
#include "mic/MicHandlerFactory.h"
#include "mic/SocketTcpConnect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

namespace {

// A multiple of 4, so the run ends on a complete on/off sequence: 25000 sequences, 3125 for each
// of the 8 channels.
constexpr int kReports = 100000;
// Two full passes over the 8 channels, since one pass takes 4 * 8 = 32 reports.
constexpr int kDeliverEvery = 64; // reports between two event-loop turns
constexpr int kDeviceId = 1;

// Every target counts as connected at once; no transport is opened.
class BenchSeam : public MicConnectionSeam
{
public:
    bool connectsWithoutTransport(const MicBrandInfo &) const override { return true; }
    Endpoint endpointFor(const MicBrandInfo &target, const QString &) const override
    {
        return Endpoint{QStringLiteral("127.0.0.1"), target.port};
    }
    // Ten minutes, to keep reconnect attempts out of a run.
    int reconnectIntervalMs() const override { return 600000; }
};

PTZDevice benchDevice()
{
    PTZDevice d;
    d.did = kDeviceId;
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.1");
    d.chNum = QStringLiteral("8");
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    // Fills each channel slot, counted from 1, with its own number: slot 3 gets "3#0". The reports
    // in run() count channels from 0.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("%1#0").arg(n));
    return d;
}

struct Result
{
    qint64 nanoseconds = 0;
    qint64 delivered = 0;
};

// Each call builds a new engine and window, so no tracking state passes from one case to the next.
// Without the window nothing is connected here, and delivered stays 0.
Result run(bool withWindow, int multipleSpeaker)
{
    // The creator is in place only while the engine is constructed, so the engine has to create
    // its handlers there. With handlers made later by the default creator, the cast below would
    // give null and end the program.
    MicHandlerFactory::setCreator([](MicHandlerKind, QObject *parent) -> GetMicObjectHandler * {
        return new BenchMicHandler(parent);
    });
    auto engine = std::make_unique<SocketTcpConnect>();
    MicHandlerFactory::setCreator(MicHandlerFactory::Creator());
    engine->setConnectionSeam(std::make_shared<BenchSeam>());

    BenchWindow window;
    if (withWindow) {
        // Engine and window live in one thread, where an automatic connection would call the slots
        // directly. Queued, each emit posts an event with copies of its arguments, and the slot
        // runs at the next sendPostedEvents().
        const auto q = Qt::QueuedConnection;
        SocketTcpConnect *e = engine.get();
        QObject::connect(e, &SocketTcpConnect::emitPrepareSetPreset, &window, &BenchWindow::prepareSetPreset, q);
        QObject::connect(e, &SocketTcpConnect::emitAudioIndicatorShow, &window, &BenchWindow::configAudioIndicatorShow, q);
        QObject::connect(e, &SocketTcpConnect::emitAudioIndicatorHide, &window, &BenchWindow::configAudioIndicatorHide, q);
        QObject::connect(e, &SocketTcpConnect::emitChannelLabelFocus, &window, &BenchWindow::configChannelLabelFocus, q);
        QObject::connect(e, &SocketTcpConnect::emitChannelLabelUnfocus, &window, &BenchWindow::configChannelLabelUnfocus, q);
        QObject::connect(e, &SocketTcpConnect::emitSetPreset, &window, &BenchWindow::setPreset, q);
        QObject::connect(e, &SocketTcpConnect::emitFocusedDeviceFinish, &window, &BenchWindow::handleFocusedDeviceFinish, q);
        QObject::connect(e, &SocketTcpConnect::enableMoveDefault, &window, &BenchWindow::enableMoveDefault, q);
    }

    engine->initSocketInfo(kDeviceId, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(),
                           QString(), QStringLiteral("8"));
    engine->setTriggerTime(1000, 60000, multipleSpeaker, 5000, 5000, 0);
    engine->setBrand(QStringLiteral("Shure"));
    engine->socketConnect();
    engine->setDeviceList({benchDevice()});
    engine->setCameraLoginState(true);
    auto *handler = qobject_cast<BenchMicHandler *>(engine->getCurrentHandler());
    if (!handler)
        qFatal("no handler selected");
    // Delivers what the setup queued before the count is zeroed, so that only signals caused by
    // the timed reports are counted.
    QCoreApplication::processEvents();
    window.delivered = 0;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kReports; ++i) {
        // Four reports in a row go to the same channel: i = 0..3 to channel 0, 4..7 to channel 1,
        // and i = 32 starts again at channel 0.
        const int channel = (i / 4) % 8;
        switch (i % 4) {
        case 0: emit handler->triggerSignalChannel(channel, true); break;
        case 1: emit handler->setChannelStateSignal(channel, 2); break;
        case 2: emit handler->setChannelStateSignal(channel, 1); break;
        default: emit handler->triggerSignalChannel(channel, false); break;
        }
        // First true at i = 63. sendPostedEvents() delivers posted events only and does not wait
        // for new ones, so no idle time enters the measurement.
        if (i % kDeliverEvery == kDeliverEvery - 1)
            QCoreApplication::sendPostedEvents();
    }
    // 100000 is not a multiple of 64: the last 32 reports are delivered here, still before the
    // clock is read.
    QCoreApplication::sendPostedEvents();
    Result result;
    result.nanoseconds = timer.nsecsElapsed();
    result.delivered = window.delivered;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    struct Case
    {
        const char *name;
        bool withWindow;
        int multipleSpeaker;
    };
    // The first two cases differ only in the connected window, so their difference is the cost of
    // queueing and delivery.
    const Case cases[] = {
        {"engine only, multiple speaker off", false, 0},
        {"engine + queued delivery, multiple speaker off", true, 0},
        {"engine + queued delivery, DS 0x21", true, 0x21},
        {"engine + queued delivery, CM 0x11", true, 0x11},
    };
    out << "reports per case: " << kReports << "\n";
    for (const Case &c : cases) {
        // A full run with its result dropped, so first-use costs such as lazy allocation stay out
        // of the measured one.
        run(c.withWindow, c.multipleSpeaker); // warm-up
        const Result r = run(c.withWindow, c.multipleSpeaker);
        out << QString::asprintf("%-48s %8.1f ns/report  (%lld ms total, %lld signals delivered)\n", c.name,
                                 double(r.nanoseconds) / kReports, r.nanoseconds / 1000000, r.delivered);
    }
    return 0;
}
