#pragma once

#include <QObject>

class ShureMicHandler;

// Moves a Shure handler's focused channel the way the engine does when no
// engine is there: an on report takes the focus when none is held, an off
// report for the focused channel drops it. Make it after the test's
// MicSignalTape, so a report is on the tape before the focus moves.
// Lives on the handler's thread; does not own the handler.
class ShureFocusFollower : public QObject
{
    Q_OBJECT

public:
    explicit ShureFocusFollower(ShureMicHandler *handler);

private:
    void onState(int channel, int state);

    ShureMicHandler *handler;
};
