#pragma once

#include "mic/handlers/ShureMicHandler.h"

// A Shure handler that only reports what the bench tells it to: the engine
// selects and wires it as the Shure target's handler, and it never talks to
// a device.
class BenchMicHandler : public ShureMicHandler
{
    Q_OBJECT

public:
    explicit BenchMicHandler(QObject *parent)
        : ShureMicHandler(parent)
    {
    }

    void startMicSignal() override {}
    void stopMicSignal() override {}
    void parserMicReplyData() override {}
};
