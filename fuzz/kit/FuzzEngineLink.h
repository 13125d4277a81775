#pragma once

#include "mic/MicConnectionSeam.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class GetMicObjectHandler;
class QTcpServer;
class SocketTcpConnect;

// One engine of one group, connected once to a listener on loopback that
// stands in for the microphone system: every talker report the handler
// makes runs through the engine's real tracking, and the engine's focus,
// audio indicators and preset requests are checked (channels 0..127 only;
// -1 and -2 are the engine's Preset 0 requests).
class FuzzEngineLink : public QObject
{
    Q_OBJECT

public:
    explicit FuzzEngineLink(const QString &brandText);

    // The handler the engine selected, or null when the link did not come up.
    GetMicObjectHandler *handler() const;
    SocketTcpConnect *engine() const { return connection; }
    // Runs the engine's zero-length timers (trigger, Preset 0).
    void settle();

private slots:
    void onFocus(int channel, int did, QVariant micData);
    void onIndicatorShow(int channel, int did);
    void onPrepare(int deviceId);
    void onPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue,
                  bool defaultPresetTimerTriggered);

private:
    class Seam : public MicConnectionSeam
    {
    public:
        quint16 port = 0;
        Endpoint endpointFor(const MicBrandInfo &, const QString &) const override
        {
            Endpoint e;
            e.host = QStringLiteral("127.0.0.1");
            e.port = port;
            return e;
        }
        QString senderAddress(const QString &) const override { return QStringLiteral("127.0.0.1"); }
        int reconnectIntervalMs() const override { return 50; }
        int connectWaitMs() const override { return 1000; }
    };

    QTcpServer *listener = nullptr;
    SocketTcpConnect *connection = nullptr;
};
