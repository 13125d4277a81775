#include "mic/QSshSocket.h"

#include "net/SshKnownHosts.h"
#include "foundation/Util.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QMutexLocker>

#include <libssh/libssh.h>

#include <algorithm>
#include <cstring>

namespace {

// Answer buffers of the keyboard-interactive exchange: at least this size,
// wiped after use.
constexpr int kAnswerBufferBytes = 128;

QByteArray utf8UpToNul(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fill(bytes.begin(), bytes.end(), '\0');
}

} // namespace

QSshSocket::QSshSocket(QObject *parent)
    : QThread(parent)
{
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
    threadEnding = false;
    start();
}

void QSshSocket::executeCommand(QString command)
{
    QMutexLocker locker(&lock);
    commandQueue.append(command);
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
    const bool wasConnected = sessionConnected.load();
    runFlag.store(false);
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

void QSshSocket::stopAndWait()
{
    runFlag.store(false);
    wait();
}

QSshSocket::Target QSshSocket::snapshot() const
{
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
    for (;;) {
        runSessionLoop();
        release_session_channel();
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
        if (writeNextCommand())
            continue;
        const bool waited = collectOutput();
        if (!runFlag.load())
            break;
        if (!waited)
            QThread::msleep(kIdleSleepMs);
    }
}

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
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kIdleSleepMs, left)));
    }
}

bool QSshSocket::openSession()
{
    const Target target = snapshot();
    if (target.host.isEmpty()) {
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
    const long seconds = ms / 1000;
    const long microseconds = static_cast<long>(ms % 1000) * 1000;
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &seconds);
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT_USEC, &microseconds);

    const int rc = ssh_connect(session);
    if (rc == SSH_OK) {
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
    if (rc == SSH_AGAIN) {
        ssh_free(session);
        session = nullptr;
        sleepWhileRunning(kConnectRetrySleepMs);
        return false;
    }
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
    if (!hostKeyChecked) {
        if (!checkHostKey(snapshot())) {
            failSession(SessionCreationError);
            return;
        }
        hostKeyChecked = true;
    }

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
        if (rc == SSH_AUTH_DENIED) {
            failSession(LoginFailedError);
            return;
        }
        if (rc != SSH_AUTH_SUCCESS) {
            // An error or a partial success: try again, but not before the
            // pause has passed.
            emit error(LoginFailedError);
            sleepWhileRunning(retryPause.load());
            return;
        }
    }

    sessionAuthenticated.store(true);
    emit authenticationPass();
    create_ssh_channel(session);
}

int QSshSocket::authenticate_kbdint(ssh_session s, const QByteArray &secret)
{
    int rc = ssh_userauth_kbdint(s, nullptr, nullptr);
    int rounds = 0;
    while (rc == SSH_AUTH_INFO) {
        if (!runFlag.load() || ++rounds > kMaxKbdintRounds)
            return SSH_AUTH_ERROR;
        const int prompts = ssh_userauth_kbdint_getnprompts(s);
        for (int i = 0; i < prompts; ++i) {
            char echo = 0;
            const char *prompt = ssh_userauth_kbdint_getprompt(s, static_cast<unsigned int>(i), &echo);
            if (!prompt || echo || !std::strstr(prompt, "Password:"))
                return SSH_AUTH_ERROR;
            QByteArray answer(std::max(kAnswerBufferBytes, secret.size() + 1), '\0');
            std::memcpy(answer.data(), secret.constData(), static_cast<size_t>(secret.size()));
            const int set = ssh_userauth_kbdint_setanswer(s, static_cast<unsigned int>(i), answer.constData());
            wipe(answer);
            if (set < 0)
                return SSH_AUTH_ERROR;
        }
        rc = ssh_userauth_kbdint(s, nullptr, nullptr);
    }
    return rc;
}

void QSshSocket::create_ssh_channel(ssh_session s)
{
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
    ssh_channel_request_shell(channel);
}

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

bool QSshSocket::collectOutput()
{
    int polled = 0;
    bool waited = false;
    if (channel && ssh_channel_is_open(channel) && !ssh_channel_is_eof(channel)) {
        // Waits for output at most the idle time: output that arrives is
        // collected at once, and the pass still ends within that time.
        polled = ssh_channel_poll_timeout(channel, kIdleSleepMs, 0);
        waited = true;
        if (polled > 0) {
            const int size = (polled / 256) * 256 + 256;
            QByteArray scratch(size, '\0');
            int got = 0;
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
                emit readyRead();
            }
        }
    }

    const bool channelDone = !channel || ssh_channel_is_closed(channel) || ssh_channel_is_eof(channel)
                             || polled == SSH_ERROR || polled == SSH_EOF;
    if (!channelDone)
        return waited;
    if (!sessionEnded() && endProbeClock.hasExpired(kEndProbeIntervalMs)) {
        // Nothing reads the session while its channel is closed: a small
        // ignored message makes libssh read the socket and notice a server
        // that went away.
        endProbeClock.restart();
        ssh_send_ignore(session, "");
    }
    if (sessionEnded()) {
        runFlag.store(false);
        if (sessionConnected.exchange(false))
            emit disconnected();
    }
    return waited;
}

bool QSshSocket::sessionEnded() const
{
    const int status = ssh_get_status(session);
    return !ssh_is_connected(session) || (status & (SSH_CLOSED | SSH_CLOSED_ERROR));
}

void QSshSocket::release_session_channel()
{
    sessionConnected.store(false);
    sessionAuthenticated.store(false);
    {
        QMutexLocker locker(&lock);
        commandQueue.clear();
    }
    if (channel) {
        if (ssh_channel_is_open(channel)) {
            ssh_channel_send_eof(channel);
            ssh_channel_close(channel);
        }
        ssh_channel_free(channel);
        channel = nullptr;
    }
    if (session) {
        ssh_disconnect(session);
        ssh_free(session);
        session = nullptr;
    }
    hostKeyChecked = false;
}
