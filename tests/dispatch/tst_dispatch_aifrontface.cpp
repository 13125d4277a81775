// The AI front-face path against the fake camera, through real camera
// pollers: requests collected for 50 ms per output go out together, every
// camera of the batch is asked whether it still moves, and the setting tool
// hears of the batch once the last camera stands still. The output's AI
// timer and the follow-ups are fired by the test, in order.
#include "DispatchRig.h"
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "ManualFollowUps.h"
#include "MicLogCapture.h"
#include "RecordingHost.h"
#include "camera/CheckCamAliveThread.h"
#include "dispatch/DispatchCore.h"

#include <QTest>
#include <QTimer>

namespace {

const QString kCameraIp = QStringLiteral("127.0.0.1");
constexpr int kFirst = 31;
constexpr int kSecond = 32;

// Builds a network camera group whose channel strings fit the requests below. Channels count from
// 1 here but from 0 in setPreset(): request channel 0 reads "3#0", which is preset 2 without
// tracking, and request channel 2 reads "6#2", which is preset 5 with tracking mode 2.
PTZDevice aiGroup(int did)
{
    PTZDevice d;
    d.did = quint32(did);
    d.deviceName = QStringLiteral("Room %1").arg(did);
    d.cameraName = QStringLiteral("VC-A71P");
    d.channelPickupMicModel = QStringLiteral("Shure MXA910");
    d.cameraIP = kCameraIp;
    d.cameraAccount = QStringLiteral("group%1").arg(did);
    d.cameraPassword = QStringLiteral("pw");
    d.connectType = QStringLiteral("0");
    d.supportTracking = QStringLiteral("1");
    d.supportTrackingMode = QStringLiteral("1");
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("0#0"));
    d.setChannel(1, QStringLiteral("3#0"));
    d.setChannel(3, QStringLiteral("6#2"));
    return d;
}

// Counts recorded requests by the start of their query. Callers end a preset prefix with "&", so
// that "ActPreset=0,2&" does not also match a preset such as 20.
int countQuery(const FakeCamera *camera, const QByteArray &prefix)
{
    int count = 0;
    for (const FakeCameraRequest &request : camera->requests())
        count += request.query.startsWith(prefix) ? 1 : 0;
    return count;
}

} // namespace

// Each test gets a new rig, core and pair of groups from init(). Requests enter through
// setPreset(), fireAiTimer() sends the collected batch, and answerOnce() then steps through the
// standstill questions one at a time, so the state between two steps can be checked.
class DispatchAiFrontFaceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void batchGoesOutTogetherAndWaitsForStandstill();
    void suppressedRepeatCountsAsStandingStill();
    void movingReportOutsideTheBatchChangesNothing();
    void returnToDefaultGoesOutAtOnce();
    void sideBySideLayoutSendsAtOnce();
    void offlineCameraTakesNoPart_data();
    void offlineCameraTakesNoPart();

private:
    // Stands in for the timeout of output 1's AI timer; false when that timer is not running.
    bool fireAiTimer();
    // Runs the oldest follow-up, which asks a camera whether it moves, and
    // waits for the answer.
    bool answerOnce();

    DispatchRig *rig = nullptr;
    RecordingHost *host = nullptr;
    ManualFollowUps *later = nullptr;
    DispatchCore *core = nullptr;
    QObject *receiver = nullptr;
    QObject *timerOwner = nullptr;
    // Moving reports delivered through the event loop so far; reports a test hands straight to the
    // core are not counted.
    int answers = 0;
};

void DispatchAiFrontFaceTest::init()
{
    rig = new DispatchRig(this);
    // The order matters: group 0 belongs to slot 0 and group 1 to slot 1, as the poller
    // assignments below assume.
    const QList<PTZDevice> groups{aiGroup(kFirst), aiGroup(kSecond)};
    rig->setDevices(groups);
    CheckCamAliveThread *first = rig->startPoller(groups.at(0));
    CheckCamAliveThread *second = rig->startPoller(groups.at(1));
    QVERIFY(first && second);

    host = new RecordingHost;
    later = new ManualFollowUps;
    // The core works on these two objects by reference, so both have to outlive it.
    core = new DispatchCore(*host, *later);
    host->setState(&core->state());
    timerOwner = new QObject(this);
    core->state().initSlots();
    // An hour is far longer than a test runs, so the timers only show whether they were started;
    // fireAiTimer() does the firing.
    core->state().createTimers(timerOwner, 3600 * 1000);
    core->state().deviceList = groups;
    core->state().aiFrontFaceEnabled = true;
    core->state().containerItemList[0].checkCamAliveThread = first;
    core->state().containerItemList[1].checkCamAliveThread = second;
    host->online.report(kFirst, 1);
    host->online.report(kSecond, 1);

    receiver = new QObject(this);
    answers = 0;
    for (CheckCamAliveThread *poller : {first, second}) {
        // The receiver is the context object, so the lambda runs in the test's thread from its
        // event loop, and deleting the receiver cuts the link. Counter and core are updated in the
        // same event: once answerOnce() sees the new count, the core has handled the report.
        connect(
            poller, &CheckCamAliveThread::emitPtzMoving, receiver,
            [this](int did, bool moving) {
                ++answers;
                core->handlePtzMoving(did, moving);
            },
            Qt::QueuedConnection);
    }
    // Drops anything the pollers asked while starting, so request counts cover the test's own
    // steps only.
    rig->camera()->clearRequests();
    MicLogCapture::instance();
}

void DispatchAiFrontFaceTest::cleanup()
{
    // The receiver goes first, which also discards reports still queued for a core about to
    // vanish. The core goes before the follow-ups and host it refers to, and the rig last, because
    // the core's slots point at its pollers.
    delete receiver;
    delete core;
    delete later;
    delete host;
    delete timerOwner;
    delete rig;
    receiver = timerOwner = nullptr;
    core = nullptr;
    later = nullptr;
    host = nullptr;
    rig = nullptr;
}

bool DispatchAiFrontFaceTest::fireAiTimer()
{
    QTimer *timer = core->state().outputs[1].aiFrontFaceTimer;
    if (!timer->isActive())
        return false;
    // Stopped before the handler runs, so a restart made inside the handler would remain in
    // effect.
    timer->stop();
    core->handleAiFrontFaceQueuedPresetItem(1);
    return true;
}

bool DispatchAiFrontFaceTest::answerOnce()
{
    // Read before the task runs, since the wait is for exactly one more: with 2 answers so far it
    // ends at 3, or fails after 5 seconds.
    const int before = answers;
    if (!later->runNext())
        return false;
    return EventLoopWait::until([&]() { return answers == before + 1; }, 5000);
}

void DispatchAiFrontFaceTest::batchGoesOutTogetherAndWaitsForStandstill()
{
    OutputState &out = core->state().outputs[1];
    core->state().consoleLogEnabled = true;
    core->setPreset(kFirst, QString(), kCameraIp, 0, 2);
    QVERIFY(out.aiFrontFaceTimer->isActive());
    // A start clears the batch map; the second request must not restart.
    out.ptzMovingMap.insert(999, false);
    core->setPreset(kSecond, QString(), kCameraIp, 2, 5);
    QVERIFY(out.ptzMovingMap.contains(999));
    out.ptzMovingMap.remove(999);
    QCOMPARE(out.aiFrontFaceQueue.size(), 2);
    QCOMPARE(later->count(), 0);
    // Until the timer fires, both requests exist only in the queue: no follow-up is armed and the
    // camera has heard nothing.
    QCOMPARE(rig->camera()->requestCount(), 0);

    // Both groups talk to the same fake camera, so the two "moving" answers are used up by the
    // first question of each.
    rig->camera()->setMovingPolls(2);
    QVERIFY(fireAiTimer());
    QVERIFY(out.aiFrontFaceQueue.isEmpty());
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,2&"), 1);
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,5&"), 1);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("## handleAiSetPreset .. PRESET .. deviceId=32, cameraIp=127.0.0.1, presetValue=5")));
    QCOMPARE(host->console.size(), 2);
    QVERIFY(host->console.at(1).endsWith(
        QStringLiteral("[Group Room 32 VC-A71P+Shure MXA910] Channel 3 trigger preset 5 and human tracking mode "
                       "'Zone'.")));
    // Sending a preset marks its camera as moving before it has been asked; the entry turns false
    // only later.
    QCOMPARE(out.ptzMovingMap, (QMap<int, bool>{{kFirst, true}, {kSecond, true}}));
    QCOMPARE(core->state().containerItemList[1].humanTrackingMode, 2);
    QCOMPARE(later->delays(), (QList<int>{300, 300}));

    // Both cameras still move at their first question, then stand still.
    QVERIFY(answerOnce());
    QVERIFY(answerOnce());
    QCOMPARE(out.ptzMovingMap, (QMap<int, bool>{{kFirst, true}, {kSecond, true}}));
    // A camera found moving is asked again after 100 ms, shorter than the first wait of 300 ms.
    QCOMPARE(later->delays(), (QList<int>{100, 100}));
    QVERIFY(answerOnce());
    // Camera 31 stands still now, but 32 still counts as moving, so the setting tool is not told
    // yet.
    QCOMPARE(host->count(QStringLiteral("sendCmdStartAIFrontFace")), 0);
    QVERIFY(answerOnce());
    // Two cameras asked twice each.
    QCOMPARE(countQuery(rig->camera(), "Get=ptz_moving"), 4);
    const QList<RecordingHost::Call> calls = host->named(QStringLiteral("sendCmdStartAIFrontFace"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().args.first().toList(), (QVariantList{kFirst, kSecond}));
    QCOMPARE(later->count(), 0);
}

void DispatchAiFrontFaceTest::suppressedRepeatCountsAsStandingStill()
{
    ContainerItem &slot = core->state().containerItemList[0];
    // Slot 0 already holds what channel 2 asks for, preset 5 with mode 2, so the request for group
    // 31 is a repeat and is not sent.
    slot.presetValue = 5;
    slot.humanTrackingMode = 2;
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    core->setPreset(kSecond, QString(), kCameraIp, 0, 2);
    QVERIFY(fireAiTimer());
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("handleAiSetPreset .. deviceId=31 trigger the same preset=5 but human tracking is on=2")));
    // The suppressed camera stays in the batch, already marked as still; otherwise the setting
    // tool would not hear of it.
    QCOMPARE(core->state().outputs[1].ptzMovingMap, (QMap<int, bool>{{kFirst, false}, {kSecond, true}}));
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,2&"), 1);
    // The suppressed camera's examination finds the other still moving.
    QVERIFY(later->runNext());
    QCOMPARE(host->count(QStringLiteral("sendCmdStartAIFrontFace")), 0);
    QVERIFY(answerOnce());
    QCOMPARE(host->count(QStringLiteral("sendCmdStartAIFrontFace")), 1);
    QCOMPARE(countQuery(rig->camera(), "ActPreset=0,5&"), 0);
}

void DispatchAiFrontFaceTest::movingReportOutsideTheBatchChangesNothing()
{
    core->setPreset(kFirst, QString(), kCameraIp, 0, 2);
    QVERIFY(fireAiTimer());
    // Besides hiding the line, ignoreMessage() makes the test fail if the line does not appear.
    QTest::ignoreMessage(QtInfoMsg, "handlePtzMoving 32 false");
    core->handlePtzMoving(kSecond, false);
    QCOMPARE(core->state().outputs[1].ptzMovingMap, (QMap<int, bool>{{kFirst, true}}));
    QCOMPARE(host->calls.size(), 0);
    // The one pending follow-up is that of camera 31, armed when the batch went out.
    QCOMPARE(later->count(), 1);
}

void DispatchAiFrontFaceTest::returnToDefaultGoesOutAtOnce()
{
    core->setPreset(kFirst, QString(), kCameraIp, -1, 0);
    // An idle timer shows that channel -1 bypassed the 50 ms collection.
    QVERIFY(!core->state().outputs[1].aiFrontFaceTimer->isActive());
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,0&"), 1);
}

void DispatchAiFrontFaceTest::sideBySideLayoutSendsAtOnce()
{
    host->sideBySide = true;
    core->setPreset(kFirst, QString(), kCameraIp, 0, 2);
    QVERIFY(!core->state().outputs[1].aiFrontFaceTimer->isActive());
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,2&"), 1);
}

void DispatchAiFrontFaceTest::offlineCameraTakesNoPart_data()
{
    QTest::addColumn<QList<int>>("online");
    QTest::addColumn<QString>("message");
    QTest::newRow("no camera online") << QList<int>{}
                                      << "#### handleAiSetPreset .. no online camera .. return .. deviceId=32";
    QTest::newRow("this camera offline") << QList<int>{kFirst}
                                         << "#### handleAiSetPreset .. is not a online camera .. return .. "
                                            "deviceId=32";
}

void DispatchAiFrontFaceTest::offlineCameraTakesNoPart()
{
    QFETCH(QList<int>, online);
    QFETCH(QString, message);
    // init() reported both cameras online, so the row's own list has to start from nothing.
    host->online.clear();
    for (int did : online)
        host->online.report(did, 1);
    core->setPreset(kSecond, QString(), kCameraIp, 0, 2);
    QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
    // The request was collected although the camera is offline: the online check comes when the
    // batch is sent, not in setPreset().
    QVERIFY(fireAiTimer());
    QVERIFY(core->state().outputs[1].ptzMovingMap.isEmpty());
    QCOMPARE(later->count(), 0);
    // Waiting for the poller first gives a request sent by mistake time to show up in the count.
    QVERIFY(DispatchRig::waitUntilIdle(core->state().containerItemList[1].checkCamAliveThread));
    QCOMPARE(rig->camera()->requestCount(), 0);
}

QTEST_GUILESS_MAIN(DispatchAiFrontFaceTest)
#include "tst_dispatch_aifrontface.moc"
