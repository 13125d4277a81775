#pragma once

#include "foundation/PTZDevice.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class SocketTcpConnect;

// The main window's side of the microphone engines, for tests and benches:
// sets up each group's engine as the main window does (queued connections of
// every engine signal, trigger times, brand and options, setDeviceList()
// after socketConnect()), answers emitPrepareSetPreset with its whole device
// list, answers camera state reports as the main window does, looks for a
// group to take over a Bosch log-in, and records every request and report.
class MainWindowStandIn : public QObject
{
    Q_OBJECT

public:
    struct Record
    {
        qint64 atMs = 0;
        QString name; // the main window's slot that received it
        int deviceId = -1;
        QVariantList args;
    };

    explicit MainWindowStandIn(QObject *parent = nullptr);
    ~MainWindowStandIn() override;

    // The device list (all groups, in list order).
    void setDevices(const QList<PTZDevice> &devices);
    QList<PTZDevice> devices() const { return deviceList; }
    PTZDevice device(int deviceId) const;
    void updateDevice(const PTZDevice &record);

    // Sets up a group's engine as the main window does and takes ownership of
    // it; an engine the group had before is closed and deleted. The group
    // must be in the device list.
    void initDeviceSocket(SocketTcpConnect *engine, bool consoleOn = false);
    void initDeviceSocket(int deviceId, SocketTcpConnect *engine, bool consoleOn = false);
    SocketTcpConnect *engine(int deviceId) const;
    // socketConnect() unless connecting or connected, then setDeviceList().
    void connectGroup(int deviceId);
    // Linking and unlinking a group.
    void linkGroup(int deviceId, bool link);
    // Closes and deletes the group's engine.
    void deleteGroup(int deviceId);
    // The camera poller answered by handleCameraAlive (noResponseTimerStart()).
    void setCameraPoller(int deviceId, QObject *poller);

    QList<Record> records() const { return log; }
    QList<Record> recordsNamed(const QString &name, int deviceId = -1) const;
    int count(const QString &name, int deviceId = -1) const;
    void clearRecords() { log.clear(); }
    bool waitFor(const QString &name, int atLeast, int timeoutMs = 5000, int deviceId = -1);
    bool isMicOnline(int deviceId) const { return micOnline.value(deviceId, false); }

public slots:
    void handleMicSocketStateChanged(int did, bool online);
    void prepareSetPreset(int deviceId);
    void configAudioIndicatorShow(int channel, int did);
    void configAudioIndicatorHide(int channel, int did);
    void configChannelLabelFocus(int channelId, int deviceId, QVariant micData);
    void configChannelLabelUnfocus(int channelId, int deviceId, QVariant micData);
    void setPreset(int deviceId, QString cameraId, QString cameraIp, int channelId,
                   int presetValue, bool defaultPresetTimerTriggered);
    void handleFocusedDeviceFinish(int deviceId, QString cameraId, QString cameraIp);
    void enableAutoFocus(int deviceId, bool enable);
    void transferCoordinate(QStringList list, int deviceId, QString content);
    void enableMoveDefault(int deviceId);
    void handleMuteAll(bool isMuteAll, int did);
    void handleMuteChannelPage(int deviceId, bool isMute, int channelPageIndex, bool enableMutePage);
    void micModelReady(QString micInfo, int did);
    void micAccountNg(int did);
    void micTrustRefused(int did, bool hostKey);
    void nurevaCoordinate(int deviceId, float x, float y, bool micChannelOn);
    void clearPosition(int deviceId);
    void handleMicConsoleLog(int did, QString log);
    void findTakeOverBosch(int deviceId);
    void handleCameraAlive(int deviceId, bool isLoginOk, bool isOnAirConnected, bool isNoResponse);

private:
    void record(const char *name, int deviceId, const QVariantList &args);
    void connectEngine(SocketTcpConnect *engine);
    void closeEngine(SocketTcpConnect *engine);
    int indexOf(int deviceId) const;

    QList<PTZDevice> deviceList;
    QHash<int, SocketTcpConnect *> engines;
    QHash<int, QPointer<QObject>> pollers;
    QHash<int, bool> micOnline;
    QList<Record> log;
};
