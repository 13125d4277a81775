// The camera setting tool's link object against the kit's fake server on a
// local socket in the test's own temporary folder.
#include "EventLoopWait.h"
#include "FakeSettingToolServer.h"
#include "MicLogCapture.h"
#include "camera/LocalSocket.h"
#include "platform/PeerCredentials.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Drives a LocalSocket through real local-socket connections, mostly to a fake server that is made
// anew for each test. The tests follow a text in both directions, then the signals a reply raises,
// the queue that waits for acknowledgements, the ways a link ends or is retried, and the refusal
// of a server run by another user. Both ends share one thread, so nothing arrives until the event
// loop runs; the tests therefore wait on a condition with a time limit before they compare. Signal
// spies and recording slots are attached before the step that triggers them.
class TestSettingToolLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void framesRoundTripNonLatinText();
    void replySignals_data();
    void replySignals();
    void lostConnectionResetsThenReopens();
    void systemCloseOnlyReopens();
    void acknowledgedQueue();
    void brokenFrameEndsTheLink();
    void unreachableServerIsRetried();
    void serverOfAnotherAccountIsRefused();
    void serverOfAnotherRealAccountIsRefused();

private:
    // Connects `link` to `server` and waits for the link.
    bool linkUp(LocalSocket &link);

    // Declared before the server because members are destroyed in reverse order: the server goes
    // first, then the folder holding its socket.
    QTemporaryDir folder;
    std::unique_ptr<FakeSettingToolServer> server;
};

void TestSettingToolLink::initTestCase()
{
    QVERIFY(folder.isValid());
    // On Unix, Qt puts a local server with a plain name into the temporary folder, which it reads
    // from TMPDIR. This has to be set before the first listen(), or the socket would land in the
    // system's folder.
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    MicLogCapture::instance();
}

void TestSettingToolLink::init()
{
    server = std::make_unique<FakeSettingToolServer>();
    QVERIFY(server->listen());
    // The temporary path may contain a symbolic link, so the resolved form of the folder is
    // accepted too.
    QVERIFY(server->fullServerName().startsWith(folder.path()) ||
            server->fullServerName().startsWith(QDir(folder.path()).canonicalPath()));
}

void TestSettingToolLink::cleanup()
{
    server.reset();
}

bool TestSettingToolLink::linkUp(LocalSocket &link)
{
    QSignalSpy connected(&link, &LocalSocket::connectSettingToolSuccess);
    link.connectToServer();
    // Both ends are awaited: the link may report success before the server has taken the client,
    // and a test that sends at once needs that client.
    return EventLoopWait::until([&] { return connected.count() == 1 && server->hasClient(); }, 5000);
}

void TestSettingToolLink::framesRoundTripNonLatinText()
{
    LocalSocket link;
    QVERIFY(linkUp(link));
    QVERIFY(link.isLinked());
    QSignalSpy shown(&link, &LocalSocket::showString);
    QSignalSpy cameras(&link, &LocalSocket::cameraList);

    const QString outgoing = QStringLiteral("CMVX_SET_Lang/p繁體中文 Українська");
    link.sendMessage(outgoing);
    QVERIFY(EventLoopWait::until([&] { return server->received.size() == 1; }, 5000));
    QCOMPARE(server->received.first(), outgoing);

    const QString reply = QStringLiteral("CMVX_Update_ConnectList/p1/p會議相機/pКамера-1/pU1");
    QVERIFY(server->send(reply));
    QVERIFY(EventLoopWait::until([&] { return cameras.count() == 1; }, 5000));
    // cameraList carries the argument without the verb and its separator, while showString carries
    // the whole text.
    QCOMPARE(cameras.first().first().toString(), QStringLiteral("1/p會議相機/pКамера-1/pU1"));
    QCOMPARE(shown.first().first().toString(), reply);
}

void TestSettingToolLink::replySignals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("arguments");
    // ERROR_CODE comes first in the text, but only the signal of the verb that is tried earlier
    // may be raised.
    QTest::newRow("two verbs: first of the order") << "CMVX_ERROR_CODE/pX CMVX_REP_PTZ_Value/pC1/p3/p1/p2/p3"
                                                   << "panTiltZoomInfo" << QVariantList{"C1/p3/p1/p2/p3"};
    // The lone slash after the 3 is no separator and stays part of that field.
    QTest::newRow("empty fields kept") << "CMVX_REP_Tracking_Mode/p/p3//p/p/p" << "humanTrackingModeInfo"
                                       << QVariantList{"/p3//p/p/p"};
    QTest::newRow("mask on") << "CMVX_Help_Mask_State/p1" << "enableBlockView" << QVariantList{true};
    QTest::newRow("mask off") << "CMVX_Help_Mask_State/p0" << "enableBlockView" << QVariantList{false};
    // The argument C1/p3/p1 arrives as the number 3 and true; the leading C1 is not passed on.
    QTest::newRow("moving") << "CMVX_REP_PTZ_MOVING/pC1/p3/p1" << "emitPtzMoving" << QVariantList{3, true};
    QTest::newRow("preview") << "CMVX_Pause_VirtualCam/pC1/p1" << "emitCameraPreview" << QVariantList{"C1/p1"};
    QTest::newRow("set-up") << "CMVX_REP_Setup_Mic_Pos/ccBrenaC1/ccBrena3" << "autoFocusInfo"
                            << QVariantList{"C1/ccBrena3"};
    QTest::newRow("ids") << "CMVX_REP_Cam_PID_VID/pC1/p3/p4/p5" << "pidVidInfo" << QVariantList{"C1/p3/p4/p5"};
}

void TestSettingToolLink::replySignals()
{
    QFETCH(QString, text);
    QFETCH(QString, signal);
    QFETCH(QVariantList, arguments);
    LocalSocket link;
    QVERIFY(linkUp(link));
    QList<QPair<QString, QVariantList>> tape;
    connect(&link, &LocalSocket::panTiltZoomInfo, this, [&](QString a) { tape.append({"panTiltZoomInfo", {a}}); });
    connect(&link, &LocalSocket::humanTrackingModeInfo, this,
            [&](QString a) { tape.append({"humanTrackingModeInfo", {a}}); });
    // No row expects errorMsg. It is recorded so that the two-verb row fails if the second verb
    // raises its signal as well.
    connect(&link, &LocalSocket::errorMsg, this, [&](QString a) { tape.append({"errorMsg", {a}}); });
    connect(&link, &LocalSocket::enableBlockView, this, [&](bool a) { tape.append({"enableBlockView", {a}}); });
    connect(&link, &LocalSocket::emitPtzMoving, this,
            [&](int d, bool m) { tape.append({"emitPtzMoving", {d, m}}); });
    connect(&link, &LocalSocket::emitCameraPreview, this,
            [&](QString a) { tape.append({"emitCameraPreview", {a}}); });
    connect(&link, &LocalSocket::autoFocusInfo, this, [&](QString a) { tape.append({"autoFocusInfo", {a}}); });
    connect(&link, &LocalSocket::pidVidInfo, this, [&](QString a) { tape.append({"pidVidInfo", {a}}); });
    QVERIFY(server->send(text));
    QVERIFY(EventLoopWait::until([&] { return !tape.isEmpty(); }, 5000));
    QCOMPARE(tape.size(), 1);
    QCOMPARE(tape.first().first, signal);
    QCOMPARE(tape.first().second, arguments);
}

void TestSettingToolLink::lostConnectionResetsThenReopens()
{
    LocalSocket link;
    QVERIFY(linkUp(link));
    QStringList tape;
    connect(&link, &LocalSocket::resetModalView, this, [&] { tape << "resetModalView"; });
    connect(&link, &LocalSocket::reopenSettingTool, this, [&] { tape << "reopenSettingTool"; });
    server->dropClient();
    // Waits for two entries, since the comparison below also checks their order: the view is reset
    // before the tool is reopened.
    QVERIFY(EventLoopWait::until([&] { return tape.size() >= 2; }, 5000));
    QCOMPARE(tape, (QStringList{"resetModalView", "reopenSettingTool"}));
}

void TestSettingToolLink::systemCloseOnlyReopens()
{
    LocalSocket link;
    QVERIFY(linkUp(link));
    QStringList tape;
    connect(&link, &LocalSocket::resetModalView, this, [&] { tape << "resetModalView"; });
    connect(&link, &LocalSocket::reopenSettingTool, this, [&] { tape << "reopenSettingTool"; });
    QVERIFY(server->send(QStringLiteral("SYSTEM_CLOSE")));
    QVERIFY(EventLoopWait::until([&] { return !tape.isEmpty(); }, 5000));
    // Unlike a dropped connection, an announced close must not raise resetModalView.
    QCOMPARE(tape, QStringList{"reopenSettingTool"});
}

void TestSettingToolLink::acknowledgedQueue()
{
    LocalSocket link;
    QVERIFY(linkUp(link));
    link.sendMessage(QStringLiteral("CMVX_A"));
    link.sendMessage(QStringLiteral("CMVX_B"));
    QVERIFY(EventLoopWait::until([&] { return server->received.size() == 1; }, 5000));
    // The first message leaves at once and the second is held back until the server acknowledges
    // the first.
    QCOMPARE(link.queuedCount(), 1);
    QVERIFY(!link.isAcknowledged());
    QVERIFY(server->send(QStringLiteral("CMVX_REP_Ack Message : ")));
    QVERIFY(EventLoopWait::until([&] { return server->received.size() == 2; }, 5000));
    QCOMPARE(server->received, (QStringList{"CMVX_A", "CMVX_B"}));
    // CMVX_B is still unacknowledged, so these messages pile up in the queue and the five beyond
    // kMaxQueue do not make it longer. The count does not show which ones are dropped.
    for (int i = 0; i < LocalSocket::kMaxQueue + 5; ++i)
        link.sendMessage(QStringLiteral("CMVX_Q%1").arg(i));
    QCOMPARE(link.queuedCount(), LocalSocket::kMaxQueue);
}

void TestSettingToolLink::brokenFrameEndsTheLink()
{
    LocalSocket link;
    QVERIFY(linkUp(link));
    QSignalSpy reopened(&link, &LocalSocket::reopenSettingTool);
    QSignalSpy shown(&link, &LocalSocket::showString);
    // The count 7ffffff0 is even, so it is the size and not an odd length that breaks the frame.
    // The 64 bytes after it must not surface as text.
    QVERIFY(server->sendRaw(QByteArray::fromHex("7ffffff0") + QByteArray(64, 'x')));
    QVERIFY(EventLoopWait::until([&] { return reopened.count() == 1; }, 5000));
    QCOMPARE(shown.count(), 0);
    // At least one, not exactly one, because the log capture is shared by the tests of this
    // program.
    QVERIFY(MicLogCapture::instance().count(QStringLiteral("frame error")) >= 1);
}

void TestSettingToolLink::unreachableServerIsRetried()
{
    server->close();
    LocalSocket link;
    // A short interval lets several attempts fit into the 5 second wait below.
    link.setReconnectInterval(50);
    QSignalSpy connected(&link, &LocalSocket::connectSettingToolSuccess);
    link.connectToServer();
    QVERIFY(EventLoopWait::until([&] { return link.socket()->state() == QLocalSocket::UnconnectedState; }, 5000));
    // connectToServer() is not called again, so the connection that follows can come only from the
    // link's own retry.
    server = std::make_unique<FakeSettingToolServer>();
    QVERIFY(server->listen());
    QVERIFY(EventLoopWait::until([&] { return connected.count() == 1; }, 5000));
}

void TestSettingToolLink::serverOfAnotherAccountIsRefused()
{
    LocalSocket link;
    // Longer than the waits in this test, so no second attempt can add to the refusal count.
    link.setReconnectInterval(60000);
    // The server runs under the test's own account, so the expected id is moved by one to get a
    // mismatch without a second account.
    link.setExpectedUserIdForTest(PeerCredentials::ownUserId() + 1);
    QSignalSpy connected(&link, &LocalSocket::connectSettingToolSuccess);
    QSignalSpy refused(&link, &LocalSocket::peerRefused);
    QSignalSpy reopened(&link, &LocalSocket::reopenSettingTool);
    QSignalSpy cameras(&link, &LocalSocket::cameraList);
    // The server sends as soon as the client arrives, so a reply may already be waiting while the
    // link checks its peer. The camera count of 0 below shows that it is not acted on.
    connect(server.get(), &FakeSettingToolServer::clientConnected, this,
            [&] { server->send(QStringLiteral("CMVX_Update_ConnectList/p0")); });
    link.connectToServer();
    QVERIFY(EventLoopWait::until([&] { return refused.count() == 1; }, 5000));
    QVERIFY(refused.first().first().toString().contains(QStringLiteral("another account")));
    QVERIFY(EventLoopWait::until([&] { return link.socket()->state() == QLocalSocket::UnconnectedState; }, 5000));
    // Delivers what is still queued, so that the zero counts below are not merely taken too early.
    QCoreApplication::processEvents();
    QCOMPARE(connected.count(), 0);
    QCOMPARE(cameras.count(), 0);
    // A refusal must not ask for the tool to be reopened, as a lost connection does.
    QCOMPARE(reopened.count(), 0);
    bool levelTwo = false;
    for (const MicLogCapture::Line &line : MicLogCapture::instance().matching(QStringLiteral("refused")))
        levelTwo = levelTwo || line.level == 2;
    QVERIFY(levelTwo);
}

void TestSettingToolLink::serverOfAnotherRealAccountIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs a second account: only a process started as root can serve under another user id here");
    // A child process that drops to the "nobody" id serves a Unix socket in
    // a folder every account may reach and write (the test's own temporary
    // folder is private, so this one lies in the system's); nothing but
    // system calls runs in the child.
    QTemporaryDir shared(QStringLiteral("/tmp/camvox-peer-XXXXXX"));
    QVERIFY(shared.isValid());
    // QTemporaryDir creates its folder for the owner alone; the child could not create its socket
    // there after giving up root.
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
    // Built before the fork, so the child only reads finished bytes and needs no Qt call.
    const QByteArray path = QFile::encodeName(shared.path() + QStringLiteral("/CamvoxServer"));
    // The child writes one byte once it listens. If it exits earlier, the parent's read returns 0
    // instead, provided the parent has closed its own write end.
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(ready[0]);
        // The group goes first, because a process that has given up root may no longer change it.
        // _exit() skips destructors, so the child's copy of the temporary folder object does not
        // delete the folder.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, and the copy below leaves the last byte alone, so the path stays terminated.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 1) != 0)
            ::_exit(3);
        ::chmod(path.constData(), 0777);
        const char one = '1';
        (void)::write(ready[1], &one, 1);
        const int peer = ::accept(fd, nullptr, nullptr);
        char byte;
        // Bounds the reading: the loop ends when the link closes its side, and otherwise the alarm
        // ends the process after 10 seconds.
        alarm(10);
        while (peer >= 0 && ::read(peer, &byte, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool listening = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!listening) {
        // The child is reaped before the skip, so that it does not stay behind as a zombie.
        int status = 0;
        ::waitpid(child, &status, 0);
        QSKIP("the child could not serve under the nobody account here");
    }
    {
        // The inner block destroys the link, which closes its socket and ends the child's read
        // loop before the parent waits for the child.
        LocalSocket link;
        link.setReconnectInterval(60000);
        link.setServerName(QString::fromLocal8Bit(path));
        QSignalSpy connected(&link, &LocalSocket::connectSettingToolSuccess);
        QSignalSpy refused(&link, &LocalSocket::peerRefused);
        link.connectToServer();
        QVERIFY(EventLoopWait::until([&] { return refused.count() == 1; }, 5000));
        // No expected id is set here: the refusal has to name the id the child really took, 65534.
        QVERIFY(refused.first().first().toString().contains(QStringLiteral("uid 65534")));
        QCOMPARE(connected.count(), 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

QTEST_GUILESS_MAIN(TestSettingToolLink)
#include "tst_camera_settingtool_link.moc"
