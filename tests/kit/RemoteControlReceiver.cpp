/*
 * Writes both mapper signals down as text and answers one kind of pair request straight away
 * through the mapper.
 */
#include "RemoteControlReceiver.h"

#include "remote/RequestMapper.h"

RemoteControlReceiver::RemoteControlReceiver(RequestMapper *mapper) : mapper(mapper)
{
    connect(mapper, &RequestMapper::emitHttpRequest, this, &RemoteControlReceiver::onHttpRequest);
    connect(mapper, &RequestMapper::emitVerify, this, &RemoteControlReceiver::onVerify);
}

void RemoteControlReceiver::onHttpRequest(bool enable, int id)
{
    received.append(QStringLiteral("pair %1 %2").arg(enable ? QStringLiteral("true") : QStringLiteral("false")).arg(id));
    // Any other id, such as 3, is only recorded. The entry is appended first, so it precedes
    // whatever this call sets off.
    if (id == -1)
        mapper->setRemoteControlEnable(enable);
}

void RemoteControlReceiver::onVerify(bool pass)
{
    received.append(QStringLiteral("verify %1").arg(pass ? QStringLiteral("true") : QStringLiteral("false")));
}
