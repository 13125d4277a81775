// Devices that refuse, through the engine and the main window's stand-in,
// against the fakes of every maker with a log-in: a refused account is
// reported once, keeps the group off line, is tried again at the slow
// cadence and at once after the account is changed; a certificate or SSH
// host key other than the one first trusted is reported as such and tried
// again at the same slow cadence, never reported as a plain "offline".

#include "FakeBoschRest.h"
#include "FakeClearOneTelnet.h"
#include "FakeMicServer.h"
#include "FakeTccm.h"
#include "FakeTesiraServer.h"
#include "MainWindowStandIn.h"
#include "MicTestSupport.h"
#include "TestCertificate.h"
#include "TestEnvironment.h"
#include "foundation/Util.h"
#include "net/CertificatePinStore.h"
#include "net/SshKnownHosts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>

using namespace MicTest;

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kRight = QStringLiteral("right pass");
const QString kWrong = QStringLiteral("wrong pass");
constexpr int kDid = 71;
constexpr int kWaitMs = 15000;

// One maker's device on loopback, with the account user / kRight.
class Peer
{
public:
    virtual ~Peer() = default;
    // Listens and points the seam's target at the fake.
    virtual bool start(TestMicSeam &seam) = 0;
    virtual QString brandText() const = 0;
    virtual QString user() const = 0;
    // Log-in attempts the device has seen.
    virtual int logIns() const = 0;
    // A new certificate or host key from now on; false when the maker has
    // none.
    virtual bool changeTrust() { return false; }
    // What the device does after an accepted log-in before the group counts
    // as online (most need nothing more).
    virtual bool afterLogIn() { return true; }
    virtual void cleanUp() {}
};

class TesiraPeer : public Peer
{
public:
    bool start(TestMicSeam &seam) override
    {
        server.setAccount(user(), kRight);
        server.setAliases({QStringLiteral("BrenaParleMic1")});
        server.setNumChannels(QStringLiteral("BrenaParleMic1"), 1);
        if (!server.start())
            return false;
        seam.setEndpoint(QStringLiteral("Biamp"), -1, kHost, server.port());
        return true;
    }
    QString brandText() const override { return QStringLiteral("Biamp Tesira"); }
    QString user() const override { return QStringLiteral("default"); }
    int logIns() const override { return server.kbdintAttemptTimes().size(); }
    bool changeTrust() override
    {
        server.changeHostKey();
        return true;
    }
    FakeTesiraServer server;
};

class BoschRestPeer : public Peer
{
public:
    bool start(TestMicSeam &seam) override
    {
        rest.useSessions(user(), kRight);
        if (!rest.listen())
            return false;
        seam.setEndpoint(QStringLiteral("Bosch"), 3, kHost, rest.port());
        return true;
    }
    QString brandText() const override { return QStringLiteral("Bosch CCS"); }
    QString user() const override { return QStringLiteral("operator"); }
    int logIns() const override { return rest.count(QStringLiteral("/api/login")); }
    void cleanUp() override
    {
        for (const QString &password : {kRight, kWrong})
            Util::removeBoschLogging(kDid, kHost, user(), password);
    }
    FakeBoschRest rest;
};

class TccmPeer : public Peer
{
public:
    bool start(TestMicSeam &seam) override
    {
        fake.setAccount(user(), kRight);
        if (!fake.listen())
            return false;
        seam.setEndpoint(QStringLiteral("Sennheiser TCCM"), -1, kHost, fake.port());
        return true;
    }
    QString brandText() const override { return QStringLiteral("Sennheiser TCCM"); }
    QString user() const override { return QStringLiteral("tccm"); }
    int logIns() const override { return fake.requestCount(FakeTccm::kIdentityPath); }
    bool changeTrust() override
    {
        fake.changeCertificate();
        return true;
    }
    FakeTccm fake;
};

class DicentisPeer : public Peer
{
public:
    DicentisPeer()
        : fake(FakeMicServer::Transport::WebSocket)
    {
    }
    bool start(TestMicSeam &seam) override
    {
        certificate = TestCertificate::create();
        if (!certificate.isValid())
            return false;
        fake.setTls(certificate.serverConfiguration());
        fake.addReply("\"password\":\"" + kRight.toUtf8() + "\"",
                      "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":true}}");
        fake.addReply("\"password\":\"" + kWrong.toUtf8() + "\"",
                      "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":false}}");
        if (!fake.listen())
            return false;
        seam.setEndpoint(QStringLiteral("Bosch"), 6, kHost, fake.port());
        return true;
    }
    QString brandText() const override { return QStringLiteral("Bosch DICENTIS"); }
    QString user() const override { return QStringLiteral("chair"); }
    int logIns() const override { return fake.receivedBytes().count("\"Login\""); }
    bool changeTrust() override
    {
        const quint16 port = fake.port();
        fake.stopListening();
        fake.closeConnections();
        certificate = TestCertificate::create();
        fake.setTls(certificate.serverConfiguration());
        return fake.listen(QHostAddress(QHostAddress::LocalHost), port);
    }
    FakeMicServer fake;
    TestCertificate certificate;
};

class ClearoneTelnetPeer : public Peer
{
public:
    bool start(TestMicSeam &seam) override
    {
        fake.setAccount(user(), kRight);
        fake.setUnits(FakeClearOneTelnet::tenUnits(2));
        if (!fake.listen())
            return false;
        seam.setEndpoint(QStringLiteral("Clearone"), 2, kHost, fake.port());
        return true;
    }
    // Online at the first beam report after the units were discovered.
    bool afterLogIn() override
    {
        if (!fake.waitForLine(QStringLiteral("BEAM * 30 1"), 1, kWaitMs))
            return false;
        fake.sendBeamChannels({2});
        return true;
    }
    QString brandText() const override { return QStringLiteral("Clearone"); }
    QString user() const override { return QStringLiteral("clearone"); }
    int logIns() const override { return fake.countLines(user()); }
    FakeClearOneTelnet fake;
};

std::unique_ptr<Peer> makePeer(const QString &maker)
{
    if (maker == QLatin1String("Biamp"))
        return std::make_unique<TesiraPeer>();
    if (maker == QLatin1String("Bosch REST"))
        return std::make_unique<BoschRestPeer>();
    if (maker == QLatin1String("TCCM"))
        return std::make_unique<TccmPeer>();
    if (maker == QLatin1String("DICENTIS"))
        return std::make_unique<DicentisPeer>();
    return std::make_unique<ClearoneTelnetPeer>();
}

// Waits until `count` reaches `atLeast`; the milliseconds it took, or -1.
qint64 msUntil(const std::function<int()> &count, int atLeast, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    if (!waitUntil([&] { return count() >= atLeast; }, timeoutMs))
        return -1;
    return clock.elapsed();
}

} // namespace

class TestMicRefusals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusedAccountIsRetriedSlowly_data();
    void refusedAccountIsRetriedSlowly();
    void changedAccountIsTriedAtOnce_data();
    void changedAccountIsTriedAtOnce();
    void changedTrustIsShownAndRetriedSlowly_data();
    void changedTrustIsShownAndRetriedSlowly();

private:
    SocketTcpConnect *addGroup(const QString &password);

    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<MainWindowStandIn> window;
    std::unique_ptr<Peer> peer;
};

void TestMicRefusals::initTestCase()
{
    QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh");
}

void TestMicRefusals::init()
{
    // Trust on first use starts afresh for every case.
    QFile::remove(SshKnownHosts().filePath());
    QFile::remove(CertificatePinStore().filePath());
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(100, 300, 5000);
    window = std::make_unique<MainWindowStandIn>();
}

void TestMicRefusals::cleanup()
{
    window.reset();
    if (peer)
        peer->cleanUp();
    peer.reset();
    seam.reset();
}

SocketTcpConnect *TestMicRefusals::addGroup(const QString &password)
{
    PTZDevice d = device(kDid, peer->brandText());
    d.micUsername = peer->user();
    d.micPassword = password;
    window->setDevices({d});
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window->initDeviceSocket(kDid, engine);
    window->connectGroup(kDid);
    return engine;
}

void TestMicRefusals::refusedAccountIsRetriedSlowly_data()
{
    QTest::addColumn<QString>("maker");
    for (const char *maker : {"Biamp", "Bosch REST", "TCCM", "DICENTIS", "ClearOne telnet"})
        QTest::newRow(maker) << QString::fromLatin1(maker);
}

void TestMicRefusals::refusedAccountIsRetriedSlowly()
{
    QFETCH(QString, maker);
    constexpr int kRetryMs = 700;
    seam->setRefusedRetryMs(kRetryMs);
    peer = makePeer(maker);
    QVERIFY(peer->start(*seam));
    SocketTcpConnect *engine = addGroup(kWrong);
    QVERIFY(window->waitFor(QStringLiteral("micAccountNg"), 1, kWaitMs, kDid));
    const int first = peer->logIns();
    QVERIFY(first >= 1);

    // Tried again, without an edit, at the slow cadence: two retries take at
    // least two periods (timers never fire early; a little is allowed for
    // the report's way to the window).
    const qint64 took = msUntil([this] { return peer->logIns(); }, first + 2, kWaitMs);
    QVERIFY2(took >= 0, "the refused log-in was not tried again");
    QVERIFY2(took >= 2 * kRetryMs - 400, qPrintable(QString::number(took)));
    // The refusal is reported once (one account prompt), the group never
    // online, and the target kept.
    QCOMPARE(window->count(QStringLiteral("micAccountNg"), kDid), 1);
    QVERIFY(!window->isMicOnline(kDid));
    QCOMPARE(window->count(QStringLiteral("micModelReady"), kDid), 0);
    QString key;
    int variant = 0;
    QVERIFY(MicBrandInfo::fromBrandText(peer->brandText(), &key, &variant));
    QCOMPARE(engine->getMicBrandInfo().describe(), MicBrandInfo::of(key, variant).describe());
    QCOMPARE(engine->getRefusal(), MicRefusal::Account);
    window->deleteGroup(kDid);
}

void TestMicRefusals::changedAccountIsTriedAtOnce_data()
{
    refusedAccountIsRetriedSlowly_data();
}

void TestMicRefusals::changedAccountIsTriedAtOnce()
{
    QFETCH(QString, maker);
    // The slow retry would come only after the test's time.
    seam->setRefusedRetryMs(600 * 1000);
    peer = makePeer(maker);
    QVERIFY(peer->start(*seam));
    SocketTcpConnect *engine = addGroup(kWrong);
    QVERIFY(window->waitFor(QStringLiteral("micAccountNg"), 1, kWaitMs, kDid));

    // The user enters the right account (the main window stores it and hands
    // it to the engine).
    engine->setMicAccountData(peer->user(), kRight);
    engine->setMicAccount(peer->user(), kRight);
    QVERIFY(peer->afterLogIn());
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(kDid), kWaitMs);
    QCOMPARE(engine->getRefusal(), MicRefusal::None);
    QCOMPARE(window->count(QStringLiteral("micAccountNg"), kDid), 1);
    window->deleteGroup(kDid);
}

void TestMicRefusals::changedTrustIsShownAndRetriedSlowly_data()
{
    QTest::addColumn<QString>("maker");
    QTest::addColumn<bool>("hostKey");
    QTest::newRow("Biamp host key") << QStringLiteral("Biamp") << true;
    QTest::newRow("TCCM certificate") << QStringLiteral("TCCM") << false;
    QTest::newRow("DICENTIS certificate") << QStringLiteral("DICENTIS") << false;
}

void TestMicRefusals::changedTrustIsShownAndRetriedSlowly()
{
    QFETCH(QString, maker);
    QFETCH(bool, hostKey);
    constexpr int kRetryMs = 700;
    seam->setRefusedRetryMs(kRetryMs);
    peer = makePeer(maker);
    QVERIFY(peer->start(*seam));

    // First contact: the device's certificate or host key is trusted.
    SocketTcpConnect *engine = addGroup(kRight);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(kDid), kWaitMs);
    window->deleteGroup(kDid);

    // The unit is replaced: another certificate or host key at the address.
    QVERIFY(peer->changeTrust());
    // The reports of the deleted engine still on their way arrive first.
    spin(200);
    window->clearRecords();
    const int logInsBefore = peer->logIns();
    engine = addGroup(kRight);
    QVERIFY(window->waitFor(QStringLiteral("micTrustRefused"), 1, kWaitMs, kDid));
    const QList<MainWindowStandIn::Record> refused = window->recordsNamed(QStringLiteral("micTrustRefused"), kDid);
    QCOMPARE(refused.first().args.value(0).toBool(), hostKey);
    QCOMPARE(engine->getRefusal(), hostKey ? MicRefusal::HostKey : MicRefusal::Certificate);
    QVERIFY(engine->isTrustRefused());

    // Tried again (on the targets of the group's cycle) at the slow cadence.
    seam->clearLookups();
    const qint64 took = msUntil([this] { return seam->attemptedTargets().size(); }, 2, kWaitMs);
    QVERIFY2(took >= 0, "the refused device was not tried again");
    QVERIFY2(took >= 2 * kRetryMs - 400, qPrintable(QString::number(took)));
    // Reported once, and the state held: never "offline" on top of it
    // while the other targets fail; no credentials sent.
    QCOMPARE(window->count(QStringLiteral("micTrustRefused"), kDid), 1);
    for (const MainWindowStandIn::Record &state : window->recordsNamed(QStringLiteral("handleMicSocketStateChanged"), kDid))
        QVERIFY2(false, qPrintable(QStringLiteral("state reported: %1").arg(state.args.value(0).toBool())));
    QCOMPARE(peer->logIns(), logInsBefore);
    window->deleteGroup(kDid);
}

QTEST_MAIN(TestMicRefusals)
#include "tst_mic_refusals.moc"
