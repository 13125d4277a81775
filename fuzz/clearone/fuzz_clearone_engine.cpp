// Arbitrary telnet data through the engine's telnet reader (NUL, "\n" and
// the prompt removed, the account handed over, the handler's parse, the
// banner rules) into the tracking state machine of one ClearOne group. The
// group counts as connected without a transport, so every input reaches the
// ClearOne handler; after the banner rules have dropped the link it is
// connected again. Checks that no channel outside 0..127 takes the focus,
// shows its indicator or reaches a preset request.

#include "EngineInvariantCheck.h"
#include "FuzzInput.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicConnectionSeam.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/ClearoneHandler.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The ClearOne telnet target connects at once, without a socket.
class FuzzSeam : public MicConnectionSeam
{
public:
    Endpoint endpointFor(const MicBrandInfo &target, const QString &micIp) const override
    {
        Q_UNUSED(target)
        Q_UNUSED(micIp)
        return Endpoint{QStringLiteral("127.0.0.1"), 9};
    }
    int reconnectIntervalMs() const override { return 60 * 60 * 1000; }
    bool connectsWithoutTransport(const MicBrandInfo &target) const override
    {
        return target.isClearoneTelnet();
    }
};

constexpr int kDid = 3;

PTZDevice groupRecord(const QList<QString> &channels)
{
    PTZDevice d;
    d.did = kDid;
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.1");
    d.chNum = QStringLiteral("128");
    d.channelPickupMicModel = QStringLiteral("Clearone");
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QStringLiteral("0");
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    for (int n = 1; n <= PTZDevice::kChannelCount && n <= channels.size(); ++n)
        d.setChannel(n, channels.at(n - 1));
    return d;
}

struct Harness
{
    SocketTcpConnect engine;
    std::unique_ptr<EngineInvariantCheck> check;

    Harness()
    {
        engine.setConnectionSeam(std::make_shared<FuzzSeam>());
        engine.initSocketInfo(kDid, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QStringLiteral("user"),
                              QStringLiteral("secret"), QStringLiteral("128"));
        engine.setTriggerTime(0, 0, 0, 1000, 5000, 0);
        engine.setCameraLoginState(true);
        check.reset(new EngineInvariantCheck(&engine, {}));
    }

    ClearoneHandler *connected()
    {
        if (!qobject_cast<ClearoneHandler *>(engine.getCurrentHandler())) {
            engine.setBrand(QStringLiteral("Clearone"));
            engine.socketConnect();
        }
        return qobject_cast<ClearoneHandler *>(engine.getCurrentHandler());
    }
};

Harness *harness()
{
    static Harness *instance = []() {
        static int argc = 1;
        static char name[] = "fuzz_clearone_engine";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QCoreApplication(argc, argv);
        return new Harness;
    }();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Harness *h = harness();
    const FuzzInput input(data, size);
    const QList<PTZDevice> devices{groupRecord(input.channelList())};
    h->check->setDevices(devices);
    h->engine.setDeviceList(devices);
    for (const QByteArray &record : input.records()) {
        ClearoneHandler *handler = h->connected();
        if (!handler)
            std::abort();
        handler->setAllMuted(input.muted());
        const QByteArray chunk = record.left(1500);
        if (!chunk.isEmpty())
            QMetaObject::invokeMethod(&h->engine, "replyMessageTelnet", Qt::DirectConnection,
                                      Q_ARG(const char *, chunk.constData()), Q_ARG(int, chunk.size()));
        // Zero-time timers (trigger) and the queued preset preparation.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    if (qEnvironmentVariableIsSet("CLEARONE_FUZZ_TRACE"))
        std::fprintf(stderr, "preset requests so far: %d\n", h->check->presetRequests);
    return 0;
}
