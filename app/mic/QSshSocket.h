#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include "mic/WakePipe.h"

#include <atomic>

typedef struct ssh_session_struct *ssh_session;
typedef struct ssh_channel_struct *ssh_channel;

// The SSH transport of a microphone link (Biamp Tesira on port 22).
//
// One SSH client session per object, run on a thread of its own: connect,
// check the server's host key against the program's known-hosts file, log
// in with keyboard-interactive authentication (the hidden prompt
// "Password:" gets the stored password), open a shell on an 80 x 400
// pseudo-terminal, write queued commands into it and collect its output.
//
// While the shell is open and nothing is queued, the session thread sleeps
// in poll() on the session's socket and on a wake pipe: it wakes when the
// server sends something, when the GUI thread queues a command, and when
// the session is stopped, and not otherwise.
//
// The object belongs to the GUI thread; run() is the session loop on the
// thread that start() creates. connected(), authenticationPass(),
// readyRead(), error() and disconnected() are emitted on the session thread
// and therefore reach receivers on the GUI thread queued, in order.
//
// Every libssh call is bounded by the session time-out (5 s unless
// changed), and stopping wakes the session thread from its idle wait, so
// disconnectFromHost(), close() and the destructor block the GUI thread at
// most for the library call in progress plus that time-out.
class QSshSocket : public QThread
{
    Q_OBJECT

public:
    enum SshError {
        // The connection failed, the server offers no keyboard-interactive
        // log-in, or its host key differs from the remembered one.
        SessionCreationError = 1,
        // The shell channel could not be opened.
        ChannelCreationError = 2,
        // The log-in failed.
        LoginFailedError = 3,
    };
    Q_ENUM(SshError)

    static constexpr int kDefaultPort = 22;
    static constexpr int kDefaultTimeoutMs = 5000;
    // Pause of the session thread between two log-in attempts.
    static constexpr int kLoginRetryPauseMs = 3000;
    // Longest idle wait of one pass while the shell channel is not open (the
    // loop still probes the session for its end then), or while the socket
    // cannot be waited on. With the shell open, the idle wait has no limit.
    static constexpr int kIdleSleepMs = 50;
    // Wakes by the socket in a row that brought no shell output (protocol
    // messages only) before one idle wait is a plain kIdleSleepMs sleep: a
    // bound should the socket ever stay readable with nothing to take.
    static constexpr int kMaxEmptySocketWakes = 64;
    static constexpr int kConnectRetrySleepMs = 100;
    static constexpr int kTerminalColumns = 80;
    static constexpr int kTerminalRows = 400;
    // Shell output not yet read is capped; the oldest bytes go first.
    static constexpr int kMaxReadBufferBytes = 1024 * 1024;
    // While the shell channel is closed, how often the session is probed
    // for its end.
    static constexpr int kEndProbeIntervalMs = 250;
    // Rounds of one keyboard-interactive exchange at most.
    static constexpr int kMaxKbdintRounds = 16;

    explicit QSshSocket(QObject *parent = nullptr);
    ~QSshSocket() override;

    // Process-wide set-up and release of the SSH library.
    static void sshInit();
    static void sshFinalize();

    // Stores user and password; ignored when user is empty.
    void setAccount(const QString &user, const QString &password);
    // Stores host and port; with a host, starts the session thread (a
    // running session takes the new values at their next use).
    void connectToHost(QString host, int port = kDefaultPort);
    // Appends a command (with its own line end) to the command queue.
    void executeCommand(QString command);
    // Size of the shell output not yet read.
    int bytesAvailable() const;
    // The shell output not yet read; empties it.
    QByteArray readAll();
    QString host() const;
    int port() const;
    // Commands still waiting to be written, oldest first.
    QStringList queuedCommands() const;
    bool isSessionConnected() const { return sessionConnected.load(); }
    bool isAuthenticated() const { return sessionAuthenticated.load(); }

    // Stop the session; when it was connected, wait for the session thread
    // to end and emit disconnected().
    void disconnectFromHost();
    void close();

    // Time-out of every libssh call (milliseconds, at least 1). Takes
    // effect for the next session.
    void setTimeoutMs(int ms);
    int timeoutMs() const { return timeout.load(); }
    // Pause between log-in attempts (milliseconds).
    void setLoginRetryPauseMs(int ms);
    int loginRetryPauseMs() const { return retryPause.load(); }
    // The known-hosts file; empty for the program's own.
    void setKnownHostsFile(const QString &path);

signals:
    void connected();
    void authenticationPass();
    void readyRead();
    void error(QSshSocket::SshError error);
    void disconnected();
    // The server's host key differs from the one remembered for its address;
    // error(SessionCreationError) follows at once.
    void hostKeyRefused();

protected:
    void run() override;

private:
    struct Target {
        QString host;
        int port = kDefaultPort;
        QString user;
        QString knownHostsFile;
    };

    void runSessionLoop();
    bool openSession();
    void logIn();
    bool checkHostKey(const Target &target);
    int authenticate_kbdint(ssh_session session, const QByteArray &password);
    void create_ssh_channel(ssh_session session);
    bool writeNextCommand();
    // What one collection of shell output found.
    enum class Collected {
        Output,    // output came: collect again before waiting
        ShellIdle, // the shell is open and nothing is waiting
        NoShell,   // no open shell (not yet, or no more)
    };
    // Collects the shell output waiting now, without waiting for more.
    Collected collectOutput();
    // The idle wait with the shell open: until the socket has something for
    // the session, a command is queued or the session is stopped.
    void waitForShellActivity();
    bool sessionEnded() const;
    void release_session_channel();
    void failSession(SshError code);
    void sleepWhileRunning(int ms);
    void stopAndWait();
    // Clears the run flag and wakes the session thread.
    void stopRunning();
    Target snapshot() const;

    mutable QMutex lock;
    QString hostName;
    int hostPort = kDefaultPort;
    QString userName;
    QString password;
    QString knownHostsPath;
    QStringList commandQueue;
    QByteArray readBuffer;
    // Wakes the session thread from its idle wait (written from any thread).
    WakePipe wakePipe;

    // Guards the start and the end of the session thread.
    QMutex lifecycleLock;
    bool threadEnding = false;

    std::atomic<bool> runFlag{false};
    std::atomic<bool> sessionConnected{false};
    std::atomic<bool> sessionAuthenticated{false};
    std::atomic<int> timeout{kDefaultTimeoutMs};
    std::atomic<int> retryPause{kLoginRetryPauseMs};

    // Session thread only.
    ssh_session session = nullptr;
    ssh_channel channel = nullptr;
    bool hostKeyChecked = false;
    bool overflowLogged = false;
    // The shell has been open on this session: its end ends the session.
    bool shellWasOpen = false;
    QElapsedTimer endProbeClock;
    // The last idle wait ended because the socket was ready.
    bool socketWoke = false;
    int emptySocketWakes = 0;
};
