#pragma once

#include "mic/GetMicObjectHandler.h"
#include "mic/MicHandlerFactory.h"

#include <QStringList>
#include <QVariant>

// The base of the test doubles of a protocol handler: stands in for one
// handler kind (named like that kind's class) and declares the whole
// reporting vocabulary of the handlers, so a test can emit any of them.
// The first double made registers with MicHandlerWiring how doubles are
// wired: the rows of the target's kind, typed on this class, so the engine
// wires a double exactly as it wires that kind's real handler.
class VocabularyMicHandler : public GetMicObjectHandler
{
    Q_OBJECT

public:
    VocabularyMicHandler(MicHandlerKind kind, QObject *parent);

    MicHandlerKind kind() const { return handlerKind; }

signals:
    void setChannelStateSignal(int channelId, int channelState, QVariant micData = QVariant());
    void triggerSignalChannel(int channelId, bool signalState);
    void emitMicModelReady();
    void triggerInitChannel();
    void emitIsSameChannel(bool isSameChannel);
    void emitMuteAll(bool isMuteAll);
    void emitMicAccountNg();
    void emitMicNotFound();
    void triggerFarEndSpeakerSignal(bool signalState);
    void supportAutoFocus();
    void sendCoordinate(QStringList list, QString content);
    void restartClearFocusTimer();
    void emitMuteChannelPage(bool isMute, int channelPageIndex, bool enableMutePage);
    void emitBiampReady();
    void emitClearoneReady();
    void emitClearoneNoResponse();
    void emitNurevaReady();
    void emitNurevaOffline();
    void emitNurevaNoResponse();
    void emitNurevaCoordinate(float x, float y, bool micChannelOn);
    void emitAtMulticastInfo(QString ip, int port);
    void emitFindTakeOverBosch();

private:
    MicHandlerKind handlerKind;
};
