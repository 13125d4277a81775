/*
 * Measures how long a link has been silent and reports when that reaches its limit. start() stores
 * a probe and arms a single-shot timer; each check() calls the probe, then either re-arms the
 * timer or drops the probe and emits expired().
 */
#include "mic/MicLivenessWatch.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <chrono>

MicLivenessWatch::MicLivenessWatch(QObject *parent)
    : QObject(parent)
    , timer(new QTimer(this))
{
    timer->setObjectName(QStringLiteral("livenessTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &MicLivenessWatch::check);
}

void MicLivenessWatch::setFloorMs(int ms)
{
    floor = std::max(1, ms);
}

void MicLivenessWatch::start(Probe probe)
{
    readLink = std::move(probe);
    since = nowMs();
    timer->start(floor);
}

void MicLivenessWatch::stop()
{
    timer->stop();
    readLink = Probe();
}

bool MicLivenessWatch::isRunning() const
{
    return timer->isActive();
}

int MicLivenessWatch::livenessMs(int periodMs, int floorMs)
{
    // The product is taken in 64 bits and capped at one day, so it fits an int. With a floor of
    // 10000, a period of 5000 gives 15000 and one of 2000 gives 10000.
    const qint64 three = 3 * qint64(std::max(0, periodMs));
    return int(std::min<qint64>(std::max<qint64>(three, floorMs), 24LL * 3600 * 1000));
}

qint64 MicLivenessWatch::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void MicLivenessWatch::check()
{
    if (!readLink)
        return;
    const Reading reading = readLink();
    const qint64 now = nowMs();
    if (!reading.watched) {
        since = now;
        timer->start(floor);
        return;
    }
    const int liveness = livenessMs(reading.periodMs, floor);
    const qint64 silent = now - std::max(since, reading.lastAnswerMs);
    if (silent >= liveness) {
        readLink = Probe();
        emit expired(int(std::min<qint64>(silent, INT_MAX)), liveness);
        return;
    }
    // Sleeps just for the remainder: 4000 ms of silence against 15000 re-arms for 11000.
    timer->start(int(liveness - silent));
}
