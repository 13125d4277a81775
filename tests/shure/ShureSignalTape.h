#pragma once

#include <QObject>
#include <QStringList>

class ShureMicHandler;

// Records every report of a Shure handler as one short text, in order:
//   "sig <c> on|off"        triggerSignalChannel
//   "state <c> <s>"         setChannelStateSignal (" data" added when micData is set)
//   "init"                  triggerInitChannel
//   "mute on|off"           emitMuteAll
//   "model"                 emitMicModelReady
//   "autofocus"             supportAutoFocus
//   "coord <list> | <content>"  sendCoordinate (list joined with ",")
//   "clear"                 restartClearFocusTimer
//   "console <text>"        emitConsoleLog
// With focus following on, it also moves the handler's focused channel the
// way the engine does: an on report takes the focus when none is held, an
// off report for the focused channel drops it.
class ShureSignalTape : public QObject
{
    Q_OBJECT

public:
    explicit ShureSignalTape(ShureMicHandler *handler, bool followFocus = true);

    QStringList entries;
    void clear() { entries.clear(); }

private:
    ShureMicHandler *handler;
    bool follow;
};
