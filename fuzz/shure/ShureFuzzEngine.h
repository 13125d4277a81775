#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <memory>

class QTcpServer;
class QTcpSocket;
class ShureFuzzClock;
class ShureFuzzInput;
class ShureMicHandler;
class SocketTcpConnect;

// One group's engine linked over loopback to a silent peer, with the Shure
// handler selected, driven by a hand-moved tracking clock. Each run feeds
// one fuzz input's reads to the handler as the engine's reader does, fires
// the tracking timers and answers the preset preparation as the main window
// does, and aborts when a channel outside 0..127 takes the focus or reaches
// a preset request.
class ShureFuzzEngine : public QObject
{
    Q_OBJECT

public:
    static constexpr int kGroupId = 7;

    ShureFuzzEngine();
    ~ShureFuzzEngine() override;

    // False when the link could not be set up.
    bool isReady() const { return handler != nullptr; }
    void run(const ShureFuzzInput &input);

    int presetRequests = 0;

private slots:
    void onLabelFocus(int channel, int did, QVariant micData);
    void onIndicatorShow(int channel, int did);
    void onSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue,
                     bool defaultPresetTimerTriggered);
    void answerPrepare(int deviceId);

private:
    PTZDevice groupRecord(const ShureFuzzInput &input) const;
    void settle();
    void checkFocus() const;

    QTcpServer *server = nullptr;
    QList<QTcpSocket *> peers;
    std::shared_ptr<ShureFuzzClock> clock;
    SocketTcpConnect *engine = nullptr;
    ShureMicHandler *handler = nullptr;
    QList<PTZDevice> devices;
};
