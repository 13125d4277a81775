#pragma once

#include "foundation/PTZDevice.h"
#include "TestGroupRecord.h"
#include "StandInMicHandler.h"
#include "TestMicSeam.h"
#include "mic/MicHandlerFactory.h"
#include "mic/SocketTcpConnect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <memory>

// Helpers shared by the microphone engine tests.
namespace MicTest {

// Installs stand-in handlers for every engine made while it lives.
class StandInScope
{
public:
    StandInScope() { MicHandlerFactory::setCreator(StandInMicHandler::creator()); }
    // Sets an empty creator, not the one found at construction, so an inner scope would end the
    // outer one's effect too.
    ~StandInScope() { MicHandlerFactory::setCreator(MicHandlerFactory::Creator()); }
    StandInScope(const StandInScope &) = delete;
    StandInScope &operator=(const StandInScope &) = delete;
};

inline PTZDevice device(quint32 did, const QString &brandText, const QString &micIp = QStringLiteral("127.0.0.1"))
{
    return TestGroupRecord::make(did, brandText, micIp);
}

inline StandInMicHandler *standIn(SocketTcpConnect *engine, const QString &key, int variant)
{
    return qobject_cast<StandInMicHandler *>(engine->handlerFor(MicBrandInfo::of(key, variant)));
}

inline StandInMicHandler *current(SocketTcpConnect *engine)
{
    return qobject_cast<StandInMicHandler *>(engine->getCurrentHandler());
}

// Runs the event loop for about the given time.
inline void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template<typename Predicate>
bool waitUntil(Predicate done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace MicTest
