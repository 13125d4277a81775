// A Biamp group end to end: the engine's SSH path with the real Biamp
// handler against the fake Tesira server (online at the banner, talker to
// preset request, refused account and account change, loss and reconnect)
// and the bounded deletion of a group whose link never answers.

#include "FakeTesiraServer.h"
#include "MainWindowStandIn.h"
#include "SilentListener.h"
#include "TestEnvironment.h"
#include "TestMicSeam.h"
#include "mic/SocketTcpConnect.h"
#include "net/SshKnownHosts.h"
#include "mic/handlers/BiampHandler.h"

#include "BiampTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <memory>


namespace {

const QString kUser = QStringLiteral("default");
const QString kPassword = QStringLiteral("tesira pass");
constexpr int kWaitMs = 15000;

// The test seam with a short SSH time-out of its own.
class BiampSeam : public TestMicSeam
{
public:
    // Read from a field so that a single test can shorten the time-out before its group connects.
    int sshTimeoutMs() const override { return sshMs; }
    int sshMs = 5000;
};

PTZDevice biampGroup(quint32 did, const QString &password)
{
    PTZDevice d;
    d.did = did;
    d.deviceName = QStringLiteral("Group %1").arg(did);
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.1");
    d.chNum = QStringLiteral("16");
    d.channelPickupMicModel = QStringLiteral("Biamp Tesira");
    d.linkState = QStringLiteral("true");
    d.remoteControl = QStringLiteral("false");
    d.goPresetTime = QStringLiteral("100");
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    d.micUsername = kUser;
    d.micPassword = password;
    // Channel n gets preset n, so a test can expect the same number for the channel and for the
    // preset requested.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("%1#0").arg(n));
    return d;
}

} // namespace

class TestBiampEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bannerMakesGroupOnlineAndTalkerReachesPreset();
    void refusedAccountIsReportedAndAccountChangeLogsIn();
    void lostLinkGoesOfflineAndReconnects();
    void changedHostKeyNeverGoesOnline();
    void deletingGroupWhileConnectingIsBounded();

private:
    SocketTcpConnect *addGroup(const PTZDevice &d);

    std::shared_ptr<BiampSeam> seam;
    std::unique_ptr<MainWindowStandIn> window;
    std::unique_ptr<FakeTesiraServer> server;
};

void TestBiampEngine::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
}

void TestBiampEngine::init()
{
    // Forgets host keys stored by an earlier test, so each test meets its server as an unknown
    // host.
    QFile::remove(SshKnownHosts().filePath());
    server = std::make_unique<FakeTesiraServer>();
    server->setAccount(kUser, kPassword);
    // This set-up fixes the number of commands after log-in at seven: the alias request, the
    // channel count request, one meter subscription, and a source and a mute subscription for each
    // of the two Parlé channels.
    server->setAliases({QStringLiteral("BrenaParleMic1"), QStringLiteral("BrenaMeter1")});
    server->setNumChannels(QStringLiteral("BrenaParleMic1"), 2);
    QVERIFY(server->start());
    seam = std::make_shared<BiampSeam>();
    seam->setTimes(300, 300, 5000);
    // Needs the server's port, so the server has to be started first.
    seam->setEndpoint(QStringLiteral("Biamp"), -1, QStringLiteral("127.0.0.1"), server->port());
    window = std::make_unique<MainWindowStandIn>();
}

// Tears down in the reverse order of init(): the window goes first, while the seam and the server
// still exist.
void TestBiampEngine::cleanup()
{
    window.reset();
    seam.reset();
    server.reset();
}

// Prepares a group without connecting it. The window has to know the device before it gets the
// engine, and the engine needs the seam before connectGroup() so that it reaches the fake server.
// Groups added earlier stay in the list.
SocketTcpConnect *TestBiampEngine::addGroup(const PTZDevice &d)
{
    QList<PTZDevice> list = window->devices();
    list.append(d);
    window->setDevices(list);
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(static_cast<int>(d.did), engine);
    return engine;
}

// Follows one group through the whole chain: SSH log-in, banner, subscriptions, a published
// talker, the preset request and finally mute-all.
void TestBiampEngine::bannerMakesGroupOnlineAndTalkerReachesPreset()
{
    SocketTcpConnect *engine = addGroup(biampGroup(31, kPassword));
    window->connectGroup(31);
    // The camera poller found the camera logged in.
    window->handleCameraAlive(31, true, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(31), kWaitMs);
    // Confirms that the engine chose the real Biamp handler from the model text of the group.
    QVERIFY(qobject_cast<BiampHandler *>(engine->getCurrentHandler()));
    QCOMPARE(engine->getSocketStatus(), 2);
    // The handler leaves the model name empty: no model report to the window.
    QTRY_COMPARE_WITH_TIMEOUT(server->receivedCommands().size(), 7, kWaitMs);
    // The seven commands have gone out by now, so the handler is well past its ready report and a
    // model report would already have been recorded.
    QCOMPARE(window->count(QStringLiteral("micModelReady")), 0);

    // A talker in zone 3 of the first Parlé channel (channel 3).
    server->publish(BiampText::audioSourceReport(1, {{135.0, 0.9}}));
    QVERIFY(window->waitFor(QStringLiteral("configChannelLabelFocus"), 1, kWaitMs, 31));
    QCOMPARE(window->recordsNamed(QStringLiteral("configChannelLabelFocus"), 31).first().args.first().toInt(), 3);
    QVERIFY(window->waitFor(QStringLiteral("setPreset"), 1, kWaitMs, 31));
    const MainWindowStandIn::Record request = window->recordsNamed(QStringLiteral("setPreset"), 31).first();
    // deviceId, cameraId, cameraIp, channelId, presetValue, flag
    QCOMPARE(request.args.value(2).toInt(), 3);
    // Channel and preset are both 3 because biampGroup() stored "3#0" for channel 3.
    QCOMPARE(request.args.value(3).toInt(), 3);

    // Mute of every audio source: the engine hears mute-all.
    server->publish(BiampText::muteReport(1, true));
    // The block has two channels, so mute-all holds only once both have reported muted; the first
    // report alone is not enough.
    server->publish(BiampText::muteReport(2, true));
    QTRY_VERIFY_WITH_TIMEOUT(engine->getIsMuteAll(), kWaitMs);
    QVERIFY(window->waitFor(QStringLiteral("handleMuteAll"), 1, kWaitMs, 31));
}

void TestBiampEngine::refusedAccountIsReportedAndAccountChangeLogsIn()
{
    SocketTcpConnect *engine = addGroup(biampGroup(32, QStringLiteral("wrong")));
    window->connectGroup(32);
    // Waiting for the report first gives the offline check its meaning: the log-in has then really
    // been tried and refused.
    QVERIFY(window->waitFor(QStringLiteral("micAccountNg"), 1, kWaitMs, 32));
    QVERIFY(!window->isMicOnline(32));
    // A refused log-in keeps the link: no next target, no drop.
    QCOMPARE(engine->getSocketStatus(), 2);
    QVERIFY(engine->getMicBrandInfo().isBiamp());

    // No new connectGroup() call follows: handing the engine the corrected account has to be
    // enough to log in.
    engine->setMicAccount(kUser, kPassword);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(32), kWaitMs);
    QCOMPARE(server->lastUser(), kUser);
}

void TestBiampEngine::lostLinkGoesOfflineAndReconnects()
{
    SocketTcpConnect *engine = addGroup(biampGroup(33, kPassword));
    window->connectGroup(33);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(33), kWaitMs);
    // The group is online from the banner on. Waiting for the open shell makes sure that an
    // established session is cut.
    QTRY_VERIFY_WITH_TIMEOUT(server->shellOpen(), kWaitMs);
    server->closeConnection();
    // The offline state has to be seen first, or the next wait would pass at once on the old
    // online state.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMicOnline(33), kWaitMs);
    // The reconnection timer brings it back on the same target.
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(33), kWaitMs);
    // A lower bound, because the number of attempts needed depends on timing.
    QVERIFY(server->connectionCount() >= 2);
    QVERIFY(engine->getMicBrandInfo().isBiamp());
}

// The first group logs in so that the server's key becomes known. The key is then changed and a
// second group tries the same endpoint; it must be refused although its account is correct.
void TestBiampEngine::changedHostKeyNeverGoesOnline()
{
    {
        SocketTcpConnect *engine = addGroup(biampGroup(34, kPassword));
        Q_UNUSED(engine)
        window->connectGroup(34);
        QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(34), kWaitMs);
        // Ends the first session, and the inner scope ends the engine pointer along with its
        // group.
        window->deleteGroup(34);
    }
    // The old client has to be gone before the key changes and the attempts are counted, so that
    // nothing of the first session mixes into the second part.
    QTRY_VERIFY_WITH_TIMEOUT(!server->clientConnected(), kWaitMs);
    server->changeHostKey();
    // The baseline from the successful log-in. If it is unchanged at the end, no password was
    // offered to the server with the changed key.
    const int attempts = server->kbdintAttemptTimes().size();
    // A new window starts without groups or records, while the known-hosts file stays: init() does
    // not run again within a test.
    window = std::make_unique<MainWindowStandIn>();
    addGroup(biampGroup(35, kPassword));
    window->connectGroup(35);
    // Each new attempt meets the changed key and is refused before log-in.
    QTRY_VERIFY_WITH_TIMEOUT(server->connectionCount() >= 3, kWaitMs);
    QVERIFY(!window->isMicOnline(35));
    QCOMPARE(server->kbdintAttemptTimes().size(), attempts);
}

void TestBiampEngine::deletingGroupWhileConnectingIsBounded()
{
    SilentListener silent;
    QVERIFY(silent.port() != 0);
    // Both the time-out and the endpoint have to be set before the group connects. The short
    // time-out keeps the permitted wait small.
    seam->sshMs = 600;
    seam->setEndpoint(QStringLiteral("Biamp"), -1, QStringLiteral("127.0.0.1"), silent.port());
    SocketTcpConnect *engine = addGroup(biampGroup(36, kPassword));
    window->connectGroup(36);
    // The socket does not exist until the engine creates it, hence the null check before
    // isRunning().
    QTRY_VERIFY_WITH_TIMEOUT(engine->getSshSocket() && engine->getSshSocket()->isRunning(), kWaitMs);
    // Status 1 is the state before the link is up; the tests with an answering server see 2.
    QCOMPARE(engine->getSocketStatus(), 1);

    QElapsedTimer clock;
    clock.start();
    window->deleteGroup(36);
    const qint64 elapsed = clock.elapsed();
    // Deleting may wait for the SSH time-out, but not much longer: with 600 ms the limit is 2600
    // ms.
    QVERIFY2(elapsed < seam->sshMs + 2000, qPrintable(QStringLiteral("deleting took %1 ms").arg(elapsed)));
}

QTEST_GUILESS_MAIN(TestBiampEngine)
#include "tst_biamp_engine.moc"
