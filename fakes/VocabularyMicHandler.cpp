/*
 * Registers one pair of functions that cast a handler to this class and hand it to
 * MicHandlerWiring with its kind, then names each double after its kind's class.
 */
#include "VocabularyMicHandler.h"

#include "mic/MicHandlerWiring.h"

namespace {

void registerDoubleWiring()
{
    MicHandlerWiring::setOtherClassWiring(
        [](GetMicObjectHandler *handler, SocketTcpConnect *engine, MicHandlerKind kind) {
            return MicHandlerWiring::connectAs(qobject_cast<VocabularyMicHandler *>(handler), engine, kind);
        },
        [](GetMicObjectHandler *handler, SocketTcpConnect *engine, MicHandlerKind kind) {
            MicHandlerWiring::disconnectAs(qobject_cast<VocabularyMicHandler *>(handler), engine, kind);
        });
}

} // namespace

VocabularyMicHandler::VocabularyMicHandler(MicHandlerKind kind, QObject *parent)
    : GetMicObjectHandler(parent)
    , handlerKind(kind)
{
    // A static local is initialised once, so later doubles skip the registration.
    static const bool registered = (registerDoubleWiring(), true);
    Q_UNUSED(registered)
    setObjectName(MicHandlerFactory::className(kind));
}
