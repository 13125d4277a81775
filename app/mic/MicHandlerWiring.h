#pragma once

#include "mic/GetMicObjectHandler.h"
#include "mic/MicBrandInfo.h"
#include "mic/MicHandlerFactory.h"
#include "mic/SocketTcpConnect.h"

#include <QList>
#include <QMetaMethod>
#include <QObject>

#include <functional>
#include <type_traits>

// Which reports of the current handler reach which slots of its engine.
//
// The table is typed: a row names a signal of the handler class that serves
// the connection target (MicHandlerFactory::kindFor, className) and a slot
// of SocketTcpConnect, both as member-function pointers, so a row whose
// signal or slot is missing, misspelt or of other arguments fails the build.
// Every kind gets the four common rows (channel state, audio signal, model
// ready, console line), then the rows of its own kind; each row names a
// signal its class declares.
//
// connect() and disconnect() walk the same rows: unwiring removes exactly
// what wiring made. Rows connect with Qt::UniqueConnection, so a handler
// wired again never holds a connection twice.
//
// A handler is wired as its kind's class (qobject_cast). A handler of any
// other class (a test double) is handed to the test seam below, or stays
// unwired. Stateless apart from that seam; GUI thread; owns nothing.
class MicHandlerWiring
{
public:
    // The handler signals wired for a target, in row order (empty for a
    // target without a kind).
    static QList<QMetaMethod> signalsFor(const MicBrandInfo &target);

    // Return the number of connections made: 0 for a null pointer, a target
    // without a kind or a handler nobody wires.
    static int connect(GetMicObjectHandler *handler, SocketTcpConnect *engine, const MicBrandInfo &target);
    static void disconnect(GetMicObjectHandler *handler, SocketTcpConnect *engine, const MicBrandInfo &target);

    // The rows of a kind typed on class H instead of the kind's own class.
    // H must declare every signal of those rows (a test double declaring the
    // whole reporting vocabulary does).
    template<class H>
    static int connectAs(H *handler, SocketTcpConnect *engine, MicHandlerKind kind);
    template<class H>
    static void disconnectAs(H *handler, SocketTcpConnect *engine, MicHandlerKind kind);

    // Test seam: connect() and disconnect() hand a handler that is not of
    // its kind's class to these functions (usually connectAs/disconnectAs
    // with the double's class). Empty functions: such handlers stay unwired.
    using OtherClassConnect = std::function<int(GetMicObjectHandler *, SocketTcpConnect *, MicHandlerKind)>;
    using OtherClassDisconnect = std::function<void(GetMicObjectHandler *, SocketTcpConnect *, MicHandlerKind)>;
    static void setOtherClassWiring(OtherClassConnect connect, OtherClassDisconnect disconnect);

private:
    template<MicHandlerKind K>
    using Kind = std::integral_constant<MicHandlerKind, K>;

    // Calls visit(Kind<kind>()).
    template<class Visit>
    static void forKind(MicHandlerKind kind, Visit &&visit);

    // Calls row(signal, slot) for every row of kind K typed on class H.
    template<MicHandlerKind K, class H, class Row>
    static void rows(Row &&row);

    template<MicHandlerKind K, class H>
    static int connectRows(H *handler, SocketTcpConnect *engine);
    template<MicHandlerKind K, class H>
    static void disconnectRows(H *handler, SocketTcpConnect *engine);
};

template<class Visit>
void MicHandlerWiring::forKind(MicHandlerKind kind, Visit &&visit)
{
    using K = MicHandlerKind;
    switch (kind) {
    case K::Shure: visit(Kind<K::Shure>()); return;
    case K::SennheiserTCCM: visit(Kind<K::SennheiserTCCM>()); return;
    case K::SennheiserTCC2: visit(Kind<K::SennheiserTCC2>()); return;
    case K::Yamaha: visit(Kind<K::Yamaha>()); return;
    case K::ClearoneTelnet: visit(Kind<K::ClearoneTelnet>()); return;
    case K::ClearoneTcp: visit(Kind<K::ClearoneTcp>()); return;
    case K::Nureva: visit(Kind<K::Nureva>()); return;
    case K::AudioTechnica: visit(Kind<K::AudioTechnica>()); return;
    case K::Biamp: visit(Kind<K::Biamp>()); return;
    case K::Bosch: visit(Kind<K::Bosch>()); return;
    case K::BoschWSS: visit(Kind<K::BoschWSS>()); return;
    }
}

template<MicHandlerKind K, class H, class Row>
void MicHandlerWiring::rows(Row &&row)
{
    using E = SocketTcpConnect;
    using Kd = MicHandlerKind;

    row(&H::setChannelStateSignal, &E::handleChannelStateResult);
    row(&H::triggerSignalChannel, &E::handleSignalResult);
    row(&H::emitMicModelReady, &E::micModelReady);
    row(&H::emitConsoleLog, &E::consoleLog);

    if constexpr (K == Kd::Shure) {
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::supportAutoFocus, &E::enableAutoFocus);
        row(&H::sendCoordinate, &E::deliverCoordinate);
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::restartClearFocusTimer, &E::restartClearFocusTimer);
    } else if constexpr (K == Kd::SennheiserTCCM) {
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitIsSameChannel, &E::setIsSameChannel);
        row(&H::emitMicAccountNg, &E::micAccountNg);
        row(&H::emitMicNotFound, &E::micNotFound);
        row(&H::triggerFarEndSpeakerSignal, &E::handleFarEndSpeakerResult);
    } else if constexpr (K == Kd::SennheiserTCC2) {
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitIsSameChannel, &E::setIsSameChannel);
        row(&H::triggerFarEndSpeakerSignal, &E::handleFarEndSpeakerResult);
    } else if constexpr (K == Kd::Yamaha) {
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitIsSameChannel, &E::setIsSameChannel);
    } else if constexpr (K == Kd::ClearoneTelnet) {
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitIsSameChannel, &E::setIsSameChannel);
        row(&H::emitClearoneReady, &E::clearoneReady);
        row(&H::emitMicAccountNg, &E::micAccountNg);
    } else if constexpr (K == Kd::ClearoneTcp) {
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitIsSameChannel, &E::setIsSameChannel);
    } else if constexpr (K == Kd::Biamp) {
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitMuteChannelPage, &E::handleMuteChannelPage);
        row(&H::emitBiampReady, &E::biampReady);
        row(&H::emitMicAccountNg, &E::micAccountNg);
    } else if constexpr (K == Kd::Nureva) {
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::emitIsSameChannel, &E::setIsSameChannel);
        row(&H::emitNurevaOffline, &E::webSocketClosed);
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitNurevaReady, &E::nurevaReady);
        row(&H::emitNurevaCoordinate, &E::nurevaCoordinate);
        row(&H::emitNurevaNoResponse, &E::nurevaNoResponse);
    } else if constexpr (K == Kd::AudioTechnica) {
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::emitMuteAll, &E::handleMuteAll);
        row(&H::emitIsSameChannel, &E::setIsSameChannel);
        row(&H::emitAtMulticastInfo, &E::atMulticastInfo);
    } else if constexpr (K == Kd::BoschWSS) { // DICENTIS
        row(&H::triggerInitChannel, &E::handleUpdateInit);
        row(&H::emitMicNotFound, &E::micNotFound);
        row(&H::emitMicAccountNg, &E::micAccountNg);
    } else if constexpr (K == Kd::Bosch) { // HTTP
        row(&H::emitMicNotFound, &E::micNotFound);
        row(&H::emitMicAccountNg, &E::micAccountNg);
        row(&H::emitFindTakeOverBosch, &E::findTakeOverBosch);
    }
}

template<MicHandlerKind K, class H>
int MicHandlerWiring::connectRows(H *handler, SocketTcpConnect *engine)
{
    int made = 0;
    rows<K, H>([&](auto signal, auto slot) {
        if (QObject::connect(handler, signal, engine, slot, Qt::UniqueConnection))
            ++made;
    });
    return made;
}

template<MicHandlerKind K, class H>
void MicHandlerWiring::disconnectRows(H *handler, SocketTcpConnect *engine)
{
    rows<K, H>([&](auto signal, auto slot) { QObject::disconnect(handler, signal, engine, slot); });
}

template<class H>
int MicHandlerWiring::connectAs(H *handler, SocketTcpConnect *engine, MicHandlerKind kind)
{
    if (!handler || !engine)
        return 0;
    int made = 0;
    forKind(kind, [&](auto tag) { made = connectRows<decltype(tag)::value>(handler, engine); });
    return made;
}

template<class H>
void MicHandlerWiring::disconnectAs(H *handler, SocketTcpConnect *engine, MicHandlerKind kind)
{
    if (!handler || !engine)
        return;
    forKind(kind, [&](auto tag) { disconnectRows<decltype(tag)::value>(handler, engine); });
}
