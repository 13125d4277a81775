/*
 * Drives a libssh session from a dedicated thread, while callers leave commands in a queue and
 * take output from a byte buffer, both guarded by lock. Each pass of runSessionLoop() does the
 * first thing still missing: open the session, check the key and log in, write one command, or
 * collect output; it sleeps only when none of these has work. A stop clears runFlag and writes to
 * the wake pipe, after which run() releases the channel and session on the thread that made them.
 * lifecycleLock settles whether connectToHost() keeps the running thread or must replace it.
 */
#include "mic/QSshSocket.h"

#include "net/SshKnownHosts.h"
#include "foundation/Util.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QMutexLocker>

#include <libssh/libssh.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>

namespace {

// Answer buffers of the keyboard-interactive exchange: at least this size,
// wiped after use.
constexpr int kAnswerBufferBytes = 128;

// libssh takes these values as C strings, so the text is cut where C would end it: "ab", NUL, "cd"
// gives the two bytes of "ab".
QByteArray utf8UpToNul(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

// The non-const begin() detaches a shared array, and then only the new copy would be cleared. Pass
// an array that shares its data with no other, as the callers here do.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fill(bytes.begin(), bytes.end(), '\0');
}

} // namespace

QSshSocket::QSshSocket(QObject *parent)
    : QThread(parent)
{
    // error() crosses threads through a queued connection, and Qt can store its argument only if
    // the type is registered under the name used in the signal.
    qRegisterMetaType<QSshSocket::SshError>("QSshSocket::SshError");
}

QSshSocket::~QSshSocket()
{
    // Every libssh call of the session thread ends within the time-out, so
    // this wait is bounded by one pass plus that time-out.
    stopAndWait();
}

void QSshSocket::sshInit()
{
    ssh_init();
}

void QSshSocket::sshFinalize()
{
    ssh_finalize();
}

void QSshSocket::setAccount(const QString &user, const QString &newPassword)
{
    // With an empty user the new password is dropped too, so the stored pair stays consistent.
    if (user.isEmpty())
        return;
    QMutexLocker locker(&lock);
    userName = user;
    password = newPassword;
}

void QSshSocket::connectToHost(QString host, int port)
{
    {
        QMutexLocker locker(&lock);
        hostName = host;
        hostPort = port;
    }
    if (host.isEmpty())
        return;

    // runFlag is set under the same lock with which run() decides to end. The thread therefore
    // either sees the flag and opens another session, or has already set threadEnding and is
    // waited for here.
    QMutexLocker life(&lifecycleLock);
    runFlag.store(true);
    if (isRunning()) {
        // A running loop keeps going and takes the new values at their
        // next use; only a thread already on its way out is replaced.
        if (!threadEnding)
            return;
        life.unlock();
        wait();
        life.relock();
    }
    // Cleared before the start; otherwise the next connectToHost() would take the new thread for
    // one on its way out and block in wait().
    threadEnding = false;
    start();
}

void QSshSocket::executeCommand(QString command)
{
    {
        QMutexLocker locker(&lock);
        // Queued before the wake, so the woken thread finds the command. It stays queued until the
        // log-in has passed; the end of a session discards whatever is left.
        commandQueue.append(command);
    }
    wakePipe.wake();
}

int QSshSocket::bytesAvailable() const
{
    QMutexLocker locker(&lock);
    return readBuffer.size();
}

QByteArray QSshSocket::readAll()
{
    QMutexLocker locker(&lock);
    QByteArray taken;
    // The swap hands over the whole buffer and leaves an empty one, so the lock is held only
    // briefly and no byte is delivered twice.
    taken.swap(readBuffer);
    return taken;
}

QString QSshSocket::host() const
{
    QMutexLocker locker(&lock);
    return hostName;
}

int QSshSocket::port() const
{
    QMutexLocker locker(&lock);
    return hostPort;
}

QStringList QSshSocket::queuedCommands() const
{
    QMutexLocker locker(&lock);
    return commandQueue;
}

void QSshSocket::disconnectFromHost()
{
    // Read before the stop, because the session thread clears this flag while it ends. If no
    // session was connected, the thread is left to finish by itself and no signal is emitted.
    const bool wasConnected = sessionConnected.load();
    stopRunning();
    if (!wasConnected)
        return;
    wait();
    emit disconnected();
}

void QSshSocket::close()
{
    disconnectFromHost();
}

void QSshSocket::setTimeoutMs(int ms)
{
    timeout.store(std::max(1, ms));
}

void QSshSocket::setLoginRetryPauseMs(int ms)
{
    retryPause.store(std::max(0, ms));
}

void QSshSocket::setKnownHostsFile(const QString &path)
{
    QMutexLocker locker(&lock);
    knownHostsPath = path;
}

void QSshSocket::stopRunning()
{
    // The flag goes first: a thread woken before the change could drain the pipe, still see true
    // and go back to sleep without a limit.
    runFlag.store(false);
    wakePipe.wake();
}

void QSshSocket::stopAndWait()
{
    stopRunning();
    wait();
}

QSshSocket::Target QSshSocket::snapshot() const
{
    // One hold of the lock keeps host, port and user from the same state even if the GUI thread
    // changes them meanwhile. The password is left out; logIn() fetches it when needed.
    QMutexLocker locker(&lock);
    Target target;
    target.host = hostName;
    target.port = hostPort;
    target.user = userName;
    target.knownHostsFile = knownHostsPath;
    return target;
}

// ---- Session thread -----------------------------------------------------------

void QSshSocket::run()
{
    // A wake left from an earlier session (a stop, commands it dropped) is
    // not for this one.
    wakePipe.drain();
    for (;;) {
        runSessionLoop();
        release_session_channel();
        // The test of runFlag and the setting of threadEnding must share one hold of this lock.
        // Between separate holds, connectToHost() could see a running thread, return, and be left
        // with no session.
        QMutexLocker life(&lifecycleLock);
        if (!runFlag.load()) {
            threadEnding = true;
            return;
        }
        // connectToHost() asked for a session again while this one ended:
        // start a fresh one on the same thread.
    }
}

void QSshSocket::runSessionLoop()
{
    while (runFlag.load()) {
        if (!session) {
            openSession();
            continue;
        }
        if (!sessionAuthenticated.load()) {
            logIn();
            continue;
        }
        // Each pass writes one command and starts over, so with three commands queued, output is
        // collected on the fourth pass. The loop also looks at the queue before every idle wait,
        // so a drained wake loses no command.
        if (writeNextCommand())
            continue;
        const Collected collected = collectOutput();
        // collectOutput() clears the flag itself when the shell or session has ended, and then
        // there is nothing to wait for.
        if (!runFlag.load())
            break;
        if (collected == Collected::ShellIdle)
            waitForShellActivity();
        else if (collected == Collected::NoShell)
            wakePipe.waitMs(kIdleSleepMs);
    }
}

// Only marks the end and reports it; the libssh objects stay valid until the loop returns and
// run() releases them. The caller must return afterwards without using the session further.
void QSshSocket::failSession(SshError code)
{
    runFlag.store(false);
    emit error(code);
}

void QSshSocket::sleepWhileRunning(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (runFlag.load()) {
        // The remaining time is worked out anew after every wake: if a command arrives 1000 ms
        // into a 3000 ms pause, the next wait gets 2000 ms.
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            break;
        // Woken early by a stop (or a queued command): the flag and the
        // clock decide.
        wakePipe.waitMs(static_cast<int>(left));
    }
}

bool QSshSocket::openSession()
{
    const Target target = snapshot();
    if (target.host.isEmpty()) {
        // An empty host stored during a running session takes effect here, once a new session is
        // due, and ends the loop without an error signal.
        runFlag.store(false);
        return false;
    }
    session = ssh_new();
    if (!session) {
        failSession(SessionCreationError);
        return false;
    }

    const QByteArray host = utf8UpToNul(target.host);
    const QByteArray user = utf8UpToNul(target.user);
    const unsigned int port = static_cast<unsigned int>(target.port);
    ssh_options_set(session, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(session, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(session, SSH_OPTIONS_PORT, &port);
    // The user's and the system's OpenSSH configuration must not redirect
    // a microphone link.
    const bool processConfig = false;
    ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    const int ms = timeout.load();
    // libssh takes the time-out as seconds plus microseconds: 5000 ms becomes 5 and 0, 1250 ms
    // becomes 1 and 250000.
    const long seconds = ms / 1000;
    const long microseconds = static_cast<long>(ms % 1000) * 1000;
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &seconds);
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT_USEC, &microseconds);

    const int rc = ssh_connect(session);
    if (rc == SSH_OK) {
        // These belong to one session, so the next server is checked afresh and may log one
        // overflow of its own.
        hostKeyChecked = false;
        overflowLogged = false;
        endProbeClock.start();
        {
            // Output of an earlier session is not this session's.
            QMutexLocker locker(&lock);
            readBuffer.clear();
        }
        sessionConnected.store(true);
        emit connected();
        return true;
    }
    // runFlag stays set, so the loop tries again with a new session after the pause, for as long
    // as nobody stops it. The next attempt takes a new snapshot and thus any host or port changed
    // meanwhile.
    if (rc == SSH_AGAIN) {
        ssh_free(session);
        session = nullptr;
        sleepWhileRunning(kConnectRetrySleepMs);
        return false;
    }
    // The error text belongs to the session, so it is copied into the log before ssh_free().
    Util::writeLog(QStringLiteral("QSshSocket::run"),
                   QStringLiteral("ssh connect failed .. host=%1, port=%2, error=%3")
                       .arg(target.host)
                       .arg(target.port)
                       .arg(QString::fromUtf8(ssh_get_error(session))));
    ssh_free(session);
    session = nullptr;
    failSession(SessionCreationError);
    return false;
}

bool QSshSocket::checkHostKey(const Target &target)
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session, &key) != SSH_OK || !key) {
        Util::writeLog(QStringLiteral("QSshSocket::checkHostKey"),
                       QStringLiteral("no host key from the server .. host=%1, port=%2")
                           .arg(target.host)
                           .arg(target.port),
                       false, TraceHub::ERROR);
        return false;
    }
    char *base64 = nullptr;
    const int exported = ssh_pki_export_pubkey_base64(key, &base64);
    const char *typeName = ssh_key_type_to_char(ssh_key_type(key));
    const QString keyType = QString::fromLatin1(typeName ? typeName : "");
    // The type name and the base64 text have been taken by now; every path below works without the
    // key.
    ssh_key_free(key);
    if (exported != SSH_OK || !base64) {
        ssh_string_free_char(base64);
        Util::writeLog(QStringLiteral("QSshSocket::checkHostKey"),
                       QStringLiteral("unreadable host key .. host=%1, port=%2").arg(target.host).arg(target.port),
                       false, TraceHub::ERROR);
        return false;
    }
    const QString keyText = QString::fromLatin1(base64);
    ssh_string_free_char(base64);

    SshKnownHosts knownHosts(target.knownHostsFile);
    QString knownType;
    QString knownKey;
    // Known and Added let the log-in go on; Changed and Invalid make logIn() fail the session
    // before any password is sent.
    switch (knownHosts.verify(target.host, target.port, keyType, keyText, &knownType, &knownKey)) {
    case SshKnownHosts::Result::Known:
        return true;
    case SshKnownHosts::Result::Added:
        Util::writeLog(QStringLiteral("QSshSocket::checkHostKey"),
                       QStringLiteral("host key remembered on first contact .. host=%1, port=%2, type=%3, fingerprint=%4")
                           .arg(target.host)
                           .arg(target.port)
                           .arg(keyType, SshKnownHosts::fingerprint(keyText)));
        return true;
    case SshKnownHosts::Result::Changed:
        Util::writeLog(QStringLiteral("QSshSocket::checkHostKey"),
                       QStringLiteral("host key changed, connection refused .. host=%1, port=%2, "
                                      "knownKey=%3 %4, offeredKey=%5 %6")
                           .arg(target.host)
                           .arg(target.port)
                           .arg(knownType, SshKnownHosts::fingerprint(knownKey), keyType,
                                SshKnownHosts::fingerprint(keyText)),
                       false, TraceHub::ERROR);
        // Emitted before logIn() reports SessionCreationError, so a receiver can tell a changed
        // key from the other causes of that same code.
        emit hostKeyRefused();
        return false;
    case SshKnownHosts::Result::Invalid:
        break;
    }
    Util::writeLog(QStringLiteral("QSshSocket::checkHostKey"),
                   QStringLiteral("host key not checked .. host=%1, port=%2").arg(target.host).arg(target.port),
                   false, TraceHub::ERROR);
    return false;
}

void QSshSocket::logIn()
{
    // Done once per session and ahead of all authentication, so the password is not offered to a
    // server whose key was not accepted. A repeated log-in on the same session skips it.
    if (!hostKeyChecked) {
        if (!checkHostKey(snapshot())) {
            failSession(SessionCreationError);
            return;
        }
        hostKeyChecked = true;
    }

    // The "none" request comes first because the server's reply to it carries the list of methods
    // that ssh_userauth_list() returns. A server that accepts it needs no password, and the
    // exchange below is skipped.
    int rc = ssh_userauth_none(session, nullptr);
    if (rc == SSH_AUTH_ERROR || rc == SSH_AUTH_AGAIN) {
        failSession(LoginFailedError);
        return;
    }
    if (rc != SSH_AUTH_SUCCESS) {
        const int methods = ssh_userauth_list(session, nullptr);
        if (!(methods & SSH_AUTH_METHOD_INTERACTIVE)) {
            Util::writeLog(QStringLiteral("QSshSocket::logIn"),
                           QStringLiteral("the server offers no keyboard-interactive log-in .. host=%1")
                               .arg(host()));
            failSession(SessionCreationError);
            return;
        }
        QByteArray secret;
        {
            QMutexLocker locker(&lock);
            secret = utf8UpToNul(password);
        }
        rc = authenticate_kbdint(session, secret);
        wipe(secret);
        // A refused password ends the session, since repeating it would change nothing; other
        // failures keep the session and are tried again.
        if (rc == SSH_AUTH_DENIED) {
            failSession(LoginFailedError);
            return;
        }
        if (rc != SSH_AUTH_SUCCESS) {
            // An error or a partial success: try again, but not before the
            // pause has passed.
            emit error(LoginFailedError);
            // The flags are unchanged, so the loop comes back to logIn() on the same session and
            // reads the password afresh, picking up an account set during the pause.
            sleepWhileRunning(retryPause.load());
            return;
        }
    }

    // Must be set before create_ssh_channel(), which does nothing while the session is not
    // authenticated.
    sessionAuthenticated.store(true);
    emit authenticationPass();
    create_ssh_channel(session);
}

int QSshSocket::authenticate_kbdint(ssh_session s, const QByteArray &secret)
{
    int rc = ssh_userauth_kbdint(s, nullptr, nullptr);
    int rounds = 0;
    while (rc == SSH_AUTH_INFO) {
        // Stops a server that keeps asking: 16 rounds are answered, and the 17th request raises
        // the counter to 17 and gives up. logIn() treats this error as one to retry.
        if (!runFlag.load() || ++rounds > kMaxKbdintRounds)
            return SSH_AUTH_ERROR;
        const int prompts = ssh_userauth_kbdint_getnprompts(s);
        for (int i = 0; i < prompts; ++i) {
            char echo = 0;
            const char *prompt = ssh_userauth_kbdint_getprompt(s, static_cast<unsigned int>(i), &echo);
            // The secret answers only a prompt that is hidden and contains "Password:" in exactly
            // this case. Any other prompt ends the exchange before an answer to it is set.
            if (!prompt || echo || !std::strstr(prompt, "Password:"))
                return SSH_AUTH_ERROR;
            // One byte more than the secret keeps the closing NUL: a 10-byte secret gets 128
            // bytes, a 200-byte one gets 201.
            QByteArray answer(std::max(kAnswerBufferBytes, secret.size() + 1), '\0');
            std::memcpy(answer.data(), secret.constData(), static_cast<size_t>(secret.size()));
            const int set = ssh_userauth_kbdint_setanswer(s, static_cast<unsigned int>(i), answer.constData());
            wipe(answer);
            if (set < 0)
                return SSH_AUTH_ERROR;
        }
        // Sends the answers and fetches the next state. A round without prompts skips the loop
        // above and is simply acknowledged here.
        rc = ssh_userauth_kbdint(s, nullptr, nullptr);
    }
    return rc;
}

void QSshSocket::create_ssh_channel(ssh_session s)
{
    // An existing channel is kept, so writeNextCommand() can call this without opening a second
    // shell.
    if (!sessionConnected.load() || !sessionAuthenticated.load() || channel)
        return;
    channel = ssh_channel_new(s);
    if (!channel) {
        emit error(ChannelCreationError);
        return;
    }
    if (ssh_channel_open_session(channel) != SSH_OK)
        emit error(ChannelCreationError);
    ssh_channel_request_pty(channel);
    ssh_channel_change_pty_size(channel, kTerminalColumns, kTerminalRows);
    if (ssh_channel_request_shell(channel) == SSH_OK && ssh_channel_is_open(channel))
        shellWasOpen = true;
}

// True means that a command was taken off the queue, not that it was sent: without an open channel
// it is dropped. The lock is released before the write, so a slow network does not hold up
// executeCommand().
bool QSshSocket::writeNextCommand()
{
    QString command;
    {
        QMutexLocker locker(&lock);
        if (commandQueue.isEmpty())
            return false;
        command = commandQueue.takeFirst();
    }
    if (!channel)
        create_ssh_channel(session);
    if (channel && ssh_channel_is_open(channel)) {
        const QByteArray bytes = utf8UpToNul(command);
        if (!bytes.isEmpty())
            ssh_channel_write(channel, bytes.constData(), static_cast<uint32_t>(bytes.size()));
    }
    return true;
}

QSshSocket::Collected QSshSocket::collectOutput()
{
    int polled = 0;
    bool shellOpen = false;
    bool gotOutput = false;
    if (channel && ssh_channel_is_open(channel) && !ssh_channel_is_eof(channel)) {
        // Takes what the socket holds now, without waiting: the wait is
        // waitForShellActivity()'s, which also wakes for queued commands.
        polled = ssh_channel_poll_timeout(channel, 0, 0);
        shellOpen = true;
        shellWasOpen = true;
        if (polled > 0) {
            // Rounds up past the next multiple of 256, so there is always room for what was
            // announced: 255 gives 256, 256 gives 512, 300 gives 512.
            const int size = (polled / 256) * 256 + 256;
            QByteArray scratch(size, '\0');
            int got = 0;
            // One read may return less than was announced, so reading goes on until that amount is
            // in, a read brings nothing or a stop is requested.
            while (got < polled && runFlag.load()) {
                const int read = ssh_channel_read_timeout(channel, scratch.data() + got,
                                                          static_cast<uint32_t>(size - got), 0,
                                                          timeout.load());
                if (read <= 0)
                    break;
                got += read;
            }
            if (got > 0) {
                bool dropped = false;
                {
                    QMutexLocker locker(&lock);
                    readBuffer.append(scratch.constData(), got);
                    if (readBuffer.size() > kMaxReadBufferBytes) {
                        // With a full buffer of 1048576 bytes, 300 new ones push out the 300
                        // oldest, so a reader that falls behind loses the start and keeps the
                        // latest output.
                        readBuffer.remove(0, readBuffer.size() - kMaxReadBufferBytes);
                        dropped = true;
                    }
                }
                if (dropped && !overflowLogged) {
                    overflowLogged = true;
                    Util::writeLog(QStringLiteral("QSshSocket::run"),
                                   QStringLiteral("unread shell output over %1 bytes, oldest bytes dropped .. host=%2")
                                       .arg(kMaxReadBufferBytes)
                                       .arg(host()),
                                   false, TraceHub::MAJOR_WARNING);
                }
                // Emitted with the lock released: a directly connected receiver calling readAll()
                // would otherwise block on the same non-recursive mutex.
                emit readyRead();
                gotOutput = true;
            }
        }
    }
    if (socketWoke) {
        socketWoke = false;
        // Only a pass that follows a socket wake counts. Output resets the count;
        // waitForShellActivity() uses it to notice a socket that keeps waking the thread for
        // nothing.
        emptySocketWakes = gotOutput ? 0 : emptySocketWakes + 1;
    }

    // Tested after the read above, so output that arrived just before the end is still stored and
    // announced first. polled stays 0 if the channel was not open, leaving the decision to the
    // channel tests.
    const bool channelDone = !channel || ssh_channel_is_closed(channel) || ssh_channel_is_eof(channel)
                             || polled == SSH_ERROR || polled == SSH_EOF;
    if (!channelDone) {
        if (gotOutput)
            return Collected::Output;
        // Output announced but none read (a failing read) is not waited
        // for on the socket: the short idle wait follows instead.
        return shellOpen && polled == 0 ? Collected::ShellIdle : Collected::NoShell;
    }
    if (shellWasOpen) {
        // The device closed the shell (an exit, a restart of its text
        // protocol server) while the session may still be up: no more
        // reports can come, so the link has ended.
        Util::writeLog(QStringLiteral("QSshSocket::run"),
                       QStringLiteral("shell closed by the device, session ended .. host=%1").arg(host()));
        runFlag.store(false);
        // The exchange makes the change and the test one step, so the signal goes out only if the
        // session still counted as connected, and a later disconnectFromHost() does not repeat it.
        if (sessionConnected.exchange(false))
            emit disconnected();
        return Collected::NoShell;
    }
    if (!sessionEnded() && endProbeClock.hasExpired(kEndProbeIntervalMs)) {
        // Nothing reads the session while its channel is closed: a small
        // ignored message makes libssh read the socket and notice a server
        // that went away.
        endProbeClock.restart();
        ssh_send_ignore(session, "");
    }
    // Asked after the probe, so an end that the probe brought to light is acted on in the same
    // pass.
    if (sessionEnded()) {
        runFlag.store(false);
        if (sessionConnected.exchange(false))
            emit disconnected();
    }
    return Collected::NoShell;
}

void QSshSocket::waitForShellActivity()
{
    // The events libssh itself waits for on its socket: reading, and
    // writing while part of a packet is still unsent.
    const socket_t fd = ssh_get_fd(session);
    const int wanted = ssh_get_poll_flags(session);
    short events = 0;
    if (wanted & SSH_READ_PENDING)
        events |= POLLIN;
    if (wanted & SSH_WRITE_PENDING)
        events |= POLLOUT;
    // Without a usable descriptor, event or pipe the unlimited poll() could miss its wake, so a
    // short timed sleep replaces it. The same sleep follows 64 empty socket wakes in a row, after
    // which the count starts again from 0.
    if (fd == SSH_INVALID_SOCKET || events == 0 || !wakePipe.isValid()
        || emptySocketWakes >= kMaxEmptySocketWakes) {
        emptySocketWakes = 0;
        wakePipe.waitMs(kIdleSleepMs);
        return;
    }
    pollfd entries[2] = {};
    entries[0].fd = wakePipe.readFd();
    entries[0].events = POLLIN;
    entries[1].fd = fd;
    entries[1].events = events;
    // No time limit: libssh keeps no timer of its own between calls, and
    // everything else that needs the loop writes to the wake pipe.
    const int ready = ::poll(entries, 2, -1);
    if (ready < 0) {
        // An interrupted poll() just returns to the loop. Any other failure would repeat at once,
        // so the short wait keeps the thread from spinning.
        if (errno != EINTR)
            wakePipe.waitMs(kIdleSleepMs);
        return;
    }
    // Drained, or the next poll() would return immediately. Writers change the queue or the flag
    // before they wake, so the loop sees the change on its next pass.
    if (entries[0].revents)
        wakePipe.drain();
    // The next collection hands the ready socket to libssh.
    socketWoke = entries[1].revents != 0;
}

bool QSshSocket::sessionEnded() const
{
    const int status = ssh_get_status(session);
    // Either sign is enough: the connection is gone, or the status says closed, with or without an
    // error.
    return !ssh_is_connected(session) || (status & (SSH_CLOSED | SSH_CLOSED_ERROR));
}

// Runs on the session thread after every loop, including one that never got a session, hence the
// null tests. The channel goes before the session it belongs to.
void QSshSocket::release_session_channel()
{
    sessionConnected.store(false);
    sessionAuthenticated.store(false);
    {
        QMutexLocker locker(&lock);
        // Commands meant for the ended session must not be typed into the shell of the next one.
        commandQueue.clear();
    }
    if (channel) {
        if (ssh_channel_is_open(channel)) {
            ssh_channel_send_eof(channel);
            ssh_channel_close(channel);
        }
        ssh_channel_free(channel);
        // Set to null because create_ssh_channel() takes a non-null channel as already there.
        channel = nullptr;
    }
    if (session) {
        ssh_disconnect(session);
        ssh_free(session);
        session = nullptr;
    }
    // The same thread may open another session next: its key must be checked again, and its shell,
    // not yet open, must not be taken for one that has closed.
    hostKeyChecked = false;
    shellWasOpen = false;
}
