/*
 * Plays an SSH server on a loopback address and takes one client at a time through key exchange,
 * log-in, shell request and a loop that answers command lines. start() prepares the key and the
 * socket and launches the thread, where serve() accepts clients and serveConnection() runs the
 * stages in order. Setters leave settings, bytes to send and request flags under the mutex or in
 * atomics; the server loops pick them up at their next turn, so the libssh session is used on the
 * server thread alone. stop() joins that thread before it releases the socket and the bind.
 */
#include "FakeTesiraServer.h"

#include "ToolAddress.h"

#include <QMutexLocker>

#include <libssh/libssh.h>
#include <libssh/server.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The short waits bound how long a server loop sleeps before it looks at the stop flag and the
// request flags again, and so how long stop() waits in its join.
constexpr int kAcceptPollMs = 50;
constexpr int kShellPollMs = 20;
constexpr long kKeyExchangeTimeoutSeconds = 5;
constexpr long kMessagePollMicroseconds = 50 * 1000;

// libssh adds the two parts up, so both are written each time: going from (5, 0) to (0, 50000)
// turns 5 s into 50 ms with no seconds left over.
void setSessionTimeout(ssh_session session, long seconds, long microseconds)
{
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &seconds);
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT_USEC, &microseconds);
}

// Tags A and B give +OK "list":["A" "B"]; an empty list gives +OK "list":[].
QString quotedList(const QStringList &tags)
{
    QStringList quoted;
    for (const QString &tag : tags)
        quoted.append(QLatin1Char('"') + tag + QLatin1Char('"'));
    return QStringLiteral("+OK \"list\":[") + quoted.join(QLatin1Char(' ')) + QLatin1Char(']');
}

const char *kAddressNotFound = "-ERR address not found: {\"deviceId\":0 \"classCode\":0 \"instanceNum\":0}";

} // namespace

FakeTesiraServer::FakeTesiraServer(QObject *parent)
    : QObject(parent)
{
    clock.start();
}

FakeTesiraServer::~FakeTesiraServer()
{
    // The thread uses this object's members, and destroying a std::thread that was not joined
    // would end the process.
    stop();
}

// On true the caller owns *key; on false none of the three outputs has been written.
bool FakeTesiraServer::generateKey(QString *type, QString *base64, ssh_key *key)
{
    ssh_key created = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &created) != SSH_OK || !created)
        return false;
    char *text = nullptr;
    if (ssh_pki_export_pubkey_base64(created, &text) != SSH_OK || !text) {
        ssh_key_free(created);
        return false;
    }
    *type = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(created)));
    *base64 = QString::fromLatin1(text);
    // libssh allocated the text, so its own function frees it, once the QString holds a copy.
    ssh_string_free_char(text);
    *key = created;
    return true;
}

bool FakeTesiraServer::setListenAddress(const QHostAddress &loopbackAddress, quint16 port)
{
    if (!ToolAddress::isLoopbackIpv4(loopbackAddress))
        return false;
    // Kept in host byte order, which is what htonl() in start() expects. It counts from the next
    // start(); a running server stays where it is.
    bindAddress = loopbackAddress.toIPv4Address();
    bindPort = port;
    return true;
}

bool FakeTesiraServer::start()
{
    // Already running: the key, the port and the thread stay as they are.
    if (worker)
        return true;
    QString type;
    QString base64;
    ssh_key key = nullptr;
    if (!generateKey(&type, &base64, &key))
        return false;

    bind = ssh_bind_new();
    if (!bind) {
        ssh_key_free(key);
        return false;
    }
    // Keeps the machine's own libssh server configuration out, so the fake behaves alike on each
    // host.
    const bool processConfig = false;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_PROCESS_CONFIG, &processConfig);
    // The bind owns the key from here on.
    if (ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, key) != SSH_OK) {
        ssh_bind_free(bind);
        bind = nullptr;
        return false;
    }
    {
        QMutexLocker locker(&lock);
        keyType = type;
        keyBase64 = base64;
    }

    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd < 0)
        return false;
    // Lets a fixed port be bound again while connections of an earlier run still linger in
    // TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(bindAddress);
    address.sin_port = htons(bindPort);
    if (::bind(listenFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(listenFd, 8) != 0) {
        ::close(listenFd);
        listenFd = -1;
        return false;
    }
    // With port 0 the kernel picks a port at bind; reading the address back gives port() the real
    // number.
    socklen_t length = sizeof(address);
    ::getsockname(listenFd, reinterpret_cast<sockaddr *>(&address), &length);
    listenPort = ntohs(address.sin_port);

    // stop() leaves the flag true, so it must be cleared before the thread starts or serve() would
    // end at once.
    stopping.store(false);
    worker = std::make_unique<std::thread>([this] { serve(); });
    return true;
}

void FakeTesiraServer::stop()
{
    stopping.store(true);
    if (worker) {
        // The join comes first because serve() uses the socket and the bind until it returns.
        worker->join();
        worker.reset();
    }
    if (listenFd >= 0) {
        ::close(listenFd);
        listenFd = -1;
    }
    // Runs while the bind may still exist: a waiting key then passes to the bind and is freed with
    // it, otherwise it is freed directly.
    applyPendingKey();
    if (bind) {
        ssh_bind_free(bind);
        bind = nullptr;
    }
}

QString FakeTesiraServer::hostKeyType() const
{
    QMutexLocker locker(&lock);
    return keyType;
}

QString FakeTesiraServer::hostKeyBase64() const
{
    QMutexLocker locker(&lock);
    return keyBase64;
}

void FakeTesiraServer::changeHostKey()
{
    QString type;
    QString base64;
    ssh_key key = nullptr;
    if (!generateKey(&type, &base64, &key))
        return;
    // The bind is only touched on the server thread, right before it takes
    // the next connection; the key waits here until then.
    QMutexLocker locker(&lock);
    // A second change before the next connection replaces a key that the bind never received, so
    // it is still ours to free.
    if (pendingKey)
        ssh_key_free(pendingKey);
    pendingKey = key;
    // The getters name the new key from now on, though a session already running was set up with
    // the old one.
    keyType = type;
    keyBase64 = base64;
}

// Takes the waiting key out under the lock, so one caller owns it, and makes the libssh calls with
// the lock released.
void FakeTesiraServer::applyPendingKey()
{
    ssh_key key = nullptr;
    {
        QMutexLocker locker(&lock);
        key = pendingKey;
        pendingKey = nullptr;
    }
    if (key && bind)
        ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, key);
    else if (key)
        ssh_key_free(key);
}

void FakeTesiraServer::setAccount(const QString &user, const QString &password)
{
    QMutexLocker locker(&lock);
    settings.user = user;
    settings.password = password;
}

void FakeTesiraServer::setAuthMode(AuthMode mode)
{
    QMutexLocker locker(&lock);
    settings.mode = mode;
}

void FakeTesiraServer::setPrompt(const QString &prompt, bool echo)
{
    QMutexLocker locker(&lock);
    settings.prompt = prompt;
    settings.echoPrompt = echo;
}

void FakeTesiraServer::setExtraEmptyRound(bool on)
{
    QMutexLocker locker(&lock);
    settings.extraEmptyRound = on;
}

void FakeTesiraServer::setAliases(const QStringList &tags)
{
    QMutexLocker locker(&lock);
    settings.aliases = tags;
}

void FakeTesiraServer::setNumChannels(const QString &tag, int count)
{
    QMutexLocker locker(&lock);
    settings.numChannels.insert(tag, count);
}

void FakeTesiraServer::setFailingTag(const QString &tag)
{
    QMutexLocker locker(&lock);
    // Tags add up over the calls. A duplicate changes nothing, because answer() just asks whether
    // the list contains the tag.
    settings.failingTags.append(tag);
}

void FakeTesiraServer::setSendBanner(bool on)
{
    QMutexLocker locker(&lock);
    settings.sendBanner = on;
}

void FakeTesiraServer::setEcho(bool on)
{
    QMutexLocker locker(&lock);
    settings.echo = on;
}

void FakeTesiraServer::setShellPollMs(int ms)
{
    // Zero and negative values are stored as 0, which runShell() reads as the default wait. A wait
    // already begun keeps its old length.
    shellPollMs.store(ms > 0 ? ms : 0);
}

void FakeTesiraServer::publish(const QString &line)
{
    sendRaw(line.toUtf8() + "\r\n");
}

void FakeTesiraServer::sendRaw(const QByteArray &bytes)
{
    QMutexLocker locker(&lock);
    // This just queues: runShell() sends the bytes at its next turn, in the order of the calls.
    // Bytes queued while no client is connected are dropped when the next one arrives.
    outgoing.append(bytes);
}

void FakeTesiraServer::closeConnection()
{
    QMutexLocker locker(&lock);
    // The flag stays set until the next connection resets it, so authenticate(), openShell() and
    // runShell() can each act on it, whichever stage is running.
    closeRequested = true;
}

void FakeTesiraServer::closeShell()
{
    QMutexLocker locker(&lock);
    shellCloseRequested = true;
}

void FakeTesiraServer::dropConnection()
{
    QMutexLocker locker(&lock);
    dropRequested = true;
}

void FakeTesiraServer::setRefusing(bool refusing)
{
    refusingConnections.store(refusing);
}

// Clears the flag as it reads it, so one dropConnection() ends one connection; on true the caller
// must leave its loop.
bool FakeTesiraServer::takeDropRequest(ssh_session session)
{
    {
        QMutexLocker locker(&lock);
        if (!dropRequested)
            return false;
        dropRequested = false;
    }
    // FIN on the socket, no SSH disconnect message first.
    ::shutdown(ssh_get_fd(session), SHUT_RDWR);
    return true;
}

void FakeTesiraServer::keepSessionWithoutShell(ssh_session session)
{
    // The session answers what the client sends (its keep-alive and
    // ignore messages are taken in) until the client leaves, a drop or a
    // close is asked for, or the server stops.
    while (!stopping.load() && sessionAlive(session)) {
        if (takeDropRequest(session))
            return;
        {
            QMutexLocker locker(&lock);
            if (closeRequested)
                return;
        }
        // Waits at most the session's 50 ms time-out, so the flags above are looked at about
        // twenty times a second on an idle connection.
        ssh_message message = ssh_message_get(session);
        if (message) {
            ssh_message_reply_default(message);
            ssh_message_free(message);
        }
    }
}

QStringList FakeTesiraServer::receivedCommands() const
{
    QMutexLocker locker(&lock);
    return commands;
}

int FakeTesiraServer::connectionCount() const
{
    QMutexLocker locker(&lock);
    return connections;
}

QList<qint64> FakeTesiraServer::kbdintAttemptTimes() const
{
    QMutexLocker locker(&lock);
    return kbdintTimes;
}

int FakeTesiraServer::noneAttempts() const
{
    QMutexLocker locker(&lock);
    return noneCount;
}

int FakeTesiraServer::passwordAttempts() const
{
    QMutexLocker locker(&lock);
    return passwordCount;
}

QString FakeTesiraServer::lastUser() const
{
    QMutexLocker locker(&lock);
    return userSeen;
}

QSize FakeTesiraServer::ptySize() const
{
    QMutexLocker locker(&lock);
    return terminalSize;
}

bool FakeTesiraServer::shellOpen() const
{
    QMutexLocker locker(&lock);
    return shell;
}

qint64 FakeTesiraServer::shellBytesWritten() const
{
    QMutexLocker locker(&lock);
    return bytesWritten;
}

void FakeTesiraServer::writeShell(ssh_channel channel, const QByteArray &bytes)
{
    // A write returns early (with what it could write) when the client's
    // window stays shut for the session's short time-out: go on until all
    // is written or the client is gone.
    int offset = 0;
    // If 400 of 1000 bytes go out, the next write starts at offset 400 with 600 left. A server
    // stop also ends the loop, so a client that reads nothing cannot block the join.
    while (offset < bytes.size() && !stopping.load() && !ssh_channel_is_closed(channel)) {
        const int written = ssh_channel_write(channel, bytes.constData() + offset,
                                              static_cast<uint32_t>(bytes.size() - offset));
        if (written < 0)
            break;
        offset += written;
    }
    QMutexLocker locker(&lock);
    // Adds what was really written, also when the loop broke off early.
    bytesWritten += offset;
}

bool FakeTesiraServer::clientConnected() const
{
    QMutexLocker locker(&lock);
    return connected;
}

// Returns a copy, so the caller works on one consistent set without holding the lock while a test
// changes the settings.
FakeTesiraServer::Config FakeTesiraServer::config() const
{
    QMutexLocker locker(&lock);
    return settings;
}

bool FakeTesiraServer::sessionAlive(ssh_session session) const
{
    return ssh_is_connected(session) && !(ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR));
}

// ---- Server thread ----------------------------------------------------------------

void FakeTesiraServer::serve()
{
    while (!stopping.load()) {
        pollfd waiting {listenFd, POLLIN, 0};
        // A poll with a time-out instead of a blocking accept() lets the loop see the stop flag
        // even when no client comes. A time-out and an error both lead to another turn.
        if (::poll(&waiting, 1, kAcceptPollMs) <= 0 || !(waiting.revents & POLLIN))
            continue;
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            continue;
        // Tested after accept(): the client sees its TCP connection open and then close at once,
        // before any SSH greeting.
        if (refusingConnections.load()) {
            ::close(fd);
            continue;
        }
        ssh_session session = ssh_new();
        if (!session) {
            ::close(fd);
            continue;
        }
        // Must precede the accept call below, where the session takes over the bind's host key; a
        // later import would reach the clients one connection late.
        applyPendingKey();
        if (ssh_bind_accept_fd(bind, session, fd) != SSH_OK) {
            ssh_free(session);
            ::close(fd);
            continue;
        }
        serveConnection(session);
        // After a drop the socket is already shut down, so this disconnect message no longer
        // reaches the client.
        ssh_disconnect(session);
        ssh_free(session);
    }
}

void FakeTesiraServer::serveConnection(ssh_session session)
{
    {
        // Clears what the last connection left: a close, a drop or bytes asked for while nobody
        // was connected have no effect on the new client. The counters and the command log carry
        // on.
        QMutexLocker locker(&lock);
        ++connections;
        connected = true;
        shell = false;
        closeRequested = false;
        shellCloseRequested = false;
        dropRequested = false;
        outgoing.clear();
        terminalSize = QSize();
    }
    // Key exchange takes several round trips and gets seconds; the loops after it need the short
    // time-out to notice flags.
    setSessionTimeout(session, kKeyExchangeTimeoutSeconds, 0);
    if (ssh_handle_key_exchange(session) == SSH_OK) {
        setSessionTimeout(session, 0, kMessagePollMicroseconds);
        if (authenticate(session)) {
            ssh_channel channel = openShell(session);
            if (channel) {
                runShell(session, channel);
                ssh_channel_free(channel);
            }
        }
    }
    {
        QMutexLocker locker(&lock);
        connected = false;
        shell = false;
    }
    // Emitted after a failed key exchange or log-in too. The lock is released first because a
    // directly connected receiver may call the getters, which take the same non-recursive mutex.
    emit connectionClosed();
}

// Handles log-in messages until one attempt fully succeeds. A refusal does not end the loop, so a
// client may try again on the same connection; false means a stop, a requested close or a lost
// session.
bool FakeTesiraServer::authenticate(ssh_session session)
{
    bool emptyRoundSent = false;
    QString kbdintUser;
    while (!stopping.load()) {
        ssh_message message = ssh_message_get(session);
        // No message within the 50 ms time-out: the moment to look at the flags, then wait again.
        if (!message) {
            bool close = false;
            {
                QMutexLocker locker(&lock);
                close = closeRequested;
            }
            if (close || !sessionAlive(session))
                return false;
            continue;
        }
        // Read afresh for each message, so a setting changed in mid log-in counts from the next
        // message.
        const Config c = config();
        // The method that refusals name to the client as worth trying.
        const int methods = c.mode == AuthMode::PasswordOnly ? SSH_AUTH_METHOD_PASSWORD
                                                             : SSH_AUTH_METHOD_INTERACTIVE;
        bool finished = false;
        bool granted = false;
        if (ssh_message_type(message) == SSH_REQUEST_AUTH) {
            const int method = ssh_message_subtype(message);
            if (method == SSH_AUTH_METHOD_INTERACTIVE && c.mode != AuthMode::PasswordOnly) {
                // An exchange comes in two kinds of message: the opening request, which gets the
                // prompt, and the responses to it. The user name is kept from the opening for the
                // check of the answer.
                if (!ssh_message_auth_kbdint_is_response(message)) {
                    kbdintUser = QString::fromUtf8(ssh_message_auth_user(message));
                    // A client that starts over after the empty round must give its password
                    // again.
                    emptyRoundSent = false;
                    {
                        QMutexLocker locker(&lock);
                        kbdintTimes.append(clock.elapsed());
                        userSeen = kbdintUser;
                    }
                    const QByteArray prompt = c.prompt.toUtf8();
                    const char *prompts[1] = {prompt.constData()};
                    char echo[1] = {static_cast<char>(c.echoPrompt ? 1 : 0)};
                    ssh_message_auth_interactive_request(message, "", "", 1, prompts, echo);
                } else if (emptyRoundSent) {
                    // The round without prompts has no answer to check; the password was found
                    // correct in the round before.
                    granted = true;
                } else {
                    const int answers = ssh_userauth_kbdint_getnanswers(session);
                    const char *given = answers > 0 ? ssh_userauth_kbdint_getanswer(session, 0) : nullptr;
                    const bool correct = given && QString::fromUtf8(given) == c.password
                                         && kbdintUser == c.user;
                    // A missing answer, a wrong password or another user name are refused alike.
                    if (!correct) {
                        ssh_message_auth_set_methods(message, methods);
                        ssh_message_reply_default(message);
                    } else if (c.extraEmptyRound) {
                        // Set before the request goes out, so the next response is taken as the
                        // reply to the empty round.
                        emptyRoundSent = true;
                        ssh_message_auth_interactive_request(message, "", "", 0, nullptr, nullptr);
                    } else {
                        granted = true;
                    }
                }
            } else if (method == SSH_AUTH_METHOD_PASSWORD && c.mode == AuthMode::PasswordOnly) {
                {
                    QMutexLocker locker(&lock);
                    ++passwordCount;
                    userSeen = QString::fromUtf8(ssh_message_auth_user(message));
                }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
                const char *given = ssh_message_auth_password(message);
#pragma GCC diagnostic pop
                if (given && QString::fromUtf8(given) == c.password
                    && QString::fromUtf8(ssh_message_auth_user(message)) == c.user) {
                    granted = true;
                } else {
                    ssh_message_auth_set_methods(message, methods);
                    ssh_message_reply_default(message);
                }
            } else {
                // Clients commonly send "none" first to learn which methods are offered; it is
                // counted and refused with that list.
                if (method == SSH_AUTH_METHOD_NONE) {
                    QMutexLocker locker(&lock);
                    ++noneCount;
                }
                ssh_message_auth_set_methods(message, methods);
                ssh_message_reply_default(message);
            }
            if (granted) {
                // The client is told that its answer was right but not enough. finished stays
                // false, so in this mode the loop never reports a log-in.
                if (c.mode == AuthMode::PartialSuccess) {
                    ssh_message_auth_set_methods(message, methods);
                    ssh_message_auth_reply_success(message, 1);
                } else {
                    ssh_message_auth_reply_success(message, 0);
                    finished = true;
                }
            }
        } else {
            ssh_message_reply_default(message);
        }
        // The texts read from the message belong to it, so it is freed after their last use and
        // before the return.
        ssh_message_free(message);
        if (finished)
            return true;
    }
    return false;
}

// Waits for a session channel and then a shell request on it; a pseudo-terminal request in between
// is optional. On success the caller owns the channel.
ssh_channel FakeTesiraServer::openShell(ssh_session session)
{
    ssh_channel channel = nullptr;
    while (!stopping.load()) {
        ssh_message message = ssh_message_get(session);
        if (!message) {
            bool close = false;
            {
                QMutexLocker locker(&lock);
                close = closeRequested;
            }
            if (close || !sessionAlive(session))
                break;
            continue;
        }
        const int type = ssh_message_type(message);
        const int subtype = ssh_message_subtype(message);
        bool shellReady = false;
        // One channel for each connection: a second open request falls through to the default
        // refusal.
        if (type == SSH_REQUEST_CHANNEL_OPEN && subtype == SSH_CHANNEL_SESSION && !channel) {
            channel = ssh_message_channel_request_open_reply_accept(message);
        } else if (type == SSH_REQUEST_CHANNEL && channel
                   && (subtype == SSH_CHANNEL_REQUEST_PTY || subtype == SSH_CHANNEL_REQUEST_WINDOW_CHANGE)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            const QSize size(ssh_message_channel_request_pty_width(message),
                             ssh_message_channel_request_pty_height(message));
#pragma GCC diagnostic pop
            {
                QMutexLocker locker(&lock);
                terminalSize = size;
            }
            ssh_message_channel_request_reply_success(message);
        } else if (type == SSH_REQUEST_CHANNEL && channel && subtype == SSH_CHANNEL_REQUEST_SHELL) {
            // Confirmed before the banner is written, so the client gets the reply to its request
            // ahead of any shell output.
            ssh_message_channel_request_reply_success(message);
            shellReady = true;
        } else {
            ssh_message_reply_default(message);
        }
        ssh_message_free(message);
        if (shellReady) {
            {
                QMutexLocker locker(&lock);
                // Set before the signal, so a directly connected receiver already finds
                // shellOpen() true.
                shell = true;
            }
            emit shellOpened();
            if (config().sendBanner) {
                writeShell(channel, QByteArray(kBanner) + "\r\n");
            }
            return channel;
        }
    }
    if (channel)
        ssh_channel_free(channel);
    // A stop, a requested close or a lost session came before the shell request; a channel opened
    // by then has been freed.
    return nullptr;
}

// Each turn takes the queued bytes and flags, acts on them, then waits briefly for input and
// answers each complete line.
void FakeTesiraServer::runShell(ssh_session session, ssh_channel channel)
{
    // Lives across turns because a command may arrive in pieces; it holds the part with no line
    // feed yet.
    QByteArray input;
    while (!stopping.load()) {
        QByteArray out;
        bool close = false;
        bool closeShellOnly = false;
        {
            QMutexLocker locker(&lock);
            out.swap(outgoing);
            close = closeRequested;
            closeShellOnly = shellCloseRequested;
            // Taken once here, while closeRequested is left set until the next connection.
            shellCloseRequested = false;
        }
        // Ahead of the write: bytes taken from the queue in this turn are lost with a drop, as on
        // a cut line.
        if (takeDropRequest(session))
            return;
        // Ahead of the close below, so a line published just before closeConnection() or
        // closeShell() still goes out.
        if (!out.isEmpty())
            writeShell(channel, out);
        if (close || closeShellOnly) {
            // An exit status tells the client that the shell ended normally; closeConnection()
            // sends none.
            if (closeShellOnly)
                ssh_channel_request_send_exit_status(channel, 0);
            ssh_channel_send_eof(channel);
            ssh_channel_close(channel);
            {
                QMutexLocker locker(&lock);
                shell = false;
            }
            // Returning now would make serveConnection() end the whole session, so this call holds
            // it open.
            if (closeShellOnly)
                keepSessionWithoutShell(session);
            return;
        }

        const int pollMs = shellPollMs.load() > 0 ? shellPollMs.load() : kShellPollMs;
        // Gives the number of bytes ready, 0 on a time-out or a negative code. Lines published
        // during the wait go out when it ends, so its length is the longest delay they meet here.
        const int waiting = ssh_channel_poll_timeout(channel, pollMs, 0);
        if (waiting == SSH_ERROR || waiting == SSH_EOF || ssh_channel_is_closed(channel)
            || !sessionAlive(session))
            return;
        if (waiting <= 0)
            continue;
        QByteArray chunk(waiting, '\0');
        const int read = ssh_channel_read_nonblocking(channel, chunk.data(), static_cast<uint32_t>(waiting), 0);
        if (read <= 0)
            continue;
        input.append(chunk.constData(), read);

        int end = -1;
        // Input "abc\r\nde" yields the command "abc" and leaves "de" for the next chunk. One chunk
        // may hold several commands, each answered in order.
        while ((end = input.indexOf('\n')) >= 0) {
            QByteArray line = input.left(end);
            input.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            // A bare line end is neither logged nor answered.
            if (line.isEmpty())
                continue;
            const QString command = QString::fromUtf8(line);
            {
                // Logged before the reply is written, so a test that has seen the reply finds the
                // command in receivedCommands().
                QMutexLocker locker(&lock);
                commands.append(command);
            }
            emit commandReceived(command);
            QByteArray reply;
            // Echo and answer go out in one write: "X subscribe" for a known tag X gives "X
            // subscribe\r\n+OK\r\n".
            if (config().echo)
                reply += line + "\r\n";
            reply += answer(command) + "\r\n";
            writeShell(channel, reply);
        }
    }
}

QByteArray FakeTesiraServer::answer(const QString &command)
{
    const Config c = config();
    // Matched as a whole before the split, since "SESSION" would otherwise be looked up as a tag.
    if (command == QLatin1String("SESSION get aliases"))
        return quotedList(c.aliases).toUtf8();
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return QByteArray("-ERR INVALID_COMMAND");
    const QString &tag = words.at(0);
    // A failing tag still appears in the alias list above, yet commands that name it are answered
    // as if it did not exist.
    const bool knownTag = c.aliases.contains(tag) && !c.failingTags.contains(tag);
    if (words.size() >= 3 && words.at(1) == QLatin1String("get") && words.at(2) == QLatin1String("numChannels")) {
        // A tag in the alias list also gets the error when setNumChannels() was not called for it.
        if (!knownTag || !c.numChannels.contains(tag))
            return QByteArray(kAddressNotFound);
        // A count of 4 gives +OK "value":4.
        return QStringLiteral("+OK \"value\":%1").arg(c.numChannels.value(tag)).toUtf8();
    }
    // Words after "subscribe" are not looked at, and no subscription is remembered: later values
    // come from publish() or sendRaw().
    if (words.at(1) == QLatin1String("subscribe"))
        return knownTag ? QByteArray("+OK") : QByteArray(kAddressNotFound);
    return QByteArray("-ERR INVALID_COMMAND");
}
