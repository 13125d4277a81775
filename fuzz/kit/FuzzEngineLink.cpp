/*
 * Connects one engine to a listener on the loopback address and checks the channels and preset
 * values it signals. The constructor sets the engine up, connects it and runs the event loop until
 * a handler exists or the wait ends. Requests to prepare a preset are answered with a fixed
 * one-device list, and settle() lets such queued work run between inputs.
 */
#include "FuzzEngineLink.h"

#include "FuzzRequire.h"
#include "foundation/PTZDevice.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MulticastReceiver.h"
#include "mic/SocketTcpConnect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr int kDeviceId = 9;

QList<PTZDevice> deviceList()
{
    PTZDevice d;
    d.did = kDeviceId;
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.1");
    d.chNum = QStringLiteral("128");
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.modePage = QStringLiteral("0");
    // Channel n gets the entry "n#0", from "1#0" upwards, so none is left without one.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("%1#0").arg(n));
    return {d};
}

} // namespace

FuzzEngineLink::FuzzEngineLink(const QString &brandText)
{
    listener = new QTcpServer(this);
    listener->listen(QHostAddress(QHostAddress::LocalHost), 0);
    auto seam = std::make_shared<Seam>();
    // Port 0 above lets the system pick a free port, so the number can only be read after
    // listen().
    seam->port = listener->serverPort();

    connection = new SocketTcpConnect(this);
    connection->setConnectionSeam(seam);
    connection->initSocketInfo(kDeviceId, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(),
                               QString(), QStringLiteral("128"));
    // Announced groups are joined on no interface at all.
    if (auto *receiver = connection->findChild<MulticastReceiver *>())
        receiver->setInterfaceSource([]() { return QList<QNetworkInterface>(); });
    connection->setTriggerTime(0, 0, 0, 0, 0, 0);
    connection->setBrand(brandText);
    connect(connection, &SocketTcpConnect::emitChannelLabelFocus, this, &FuzzEngineLink::onFocus,
            Qt::DirectConnection);
    connect(connection, &SocketTcpConnect::emitAudioIndicatorShow, this, &FuzzEngineLink::onIndicatorShow,
            Qt::DirectConnection);
    // Queued, because the slot calls back into the engine: it runs from the event loop after the
    // emitting code has returned. The other three are direct, so a bad value is checked while the
    // code that emitted it is still on the stack.
    connect(connection, &SocketTcpConnect::emitPrepareSetPreset, this, &FuzzEngineLink::onPrepare,
            Qt::QueuedConnection);
    connect(connection, &SocketTcpConnect::emitSetPreset, this, &FuzzEngineLink::onPreset,
            Qt::DirectConnection);
    connection->socketConnect();
    connection->setDeviceList(deviceList());

    QElapsedTimer timer;
    timer.start();
    // Gives up after 5000 ms, so handler() can still return null afterwards.
    while (!connection->getCurrentHandler() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

GetMicObjectHandler *FuzzEngineLink::handler() const
{
    return connection->getCurrentHandler();
}

void FuzzEngineLink::settle()
{
    // One pass may queue work for the next, such as a prepared preset that leads to further
    // events.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void FuzzEngineLink::onFocus(int channel, int did, QVariant)
{
    Q_UNUSED(did)
    fuzzRequire(channel >= 0 && channel <= 127, "focus outside 0..127", channel);
}

void FuzzEngineLink::onIndicatorShow(int channel, int did)
{
    Q_UNUSED(did)
    fuzzRequire(channel >= 0 && channel <= 127, "audio indicator outside 0..127", channel);
}

void FuzzEngineLink::onPrepare(int)
{
    connection->prepareSetPreset(deviceList());
}

void FuzzEngineLink::onPreset(int, QString, QString, int channelId, int presetValue, bool)
{
    fuzzRequire(channelId >= -2 && channelId <= 127, "preset request outside 0..127", channelId);
    fuzzRequire(presetValue >= 0 && presetValue <= 255, "preset value out of range", channelId);
}
