// EW-DX: the group's share of the local UDP endpoint on the EW-DX port.

#include "mic/SocketTcpConnect.h"

#include "mic/EwdxEndpoint.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/ReceivedText.h"

#include <QPointer>
#include <QUdpSocket>

QUdpSocket *SocketTcpConnect::getUdpSocket() const
{
    return ewdxEndpoint ? ewdxEndpoint->socket() : udpSocket;
}

void SocketTcpConnect::releaseEwdxEndpoint()
{
    if (!ewdxEndpoint)
        return;
    ewdxEndpoint->removeRoute(this);
    // The handler must not keep a socket that may close with the endpoint.
    GetMicObjectHandler *handler = handlerFor(MicBrandInfo::of(QStringLiteral("Sennheiser"), 1));
    if (handler && handler->getUdpSocket() == ewdxEndpoint->socket())
        handler->setUdpSocket(nullptr);
    ewdxEndpoint.reset();
}

void SocketTcpConnect::receiveEwdxDatagram(const QByteArray &datagram)
{
    if (!currentHandler)
        return;
    heardFromDevice();
    const QPointer<GetMicObjectHandler> handler = currentHandler;
    handler->triggerToParserMicReplyData(ReceivedText::decodeUpToNul(datagram));
    handler->parserMicReplyData();
}
