#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class SocketTcpConnect;

// Plays the main window for one engine during a fuzz run (answers the
// request to prepare a preset with the device list, queued as the main
// window does) and aborts when a channel outside 0..127 takes the focus,
// shows its audio indicator or reaches a preset request.
class EngineInvariantCheck : public QObject
{
    Q_OBJECT

public:
    EngineInvariantCheck(SocketTcpConnect *engine, const QList<PTZDevice> &devices);

    void setDevices(const QList<PTZDevice> &list) { devices = list; }
    int presetRequests = 0;

private slots:
    void onPrepareSetPreset(int deviceId);
    void onSetPreset(int deviceId, QString cameraId, QString cameraIp, int channelId, int presetValue,
                     bool defaultPresetTimerTriggered);
    void onLabelFocus(int channel, int deviceId, QVariant micData);
    void onIndicatorShow(int channel, int deviceId);

private:
    SocketTcpConnect *engine;
    QList<PTZDevice> devices;
};
