#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class CheckCamAliveThread;
class SocketTcpConnect;

// The main window's dispatch from an engine's preset request to the group's
// camera poller, for tests, tools and benches: every emitSetPreset reaches it
// queued, as it reaches MainWindow::setPreset, and is handed at once to the
// poller's setPreset(preset). The main window's output queues, priority
// groups, same-preset suppression and PTZ read-back are not modelled, so what
// is measured through it is the engine, the handler and the camera link.
class PresetDispatchStandIn : public QObject
{
    Q_OBJECT

public:
    struct Forwarded
    {
        qint64 atMs = 0; // on the fakes' clock (FakeMicServer::clockMs)
        int deviceId = -1;
        int channelId = 0;
        int presetValue = 0;
        bool defaultPresetTimerTriggered = false;
    };

    explicit PresetDispatchStandIn(QObject *parent = nullptr);

    // The group's engine requests go to this poller from now on.
    void addGroup(int deviceId, SocketTcpConnect *engine, CheckCamAliveThread *poller);
    void removeGroup(int deviceId);

    QList<Forwarded> forwarded() const { return log; }
    int count(int deviceId = -1) const;
    void clear() { log.clear(); }

signals:
    void presetForwarded(int deviceId, int channelId, int presetValue, bool defaultPresetTimerTriggered);

public slots:
    void setPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue,
                   bool defaultPresetTimerTriggered);

private:
    QHash<int, QPointer<CheckCamAliveThread>> pollers;
    QList<Forwarded> log;
};
