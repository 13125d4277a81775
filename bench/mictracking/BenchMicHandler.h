#pragma once

#include "mic/GetMicObjectHandler.h"

#include <QVariant>

// A handler that only reports what the bench tells it to.
class BenchMicHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    explicit BenchMicHandler(QObject *parent)
        : GetMicObjectHandler(parent)
    {
    }

    void parserMicReplyData() override {}

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void emitMicModelReady();
};
