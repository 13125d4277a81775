#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

class QUdpSocket;

// The session hand-over between user accounts logged in at the same time:
// the instance started last takes the microphones and cameras.
//
// announce() sends the announcement (HandOverAnnouncement) to 127.0.0.1 on
// the hand-over port; listen() binds the listener there, shared with the
// instances of other accounts. A listening instance that receives an
// announcement with the right token quits and starts itself again with
// "-another"; handleAnotherLoginOk() (the another-login notice confirmed)
// announces again and starts the program in normal mode. Before either
// restart, `beforeRestart` runs (the single-instance server is closed there,
// so the new process does not find this one still listening).
//
// GUI thread only. Owns its two sockets. The actions default to the
// program's own: QCoreApplication::quit and a detached start of
// QCoreApplication::applicationFilePath() with the given arguments.
class SessionHandOver : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> quit;
        std::function<void(const QStringList &arguments)> restart;
        std::function<void()> beforeRestart;
    };

    static constexpr const char *kAnotherArgument = "-another";

    SessionHandOver(quint16 port, const QByteArray &token, QObject *parent = nullptr);
    ~SessionHandOver() override;

    // Replaces the actions that are set (a null member keeps its default).
    void setActions(const Actions &replacement);

    // Sends one announcement.
    void announce();
    // Binds the listener (address shared); false when the bind fails (not
    // reported: this instance then hears no announcement).
    bool listen();
    bool isListening() const;

    // True when an argument equals "-another" exactly.
    static bool isAnotherLogin(const QStringList &arguments);

public slots:
    // Reads every pending datagram; each matching one logs "QQQ
    // ANOTHER_LOGIN", quits and restarts with "-another".
    void handleAnotherLoginDatagram();
    // Logs "QQQ emitAnotherLoginOk", announces, quits, restarts normally.
    void handleAnotherLoginOk();

private:
    void restartWith(const QStringList &arguments);

    quint16 port;
    QByteArray token;
    QUdpSocket *announcer;
    QUdpSocket *listener = nullptr;
    Actions actions;
};
