/*
 * Connects a handler's signals to engine slots according to the kind of the connection target. The
 * kind is known only at run time, while the rows are templates, so forKind() turns it into a type
 * tag and the generic lambdas read the kind back as a constant. From that constant they pick the
 * handler class and walk its rows to list, connect or disconnect. A handler of another class falls
 * through to the pair of replaceable functions kept here.
 */
#include "mic/MicHandlerWiring.h"

#include "mic/handlers/AtHandler.h"
#include "mic/handlers/BiampHandler.h"
#include "mic/handlers/BoschHandler.h"
#include "mic/handlers/BoschWSSHandler.h"
#include "mic/handlers/ClearoneHandler.h"
#include "mic/handlers/ClearoneTcpHandler.h"
#include "mic/handlers/NurevaHandler.h"
#include "mic/handlers/SennheiserTCC2Handler.h"
#include "mic/handlers/SennheiserTCCMHandler.h"
#include "mic/handlers/ShureMicHandler.h"
#include "mic/handlers/YamahaHandler.h"

namespace {

// The class of each kind (the one MicHandlerFactory builds).
template<MicHandlerKind K>
struct HandlerClass;
// Each specialisation must name the class that the factory builds for that kind, otherwise the
// cast in connect() fails and the handler is not wired by the table.
template<>
struct HandlerClass<MicHandlerKind::Shure> { using type = ShureMicHandler; };
template<>
struct HandlerClass<MicHandlerKind::SennheiserTCCM> { using type = SennheiserTCCMHandler; };
template<>
struct HandlerClass<MicHandlerKind::SennheiserTCC2> { using type = SennheiserTCC2Handler; };
template<>
struct HandlerClass<MicHandlerKind::Yamaha> { using type = YamahaHandler; };
template<>
struct HandlerClass<MicHandlerKind::ClearoneTelnet> { using type = ClearoneHandler; };
template<>
struct HandlerClass<MicHandlerKind::ClearoneTcp> { using type = ClearoneTcpHandler; };
template<>
struct HandlerClass<MicHandlerKind::Nureva> { using type = NurevaHandler; };
template<>
struct HandlerClass<MicHandlerKind::AudioTechnica> { using type = AtHandler; };
template<>
struct HandlerClass<MicHandlerKind::Biamp> { using type = BiampHandler; };
template<>
struct HandlerClass<MicHandlerKind::Bosch> { using type = BoschHandler; };
template<>
struct HandlerClass<MicHandlerKind::BoschWSS> { using type = BoschWSSHandler; };

struct OtherClassWiring
{
    MicHandlerWiring::OtherClassConnect connect;
    MicHandlerWiring::OtherClassDisconnect disconnect;
};

// One process-wide pair, created empty on first use and shared by every engine.
OtherClassWiring &otherClassWiring()
{
    static OtherClassWiring wiring;
    return wiring;
}

} // namespace

QList<QMetaMethod> MicHandlerWiring::signalsFor(const MicBrandInfo &target)
{
    QList<QMetaMethod> list;
    const std::optional<MicHandlerKind> kind = MicHandlerFactory::kindFor(target);
    if (!kind)
        return list;
    // The tag is an empty object whose type carries the kind, which is why K can be constexpr and
    // serve as a template argument.
    forKind(*kind, [&](auto tag) {
        constexpr MicHandlerKind K = decltype(tag)::value;
        // The slot half of each row is ignored. No handler object is needed, since
        // QMetaMethod::fromSignal works from the member pointer alone.
        rows<K, typename HandlerClass<K>::type>(
            [&](auto signal, auto) { list.append(QMetaMethod::fromSignal(signal)); });
    });
    return list;
}

int MicHandlerWiring::connect(GetMicObjectHandler *handler, SocketTcpConnect *engine, const MicBrandInfo &target)
{
    const std::optional<MicHandlerKind> kind = MicHandlerFactory::kindFor(target);
    if (!handler || !engine || !kind)
        return 0;
    // -1 means that the cast failed. Zero has to stay distinct from it: wiring the same handler
    // twice makes 0 new connections, and that must not send it on to the other-class function.
    int made = -1;
    forKind(*kind, [&](auto tag) {
        constexpr MicHandlerKind K = decltype(tag)::value;
        if (auto *typed = qobject_cast<typename HandlerClass<K>::type *>(handler))
            made = connectRows<K>(typed, engine);
    });
    if (made >= 0)
        return made;
    const OtherClassConnect &other = otherClassWiring().connect;
    return other ? other(handler, engine, *kind) : 0;
}

void MicHandlerWiring::disconnect(GetMicObjectHandler *handler, SocketTcpConnect *engine,
                                  const MicBrandInfo &target)
{
    const std::optional<MicHandlerKind> kind = MicHandlerFactory::kindFor(target);
    if (!handler || !engine || !kind)
        return;
    // Records that the cast matched, so a handler of the kind's own class is never passed to the
    // other-class function as well.
    bool done = false;
    forKind(*kind, [&](auto tag) {
        constexpr MicHandlerKind K = decltype(tag)::value;
        if (auto *typed = qobject_cast<typename HandlerClass<K>::type *>(handler)) {
            disconnectRows<K>(typed, engine);
            done = true;
        }
    });
    const OtherClassDisconnect &other = otherClassWiring().disconnect;
    if (!done && other)
        other(handler, engine, *kind);
}

void MicHandlerWiring::setOtherClassWiring(OtherClassConnect connect, OtherClassDisconnect disconnect)
{
    // Replaces both functions together, so connecting and disconnecting stay a matching pair.
    otherClassWiring() = OtherClassWiring{std::move(connect), std::move(disconnect)};
}
