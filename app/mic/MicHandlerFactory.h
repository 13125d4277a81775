#pragma once

#include <QString>

#include <functional>
#include <optional>

class GetMicObjectHandler;
class MicBrandInfo;
class QObject;

// The eleven handler kinds, in the order in which an engine creates them.
enum class MicHandlerKind {
    Shure,
    SennheiserTCCM,
    SennheiserTCC2,
    Yamaha,
    ClearoneTelnet,
    ClearoneTcp,
    Nureva,
    AudioTechnica,
    Biamp,
    Bosch,
    BoschWSS,
};

// Creates the engine's protocol handlers.
//
// Each kind has one class in app/mic/handlers, named by className():
// ShureMicHandler, SennheiserTCCMHandler, SennheiserTCC2Handler,
// YamahaHandler, ClearoneHandler, ClearoneTcpHandler, NurevaHandler,
// AtHandler, BiampHandler, BoschHandler, BoschWSSHandler. create() builds
// that class with `new <Class>(parent)`; the caller (or the parent) owns it.
// Stateless apart from the test seam; call from the GUI thread.
class MicHandlerFactory
{
public:
    using Creator = std::function<GetMicObjectHandler *(MicHandlerKind, QObject *parent)>;

    static constexpr int kKindCount = 11;
    static MicHandlerKind kindAt(int index);
    static QString className(MicHandlerKind kind);
    // The kind whose handler serves a connection target; none for a target
    // no brand answers on.
    static std::optional<MicHandlerKind> kindFor(const MicBrandInfo &target);

    static GetMicObjectHandler *create(MicHandlerKind kind, QObject *parent);

    // Test seam: every create() goes to this creator while it is set; an
    // empty creator restores the built-in handlers.
    static void setCreator(Creator creator);

private:
    static GetMicObjectHandler *createBuiltIn(MicHandlerKind kind, QObject *parent);
};
