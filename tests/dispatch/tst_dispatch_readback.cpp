// The network camera preset call and the PTZ read-back against the fake
// camera, through real camera pollers: the preset command of the dialect,
// readings until the position holds, then human tracking or centring; the
// same-preset suppressions; groups sharing one camera address; and the
// requests that get nothing. The 300 ms follow-ups are run by the test, in
// order; the readings arrive from the camera, queued, as in the program.
#include "DispatchRig.h"
#include "FakeCamera.h"
#include "ManualFollowUps.h"
#include "MicLogCapture.h"
#include "RecordingHost.h"
#include "camera/CheckCamAliveThread.h"
#include "dispatch/DispatchCore.h"
#include "EventLoopWait.h"

#include <QTest>

namespace {

const QString kCameraIp = QStringLiteral("127.0.0.1");
constexpr int kFirst = 21;
constexpr int kSecond = 22;

// Builds one of two groups that share a camera address but differ in id and account. The channel
// strings match the presets the tests request, because a request's tracking mode is read from its
// channel's string.
PTZDevice trackingGroup(int did)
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
    d.modePage = QStringLiteral("0");
    d.supportTracking = QStringLiteral("1");
    d.supportTrackingMode = QStringLiteral("1");
    // Gives each channel a neutral string first; the two used by the tests are then overwritten.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        d.setChannel(n, QStringLiteral("0#0"));
    d.setChannel(1, QStringLiteral("3#0")); // channel 0: preset 2, no tracking
    d.setChannel(3, QStringLiteral("6#2")); // channel 2: preset 5, Zone
    return d;
}

int countQuery(const FakeCamera *camera, const QByteArray &prefix)
{
    int count = 0;
    for (const FakeCameraRequest &request : camera->requests())
        count += request.query.startsWith(prefix) ? 1 : 0;
    return count;
}

} // namespace

// Each test starts from new slots, where no preset is stored. setPreset() sends the command and
// may arm a read-back; readOnce() runs that follow-up and lets the camera's reading reach
// handlePtzInfo(), which either arms the next one or finishes the cycle. Stepping this way makes
// the number of readings exact.
class DispatchReadBackTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void trackingModeAfterFourthReading();
    void centreCharacter_data();
    void centreCharacter();
    void groupsOnOneCameraShareThePreset();
    void returnToPresetZeroArmsNothing();
    void requestsThatGetNothing_data();
    void requestsThatGetNothing();
    void readingThatNeverArrivesEndsTheCycle();
    void changedReadingRearms();

private:
    // Runs the pending read-back follow-up and waits for the reading it
    // asked for; false when no follow-up was pending or no reading came.
    bool readOnce();

    DispatchRig *rig = nullptr;
    RecordingHost *host = nullptr;
    ManualFollowUps *later = nullptr;
    DispatchCore *core = nullptr;
    QObject *receiver = nullptr;
    CheckCamAliveThread *pollerFirst = nullptr;
    CheckCamAliveThread *pollerSecond = nullptr;
    // Readings delivered through the queued connection; those a test passes to handlePtzInfo() by
    // hand are not counted.
    int readings = 0;
};

void DispatchReadBackTest::init()
{
    rig = new DispatchRig(this);
    const QList<PTZDevice> groups{trackingGroup(kFirst), trackingGroup(kSecond)};
    rig->setDevices(groups);
    QVERIFY(rig->camera());
    // The fake camera stands at one fixed position, so successive readings are equal unless a test
    // feeds in others.
    rig->camera()->setValue("ptz_p", "100");
    rig->camera()->setValue("ptz_t", "50");
    rig->camera()->setValue("ptz_z", "10");
    pollerFirst = rig->startPoller(groups.at(0));
    pollerSecond = rig->startPoller(groups.at(1));
    QVERIFY(pollerFirst && pollerSecond);

    host = new RecordingHost;
    later = new ManualFollowUps;
    core = new DispatchCore(*host, *later);
    host->setState(&core->state());
    // No output timers are created, as the tests here fire none; what is pending lies in the
    // follow-up list.
    core->state().initSlots();
    core->state().deviceList = groups;
    // Slots and groups pair up by index, so these have to follow the order of the group list.
    core->state().containerItemList[0].checkCamAliveThread = pollerFirst;
    core->state().containerItemList[1].checkCamAliveThread = pollerSecond;
    // A camera not reported online has its requests refused, as requestsThatGetNothing() shows.
    host->online.report(kFirst, 1);
    host->online.report(kSecond, 1);

    // As the window links them: queued.
    receiver = new QObject(this);
    readings = 0;
    for (CheckCamAliveThread *poller : {pollerFirst, pollerSecond}) {
        // The counter rises in the same event that hands the reading to the core, so when
        // readOnce() returns true the core has already armed the next follow-up or ended the
        // cycle.
        connect(
            poller, &CheckCamAliveThread::emitPtzInfo, receiver,
            [this](int pan, int tilt, int zoom, int did, QString ip) {
                ++readings;
                core->handlePtzInfo(pan, tilt, zoom, did, ip);
            },
            Qt::QueuedConnection);
    }
    // Whatever the pollers asked while starting is forgotten, which lets tests compare exact
    // request counts.
    rig->camera()->clearRequests();
    MicLogCapture::instance();
}

void DispatchReadBackTest::cleanup()
{
    // Deleting the receiver first drops readings still queued, which would otherwise call into a
    // deleted core. The core goes before the objects it refers to, and the rig last, since its
    // pollers are still named in the core's slots.
    delete receiver;
    receiver = nullptr;
    delete core;
    core = nullptr;
    delete later;
    later = nullptr;
    delete host;
    host = nullptr;
    delete rig;
    rig = nullptr;
}

bool DispatchReadBackTest::readOnce()
{
    // Taken before the follow-up runs; success means exactly one new reading within 5 seconds, for
    // instance from 3 to 4.
    const int before = readings;
    if (!later->runNext())
        return false;
    return EventLoopWait::until([&]() { return readings == before + 1; }, 5000);
}

void DispatchReadBackTest::trackingModeAfterFourthReading()
{
    core->state().consoleLogEnabled = true;
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,5&"), 1);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("## callIpCameraPreset .. PRESET .. deviceId=21, cameraIp=127.0.0.1, presetValue=5")));
    QCOMPARE(host->console.size(), 1);
    QVERIFY(host->console.first().endsWith(
        QStringLiteral("] [Group Room 21 VC-A71P+Shure MXA910] Channel 3 trigger preset 5 and human tracking "
                       "mode 'Zone'.")));
    // Mode 2 of channel 2 is what makes a read-back necessary: tracking may start only once the
    // camera holds its position.
    QCOMPARE(later->delays(), QList<int>{300});

    // (100, 50, 10) four times: a change against -1, then three unchanged.
    for (int reading = 1; reading <= 4; ++reading) {
        QVERIFY2(readOnce(), qPrintable(QStringLiteral("reading %1").arg(reading)));
        // Readings one to three each arm exactly one more follow-up, and the fourth arms none, so
        // the loop would fail on a cycle that is too short or too long.
        QCOMPARE(later->count(), reading < 4 ? 1 : 0);
        if (reading < 4)
            QCOMPARE(countQuery(rig->camera(), "Set=trk_"), 0);
    }
    // The last number is the tracking mode, the 2 of "6#2"; the command goes out only after the
    // position has held.
    QTRY_COMPARE(countQuery(rig->camera(), "Set=trk_mode,3,2&"), 1);
    QCOMPARE(core->state().containerItemList[0].humanTrackingMode, 2);
    // A network camera is reached through its poller, so no call into the window is recorded.
    QVERIFY(host->calls.isEmpty());

    // The same preset again: nothing goes out.
    QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
    // Cleared only once the poller is idle, or a late request from the first half would be counted
    // in the second.
    rig->camera()->clearRequests();
    host->console.clear();
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral(
        "callIpCameraPreset .. deviceId=21 trigger the same preset=5 but human tracking is on=2")));
    QCOMPARE(host->console.size(), 1);
    QVERIFY(host->console.first().endsWith(
        QStringLiteral("Channel 3 trigger the same preset 5 and human tracking mode 'Zone'.")));
    // A suppressed repeat arms no read-back either, since the camera does not move.
    QCOMPARE(later->count(), 0);
    QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
    QCOMPARE(rig->camera()->requestCount(), 0);
}

void DispatchReadBackTest::centreCharacter_data()
{
    QTest::addColumn<bool>("centre");
    QTest::newRow("option on") << true;
    QTest::newRow("option off") << false;
}

void DispatchReadBackTest::centreCharacter()
{
    QFETCH(bool, centre);
    core->state().virtualCamCenterCharacter = centre;
    core->state().consoleLogEnabled = true;
    // Gives the detection query a figure to report. It is set in both rows, so the option alone
    // makes the difference.
    rig->camera()->setDetectZones({QRect(900, 400, 150, 300)});
    // Channel 0 has mode 0, which leaves centring as the only possible reason for a read-back.
    core->setPreset(kFirst, QString(), kCameraIp, 0, 2);
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,2&"), 1);
    if (centre) {
        for (int reading = 1; reading <= 4; ++reading)
            QVERIFY(readOnce());
        // At least one, because the test does not fix how often the camera is asked for
        // detections.
        QTRY_VERIFY(countQuery(rig->camera(), "Get=trk_detect_num") >= 1);
    } else {
        QCOMPARE(later->count(), 0); // mode 0 and no centring: no read-back
    }
    QCOMPARE(core->state().containerItemList[0].humanTrackingMode, 0);

    // The same preset again.
    QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
    rig->camera()->clearRequests();
    host->console.clear();
    // With mode 0 a repeat is held back only while centring is on; with the option off, the same
    // preset is sent again.
    core->setPreset(kFirst, QString(), kCameraIp, 0, 2);
    const QString line =
        QStringLiteral("callIpCameraPreset .. deviceId=21 trigger the same preset=2 but center character is on");
    if (centre) {
        QVERIFY(MicLogCapture::instance().contains(line));
        QCOMPARE(host->console.size(), 1);
        QVERIFY(host->console.first().endsWith(
            QStringLiteral("Channel 1 trigger the same preset 2 and center character is on.")));
        QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
        // Counts preset commands only, so other queries to the camera do not fail the check.
        QCOMPARE(countQuery(rig->camera(), "ActPreset="), 0);
    } else {
        QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,2&"), 1);
        QVERIFY(host->console.first().endsWith(
            QStringLiteral("Channel 1 trigger preset 2 and human tracking mode 'Off'.")));
    }
}

void DispatchReadBackTest::groupsOnOneCameraShareThePreset()
{
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    for (int reading = 1; reading <= 4; ++reading)
        QVERIFY(readOnce());
    QTRY_COMPARE(countQuery(rig->camera(), "Set=trk_mode,3,2&"), 1);
    const ContainerItem &first = core->state().containerItemList[0];
    const ContainerItem &second = core->state().containerItemList[1];
    // Group 22 asked for nothing, yet its slot takes over channel and preset, because both groups
    // use the same camera address. The tracking mode stays with the group that made the request.
    QCOMPARE(second.channelId, 2);
    QCOMPARE(second.presetValue, 5);
    QCOMPARE(first.humanTrackingMode, 2);
    QCOMPARE(second.humanTrackingMode, 0);

    // The second group's own mode is 0: its request is not a repeat.
    QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
    rig->camera()->clearRequests();
    // The stored preset 5 matches, but the slot's mode 0 differs from the channel's mode 2, so the
    // command goes out and a read-back is armed.
    core->setPreset(kSecond, QString(), kCameraIp, 2, 5);
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,5&"), 1);
    QCOMPARE(later->count(), 1);
    // The first group repeats: suppressed, its own mode still equals.
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    // Still the second group's follow-up; the suppressed request added none.
    QCOMPARE(later->count(), 1);
    QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
    QCOMPARE(countQuery(rig->camera(), "ActPreset="), 1);
}

void DispatchReadBackTest::returnToPresetZeroArmsNothing()
{
    core->state().consoleLogEnabled = true;
    // Both values are set beforehand to tell them apart afterwards: the return clears the flag but
    // leaves the tracking mode at 2.
    core->state().containerItemList[0].moveDefaultEnabled = true;
    core->state().containerItemList[0].humanTrackingMode = 2;
    core->setPreset(kFirst, QString(), kCameraIp, -1, 0);
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,0&"), 1);
    QCOMPARE(later->count(), 0);
    QVERIFY(host->console.isEmpty()); // no console line for channel -1
    // The return is written to the slots of both groups on this camera, as with any shared preset.
    for (int i : {0, 1}) {
        QCOMPARE(core->state().containerItemList[i].channelId, -1);
        QCOMPARE(core->state().containerItemList[i].presetValue, 0);
    }
    QCOMPARE(core->state().containerItemList[0].humanTrackingMode, 2);
    QVERIFY(!core->state().containerItemList[0].moveDefaultEnabled);
}

void DispatchReadBackTest::requestsThatGetNothing_data()
{
    QTest::addColumn<QString>("cameraName");
    QTest::addColumn<QList<int>>("online");
    QTest::addColumn<QString>("message");
    QTest::newRow("no camera online") << "VC-A71P" << QList<int>{}
                                      << "#### callIpCameraPreset .. no online camera .. return .. deviceId=21";
    QTest::newRow("this camera offline") << "VC-A71P" << QList<int>{kSecond}
                                         << "#### callIpCameraPreset .. is not a online camera .. return .. "
                                            "deviceId=21";
    // The camera is online here, so the model name alone stops the request, and the empty message
    // means no log line is expected.
    QTest::newRow("model rated 0") << "FK400" << QList<int>{kFirst} << "";
}

void DispatchReadBackTest::requestsThatGetNothing()
{
    QFETCH(QString, cameraName);
    QFETCH(QList<int>, online);
    QFETCH(QString, message);
    // Changes only the core's own copy of the group; the poller was started from the original one.
    core->state().deviceList[0].cameraName = cameraName;
    host->online.clear();
    for (int did : online)
        host->online.report(did, 1);
    if (!message.isEmpty())
        QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
    // Set to show that a refused request does not use up the permission, unlike the return to
    // preset 0 above.
    core->state().containerItemList[0].moveDefaultEnabled = true;
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    QCOMPARE(later->count(), 0);
    // Still the -1 of a new slot: a refused preset must not be remembered, or a later valid
    // request could pass for a repeat.
    QCOMPARE(core->state().containerItemList[0].presetValue, -1);
    QVERIFY(core->state().containerItemList[0].moveDefaultEnabled);
    QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
    QCOMPARE(rig->camera()->requestCount(), 0);
}

void DispatchReadBackTest::readingThatNeverArrivesEndsTheCycle()
{
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    QTRY_COMPARE(countQuery(rig->camera(), "ActPreset=0,5&"), 1);
    // The preset exchange has to be finished before the camera is made to hang, so that the
    // failure hits the reading alone.
    QVERIFY(DispatchRig::waitUntilIdle(pollerFirst));
    rig->camera()->setFailure(FakeCamera::Hang);
    QVERIFY(later->runNext());
    // The camera records the query even though it does not answer, which proves the follow-up did
    // ask.
    QTRY_COMPARE(countQuery(rig->camera(), "Get=ptz_p,3&ptz_t,3&ptz_z,3"), 1);
    // The camera does not answer: nothing is left to run, no tracking.
    QCOMPARE(later->count(), 0);
    QCOMPARE(readings, 0);
    QCOMPARE(core->state().containerItemList[0].humanTrackingMode, 0);
    QCOMPARE(countQuery(rig->camera(), "Set=trk_"), 0);
}

void DispatchReadBackTest::changedReadingRearms()
{
    // Without a poller the armed read-back stops at its first step.
    core->state().containerItemList[0].checkCamAliveThread = nullptr;
    core->setPreset(kFirst, QString(), kCameraIp, 2, 5);
    // The preset is stored and a read-back armed even with no poller to carry the command.
    QCOMPARE(core->state().containerItemList[0].presetValue, 5);
    QCOMPARE(later->count(), 1);
    QVERIFY(later->runNext());
    QCOMPARE(later->count(), 0);

    // Readings fed by hand: a change after two equal ones re-arms to 2.
    ContainerItem &slot = core->state().containerItemList[0];
    // The first reading differs from the stored -1 values and sets the count to 2; the equal
    // second one lowers it to 1.
    core->handlePtzInfo(1, 1, 1, kFirst, kCameraIp);
    core->handlePtzInfo(1, 1, 1, kFirst, kCameraIp);
    QCOMPARE(slot.stableReadCount, 1);
    core->handlePtzInfo(2, 1, 1, kFirst, kCameraIp);
    // Only pan changed, from 1 to 2, and that is enough to start the count over.
    QCOMPARE(slot.stableReadCount, 2);
    // One follow-up for each of the three readings; none has been run, so they pile up.
    QCOMPARE(later->delays(), (QList<int>{300, 300, 300}));
    // A reading for a group that is gone is ignored.
    later->clear();
    // The address still belongs to a known camera, but the id 99 names no group, and that decides.
    core->handlePtzInfo(2, 1, 1, 99, kCameraIp);
    QCOMPARE(later->count(), 0);
}

QTEST_GUILESS_MAIN(DispatchReadBackTest)
#include "tst_dispatch_readback.moc"
