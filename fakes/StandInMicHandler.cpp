/*
 * Stands in for a microphone handler in tests: it counts starts and stops, keeps the texts it is
 * given, and plays the reactions set beforehand on a start or on the first text after it.
 */
#include "StandInMicHandler.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>
#include <QWebSocket>

StandInMicHandler::StandInMicHandler(MicHandlerKind kind, QObject *parent)
    : VocabularyMicHandler(kind, parent)
{
}

MicHandlerFactory::Creator StandInMicHandler::creator()
{
    return [](MicHandlerKind kind, QObject *parent) -> GetMicObjectHandler * {
        return new StandInMicHandler(kind, parent);
    };
}

void StandInMicHandler::startMicSignal()
{
    ++startCount;
    identified = false;
    emit started();
    if (!writeOnStart.isEmpty())
        writeToTransport(writeOnStart);
    if (notFoundOnStart)
        QTimer::singleShot(0, this, [this]() { emit emitMicNotFound(); });
}

void StandInMicHandler::stopMicSignal()
{
    ++stopCount;
    emit stopped();
}

void StandInMicHandler::setTalkerPositionOnly(bool enabled)
{
    talkerPositionOnly = enabled;
}

void StandInMicHandler::parserMicReplyData()
{
    texts.append(replyData);
    if (!identifyModel.isEmpty() && !identified) {
        // Set before the signal, so a text that arrives from within a slot does not report the
        // model twice.
        identified = true;
        setModelName(identifyModel);
        emit emitMicModelReady();
    }
}

void StandInMicHandler::writeToTransport(const QByteArray &bytes)
{
    // The first transport that is set wins; with none the bytes are dropped.
    if (tcpSocket) {
        tcpSocket->write(bytes);
    } else if (udpSocket) {
        udpSocket->writeDatagram(bytes, QHostAddress(micIP), static_cast<quint16>(getEndpointPort()));
    } else if (webSocket) {
        webSocket->sendTextMessage(QString::fromUtf8(bytes));
    }
}
