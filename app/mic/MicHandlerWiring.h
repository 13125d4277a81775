#pragma once

#include "mic/MicBrandInfo.h"

#include <QList>

class QObject;

// Which reports of the current handler reach which slots of its engine.
//
// Every target gets the four common connections (channel state, audio
// signal, model ready, console line), then the connections of its own row.
// connect() and disconnect() use the same table, so unwiring removes exactly
// what wiring made and a handler selected again never holds a connection
// twice. A signal the handler's class does not declare is skipped.
class MicHandlerWiring
{
public:
    struct Connection
    {
        const char *signal; // normalised signature, e.g. "emitMuteAll(bool)"
        const char *slot;
    };

    static QList<Connection> connectionsFor(const MicBrandInfo &target);

    // Returns the number of connections made.
    static int connect(QObject *handler, QObject *engine, const MicBrandInfo &target);
    static void disconnect(QObject *handler, QObject *engine, const MicBrandInfo &target);
};
