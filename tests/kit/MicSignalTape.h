#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Records the reports of any microphone handler, in emission order, as short
// texts (only the signals the handler's class declares are connected):
//   "same 0|1"        emitIsSameChannel
//   "sig <c> on|off"  triggerSignalChannel
//   "state <c> <s>"   setChannelStateSignal
//   "init"            triggerInitChannel
//   "mute on|off"     emitMuteAll
//   "model"           emitMicModelReady
//   "mcast <ip> <port>" emitAtMulticastInfo
//   "console <text>"  emitConsoleLog
class MicSignalTape : public QObject
{
    Q_OBJECT

public:
    explicit MicSignalTape(QObject *handler);

    QStringList entries;
    void clear() { entries.clear(); }
    QStringList take()
    {
        const QStringList taken = entries;
        entries.clear();
        return taken;
    }

private slots:
    void onSame(bool same);
    void onSignal(int channel, bool on);
    void onState(int channel, int state, QVariant micData);
    void onInit();
    void onMute(bool muted);
    void onModel();
    void onMulticast(QString ip, int port);
    void onConsole(QString text);
};
