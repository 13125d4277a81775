/*
 * Builds the core around a borrowed host and gives each role object a reference back to it.
 */
#include "dispatch/DispatchCore.h"

DispatchCore::DispatchCore(DispatchHost &host, DispatchFollowUps &followUps)
    : windowHost(host)
    , later(followUps)
    , presets(*this)
    , ipCamera(*this)
    , aiFrontFace(*this)
{
}
