#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <type_traits>

// Records, in emission order, every report a microphone handler raises, as
// one short text each:
//   "state <c> <s>"          setChannelStateSignal (" data" added when micData is set)
//   "sig <c> on|off"         triggerSignalChannel
//   "init"                   triggerInitChannel
//   "same 0|1"               emitIsSameChannel
//   "model"                  emitMicModelReady
//   "mute on|off"            emitMuteAll
//   "far on|off"             triggerFarEndSpeakerSignal
//   "accountNg"              emitMicAccountNg
//   "notFound"               emitMicNotFound
//   "ready"                  emitNurevaReady
//   "offline"                emitNurevaOffline
//   "noResponse"             emitNurevaNoResponse
//   "xy <x> <y> on|off"      emitNurevaCoordinate
//   "mcast <ip> <port>"      emitAtMulticastInfo
//   "autofocus"              supportAutoFocus
//   "coord <list> | <text>"  sendCoordinate (list joined with ",")
//   "clear"                  restartClearFocusTimer
//   "console <text>"         emitConsoleLog
// Only the signals the handler's class declares are connected (found at
// compile time from the static type, so pass the handler's own class).
// Connections are direct: a report is on the tape when its emit returns.
// Lives on the handler's thread; does not own the handler.
class MicSignalTape : public QObject
{
    Q_OBJECT

public:
    template<class Handler>
    explicit MicSignalTape(Handler *handler, QObject *parent = nullptr);

    QStringList entries;
    void clear() { entries.clear(); }
    // The entries since the last take(), then forgets them.
    QStringList take();
    int count(const QString &entry) const { return entries.count(entry); }

private:
    void onState(int channel, int state, const QVariant &micData);
    void onSignal(int channel, bool on);
    void onInit();
    void onSame(bool same);
    void onModel();
    void onMute(bool muted);
    void onFarEnd(bool on);
    void onAccountNg();
    void onNotFound();
    void onReady();
    void onOffline();
    void onNoResponse();
    void onPoint(float x, float y, bool on);
    void onMulticast(const QString &ip, int port);
    void onAutoFocus();
    void onCoordinate(const QStringList &list, const QString &content);
    void onClearFocus();
    void onConsole(const QString &text);
};

// Connects `signal` of Handler to `recorder` when Handler declares it.
#define MIC_SIGNAL_TAPE_LISTEN(signal, recorder)                                                     \
    {                                                                                                \
        auto declares = [](auto *h) -> decltype(&std::remove_pointer_t<decltype(h)>::signal) {      \
            return nullptr;                                                                          \
        };                                                                                           \
        if constexpr (std::is_invocable_v<decltype(declares), Handler *>)                            \
            connect(handler, &Handler::signal, this, &MicSignalTape::recorder, Qt::DirectConnection); \
    }

template<class Handler>
MicSignalTape::MicSignalTape(Handler *handler, QObject *parent)
    : QObject(parent)
{
    static_assert(std::is_base_of_v<QObject, Handler>, "a handler is a QObject");
    MIC_SIGNAL_TAPE_LISTEN(setChannelStateSignal, onState)
    MIC_SIGNAL_TAPE_LISTEN(triggerSignalChannel, onSignal)
    MIC_SIGNAL_TAPE_LISTEN(triggerInitChannel, onInit)
    MIC_SIGNAL_TAPE_LISTEN(emitIsSameChannel, onSame)
    MIC_SIGNAL_TAPE_LISTEN(emitMicModelReady, onModel)
    MIC_SIGNAL_TAPE_LISTEN(emitMuteAll, onMute)
    MIC_SIGNAL_TAPE_LISTEN(triggerFarEndSpeakerSignal, onFarEnd)
    MIC_SIGNAL_TAPE_LISTEN(emitMicAccountNg, onAccountNg)
    MIC_SIGNAL_TAPE_LISTEN(emitMicNotFound, onNotFound)
    MIC_SIGNAL_TAPE_LISTEN(emitNurevaReady, onReady)
    MIC_SIGNAL_TAPE_LISTEN(emitNurevaOffline, onOffline)
    MIC_SIGNAL_TAPE_LISTEN(emitNurevaNoResponse, onNoResponse)
    MIC_SIGNAL_TAPE_LISTEN(emitNurevaCoordinate, onPoint)
    MIC_SIGNAL_TAPE_LISTEN(emitAtMulticastInfo, onMulticast)
    MIC_SIGNAL_TAPE_LISTEN(supportAutoFocus, onAutoFocus)
    MIC_SIGNAL_TAPE_LISTEN(sendCoordinate, onCoordinate)
    MIC_SIGNAL_TAPE_LISTEN(restartClearFocusTimer, onClearFocus)
    MIC_SIGNAL_TAPE_LISTEN(emitConsoleLog, onConsole)
}

#undef MIC_SIGNAL_TAPE_LISTEN
