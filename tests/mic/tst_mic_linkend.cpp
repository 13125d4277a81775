// Every way a maker's device ends its link, against the soak's fake of each
// brand with the real handlers: the group shows offline as soon as the end
// is seen (once: one offline report, one stop), is dialled again within one
// retry interval once the device is back, and its next talker brings the
// preset again. Times are the engine's, shortened (retry 400 ms, liveness
// floor 600 ms, WebSocket ping 150 ms, polls 200 ms).

#include "MainWindowStandIn.h"
#include "MicTestSupport.h"
#include "SoakBrandTable.h"
#include "SoakMicPeer.h"
#include "TestMicSeam.h"
#include "mic/GetMicObjectHandler.h"
#include "mic/MicLivenessWatch.h"
#include "mic/SocketTcpConnect.h"
#include "mic/handlers/SennheiserTCC2Handler.h"
#include "net/CertificatePinStore.h"
#include "net/SshKnownHosts.h"
#include "foundation/Util.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Ending = SoakMicPeer::Ending;

namespace {

constexpr int kRetryMs = 400;
constexpr int kLivenessFloorMs = 600;
constexpr int kPingMs = 150;
constexpr int kPollMs = 200;
constexpr int kDownMs = 300;
constexpr int kUdpIdentityMs = 1000;
// A closing link is seen at once; the slack covers a loaded machine.
constexpr int kSeenMs = 1500;

// Targets the set brand goes round after a failed attempt: a device that
// was away can be met only when the cycle is back at its own target.
int targetsInCycle(SoakBrandTable::Brand brand)
{
    switch (brand) {
    case SoakBrandTable::ClearoneBeamformer:
    case SoakBrandTable::ClearoneConverge:
    case SoakBrandTable::BoschDicentis:
    case SoakBrandTable::BoschCcs:
        return 2;
    case SoakBrandTable::SennheiserTcc2:
    case SoakBrandTable::SennheiserTccm:
    case SoakBrandTable::SennheiserEwdx:
        return 3;
    default:
        return 1;
    }
}

struct Marks
{
    qint64 offlineAt = -1;
    qint64 connectedAt = -1;
};

} // namespace

class TestMicLinkEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void endAndReturn_data();
    void endAndReturn();
    void secondReportOfAnEndDoesNothing();
    void handlerOfflineStatusKeepsTheLink();
    void livenessTimes_data();
    void livenessTimes();

private:
    SocketTcpConnect *startGroup(SoakMicPeer *peer, int did);
    bool talkerBringsPreset(SoakMicPeer *peer, int did, int channel, int timeoutMs);

    std::unique_ptr<MainWindowStandIn> window;
    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<SoakMicPeer> peer;
};

void TestMicLinkEnd::init()
{
    window.reset(new MainWindowStandIn);
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(kRetryMs, 300, kUdpIdentityMs);
    seam->setLivenessTimes(kLivenessFloorMs, kPingMs);
}

void TestMicLinkEnd::cleanup()
{
    window.reset();
    peer.reset();
    seam.reset();
}

SocketTcpConnect *TestMicLinkEnd::startGroup(SoakMicPeer *device, int did)
{
    const SoakBrandTable::Entry &entry = device->entry();
    // Each fake brings keys of its own to a port an earlier one may have used.
    CertificatePinStore().forget(QStringLiteral("127.0.0.1"), device->port());
    SshKnownHosts().forget(QStringLiteral("127.0.0.1"), device->port());
    Util::removeBoschLogging(did, QString(), QString(), QString());

    seam->setEndpoint(entry.targetKey, entry.variant, QStringLiteral("127.0.0.1"), device->port());
    PTZDevice record = MicTest::device(quint32(did), entry.brandText);
    record.chNum = QString::number(entry.channels);
    record.goPresetTime = QStringLiteral("100");
    record.micUsername = device->micUsername();
    record.micPassword = device->micPassword();
    window->setDevices({record});

    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    for (GetMicObjectHandler *handler : engine->handlers()) {
        handler->setPollPeriodMs(kPollMs);
        if (auto *tcc2 = qobject_cast<SennheiserTCC2Handler *>(handler))
            tcc2->setSubscriptionPeriodMs(kPollMs);
    }
    device->setSubscriptionLifetimeMs(kPollMs);
    window->initDeviceSocket(did, engine);
    // The camera is logged in, as its poller would report.
    engine->setCameraLoginState(true);
    window->connectGroup(did);
    return engine;
}

bool TestMicLinkEnd::talkerBringsPreset(SoakMicPeer *device, int did, int channel, int timeoutMs)
{
    const int before = window->count(QStringLiteral("setPreset"), did);
    device->setTalker(channel);
    QElapsedTimer clock;
    clock.start();
    qint64 spokenAt = 0;
    while (clock.elapsed() < timeoutMs) {
        // A device that has just come back may not report yet (a restarted
        // EW-DX notifies once subscribed again): the talker speaks again.
        if (clock.elapsed() - spokenAt >= 1000) {
            spokenAt = clock.elapsed();
            device->setTalker(-1);
            device->setTalker(channel);
        }
        const QList<MainWindowStandIn::Record> presets = window->recordsNamed(QStringLiteral("setPreset"), did);
        for (int i = before; i < presets.size(); ++i) {
            // cameraId, cameraIp, channelId, presetValue, ...; channel n is
            // stored as "n+1#0": preset n.
            if (presets.at(i).args.value(2).toInt() == channel && presets.at(i).args.value(3).toInt() == channel)
                return true;
        }
        MicTest::spin(10);
    }
    return false;
}

void TestMicLinkEnd::endAndReturn_data()
{
    QTest::addColumn<int>("brand");
    QTest::addColumn<int>("ending");
    for (const SoakBrandTable::Entry &entry : SoakBrandTable::lineUp()) {
        SoakMicPeer probe(entry, false, 0, QString());
        for (Ending ending : probe.endings()) {
            QTest::addRow("%s, %s", qPrintable(entry.name), qPrintable(SoakMicPeer::endingName(ending)))
                << int(entry.brand) << int(ending);
        }
    }
}

void TestMicLinkEnd::endAndReturn()
{
    QFETCH(int, brand);
    QFETCH(int, ending);
    const auto way = Ending(ending);
    const SoakBrandTable::Entry entry = SoakBrandTable::entry(SoakBrandTable::Brand(brand));
    const int did = 600 + brand * 10 + ending;
    peer.reset(new SoakMicPeer(entry, false, did, QStringLiteral("link-end")));
    QString error;
    QVERIFY2(peer->start(&error), qPrintable(error));
    SocketTcpConnect *engine = startGroup(peer.get(), did);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(did), 10000);
    QVERIFY(talkerBringsPreset(peer.get(), did, 1, 5000));

    // The state the engine reports, stamped as it reports it.
    Marks marks;
    QElapsedTimer clock;
    QObject scope;
    connect(engine, &SocketTcpConnect::connectSocketState, &scope, [&](int, bool online) {
        if (!online && marks.offlineAt < 0)
            marks.offlineAt = clock.elapsed();
    });
    QSignalSpy states(engine, &SocketTcpConnect::connectSocketState);
    QVERIFY(engine->getCurrentHandler());

    clock.start();
    QVERIFY(peer->end(way, kDownMs));
    const bool silent = way == Ending::Silent;
    // A silent device is noticed after its liveness time: three polls (or
    // pings, or subscription periods), at least the floor. So is any end of
    // an EW-DX receiver: UDP has no link to close, and a restarted receiver
    // has forgotten its subscriptions.
    const bool bySilence = silent || entry.brand == SoakBrandTable::SennheiserEwdx;
    const int seenWithin = bySilence ? MicLivenessWatch::livenessMs(kPollMs, kLivenessFloorMs) + kSeenMs : kSeenMs;
    QTRY_VERIFY_WITH_TIMEOUT(marks.offlineAt >= 0, seenWithin + 2000);
    QVERIFY2(marks.offlineAt <= seenWithin,
             qPrintable(QStringLiteral("offline after %1 ms").arg(marks.offlineAt)));
    // The window shows it at the next turn of its event loop (its
    // connection is queued).
    QCoreApplication::processEvents();
    QVERIFY(!window->isMicOnline(did));
    QCOMPARE(engine->getSocketStatus(), 3);
    QVERIFY(!engine->getCurrentHandler());

    // The device is back: at once for an end that leaves it there, after
    // its down time for a restart, now for a silent one.
    qint64 backAt = marks.offlineAt;
    if (silent) {
        peer->comeBack();
        backAt = clock.elapsed();
    } else if (way == Ending::Restart) {
        backAt = std::max<qint64>(backAt, kDownMs);
    }
    connect(engine, &SocketTcpConnect::connectSocketState, &scope, [&](int, bool online) {
        if (online && marks.connectedAt < 0)
            marks.connectedAt = clock.elapsed();
    });
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(did), 15000);
    // One retry interval (or, after a restart, one round of the brand's
    // targets), the attempt and the handler's identification.
    const int cycle = way == Ending::Restart ? targetsInCycle(entry.brand) : 1;
    // The Sennheiser round includes the UDP target's identity wait.
    const qint64 backWithin = qint64(cycle) * kRetryMs + (cycle == 3 ? kUdpIdentityMs : 0) + 1500;
    QVERIFY2(marks.connectedAt - backAt <= backWithin,
             qPrintable(QStringLiteral("online %1 ms after the device was back").arg(marks.connectedAt - backAt)));
    QVERIFY(talkerBringsPreset(peer.get(), did, 2, 5000));

    // The end was reported once: one offline report, then online again (a
    // restart can add one for each attempt that met the device down).
    int offline = 0;
    for (const QList<QVariant> &state : qAsConst(states))
        offline += state.at(1).toBool() ? 0 : 1;
    QVERIFY2(offline >= 1, "no offline report");
    if (way != Ending::Restart)
        QCOMPARE(offline, 1);
}

void TestMicLinkEnd::secondReportOfAnEndDoesNothing()
{
    // A TCP close is reported by the socket's error() and disconnected()
    // both: the second report changes nothing, so the retry keeps its
    // cadence and the window hears offline once.
    const SoakBrandTable::Entry entry = SoakBrandTable::entry(SoakBrandTable::Yamaha);
    peer.reset(new SoakMicPeer(entry, false, 690, QString()));
    QString error;
    QVERIFY2(peer->start(&error), qPrintable(error));
    seam->setTimes(3000, 300, 1000);
    SocketTcpConnect *engine = startGroup(peer.get(), 690);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(690), 10000);
    auto *reconnectTimer = engine->findChild<QTimer *>(QStringLiteral("reconnectTimer"));
    QVERIFY(reconnectTimer);
    QSignalSpy states(engine, &SocketTcpConnect::connectSocketState);
    window->clearRecords();

    peer->end(Ending::Close);
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 1, 3000);
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    const int remaining = reconnectTimer->remainingTime();
    MicTest::spin(300);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().at(1).toBool(), false);
    QCOMPARE(window->count(QStringLiteral("handleMicSocketStateChanged"), 690), 1);
    // Not started again by the second report.
    QVERIFY2(reconnectTimer->remainingTime() <= remaining - 250,
             qPrintable(QStringLiteral("%1 ms left, %2 ms before").arg(reconnectTimer->remainingTime()).arg(remaining)));
}

void TestMicLinkEnd::handlerOfflineStatusKeepsTheLink()
{
    // The Nureva handler's report of a device status "offline" reaches the
    // same slot as a closed WebSocket; with the WebSocket still up it
    // changes nothing (the handler asks again later).
    const SoakBrandTable::Entry entry = SoakBrandTable::entry(SoakBrandTable::Nureva);
    peer.reset(new SoakMicPeer(entry, false, 691, QString()));
    QString error;
    QVERIFY2(peer->start(&error), qPrintable(error));
    SocketTcpConnect *engine = startGroup(peer.get(), 691);
    QTRY_VERIFY_WITH_TIMEOUT(window->isMicOnline(691), 10000);
    GetMicObjectHandler *nureva = engine->getCurrentHandler();
    QVERIFY(nureva);
    nureva->triggerToParserMicReplyData(QStringLiteral("{\"errors\":[{\"statusCode\":11003}]}"));
    nureva->parserMicReplyData();
    MicTest::spin(300);
    QVERIFY(window->isMicOnline(691));
    QCOMPARE(engine->getCurrentHandler(), nureva);
    QVERIFY(talkerBringsPreset(peer.get(), 691, 3, 5000));
}

void TestMicLinkEnd::livenessTimes_data()
{
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<int>("livenessMs");
    // Production: three request periods, at least 10 s.
    QTest::newRow("Bosch CCS poll 500 ms") << 500 << 10000;
    QTest::newRow("ClearOne BMA360D, TCC2, TCCM poll 1 s") << 1000 << 10000;
    QTest::newRow("WebSocket ping 5 s") << 5000 << 15000;
    QTest::newRow("Yamaha check 10 s") << 10000 << 30000;
    QTest::newRow("ClearOne Converge beam command 30 s") << 30000 << 90000;
    QTest::newRow("EW-DX subscription lifetime 60 s") << 60000 << 180000;
    QTest::newRow("multicast stream, no request") << 0 << 10000;
}

void TestMicLinkEnd::livenessTimes()
{
    QFETCH(int, periodMs);
    QFETCH(int, livenessMs);
    QCOMPARE(MicLivenessWatch::livenessMs(periodMs, MicConnectionSeam::production().livenessFloorMs()), livenessMs);
}

QTEST_GUILESS_MAIN(TestMicLinkEnd)
#include "tst_mic_linkend.moc"
