#pragma once

#include <QObject>

#include <functional>

class QTimer;

// Watches a live microphone link for a device that stopped answering.
//
// A link is watched while its device is asked something periodically: the
// handler's poll, the WebSocket ping, or a multicast stream that has begun.
// When nothing came from the device for the link's liveness time (three
// request periods, at least the floor of 10 s), expired() tells the engine,
// which ends the link as if it had closed.
//
// The watch never runs a timer per received text: answers only stamp a time
// (noteAnswer() on the handler), and one single-shot timer looks at that
// stamp when the liveness time could be up.
class MicLivenessWatch : public QObject
{
    Q_OBJECT

public:
    // What the engine says about its link at a check.
    struct Reading
    {
        bool watched = false;    // a request goes out periodically
        int periodMs = 0;        // its period (0: a stream without requests)
        qint64 lastAnswerMs = -1; // nowMs() of the device's latest answer; -1 none
    };
    using Probe = std::function<Reading()>;

    explicit MicLivenessWatch(QObject *parent = nullptr);

    // The floor of the liveness time (10000 ms in production).
    void setFloorMs(int ms);
    int floorMs() const { return floor; }

    // Starts watching a link that has just come up; silence counts from now.
    void start(Probe probe);
    void stop();
    bool isRunning() const;

    // Three request periods, at least the floor.
    static int livenessMs(int periodMs, int floorMs);
    // A monotonic clock in milliseconds, shared by every link.
    static qint64 nowMs();

signals:
    // The device answered nothing for silentMs (at least livenessMs).
    void expired(int silentMs, int livenessMs);

private:
    void check();

    QTimer *timer = nullptr;
    Probe readLink;
    int floor = 10000;
    // Silence is counted from here when no answer came later: the start,
    // or the last check that found the link not watched.
    qint64 since = 0;
};
