#pragma once

#include <QString>

#include <functional>

class GetMicObjectHandler;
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
// A handler class becomes available by adding app/mic/handlers/<Class>.h
// (ShureMicHandler, SennheiserTCCMHandler, SennheiserTCC2Handler,
// YamahaHandler, ClearoneHandler, ClearoneTcpHandler, NurevaHandler,
// AtHandler, BiampHandler, BoschHandler, BoschWSSHandler) with a constructor
// `explicit <Class>(QObject *parent)`; MicHandlerFactory.cpp picks each one up
// by __has_include. The object is only rebuilt when it changes, so touch
// MicHandlerFactory.cpp (or build clean) after adding a handler header.
// A kind without a class yields nullptr: the engine then connects to that
// target but selects no handler.
class MicHandlerFactory
{
public:
    using Creator = std::function<GetMicObjectHandler *(MicHandlerKind, QObject *parent)>;

    static constexpr int kKindCount = 11;
    static MicHandlerKind kindAt(int index);
    static QString className(MicHandlerKind kind);

    static GetMicObjectHandler *create(MicHandlerKind kind, QObject *parent);

    // Test seam: every create() goes to this creator while it is set; an
    // empty creator restores the built-in handlers.
    static void setCreator(Creator creator);

private:
    static GetMicObjectHandler *createBuiltIn(MicHandlerKind kind, QObject *parent);
};
