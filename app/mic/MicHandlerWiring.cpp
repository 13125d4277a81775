#include "mic/MicHandlerWiring.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

namespace {

using Connection = MicHandlerWiring::Connection;

const Connection kCommon[] = {
    {"setChannelStateSignal(int,int,QVariant)", "handleChannelStateResult(int,int,QVariant)"},
    {"triggerSignalChannel(int,bool)", "handleSignalResult(int,bool)"},
    {"emitMicModelReady()", "micModelReady()"},
    {"emitConsoleLog(QString)", "consoleLog(QString)"},
};

const Connection kShure[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"supportAutoFocus()", "enableAutoFocus()"},
    {"sendCoordinate(QStringList,QString)", "deliverCoordinate(QStringList,QString)"},
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"restartClearFocusTimer()", "restartClearFocusTimer()"},
};

const Connection kSennheiserTccm[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitIsSameChannel(bool)", "setIsSameChannel(bool)"},
    {"emitMicAccountNg()", "micAccountNg()"},
    {"emitMicNotFound()", "micNotFound()"},
    {"triggerFarEndSpeakerSignal(bool)", "handleFarEndSpeakerResult(bool)"},
};

const Connection kSennheiser[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitIsSameChannel(bool)", "setIsSameChannel(bool)"},
    {"triggerFarEndSpeakerSignal(bool)", "handleFarEndSpeakerResult(bool)"},
};

const Connection kYamaha[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitIsSameChannel(bool)", "setIsSameChannel(bool)"},
};

const Connection kClearoneTelnet[] = {
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitIsSameChannel(bool)", "setIsSameChannel(bool)"},
    {"emitClearoneReady()", "clearoneReady()"},
    {"emitMicAccountNg()", "micAccountNg()"},
};

const Connection kClearoneTcp[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitIsSameChannel(bool)", "setIsSameChannel(bool)"},
};

const Connection kBiamp[] = {
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitMuteChannelPage(bool,int,bool)", "handleMuteChannelPage(bool,int,bool)"},
    {"emitBiampReady()", "biampReady()"},
    {"emitMicAccountNg()", "micAccountNg()"},
};

const Connection kNureva[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"emitIsSameChannel(bool)", "setIsSameChannel(bool)"},
    {"emitNurevaOffline()", "webSocketClosed()"},
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitNurevaReady()", "nurevaReady()"},
    {"emitNurevaCoordinate(float,float,bool)", "nurevaCoordinate(float,float,bool)"},
    {"emitNurevaNoResponse()", "nurevaNoResponse()"},
};

const Connection kAudioTechnica[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"emitMuteAll(bool)", "handleMuteAll(bool)"},
    {"emitIsSameChannel(bool)", "setIsSameChannel(bool)"},
    {"emitAtMulticastInfo(QString,int)", "atMulticastInfo(QString,int)"},
};

const Connection kBoschDicentis[] = {
    {"triggerInitChannel()", "handleUpdateInit()"},
    {"emitMicNotFound()", "micNotFound()"},
    {"emitMicAccountNg()", "micAccountNg()"},
};

const Connection kBoschHttp[] = {
    {"emitMicNotFound()", "micNotFound()"},
    {"emitMicAccountNg()", "micAccountNg()"},
    {"emitFindTakeOverBosch()", "findTakeOverBosch()"},
};

template<std::size_t N>
void append(QList<Connection> &list, const Connection (&rows)[N])
{
    for (const Connection &row : rows)
        list.append(row);
}

bool declaresSignal(const QObject *object, const char *signature)
{
    return object->metaObject()->indexOfSignal(signature) >= 0;
}

bool declaresSlot(const QObject *object, const char *signature)
{
    return object->metaObject()->indexOfSlot(signature) >= 0;
}

// QObject::connect() takes SIGNAL()/SLOT() codes: "2" or "1" before the name.
QByteArray signalCode(const char *signature)
{
    return QByteArray("2") + signature;
}

QByteArray slotCode(const char *signature)
{
    return QByteArray("1") + signature;
}

} // namespace

QList<MicHandlerWiring::Connection> MicHandlerWiring::connectionsFor(const MicBrandInfo &target)
{
    QList<Connection> list;
    append(list, kCommon);
    if (target.isShure())
        append(list, kShure);
    else if (target.isSennheiserTccm())
        append(list, kSennheiserTccm);
    else if (target.isSennheiserTcp() || target.isSennheiserUdp())
        append(list, kSennheiser);
    else if (target.isYamaha())
        append(list, kYamaha);
    else if (target.isClearoneTelnet())
        append(list, kClearoneTelnet);
    else if (target.isClearoneTcp())
        append(list, kClearoneTcp);
    else if (target.isBiamp())
        append(list, kBiamp);
    else if (target.isNureva())
        append(list, kNureva);
    else if (target.isAudioTechnica())
        append(list, kAudioTechnica);
    else if (target.isBoschDicentis())
        append(list, kBoschDicentis);
    else if (target.isBoschHttp())
        append(list, kBoschHttp);
    return list;
}

int MicHandlerWiring::connect(QObject *handler, QObject *engine, const MicBrandInfo &target)
{
    if (!handler || !engine)
        return 0;
    int made = 0;
    const QList<Connection> list = connectionsFor(target);
    for (const Connection &c : list) {
        if (!declaresSignal(handler, c.signal) || !declaresSlot(engine, c.slot))
            continue;
        if (QObject::connect(handler, signalCode(c.signal).constData(), engine,
                             slotCode(c.slot).constData(), Qt::AutoConnection))
            ++made;
    }
    return made;
}

void MicHandlerWiring::disconnect(QObject *handler, QObject *engine, const MicBrandInfo &target)
{
    if (!handler || !engine)
        return;
    const QList<Connection> list = connectionsFor(target);
    for (const Connection &c : list) {
        if (!declaresSignal(handler, c.signal) || !declaresSlot(engine, c.slot))
            continue;
        QObject::disconnect(handler, signalCode(c.signal).constData(), engine,
                            slotCode(c.slot).constData());
    }
}
