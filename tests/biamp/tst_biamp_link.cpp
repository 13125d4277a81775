// The Biamp handler on a real SSH link to the fake Tesira server, wired the
// way the engine wires it: the SSH reader hands every read to the handler,
// a refused log-in reaches onAuthenticationFailed().

#include "BiampTestSupport.h"
#include "FakeTesiraServer.h"
#include "TestEnvironment.h"
#include "net/SshKnownHosts.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kUser = QStringLiteral("default");
const QString kPassword = QStringLiteral("tesira");
constexpr int kWaitMs = 15000;

// The SSH reader and error path of the engine, reduced to what a Biamp link
// needs.
void wireLikeEngine(BiampFixture &f)
{
    // The handler is the context object, so the connection ends with it. The lambda refers to the
    // fixture, which therefore must not be moved or copied while wired.
    QObject::connect(&f.ssh, &QSshSocket::readyRead, &f.handler, [&f] {
        QString text;
        // Everything that has arrived is gathered before parsing, so one signal can cover several
        // blocks.
        while (f.ssh.bytesAvailable() > 0) {
            QByteArray bytes = f.ssh.readAll();
            // A NUL cuts off only the rest of its own block; the text of later blocks is still
            // appended.
            const int nul = bytes.indexOf('\0');
            if (nul >= 0)
                bytes.truncate(nul);
            text += QString::fromUtf8(bytes);
        }
        f.handler.triggerToParserMicReplyData(text);
        f.handler.parserMicReplyData();
    });
    QObject::connect(&f.ssh, &QSshSocket::error, &f.handler, [&f](QSshSocket::SshError error) {
        // Other errors are left alone here: only a refused log-in concerns the handler.
        if (error == QSshSocket::LoginFailedError)
            f.handler.onAuthenticationFailed();
    });
}

} // namespace

class TestBiampLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void subscriptionsArePacedByReplies();
    void publishedReportsReachTheEngine();
    void accountChangeLogsInAgain();

private:
    // Created in init() and deleted in cleanup(), which Qt Test also runs after a failed test.
    FakeTesiraServer *server = nullptr;
};

void TestBiampLink::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
}

void TestBiampLink::init()
{
    // Without a stored key from an earlier test, the new server is met as an unknown host.
    QFile::remove(SshKnownHosts().filePath());
    server = new FakeTesiraServer;
    server->setAccount(kUser, kPassword);
    // The list order differs from the order of the commands expected later, and "Mixer1" is a
    // block for which no command may be sent at all.
    server->setAliases({QStringLiteral("Mixer1"), QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1"),
                        QStringLiteral("BrenaMeter2"), QStringLiteral("BrenaActiveMic")});
    server->setNumChannels(QStringLiteral("BrenaParleMic1"), 2);
    // Makes the server answer the second meter's subscription with an error, to show that one
    // failure does not stall the queue.
    server->setFailingTag(QStringLiteral("BrenaMeter2"));
    QVERIFY(server->start());
}

void TestBiampLink::cleanup()
{
    delete server;
    server = nullptr;
}

// Checks the complete conversation after log-in, in order. The handler sends its next command once
// the previous one has been answered, so a lost or unrecognised reply would leave the list short.
void TestBiampLink::subscriptionsArePacedByReplies()
{
    BiampFixture f;
    wireLikeEngine(f);
    f.ssh.setAccount(kUser, kPassword);
    f.ssh.connectToHost(kLoopback, server->port());

    // Nine commands in all. The source and mute subscriptions come last because their number is
    // known only from the reply to "get numChannels": 2 channels give two pairs, queued behind the
    // meters.
    const QStringList expected{
        QStringLiteral("SESSION get aliases"),
        QStringLiteral("BrenaActiveMic subscribe states CamvoxActiveMic 100"),
        QStringLiteral("BrenaParleMic1 get numChannels"),
        QStringLiteral("BrenaMeter1 subscribe states CamvoxMeter1 100"),
        // "-ERR" for this one; the queue goes on.
        QStringLiteral("BrenaMeter2 subscribe states CamvoxMeter2 100"),
        QStringLiteral("BrenaParleMic1 subscribe audioSources 1 CamvoxAudioSource1 100"),
        QStringLiteral("BrenaParleMic1 subscribe mute 1 CamvoxAudioSource1"),
        QStringLiteral("BrenaParleMic1 subscribe audioSources 2 CamvoxAudioSource2 100"),
        QStringLiteral("BrenaParleMic1 subscribe mute 2 CamvoxAudioSource2"),
    };
    QTRY_COMPARE_WITH_TIMEOUT(server->receivedCommands(), expected, kWaitMs);
    // The server has the last command before its reply is back; the queue is empty only once that
    // reply has been handled.
    QTRY_VERIFY_WITH_TIMEOUT(f.handler.getCommandQueue().isEmpty(), kWaitMs);
    // Each report comes once, "ready" before "model".
    QCOMPARE(f.engine.events, (QStringList{QStringLiteral("ready"), QStringLiteral("model")}));
    QVERIFY(f.handler.getHasActiveMic());
    QCOMPARE(f.handler.getParleMicList().first().numChannels, 2);
    // One outstanding command at a time: nothing more after the last reply.
    QTest::qWait(200);
    QCOMPARE(server->receivedCommands().size(), expected.size());
}

void TestBiampLink::publishedReportsReachTheEngine()
{
    BiampFixture f;
    wireLikeEngine(f);
    // Sixteen channels leave room for channel 12, which the talker below has to reach.
    f.handler.setChannelCount(16);
    f.ssh.setAccount(kUser, kPassword);
    f.ssh.connectToHost(kLoopback, server->port());
    // All nine commands and an empty queue mark the end of the start-up. Clearing the events
    // earlier could leave start-up reports among those checked below.
    QTRY_COMPARE_WITH_TIMEOUT(server->receivedCommands().size(), 9, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.handler.getCommandQueue().isEmpty(), kWaitMs);
    f.engine.clear();

    // The second state is true, which fits token 2, the source of the talker report that follows.
    server->publish(BiampText::statesReport(QStringLiteral("CamvoxActiveMic"), {false, true}));
    // A report split over several reads is held until its line end.
    const QString report = BiampText::audioSourceReport(2, {{180.0, 0.9}, {0.0, 0.0}});
    // The first 20 characters end inside the token name, after "Ca", so neither part can be
    // understood alone. sendRaw() gets the line end explicitly with the second part.
    server->sendRaw(report.left(20).toUtf8());
    QTest::qWait(100);
    server->sendRaw(report.mid(20).toUtf8() + "\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.engine.focused, 12, kWaitMs);
    // A single focus report shows that the first part was not taken for a report of its own.
    QCOMPARE(f.engine.stateEvents(), QStringList{QStringLiteral("state 12 2")});

    server->publish(BiampText::muteReport(1, true));
    server->publish(BiampText::muteReport(2, true));
    QTRY_VERIFY_WITH_TIMEOUT(f.engine.events.contains(QStringLiteral("muteAll true")), kWaitMs);
    // The last flag is true because this fixture keeps the Parlé pick-up; with the logic pick-up
    // it would be false.
    QVERIFY(f.engine.events.contains(QStringLiteral("page true 2 true")));
}

void TestBiampLink::accountChangeLogsInAgain()
{
    BiampFixture f;
    wireLikeEngine(f);
    // The spy has to exist before the first connection, so that the refused log-in is counted.
    QSignalSpy errors(&f.ssh, &QSshSocket::error);
    // The handler gets the account and the port as well, since doAuth() later has to open the new
    // connection by itself. The first connection is started directly on the transport.
    f.handler.setMicAccount(kUser, QStringLiteral("wrong"));
    f.handler.setEndpointPort(server->port());
    f.ssh.setAccount(kUser, QStringLiteral("wrong"));
    f.ssh.connectToHost(kLoopback, server->port());
    QTRY_COMPARE_WITH_TIMEOUT(f.engine.events, QStringList{QStringLiteral("accountNg")}, kWaitMs);
    // The refused session has to be over before doAuth() starts the next one on the same
    // transport.
    QTRY_VERIFY_WITH_TIMEOUT(!f.ssh.isRunning(), kWaitMs);

    // The user corrects the account: the engine calls doAuth().
    f.handler.setMicAccount(kUser, kPassword);
    f.handler.doAuth();
    QTRY_VERIFY_WITH_TIMEOUT(f.engine.events.contains(QStringLiteral("ready")), kWaitMs);
    QCOMPARE(server->lastUser(), kUser);
    // Only the refused log-in counts as an error; neither the end of that session nor the second
    // log-in may add one.
    QCOMPARE(errors.count(), 1);
}

QTEST_GUILESS_MAIN(TestBiampLink)
#include "tst_biamp_link.moc"
