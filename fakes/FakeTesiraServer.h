#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

typedef struct ssh_session_struct *ssh_session;
typedef struct ssh_channel_struct *ssh_channel;
typedef struct ssh_bind_struct *ssh_bind;
typedef struct ssh_key_struct *ssh_key;

// A Biamp Tesira system as the Camvox SSH link sees it, on libssh's server
// API: listens on 127.0.0.1 (or another address of 127.0.0.0/8) with an
// ephemeral port (or the one set), presents an in-memory
// host key generated at start, logs the client in with keyboard-interactive
// authentication (hidden prompt "Password: "), opens a shell on the
// client's pseudo-terminal, greets it with the Tesira Text Protocol banner
// and answers the commands the Biamp handler sends:
//   "SESSION get aliases"        +OK "list":["tag" "tag" ...]
//   "<tag> get numChannels"      +OK "value":N   (-ERR for unknown tags)
//   "<tag> subscribe ..."        +OK             (-ERR for unknown or failing tags)
//   anything else                -ERR
// Published lines are sent on request.
//
// One connection is served at a time, on a thread of the server's own;
// every setter and reader may be used from the test's thread at any time.
// Signals are emitted on the server thread (queued to receivers elsewhere).
class FakeTesiraServer : public QObject
{
    Q_OBJECT

public:
    enum class AuthMode {
        KeyboardInteractive, // the normal Tesira log-in
        PasswordOnly,        // offers only the "password" method
        PartialSuccess,      // answers every correct password with partial success
    };

    static constexpr const char *kBanner = "Welcome to the Tesira Text Protocol Server...";

    explicit FakeTesiraServer(QObject *parent = nullptr);
    ~FakeTesiraServer() override;

    // Where start() listens: an address of 127.0.0.0/8 and a port (0: a free
    // one). False, and nothing changes, for any other address.
    bool setListenAddress(const QHostAddress &loopbackAddress, quint16 port = 0);
    // Generates the host key, listens and starts the server thread.
    bool start();
    void stop();
    quint16 port() const { return listenPort; }

    // The current host key: "ssh-ed25519" and its base64 public blob.
    QString hostKeyType() const;
    QString hostKeyBase64() const;
    // A new host key for the connections that follow.
    void changeHostKey();

    void setAccount(const QString &user, const QString &password);
    void setAuthMode(AuthMode mode);
    // The prompt of the keyboard-interactive exchange and whether it echoes.
    void setPrompt(const QString &prompt, bool echo);
    // After a correct answer: one more round without prompts before success.
    void setExtraEmptyRound(bool on);

    // Instance tags of the design, in the order of the alias list.
    void setAliases(const QStringList &tags);
    // The channel count a Parlé block answers to "get numChannels".
    void setNumChannels(const QString &tag, int count);
    // Commands naming this tag get "-ERR".
    void setFailingTag(const QString &tag);
    // Whether the shell greets with the banner (default on).
    void setSendBanner(bool on);
    // Whether the shell echoes each command line (default on, as a Tesira
    // terminal does).
    void setEcho(bool on);
    // How long the shell waits for client input before it sends what was
    // published meanwhile (default 20 ms); shorter sends published lines
    // sooner.
    void setShellPollMs(int ms);

    // Sends one line, followed by CR LF, on the open shell.
    void publish(const QString &line);
    // Sends bytes as they are on the open shell.
    void sendRaw(const QByteArray &bytes);
    // Ends the current connection (channel end of file, close, disconnect).
    void closeConnection();
    // Ends the shell (end of file, close) and keeps the SSH session up
    // until the client ends it.
    void closeShell();
    // Drops the TCP connection under the session, with no SSH disconnect.
    void dropConnection();
    // While on, every new connection is closed at once (a device whose SSH
    // server is not up yet).
    void setRefusing(bool refusing);

    // ---- Observations --------------------------------------------------------
    QStringList receivedCommands() const;
    int connectionCount() const;
    // Keyboard-interactive exchanges begun, with their times (milliseconds
    // since the server was created).
    QList<qint64> kbdintAttemptTimes() const;
    int noneAttempts() const;
    int passwordAttempts() const;
    QString lastUser() const;
    QSize ptySize() const;
    bool shellOpen() const;
    // Bytes the shell has written to the client so far (all connections).
    qint64 shellBytesWritten() const;
    bool clientConnected() const;

signals:
    void shellOpened();
    void commandReceived(QString command);
    void connectionClosed();

private:
    struct Config {
        QString user = QStringLiteral("default");
        QString password;
        AuthMode mode = AuthMode::KeyboardInteractive;
        QString prompt = QStringLiteral("Password: ");
        bool echoPrompt = false;
        bool extraEmptyRound = false;
        QStringList aliases;
        QMap<QString, int> numChannels;
        QStringList failingTags;
        bool sendBanner = true;
        bool echo = true;
    };

    void serve();
    void serveConnection(ssh_session session);
    bool authenticate(ssh_session session);
    ssh_channel openShell(ssh_session session);
    void runShell(ssh_session session, ssh_channel channel);
    void keepSessionWithoutShell(ssh_session session);
    bool takeDropRequest(ssh_session session);
    QByteArray answer(const QString &command);
    bool generateKey(QString *type, QString *base64, ssh_key *key);
    void applyPendingKey();
    Config config() const;
    bool sessionAlive(ssh_session session) const;
    void writeShell(ssh_channel channel, const QByteArray &bytes);

    mutable QMutex lock;
    Config settings;
    QByteArray outgoing;
    bool closeRequested = false;
    bool shellCloseRequested = false;
    bool dropRequested = false;
    std::atomic<bool> refusingConnections{false};
    ssh_key pendingKey = nullptr;
    QString keyType;
    QString keyBase64;
    QStringList commands;
    int connections = 0;
    QList<qint64> kbdintTimes;
    int noneCount = 0;
    int passwordCount = 0;
    QString userSeen;
    QSize terminalSize;
    bool shell = false;
    bool connected = false;
    qint64 bytesWritten = 0;

    QElapsedTimer clock;
    ssh_bind bind = nullptr;
    int listenFd = -1;
    quint16 listenPort = 0;
    quint32 bindAddress = 0x7f000001u;
    quint16 bindPort = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> shellPollMs{0}; // 0: the default
    std::unique_ptr<std::thread> worker;
};
