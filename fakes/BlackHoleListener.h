#pragma once

#include <QHostAddress>
#include <QList>

// A loopback port where connects get no answer: a listening socket with
// backlog 0 whose accept queue is filled with connections that are never
// accepted. The kernel then drops further connection requests, so a client's
// connect neither succeeds nor is refused until its own time-out.
class BlackHoleListener
{
public:
    // Only loopback addresses are accepted; isReady() is false otherwise.
    // Port 0 takes a free port.
    explicit BlackHoleListener(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0);
    ~BlackHoleListener();

    BlackHoleListener(const BlackHoleListener &) = delete;
    BlackHoleListener &operator=(const BlackHoleListener &) = delete;

    // The queue is full and a probe connect got no answer.
    bool isReady() const { return ready; }
    QHostAddress address() const { return hostAddress; }
    quint16 port() const { return listenPort; }
    int fillerCount() const { return fillers.size(); }

private:
    // Connects one client; true when it completed within the wait.
    bool connectOnce(int waitMs, int *descriptor);

    QHostAddress hostAddress;
    quint16 listenPort = 0;
    int listenFd = -1;
    QList<int> fillers;
    bool ready = false;
};
