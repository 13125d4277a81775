// The road of a talker on loopback through the program's own main window: a
// fake Shure array reports a gate, the group's engine focuses the channel and
// waits its trigger time, the window prepares the preset and dispatches it on
// the group's output to its camera link, and the fake camera receives the
// preset command of its dialect. Silence for the go-back time sends Preset 0.
// Behind output 1's priority group, the other groups' presets wait in the
// output's queue and still reach the camera.
#include "FakeCamera.h"
#include "FakeMicServer.h"
#include "FakeShureDevice.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "VoiceRoadRig.h"
#include "dispatch/OutputState.h"
#include "mainwindow/MainWindow.h"

#include <QMap>
#include <QTest>

namespace {

struct Arrival
{
    qint64 atMs = 0;
    int deviceId = -1;
    int preset = -1;
};

// Collects the preset commands the fake camera receives, stamped on the
// fakes' clock.
class PresetLog : public QObject
{
public:
    explicit PresetLog(FakeCamera *camera)
    {
        connect(camera, &FakeCamera::requestReceived, this, [this](const FakeCameraRequest &request) {
            const int preset = VoiceRoadRig::presetOf(request);
            if (preset < 0)
                return;
            arrivals.append({FakeMicServer::clockMs(), VoiceRoadRig::groupOf(request), preset});
        });
    }
    QList<Arrival> arrivals;
};

// The trigger timer may be a coarse timer, which can fire up to 5 % early.
qint64 earliest(int triggerMs)
{
    return triggerMs - triggerMs / 20 - 1;
}

} // namespace

class VoiceRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh");
        MicLogCapture::instance();
    }
    void talkerReachesCameraPreset_data();
    void talkerReachesCameraPreset();
    void silenceSendsPresetZero();
    void talkerChangesAreFollowed();
    void groupsReachTheirOwnCameras_data();
    void groupsReachTheirOwnCameras();
    void presetsQueueBehindThePriorityGroup();
};

void VoiceRoadTest::talkerReachesCameraPreset_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("command");
    // Channel k is stored as "k+1#0": preset k.
    QTest::newRow("cgi-bin, channel 3 (4#0)") << int(FakeCamera::CgiBin) << 3 << QByteArray("ActPreset=0,3&_=");
    QTest::newRow("cgi-bin, channel 0 (1#0)") << int(FakeCamera::CgiBin) << 0 << QByteArray("ActPreset=0,0&_=");
    QTest::newRow("storks, channel 5 (6#0)") << int(FakeCamera::Storks) << 5 << QByteArray("cmd=load_preset:5&_=");
    QTest::newRow("webui, channel 7 (8#0)") << int(FakeCamera::Webui) << 7 << QByteArray("ActPreset=0,7&_=");
}

void VoiceRoadTest::talkerReachesCameraPreset()
{
    QFETCH(int, dialect);
    QFETCH(int, channel);
    QFETCH(QByteArray, command);
    constexpr int kTriggerMs = 150;
    VoiceRoadRig::Options options;
    options.triggerMs = kTriggerMs;
    options.cameraDialect = dialect;
    VoiceRoadRig rig(options);
    QString error;
    QVERIFY2(rig.start(10000, &error), qPrintable(error));
    PresetLog log(rig.camera());

    const qint64 talkedAt = FakeMicServer::clockMs();
    rig.talk(0, channel, true);
    QTRY_COMPARE_WITH_TIMEOUT(log.arrivals.size(), 1, 10000);
    const Arrival arrival = log.arrivals.first();
    QCOMPARE(arrival.preset, channel);
    QVERIFY2(arrival.atMs - talkedAt >= earliest(kTriggerMs), QByteArray::number(arrival.atMs - talkedAt).constData());

    // The command of the camera's dialect.
    FakeCameraRequest request;
    for (const FakeCameraRequest &r : rig.camera()->requests()) {
        if (VoiceRoadRig::presetOf(r) >= 0)
            request = r;
    }
    QVERIFY2(request.query.startsWith(command), request.target.constData());

    // The request went the whole way: focus, preparation, dispatch.
    const int did = rig.deviceId(0);
    QCOMPARE(rig.prepareCount(0), 1);
    QCOMPARE(rig.forwardedCount(0), 1);
    const VoiceRoadRig::Forwarded forwarded = rig.forwarded().first();
    QCOMPARE(forwarded.deviceId, did);
    QCOMPARE(forwarded.channelId, channel);
    QCOMPARE(forwarded.presetValue, channel);
    QCOMPARE(forwarded.defaultPresetTimerTriggered, false);
}

void VoiceRoadTest::silenceSendsPresetZero()
{
    constexpr int kTriggerMs = 50;
    constexpr int kGoBackMs = 400;
    VoiceRoadRig::Options options;
    options.triggerMs = kTriggerMs;
    options.goBackMs = kGoBackMs;
    VoiceRoadRig rig(options);
    QString error;
    QVERIFY2(rig.start(10000, &error), qPrintable(error));
    PresetLog log(rig.camera());

    rig.talk(0, 4, true);
    QTRY_COMPARE_WITH_TIMEOUT(log.arrivals.size(), 1, 10000);
    QCOMPARE(log.arrivals.first().preset, 4);

    const qint64 silentAt = FakeMicServer::clockMs();
    rig.talk(0, 4, false);
    QTRY_COMPARE_WITH_TIMEOUT(log.arrivals.size(), 2, 10000);
    const Arrival back = log.arrivals.at(1);
    QCOMPARE(back.preset, 0);
    QVERIFY2(back.atMs - silentAt >= earliest(kGoBackMs), QByteArray::number(back.atMs - silentAt).constData());
    const VoiceRoadRig::Forwarded forwarded = rig.forwarded().last();
    QCOMPARE(forwarded.channelId, -1);
    QCOMPARE(forwarded.presetValue, 0);
    QCOMPARE(forwarded.defaultPresetTimerTriggered, true);

    // Once per silence.
    QTest::qWait(2 * kGoBackMs);
    QCOMPARE(log.arrivals.size(), 2);
}

void VoiceRoadTest::talkerChangesAreFollowed()
{
    constexpr int kTriggerMs = 40;
    VoiceRoadRig::Options options;
    options.triggerMs = kTriggerMs;
    VoiceRoadRig rig(options);
    QString error;
    QVERIFY2(rig.start(10000, &error), qPrintable(error));
    PresetLog log(rig.camera());

    const QList<int> talkers{2, 6, 1, 2};
    int previous = -1;
    for (int i = 0; i < talkers.size(); ++i) {
        if (previous >= 0)
            rig.talk(0, previous, false);
        rig.talk(0, talkers.at(i), true);
        QTRY_COMPARE_WITH_TIMEOUT(log.arrivals.size(), i + 1, 10000);
        QCOMPARE(log.arrivals.last().preset, talkers.at(i));
        previous = talkers.at(i);
    }
}

void VoiceRoadTest::groupsReachTheirOwnCameras_data()
{
    QTest::addColumn<bool>("camerasApart");
    QTest::newRow("one camera address") << false;
    QTest::newRow("a camera address per group") << true;
}

void VoiceRoadTest::groupsReachTheirOwnCameras()
{
    QFETCH(bool, camerasApart);
    VoiceRoadRig::Options options;
    options.groups = 3;
    options.triggerMs = 60;
    options.camerasApart = camerasApart;
    VoiceRoadRig rig(options);
    QString error;
    QVERIFY2(rig.start(15000, &error), qPrintable(error));
    PresetLog log(rig.camera());

    for (int group = 0; group < 3; ++group)
        rig.talk(group, group + 2, true);
    QTRY_COMPARE_WITH_TIMEOUT(log.arrivals.size(), 3, 10000);
    QTest::qWait(200);
    QCOMPARE(log.arrivals.size(), 3);
    for (const Arrival &arrival : log.arrivals) {
        const int group = arrival.deviceId - VoiceRoadRig::kFirstDeviceId;
        QVERIFY2(group >= 0 && group < 3, QByteArray::number(arrival.deviceId).constData());
        QCOMPARE(arrival.preset, group + 2);
    }
}

void VoiceRoadTest::presetsQueueBehindThePriorityGroup()
{
    // Group 0 is the priority group of output 1 and stays silent; the other
    // two share its camera address, so their presets wait in the output's
    // queue and then go out, each to its own group's camera link.
    VoiceRoadRig::Options options;
    options.groups = 3;
    options.triggerMs = 60;
    options.priorityGroup = 0;
    VoiceRoadRig rig(options);
    QString error;
    QVERIFY2(rig.start(15000, &error), qPrintable(error));
    PresetLog log(rig.camera());
    MainWindow *window = rig.window();
    QVERIFY(window);
    const QList<int> priorityList = window->dispatchState().output(1)->priorityDeviceIdList;
    QCOMPARE(priorityList.size(), 3);
    QCOMPARE(priorityList.first(), rig.windowId(0));

    rig.talk(1, 3, true);
    rig.talk(2, 5, true);
    QTRY_COMPARE_WITH_TIMEOUT(log.arrivals.size(), 2, 10000);
    QTest::qWait(200);
    QCOMPARE(log.arrivals.size(), 2);
    QMap<int, int> presets;
    for (const Arrival &arrival : log.arrivals)
        presets.insert(arrival.deviceId, arrival.preset);
    QCOMPARE(presets.value(rig.deviceId(1)), 3);
    QCOMPARE(presets.value(rig.deviceId(2)), 5);
    QVERIFY(!presets.contains(rig.deviceId(0)));
    // Both were dispatched as groups behind the priority group.
    for (int group : {1, 2}) {
        const QString line = QStringLiteral("setPreset .. deviceId=%1, ").arg(rig.windowId(group));
        bool queued = false;
        for (const QString &text : MicLogCapture::instance().texts())
            queued = queued || (text.contains(line) && text.contains(QStringLiteral("@@@isPriority=1")));
        QVERIFY2(queued, qPrintable(line));
    }
}

QTEST_MAIN(VoiceRoadTest)
#include "tst_road_voice.moc"
