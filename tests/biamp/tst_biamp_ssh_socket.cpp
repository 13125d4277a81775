// The SSH transport against the fake Tesira server: log-in, shell, commands
// and output, refused and unusual log-ins, pacing of log-in attempts, host
// keys, the end of a connection and the bounded shutdown.

#include "BlackHoleListener.h"
#include "FakeTesiraServer.h"
#include "MicLogCapture.h"
#include "SilentListener.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "mic/QSshSocket.h"
#include "net/SshKnownHosts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kUser = QStringLiteral("default");
const QString kPassword = QStringLiteral("s3cret pass");
// Upper bound for the QTRY waits, in milliseconds. They poll while running the event loop and
// return as soon as the condition holds, so the full 15 seconds is spent only when a test fails.
constexpr int kWaitMs = 15000;

// Counts the recorded emissions whose first argument is the given code. The tests pair it with the
// spy's total: a total of 1 and a count of 1 together prove that the single error had the expected
// code.
int errorCount(const QSignalSpy &spy, QSshSocket::SshError code)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy) {
        if (arguments.at(0).value<QSshSocket::SshError>() == code)
            ++count;
    }
    return count;
}

} // namespace

// QtTest runs initTestCase() once, then init() before and cleanup() after each test function and
// each data row. Every test therefore meets a newly started server on the loopback address and an
// emptied known-hosts store, and no test depends on the order of the others.
class TestSshSocket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logInOpensShellOnTerminal();
    void commandsQueuedBeforeLogInAreWrittenInOrder();
    void commandsFromGuiThreadAreNeitherLostNorDuplicated();
    void refusedPasswordEndsSession();
    void passwordOnlyServerGivesSessionError();
    void partialSuccessIsRetriedOnceEveryThreeSeconds();
    void unanswerablePromptFailsAndIsRetried_data();
    void unanswerablePromptFailsAndIsRetried();
    void furtherRoundWithoutPromptsSucceeds();
    void emptyUserKeepsTheAccount();
    void firstContactStoresHostKeyAndChangedKeyIsRefused();
    void serverClosingReportsDisconnected();
    void disconnectWhileConnectedEmitsOnGuiThread();
    void emptyHostStartsNothing();
    void refusedConnectionGivesSessionError();
    void unreadOutputIsCapped();
    void destroyingWhileConnectingIsBounded_data();
    void destroyingWhileConnectingIsBounded();

private:
    // Gives the socket the standard account and starts the connection to the current server. Tests
    // of a refused log-in change the server's side instead, so this helper stays the same for
    // them.
    void connectSocket(QSshSocket &ssh);

    // Owned by the class: created in init(), deleted in cleanup() and null in between.
    FakeTesiraServer *server = nullptr;
};

void TestSshSocket::initTestCase()
{
    // When this check fails in initTestCase(), QtTest runs none of the test functions. It has to
    // come first because init() deletes the known-hosts file, which must not happen outside the
    // isolated environment.
    QVERIFY(TestEnvironment::isIsolated());
    MicLogCapture::instance();
    QSshSocket::sshInit();
}

void TestSshSocket::init()
{
    // Host keys are looked up by address and port. A key left over from an earlier test could
    // match this server's address and port and turn a first contact into a changed key.
    QFile::remove(SshKnownHosts().filePath());
    // Tests search the log for the password and count host-key lines, so entries of earlier tests
    // must not be left in it.
    MicLogCapture::instance().clear();
    server = new FakeTesiraServer;
    server->setAccount(kUser, kPassword);
    QVERIFY(server->start());
    QVERIFY(server->port() != 0);
}

void TestSshSocket::cleanup()
{
    // The test function has returned by now, so a socket on its stack has already been destroyed
    // and its session ended before the server goes away.
    delete server;
    server = nullptr;
}

void TestSshSocket::connectSocket(QSshSocket &ssh)
{
    ssh.setAccount(kUser, kPassword);
    ssh.connectToHost(kLoopback, server->port());
}

void TestSshSocket::logInOpensShellOnTerminal()
{
    QSshSocket ssh;
    QSignalSpy connected(&ssh, &QSshSocket::connected);
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    QSignalSpy errors(&ssh, &QSshSocket::error);
    QByteArray output;
    // The text may arrive in several reads, so it is collected rather than compared per signal.
    // Because each signal drains the buffer with readAll(), bytesAvailable() can be expected to be
    // 0 at the end.
    connect(&ssh, &QSshSocket::readyRead, this, [&] { output += ssh.readAll(); });
    connectSocket(ssh);

    // The welcome text comes out of the shell, so once it is here log-in and shell opening are
    // both over and the counts below can be exact instead of waited for.
    QTRY_VERIFY_WITH_TIMEOUT(output.contains("Welcome to the Tesira Text Protocol Server"), kWaitMs);
    QCOMPARE(connected.count(), 1);
    QCOMPARE(passed.count(), 1);
    QCOMPARE(errors.count(), 0);
    QVERIFY(ssh.isAuthenticated());
    QCOMPARE(server->lastUser(), kUser);
    QCOMPARE(server->ptySize(), QSize(80, 400));
    QCOMPARE(server->kbdintAttemptTimes().size(), 1);
    QCOMPARE(ssh.host(), kLoopback);
    QCOMPARE(ssh.bytesAvailable(), 0);
    // Nothing about the account reaches the log.
    QVERIFY(!MicLogCapture::instance().contains(kPassword));
}

void TestSshSocket::commandsQueuedBeforeLogInAreWrittenInOrder()
{
    server->setAliases({QStringLiteral("BrenaMeter1")});
    QSshSocket ssh;
    QByteArray output;
    connect(&ssh, &QSshSocket::readyRead, this, [&] { output += ssh.readAll(); });
    // No connection has been started yet, so the three commands can only pile up in the queue. The
    // size check before connectSocket() relies on that.
    ssh.executeCommand(QStringLiteral("SESSION get aliases\r\n"));
    ssh.executeCommand(QStringLiteral("BrenaMeter1 subscribe states CamvoxMeter1 100\r\n"));
    // Only the text before a NUL is written.
    ssh.executeCommand(QStringLiteral("Mixer1 get levels\r\n") + QChar(0) + QStringLiteral("hidden\r\n"));
    QCOMPARE(ssh.queuedCommands().size(), 3);
    connectSocket(ssh);

    const QStringList expected{QStringLiteral("SESSION get aliases"),
                               QStringLiteral("BrenaMeter1 subscribe states CamvoxMeter1 100"),
                               QStringLiteral("Mixer1 get levels")};
    // The server lists commands without their CR LF. Comparing the whole list checks the order and
    // also that "hidden" did not arrive as a fourth command.
    QTRY_COMPARE_WITH_TIMEOUT(server->receivedCommands(), expected, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains("-ERR INVALID_COMMAND"), kWaitMs);
    // No wait is needed here: the alias list answers the first command, so it is expected in the
    // output ahead of the error text that was just waited for.
    QVERIFY(output.contains("+OK \"list\":[\"BrenaMeter1\"]"));
    QVERIFY(ssh.queuedCommands().isEmpty());
}

void TestSshSocket::commandsFromGuiThreadAreNeitherLostNorDuplicated()
{
    QSshSocket ssh;
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
    QStringList expected;
    // The numbered commands X0 to X299 are all different, so a lost, repeated or swapped one shows
    // up in the list comparison. The short waits at i = 0, 50, 100 and so on up to 250 run the
    // event loop between bursts, so that commands are added both in quick succession and while the
    // session thread is at work.
    for (int i = 0; i < 300; ++i) {
        const QString command = QStringLiteral("X%1 get value").arg(i);
        expected << command;
        ssh.executeCommand(command + QStringLiteral("\r\n"));
        if (i % 50 == 0)
            QTest::qWait(1);
    }
    // Waiting for the size first gives the server time to receive everything; the full comparison
    // after it then checks content and order once.
    QTRY_COMPARE_WITH_TIMEOUT(server->receivedCommands().size(), expected.size(), kWaitMs);
    QCOMPARE(server->receivedCommands(), expected);
}

void TestSshSocket::refusedPasswordEndsSession()
{
    // Replaces the account set in init(). The socket still offers kPassword, which the server now
    // refuses.
    server->setAccount(kUser, QStringLiteral("other"));
    QSshSocket ssh;
    QSignalSpy errors(&ssh, &QSshSocket::error);
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errorCount(errors, QSshSocket::LoginFailedError), 1);
    // The error is reported before the session thread has ended, so the end of the thread needs a
    // wait of its own. Only after it is the attempt count final: one attempt shows that a plain
    // refusal is not retried, unlike a partial success.
    QTRY_VERIFY_WITH_TIMEOUT(!ssh.isRunning(), kWaitMs);
    QCOMPARE(passed.count(), 0);
    QCOMPARE(server->kbdintAttemptTimes().size(), 1);
    QVERIFY(!MicLogCapture::instance().contains(kPassword));
}

void TestSshSocket::passwordOnlyServerGivesSessionError()
{
    server->setAuthMode(FakeTesiraServer::AuthMode::PasswordOnly);
    QSshSocket ssh;
    QSignalSpy errors(&ssh, &QSshSocket::error);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errorCount(errors, QSshSocket::SessionCreationError), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!ssh.isRunning(), kWaitMs);
    // No password was offered, and no second attempt follows.
    QCOMPARE(server->passwordAttempts(), 0);
    // The single "none" request is how an SSH client learns which log-in methods a server accepts.
    // One request on one connection shows that the socket gave up after that answer.
    QCOMPARE(server->noneAttempts(), 1);
    QCOMPARE(server->connectionCount(), 1);
}

void TestSshSocket::partialSuccessIsRetriedOnceEveryThreeSeconds()
{
    server->setAuthMode(FakeTesiraServer::AuthMode::PartialSuccess);
    QSshSocket ssh;
    QSignalSpy errors(&ssh, &QSshSocket::error);
    connectSocket(ssh);
    // Two attempts are the minimum that gives one gap to measure. The socket goes on trying, so
    // the list is copied once below and may hold more than two entries.
    QTRY_VERIFY_WITH_TIMEOUT(server->kbdintAttemptTimes().size() >= 2, kWaitMs);
    const QList<qint64> times = server->kbdintAttemptTimes();
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times.at(i) - times.at(i - 1) >= QSshSocket::kLoginRetryPauseMs,
                 qPrintable(QStringLiteral("attempts %1 ms apart").arg(times.at(i) - times.at(i - 1))));
    // At least one, not exactly one: how many failures have been reported by now depends on
    // timing. The checks after it show that the retries use the same session and the same
    // connection.
    QVERIFY(errorCount(errors, QSshSocket::LoginFailedError) >= 1);
    QVERIFY(ssh.isRunning());
    QCOMPARE(server->connectionCount(), 1);

    // Stopping during the pause ends the session.
    ssh.disconnectFromHost();
    // Returns true once the session thread has finished, also when it had finished before the
    // call.
    QVERIFY(ssh.wait(kWaitMs));
}

// Each row breaks one of two conditions for answering a prompt with the password. "Passcode: " is
// hidden but has other text; "Password: " has the right text but would be echoed.
void TestSshSocket::unanswerablePromptFailsAndIsRetried_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("echo");
    QTest::newRow("hidden, other text") << QStringLiteral("Passcode: ") << false;
    QTest::newRow("echoed Password:") << QStringLiteral("Password: ") << true;
}

void TestSshSocket::unanswerablePromptFailsAndIsRetried()
{
    QFETCH(QString, prompt);
    QFETCH(bool, echo);
    server->setPrompt(prompt, echo);
    QSshSocket ssh;
    // Shortens the pause between log-in attempts so that the second pass, awaited below, comes
    // quickly. It has to be set before the connection starts.
    ssh.setLoginRetryPauseMs(100);
    QSignalSpy errors(&ssh, &QSshSocket::error);
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    connectSocket(ssh);
    QTRY_VERIFY_WITH_TIMEOUT(errorCount(errors, QSshSocket::LoginFailedError) >= 1, kWaitMs);
    // The next pass starts the log-in again.
    QTRY_VERIFY_WITH_TIMEOUT(server->noneAttempts() >= 2, kWaitMs);
    QCOMPARE(passed.count(), 0);
    // A prompt that cannot be answered counts as a failed log-in, not as a broken session; that is
    // why the socket can try again.
    QCOMPARE(errorCount(errors, QSshSocket::SessionCreationError), 0);
    ssh.disconnectFromHost();
}

void TestSshSocket::furtherRoundWithoutPromptsSucceeds()
{
    // In keyboard-interactive log-in a server may send a request with no prompts and still expect
    // a reply with no answers. The socket has to carry on through such a round instead of taking
    // it for a failure.
    server->setExtraEmptyRound(true);
    QSshSocket ssh;
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    QSignalSpy errors(&ssh, &QSshSocket::error);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
    QCOMPARE(errors.count(), 0);
}

void TestSshSocket::emptyUserKeepsTheAccount()
{
    QSshSocket ssh;
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    ssh.setAccount(kUser, kPassword);
    // An empty user makes the whole call void, the password included. Had "wrong" been taken over
    // while the user was kept, the log-in would be refused and the wait below would run out.
    ssh.setAccount(QString(), QStringLiteral("wrong"));
    ssh.connectToHost(kLoopback, server->port());
    QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
}

void TestSshSocket::firstContactStoresHostKeyAndChangedKeyIsRefused()
{
    // Copied now because changeHostKey() replaces the server's key, and the last check needs the
    // original one.
    const QString firstKey = server->hostKeyBase64();
    {
        // The inner scope destroys the socket, so the first session is completely over before the
        // store is read.
        QSshSocket ssh;
        QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
        connectSocket(ssh);
        QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
    }
    QString type;
    QString key;
    QVERIFY(SshKnownHosts().lookup(kLoopback, server->port(), &type, &key));
    QCOMPARE(type, server->hostKeyType());
    QCOMPARE(key, firstKey);

    // The same key again: accepted.
    {
        QSshSocket ssh;
        QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
        connectSocket(ssh);
        QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
    }

    server->changeHostKey();
    QVERIFY(server->hostKeyBase64() != firstKey);
    MicLogCapture::instance().clear();
    // The two accepted log-ins above are already in this list, so the refused one is measured
    // against the count taken here and not against zero.
    const int attemptsBefore = server->kbdintAttemptTimes().size();
    QSshSocket ssh;
    QSignalSpy errors(&ssh, &QSshSocket::error);
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errorCount(errors, QSshSocket::SessionCreationError), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!ssh.isRunning(), kWaitMs);
    QCOMPARE(passed.count(), 0);
    // No credentials went to the changed host.
    QCOMPARE(server->kbdintAttemptTimes().size(), attemptsBefore);
    const QList<MicLogCapture::Line> lines = MicLogCapture::instance().matching(QStringLiteral("host key changed"));
    QCOMPARE(lines.size(), 1);
    // The one log line must name both keys, the remembered and the presented one, by fingerprint.
    QVERIFY2(lines.first().text.contains(SshKnownHosts::fingerprint(firstKey)), qPrintable(lines.first().text));
    QVERIFY2(lines.first().text.contains(SshKnownHosts::fingerprint(server->hostKeyBase64())),
             qPrintable(lines.first().text));
    // The remembered key is unchanged.
    QVERIFY(SshKnownHosts().lookup(kLoopback, server->port(), &type, &key));
    QCOMPARE(key, firstKey);
}

void TestSshSocket::serverClosingReportsDisconnected()
{
    QSshSocket ssh;
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    QSignalSpy disconnected(&ssh, &QSshSocket::disconnected);
    QSignalSpy errors(&ssh, &QSshSocket::error);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
    // authenticationPass comes before the shell is open. Without this wait the server could close
    // during shell opening, which is another case than the end of a working session.
    QTRY_VERIFY_WITH_TIMEOUT(server->shellOpen(), kWaitMs);
    server->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!ssh.isRunning(), kWaitMs);
    // Checked again once the thread has ended, to catch a second report made while the session
    // winds down.
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(errors.count(), 0);
    QVERIFY(!ssh.isSessionConnected());
    // Closing again afterwards reports nothing more.
    ssh.close();
    QCOMPARE(disconnected.count(), 1);
}

void TestSshSocket::disconnectWhileConnectedEmitsOnGuiThread()
{
    QSshSocket ssh;
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
    QThread *emittedOn = nullptr;
    // A direct connection runs the lambda in the thread that emits, so currentThread() names the
    // emitter. A queued one would run on the receiver's thread and prove nothing.
    connect(&ssh, &QSshSocket::disconnected, this, [&] { emittedOn = QThread::currentThread(); },
            Qt::DirectConnection);
    ssh.disconnectFromHost();
    // Emitted before disconnectFromHost returns, on this thread, after the
    // session thread has ended.
    QCOMPARE(emittedOn, QThread::currentThread());
    QVERIFY(!ssh.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!server->clientConnected(), kWaitMs);

    // A new connection starts a fresh session.
    QSignalSpy again(&ssh, &QSshSocket::authenticationPass);
    // No setAccount() here: the account given before the first connection is still in use.
    ssh.connectToHost(kLoopback, server->port());
    QTRY_COMPARE_WITH_TIMEOUT(again.count(), 1, kWaitMs);
    QCOMPARE(server->connectionCount(), 2);
}

void TestSshSocket::emptyHostStartsNothing()
{
    QSshSocket ssh;
    QSignalSpy errors(&ssh, &QSshSocket::error);
    ssh.connectToHost(QString(), 22);
    QVERIFY(!ssh.isRunning());
    // Runs the event loop for a moment so that an error reported late would still be counted.
    QTest::qWait(50);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(server->connectionCount(), 0);
}

void TestSshSocket::refusedConnectionGivesSessionError()
{
    QSshSocket ssh;
    QSignalSpy errors(&ssh, &QSshSocket::error);
    QSignalSpy connected(&ssh, &QSshSocket::connected);
    ssh.connectToHost(kLoopback, TestMicSeam::closedPort());
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errorCount(errors, QSshSocket::SessionCreationError), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!ssh.isRunning(), kWaitMs);
    QCOMPARE(connected.count(), 0);
}

void TestSshSocket::unreadOutputIsCapped()
{
    QSshSocket ssh;
    QSignalSpy passed(&ssh, &QSshSocket::authenticationPass);
    QSignalSpy reads(&ssh, &QSshSocket::readyRead);
    connectSocket(ssh);
    QTRY_COMPARE_WITH_TIMEOUT(passed.count(), 1, kWaitMs);
    // Leaves the welcome text unread on purpose, so the buffer already holds something when the
    // bulk data arrives.
    QTRY_VERIFY_WITH_TIMEOUT(ssh.bytesAvailable() > 0, kWaitMs);
    const qint64 before = server->shellBytesWritten();
    // 300000 bytes over the cap, plus 7 for the end mark. The oldest bytes must give way, the
    // unread welcome text among them.
    QByteArray bulk(QSshSocket::kMaxReadBufferBytes + 300000, 'x');
    bulk.append("THE END");
    server->sendRaw(bulk);
    QTRY_VERIFY_WITH_TIMEOUT(server->shellBytesWritten() >= before + bulk.size(), kWaitMs);
    // Nobody reads: wait until the session thread has collected the rest.
    int seen = -1;
    // Ends when 300 ms pass without a further readyRead. Starting from -1 guarantees at least one
    // round, even if no signal has been counted.
    while (reads.count() != seen) {
        seen = reads.count();
        QTest::qWait(300);
    }
    QCOMPARE(ssh.bytesAvailable(), QSshSocket::kMaxReadBufferBytes);
    const QByteArray kept = ssh.readAll();
    QVERIFY(kept.endsWith("THE END"));
    // The buffer is exactly full and ends in the 7 characters of "THE END", which contain no small
    // x. Everything else must be x, hence the cap minus 7; a remaining piece of the welcome text
    // would lower the count.
    QCOMPARE(kept.count('x'), QSshSocket::kMaxReadBufferBytes - 7);
}

void TestSshSocket::destroyingWhileConnectingIsBounded_data()
{
    QTest::addColumn<bool>("blackHole");
    // The rows stall at different stages: the first after the TCP connection is made, waiting for
    // the SSH banner, the second in the TCP connect itself.
    QTest::newRow("listener that never sends a banner") << false;
    QTest::newRow("connect that never completes") << true;
}

void TestSshSocket::destroyingWhileConnectingIsBounded()
{
    QFETCH(bool, blackHole);
    SilentListener silent;
    // Declared at function level so that the listener outlives the socket deleted below.
    std::unique_ptr<BlackHoleListener> hole;
    quint16 port = silent.port();
    if (blackHole) {
        hole = std::make_unique<BlackHoleListener>();
        if (!hole->isReady())
            QSKIP("the kernel answered every connect; no black hole on this machine");
        port = hole->port();
    }
    QVERIFY(port != 0);
    constexpr int timeoutMs = 700;
    auto *ssh = new QSshSocket;
    // Must be set before connectToHost(), since it is what bounds the destructor's wait.
    ssh->setTimeoutMs(timeoutMs);
    ssh->setAccount(kUser, kPassword);
    ssh->connectToHost(kLoopback, port);
    QVERIFY(ssh->isRunning());
    // Gives the session thread time to reach the blocking step, yet stays far below the 700 ms
    // time-out, so the link is still connecting when the delete starts.
    QTest::qWait(50);

    // The group is deleted while its link still connects: the destructor
    // waits for the session thread, which the time-out bounds.
    QElapsedTimer clock;
    clock.start();
    delete ssh;
    const qint64 elapsed = clock.elapsed();
    // 700 ms time-out plus 2000 ms of slack for a busy machine: the limit is 2700 ms.
    QVERIFY2(elapsed < timeoutMs + 2000, qPrintable(QStringLiteral("destructor took %1 ms").arg(elapsed)));
}

QTEST_GUILESS_MAIN(TestSshSocket)
#include "tst_biamp_ssh_socket.moc"
