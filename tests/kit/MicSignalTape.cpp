#include "MicSignalTape.h"

#include <QMetaObject>

namespace {

void connectIfDeclared(QObject *handler, const char *signature, const char *signal, QObject *tape,
                       const char *slot)
{
    if (handler->metaObject()->indexOfSignal(signature) < 0)
        return;
    QObject::connect(handler, signal, tape, slot, Qt::DirectConnection);
}

} // namespace

MicSignalTape::MicSignalTape(QObject *handler)
{
    connectIfDeclared(handler, "emitIsSameChannel(bool)", SIGNAL(emitIsSameChannel(bool)), this,
                      SLOT(onSame(bool)));
    connectIfDeclared(handler, "triggerSignalChannel(int,bool)", SIGNAL(triggerSignalChannel(int,bool)),
                      this, SLOT(onSignal(int,bool)));
    connectIfDeclared(handler, "setChannelStateSignal(int,int,QVariant)",
                      SIGNAL(setChannelStateSignal(int,int,QVariant)), this,
                      SLOT(onState(int,int,QVariant)));
    connectIfDeclared(handler, "triggerInitChannel()", SIGNAL(triggerInitChannel()), this, SLOT(onInit()));
    connectIfDeclared(handler, "emitMuteAll(bool)", SIGNAL(emitMuteAll(bool)), this, SLOT(onMute(bool)));
    connectIfDeclared(handler, "emitMicModelReady()", SIGNAL(emitMicModelReady()), this, SLOT(onModel()));
    connectIfDeclared(handler, "emitAtMulticastInfo(QString,int)", SIGNAL(emitAtMulticastInfo(QString,int)),
                      this, SLOT(onMulticast(QString,int)));
    connectIfDeclared(handler, "emitConsoleLog(QString)", SIGNAL(emitConsoleLog(QString)), this,
                      SLOT(onConsole(QString)));
}

void MicSignalTape::onSame(bool same)
{
    entries << QStringLiteral("same %1").arg(same ? 1 : 0);
}

void MicSignalTape::onSignal(int channel, bool on)
{
    entries << QStringLiteral("sig %1 %2").arg(channel).arg(on ? QStringLiteral("on") : QStringLiteral("off"));
}

void MicSignalTape::onState(int channel, int state, QVariant micData)
{
    entries << QStringLiteral("state %1 %2%3").arg(channel).arg(state).arg(micData.isValid() ? QStringLiteral(" data") : QString());
}

void MicSignalTape::onInit()
{
    entries << QStringLiteral("init");
}

void MicSignalTape::onMute(bool muted)
{
    entries << QStringLiteral("mute %1").arg(muted ? QStringLiteral("on") : QStringLiteral("off"));
}

void MicSignalTape::onModel()
{
    entries << QStringLiteral("model");
}

void MicSignalTape::onMulticast(QString ip, int port)
{
    entries << QStringLiteral("mcast %1 %2").arg(ip).arg(port);
}

void MicSignalTape::onConsole(QString text)
{
    entries << QStringLiteral("console ") + text;
}
