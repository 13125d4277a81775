// The soak in small: the soak peers (a separate process) hold one fake of
// every microphone target and one fake camera; this process runs one group
// per target in the program's own main window, with its real engines,
// handlers, camera pollers and dispatch. Every live group's talker changes
// must reach the camera as that group's right preset, black-holed
// microphones must stay offline without disturbing the live groups, and the
// engines must come through the peers going away.
#include "SoakGroupRig.h"
#include "SoakPeerLineup.h"
#include "SoakPeersProcess.h"
#include "TestEnvironment.h"
#include "mic/SocketTcpConnect.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// One group per connection target of the peers' line-up.
constexpr int kGroups = 12;
constexpr int kTriggerMs = 100;
// Longer than the slowest poll (1000 ms) and the trigger time together, so
// only a late poll can miss a change.
constexpr int kTalkMs = 1500;
constexpr int kTalkForMs = 7 * kTalkMs;
constexpr int kReadyMs = 45000;

SoakGroupRig::Options rigOptions()
{
    SoakGroupRig::Options options;
    options.triggerMs = kTriggerMs;
    options.reconnectMs = 1000;
    options.connectWaitMs = 300;
    options.udpIdentityMs = 2000;
    options.sshTimeoutMs = 2000;
    options.cameraCheckMs = 1000;
    options.cameraNoResponseMs = 5000;
    return options;
}

// The EW-DX target: datagrams to a receiver, no connection to lose.
bool isConnectionless(const SoakPeerLineup::Group &g)
{
    return g.targetKey == QLatin1String("Sennheiser") && g.variant == 1;
}

QString describe(const SoakPeerLineup::Group &g)
{
    return QStringLiteral("%1 (%2)").arg(g.deviceId).arg(g.brandText);
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void liveGroupsDeliverTheirPresets_data();
    void liveGroupsDeliverTheirPresets();
    void enginesComeThroughPeersQuitting();

private:
    // Starts the peers and the rig for them (a test failure when that fails).
    void startSoak(int blackHoled);
    QJsonObject ask(const QString &command);

    std::unique_ptr<SoakPeersProcess> peers;
    std::unique_ptr<SoakGroupRig> rig;
    SoakPeerLineup lineup;
};

void SoakTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY2(QFileInfo(SoakPeersProcess::programPath()).isExecutable(),
             qPrintable(SoakPeersProcess::programPath() + QStringLiteral(" is not built")));
}

void SoakTest::cleanup()
{
    rig.reset();
    if (peers)
        peers->quit(5000);
    peers.reset();
}

void SoakTest::startSoak(int blackHoled)
{
    peers = std::make_unique<SoakPeersProcess>();
    QString error;
    const QStringList arguments{QStringLiteral("--groups"), QString::number(kGroups), QStringLiteral("--black-holed"),
                                QString::number(blackHoled)};
    QVERIFY2(peers->start(arguments, 20000, &error), qPrintable(error));
    QVERIFY2(lineup.parse(peers->readyObject(), &error), qPrintable(error));
    QCOMPARE(lineup.groupCount(), kGroups);
    QCOMPARE(lineup.liveCount(), kGroups - blackHoled);
    // One group per target: the line-up covers every target once.
    QSet<QString> targets;
    for (const SoakPeerLineup::Group &g : lineup.groups())
        targets.insert(g.targetKey + QLatin1Char('/') + QString::number(g.variant));
    QCOMPARE(targets.size(), kGroups);

    rig = std::make_unique<SoakGroupRig>(rigOptions());
    QVERIFY2(rig->start(lineup, kReadyMs, &error),
             qPrintable(error + QStringLiteral("\npeers' errors:\n") + peers->errorTail()));
}

QJsonObject SoakTest::ask(const QString &command)
{
    QString error;
    const QJsonObject answer = peers->request(command, 10000, &error);
    if (answer.isEmpty())
        qWarning("%s", qPrintable(error));
    return answer;
}

void SoakTest::liveGroupsDeliverTheirPresets_data()
{
    QTest::addColumn<int>("blackHoled");
    QTest::newRow("every group live") << 0;
    QTest::newRow("last 4 black-holed") << 4;
}

void SoakTest::liveGroupsDeliverTheirPresets()
{
    QFETCH(int, blackHoled);
    startSoak(blackHoled);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ask(QStringLiteral("report")).isEmpty(), false); // clears the start's counters
    QCOMPARE(ask(QStringLiteral("talk %1").arg(kTalkMs)).value(QStringLiteral("ok")).toBool(), true);
    QTest::qWait(kTalkForMs);
    const QJsonObject report = ask(QStringLiteral("report"));
    QCOMPARE(ask(QStringLiteral("quiet")).value(QStringLiteral("ok")).toBool(), true);
    QVERIFY(report.contains(QStringLiteral("samples")));

    // Presets arrived from every live group, none from a black-holed one.
    QHash<int, int> samples;
    for (const QJsonValue &value : report.value(QStringLiteral("samples")).toArray())
        samples[value.toObject().value(QStringLiteral("deviceId")).toInt()] += 1;
    int polledLive = 0;
    QSet<QString> polledBrands;
    for (const SoakPeerLineup::Group &g : lineup.groups()) {
        if (g.blackHoled) {
            QVERIFY2(!samples.contains(g.deviceId), qPrintable(describe(g)));
            QVERIFY2(!rig->isMicOnline(g.deviceId), qPrintable(describe(g) + QStringLiteral(" is online")));
            QCOMPARE(rig->forwardedCount(g.deviceId), 0);
            QCOMPARE(rig->dropCount(g.deviceId), 0); // never online
        } else {
            QVERIFY2(samples.value(g.deviceId) >= 2, qPrintable(describe(g) + QStringLiteral(": %1 presets")
                                                                    .arg(samples.value(g.deviceId))));
            QVERIFY2(rig->isMicOnline(g.deviceId), qPrintable(describe(g) + QStringLiteral(" went offline")));
            QCOMPARE(rig->dropCount(g.deviceId), 0);
            polledLive += g.polled ? 1 : 0;
            if (g.polled)
                polledBrands.insert(g.object.value(QStringLiteral("brand")).toString());
        }
    }
    // No preset for the wrong group or channel. A change goes missing only
    // where a poll explains it: the peers name the brands of missed changes,
    // and only polled brands may be among them.
    QCOMPARE(report.value(QStringLiteral("wrong")).toInt(), 0);
    const int missed = report.value(QStringLiteral("missed")).toInt();
    if (report.contains(QStringLiteral("missedByBrand"))) {
        const QJsonObject byBrand = report.value(QStringLiteral("missedByBrand")).toObject();
        for (auto it = byBrand.constBegin(); it != byBrand.constEnd(); ++it) {
            QVERIFY2(polledBrands.contains(it.key()),
                     qPrintable(QStringLiteral("%1 changes of %2 missed").arg(it.value().toInt()).arg(it.key())));
        }
    } else {
        QVERIFY2(missed <= polledLive,
                 qPrintable(QStringLiteral("%1 missed, %2 polled groups").arg(missed).arg(polledLive)));
    }
}

void SoakTest::enginesComeThroughPeersQuitting()
{
    startSoak(0);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ask(QStringLiteral("talk %1").arg(kTalkMs)).value(QStringLiteral("ok")).toBool(), true);
    QTest::qWait(kTalkMs);
    QVERIFY(peers->quit(10000));
    // Every link with a connection notices that its peer is gone. The EW-DX
    // receiver is reached over UDP without a connection and has no liveness
    // rule: it keeps its state until the group is closed.
    const auto stillOnline = [this] {
        QStringList names;
        for (int id : rig->onlineDeviceIds()) {
            const SoakPeerLineup::Group *g = lineup.group(id);
            if (!isConnectionless(*g))
                names.append(describe(*g));
        }
        return names;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(stillOnline().isEmpty(),
                              qPrintable(QStringLiteral("still online: ") + stillOnline().join(QStringLiteral(", "))),
                              30000);
    // The engines go on trying to reconnect, then close cleanly.
    QTest::qWait(1500);
    QVERIFY(stillOnline().isEmpty());
    rig->stop();
    QCOMPARE(rig->groupCount(), 0);
}

QTEST_MAIN(SoakTest)
#include "tst_soak_small.moc"
