// The camera poller CheckCamAliveThread against the fake camera, with the
// main-window stand-in of fakes/ answering its state reports as the main
// window does (noResponseTimerStart() after each one), also while the camera
// refuses the account or presents another certificate. Times are shortened
// through the poller's test seam.
#include "CameraTestSupport.h"
#include "FakeCamera.h"
#include "FakeCameraCertificate.h"
#include "FakeMicServer.h"
#include "MainWindowStandIn.h"
#include "TestCertificate.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"
#include "camera/CheckCamAliveThread.h"
#include "net/CertificatePinStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace CameraTestSupport;

namespace {

// Unsigned in the device record, but the poller takes and reports the id as int, hence the
// int(kDid) casts in the calls and expected values below.
constexpr quint32 kDid = 21;
const QString kAccount = QStringLiteral("admin");
const QString kPassword = QStringLiteral("secret");
const QString kAddress = QStringLiteral("127.0.0.1");

// Long enough that no tick falls into a test that does not want one.
constexpr int kNoTickMs = 60000;

// The flags of the record are the strings "true" and "false", not bools. Address and account match
// what init() sets up, so a poller given this record is accepted unless a test changes the fake.
PTZDevice linkedDevice()
{
    PTZDevice record = device(kDid, kAccount, kPassword, kAddress);
    record.linkState = QStringLiteral("true");
    record.remoteControl = QStringLiteral("false");
    return record;
}

// Counts timers that exist, running or not. A timer owned by a child object of the poller is left
// out, because the search stops at direct children.
int timersNamed(const QObject &poller, const QString &name)
{
    // Timers waiting for their deferred deletion are gone first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int count = 0;
    const QList<QTimer *> timers = poller.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    for (QTimer *timer : timers) {
        if (timer->objectName() == name)
            ++count;
    }
    return count;
}

// Matches by prefix, since the expected texts stop before whatever follows "&_=" in a request, or
// earlier still.
int countQuery(const QList<FakeCameraRequest> &requests, const QByteArray &query)
{
    int count = 0;
    for (const FakeCameraRequest &request : requests) {
        if (request.query.startsWith(query))
            ++count;
    }
    return count;
}

// Detection and the liveness tick ask the same question. They differ in what follows the final
// "_=": something for a detection, nothing for a tick. The two predicates below rest on that.
const QByteArray kDeviceInfo("GetString=sys_name&real_ipv4&net_mac&sys_fw_version&ndi_camera_id&_=");

// The size check keeps the bare query out, so no request counts as both kinds: "...&_=1" is device
// information, "...&_=" is authentication.
bool isDeviceInfo(const FakeCameraRequest &request)
{
    return request.query.startsWith(kDeviceInfo) && request.query.size() > kDeviceInfo.size();
}

bool isAuthentication(const FakeCameraRequest &request)
{
    return request.query == kDeviceInfo;
}

int countWhere(const QList<FakeCameraRequest> &requests, bool (*test)(const FakeCameraRequest &))
{
    int count = 0;
    for (const FakeCameraRequest &request : requests)
        count += test(request) ? 1 : 0;
    return count;
}

} // namespace

class CameraPollerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deviceInfoAtOnceThenAuthenticationEveryTick();
    void healthyCameraIsReportedOnline();
    void silentCameraIsReportedOnce();
    void cameraThatNeverAnsweredIsNotReported_data();
    void cameraThatNeverAnsweredIsNotReported();
    void secondRunMakesNoSecondTimer();
    void stopRunCyclesKeepOneTimerOfEachKind();
    void stoppedPollerStillRelaysLateResult();
    void usbCameraIsNotPolled();
    void reconfiguredToUsbKeepsOldLinks();
    void commandsGoToControlLink();
    void relaysControlLinkReports();
    void maxModeReportCarriesDualLens_data();
    void maxModeReportCarriesDualLens();
    void webUrl();
    void refusedAccountIsAskedSlowly();
    void changedCertificateIsReportedAndAskedSlowly();

private:
    // The caller owns the result, which is configured but not yet running: a test can attach its
    // spies before it calls run().
    CheckCamAliveThread *makePoller(int checkMs, int noResponseMs);

    FakeCamera *fake = nullptr;
    MainWindowStandIn *standIn = nullptr;
};

void CameraPollerTest::init()
{
    // The test object is the parent, but it outlives the single test; cleanup() deletes the fake
    // so that the next test gets a fresh one.
    fake = new FakeCamera(FakeCamera::CgiBin, this);
    fake->setCredentials(kAccount, kPassword);
    QVERIFY(fake->listenHttp());
    // A refused connection makes the link try the other scheme: both point
    // at the fake.
    CameraEndpoint::setPortOverride(fake->httpPort(), fake->httpPort());
    standIn = new MainWindowStandIn(this);
    standIn->setDevices({linkedDevice()});
}

void CameraPollerTest::cleanup()
{
    // The override is set through a static call and outlives the fake, so it is removed here. That
    // also covers the test that replaces it with ports of its own.
    CameraEndpoint::clearPortOverride();
    delete standIn;
    standIn = nullptr;
    delete fake;
    fake = nullptr;
}

CheckCamAliveThread *CameraPollerTest::makePoller(int checkMs, int noResponseMs)
{
    // No parent, so the QScopedPointer in the test is the sole owner.
    auto *poller = new CheckCamAliveThread(nullptr);
    poller->setPollTimes(checkMs, noResponseMs);
    poller->initThreadInfo(kAddress, int(kDid), linkedDevice(), 0);
    // As the main window connects it: queued.
    connect(poller, &CheckCamAliveThread::updateCameraState, standIn, &MainWindowStandIn::handleCameraAlive,
            Qt::QueuedConnection);
    standIn->setCameraPoller(int(kDid), poller);
    return poller;
}

void CameraPollerTest::deviceInfoAtOnceThenAuthenticationEveryTick()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    poller->run();
    // No tick comes for a minute: the device information is asked at once.
    QTRY_VERIFY(fake->requestCount() >= 1);
    QVERIFY(isDeviceInfo(fake->requests().first()));
    QTRY_COMPARE(standIn->count(QStringLiteral("handleCameraAlive")), 1);
    QVERIFY(standIn->records().last().args.at(0).toBool());

    // Short ticks: each asks for authentication.
    fake->clearRequests();
    // New times are followed by a second run(), which also detects again. That is why the ticks
    // are counted with isAuthentication and not by the total number of requests.
    poller->setPollTimes(30, kNoTickMs);
    poller->run();
    QTRY_VERIFY(countWhere(fake->requests(), isAuthentication) >= 3);
    // The total includes the report of the first phase, so three more have to arrive.
    QVERIFY(standIn->waitFor(QStringLiteral("handleCameraAlive"), 4));
}

void CameraPollerTest::healthyCameraIsReportedOnline()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    QSignalSpy info(poller.data(), &CheckCamAliveThread::emitCameraInfo);
    QSignalSpy state(poller.data(), &CheckCamAliveThread::updateCameraState);
    poller->run();
    QTRY_COMPARE(state.count(), 1);
    // Checked without waiting: the camera information must have been emitted by the time the state
    // report is seen.
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.first(), (QList<QVariant>{int(JN_MODEL), int(kDid), kAddress, fake->modelName(), fake->mac()}));
    QCOMPARE(state.first(), (QList<QVariant>{int(kDid), true, false, false}));
    // The control link has taken the recognised dialect.
    QCOMPARE(poller->controlLink()->currentModelType(), int(JN_MODEL));
    QVERIFY(poller->controlLink()->isControlAllowed());
}

void CameraPollerTest::silentCameraIsReportedOnce()
{
    // Ten ticks of 40 ms fit into this time, so an answering camera has its timer restarted long
    // before it runs out.
    constexpr int kNoResponseMs = 400;
    QScopedPointer<CheckCamAliveThread> poller(makePoller(40, kNoResponseMs));
    QList<qint64> timeoutsAt;
    QList<QList<QVariant>> timeouts;
    connect(poller.data(), &CheckCamAliveThread::updateCameraConnectTimeout, this,
            [&](QString ip, int did, int mode) {
                timeoutsAt.append(FakeMicServer::clockMs());
                timeouts.append({ip, did, mode});
            });
    poller->run();
    QVERIFY(standIn->waitFor(QStringLiteral("handleCameraAlive"), 3));

    // The camera falls silent.
    fake->setFailure(FakeCamera::Hang);
    // Drops anything recorded before the silence, so that the count of one below speaks of the
    // silence alone.
    timeoutsAt.clear();
    timeouts.clear();
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.size(), 1, 10000);
    QCOMPARE(timeouts.first(), (QList<QVariant>{kAddress, int(kDid), -1}));
    QVERIFY(poller->noResponse());
    // Counted from the last report the stand-in handled (and restarted the
    // timer with).
    const qint64 lastAlive = standIn->recordsNamed(QStringLiteral("handleCameraAlive")).last().atMs;
    // The one millisecond of slack is for rounding: two readings in whole milliseconds can show a
    // span of 400 ms as 399.
    QVERIFY2(timeoutsAt.first() - lastAlive >= kNoResponseMs - 1,
             QByteArray::number(timeoutsAt.first() - lastAlive).constData());
    // One report per silence.
    QTest::qWait(3 * kNoResponseMs);
    QCOMPARE(timeouts.size(), 1);

    // The camera returns: online again, and the flag is clear in the report.
    const int before = standIn->count(QStringLiteral("handleCameraAlive"));
    // The fake is made to answer before the connections are closed, so that the requests which
    // follow meet a working camera. Closing them ends the request left hanging by the silence.
    fake->setFailure(FakeCamera::NoFailure);
    fake->closeConnections();
    QVERIFY(standIn->waitFor(QStringLiteral("handleCameraAlive"), before + 1, 10000));
    const MainWindowStandIn::Record back = standIn->recordsNamed(QStringLiteral("handleCameraAlive")).last();
    QCOMPARE(back.args, (QVariantList{true, false, false}));
    QVERIFY(!poller->noResponse());
}

void CameraPollerTest::cameraThatNeverAnsweredIsNotReported_data()
{
    QTest::addColumn<bool>("refuse");
    // One row accepts the request and never answers, the other does not even accept the
    // connection. Neither may be taken for a camera that was online and went away.
    QTest::newRow("hangs") << false;
    QTest::newRow("refuses connections") << true;
}

void CameraPollerTest::cameraThatNeverAnsweredIsNotReported()
{
    QFETCH(bool, refuse);
    constexpr int kNoResponseMs = 150;
    // The failure is set before the poller exists, so not a single answer can slip through and
    // count as a first sign of life.
    if (refuse)
        fake->refuseHttp();
    else
        fake->setFailure(FakeCamera::Hang);
    QScopedPointer<CheckCamAliveThread> poller(makePoller(30, kNoResponseMs));
    QSignalSpy timeout(poller.data(), &CheckCamAliveThread::updateCameraConnectTimeout);
    QSignalSpy state(poller.data(), &CheckCamAliveThread::updateCameraState);
    QSignalSpy info(poller.data(), &CheckCamAliveThread::emitCameraInfo);
    poller->run();
    // With refused connections no request ever reaches the fake's log, so there is nothing to wait
    // for in that row.
    if (!refuse)
        QTRY_VERIFY(fake->requestCount() >= 1);
    // Four no-response periods, 600 ms: enough for a timeout to show up if the timer had been
    // started.
    QTest::qWait(4 * kNoResponseMs);
    QCOMPARE(timeout.count(), 0);
    QCOMPARE(state.count(), 0);
    QCOMPARE(info.count(), 0);
    QCOMPARE(timersNamed(*poller, QStringLiteral("noResponseTimer")), 1);
}

void CameraPollerTest::secondRunMakesNoSecondTimer()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    // The timer exists before the first run(), so run() has to reuse it rather than add its own.
    QCOMPARE(timersNamed(*poller, QStringLiteral("checkTimer")), 1);
    poller->run();
    QTRY_COMPARE(standIn->count(QStringLiteral("handleCameraAlive")), 1);
    // Any reply that arrives during a detection moves it on: let the
    // maximum-mode answer of the first pass come in first.
    QVERIFY(waitUntilIdle(*poller->loginLink()));
    fake->clearRequests();
    // Even with the dialect known, a second run() detects again.
    poller->run();
    QTRY_COMPARE(standIn->count(QStringLiteral("handleCameraAlive")), 2);
    // Once the link is idle, a request sent twice would already be in the log, which makes the
    // exact count of one below meaningful.
    QVERIFY(waitUntilIdle(*poller->loginLink()));
    QCOMPARE(countWhere(fake->requests(), isDeviceInfo), 1);
    QCOMPARE(timersNamed(*poller, QStringLiteral("checkTimer")), 1);
    QCOMPARE(timersNamed(*poller, QStringLiteral("noResponseTimer")), 1);
}

// Stopping removes both timers and the next run() has to bring them back, one of each. Three
// cycles would show timers that pile up.
void CameraPollerTest::stopRunCyclesKeepOneTimerOfEachKind()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(30, kNoTickMs));
    for (int cycle = 0; cycle < 3; ++cycle) {
        poller->run();
        // Called twice in a row, as happens when two state reports are handled one after the
        // other: the second call must restart the timer, not add another.
        poller->noResponseTimerStart();
        poller->noResponseTimerStart();
        QCOMPARE(timersNamed(*poller, QStringLiteral("checkTimer")), 1);
        QCOMPARE(timersNamed(*poller, QStringLiteral("noResponseTimer")), 1);
        // Waits for a real tick, so that the stop below hits a poller in full operation.
        QTRY_VERIFY(countWhere(fake->requests(), isAuthentication) >= 1);
        poller->stopCheckAlive();
        QCOMPARE(timersNamed(*poller, QStringLiteral("checkTimer")), 0);
        QCOMPARE(timersNamed(*poller, QStringLiteral("noResponseTimer")), 0);
        // Stopped: no more ticks.
        QVERIFY(waitUntilIdle(*poller->loginLink()));
        fake->clearRequests();
        // Five tick periods of 30 ms.
        QTest::qWait(150);
        QCOMPARE(countWhere(fake->requests(), isAuthentication), 0);
    }
    // The main window's restart after a late report makes the one timer again.
    poller->noResponseTimerStart();
    QCOMPARE(timersNamed(*poller, QStringLiteral("noResponseTimer")), 1);
    QCOMPARE(timersNamed(*poller, QStringLiteral("checkTimer")), 0);
}

void CameraPollerTest::stoppedPollerStillRelaysLateResult()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    QSignalSpy state(poller.data(), &CheckCamAliveThread::updateCameraState);
    poller->run();
    // No event loop has run since run(), so the answer cannot have been handled yet. The report
    // expected below is therefore emitted by a poller that is already stopped.
    poller->stopCheckAlive();
    QTRY_COMPARE(state.count(), 1);
    QCOMPARE(state.first().at(1).toBool(), true);
}

void CameraPollerTest::usbCameraIsNotPolled()
{
    // Without makePoller(), as no report is expected and the first configuration has to be the USB
    // one: links made by an earlier IP configuration would stay.
    CheckCamAliveThread poller(nullptr);
    poller.initThreadInfo(kAddress, int(kDid), linkedDevice(), CheckCamAliveThread::kUsbConnectType);
    QVERIFY(!poller.loginLink());
    QVERIFY(!poller.controlLink());
    poller.run();
    // Both links are null at this point, so every command from here to queryPtzMoving() has to do
    // nothing instead of using them.
    poller.setPreset(3);
    poller.getPtz();
    poller.setHumanTracking(2);
    poller.getSmartShot();
    poller.centerCharacter();
    poller.queryPtzMoving();
    QTest::qWait(100);
    // The address and the port override still lead to the fake, so a request sent by mistake would
    // be counted here.
    QCOMPARE(fake->requestCount(), 0);
    // The check timer is created for a USB camera as well; run() just leaves it stopped.
    QVERIFY(!poller.findChild<QTimer *>(QStringLiteral("checkTimer"))->isActive());
    QCOMPARE(poller.getWebURL(), QUrl(QStringLiteral("http://127.0.0.1")));
}

void CameraPollerTest::reconfiguredToUsbKeepsOldLinks()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    CgiLinkItem *login = poller->loginLink();
    CgiLinkItem *control = poller->controlLink();
    // A change to USB leaves the existing links in place. The run() below must therefore decide by
    // the connection type, since testing the links for null would still poll.
    poller->initThreadInfo(kAddress, int(kDid), linkedDevice(), CheckCamAliveThread::kUsbConnectType);
    QCOMPARE(poller->loginLink(), login);
    QCOMPARE(poller->controlLink(), control);
    poller->run();
    QTest::qWait(100);
    QCOMPARE(fake->requestCount(), 0);

    // Configured again for IP: both links are new.
    poller->initThreadInfo(kAddress, int(kDid), linkedDevice(), 0);
    QVERIFY(poller->loginLink() != login);
    QVERIFY(poller->controlLink() != control);
}

void CameraPollerTest::commandsGoToControlLink()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    // Before the dialect is known the control link sends nothing.
    poller->setPreset(5);
    QVERIFY(neverSent(*poller->controlLink()));

    poller->run();
    QTRY_COMPARE(standIn->count(QStringLiteral("handleCameraAlive")), 1);
    QVERIFY(waitUntilIdle(*poller->loginLink()));
    // With the tick a minute away and the login link idle, whatever arrives after this comes from
    // the command under test, so exact counts are possible.
    fake->clearRequests();
    poller->setPreset(5);
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(fake->requests().first().query.startsWith("ActPreset=0,5&_="));
    // Human tracking: the switch, then the mode after its answer.
    fake->clearRequests();
    poller->setHumanTracking(3);
    QTRY_COMPARE(fake->requestCount(), 2);
    // The positions in the log check the order: switching tracking on has to reach the camera
    // before the mode does.
    QVERIFY(fake->requests().at(0).query.startsWith("Set=trk_tracking_on,3,1&_="));
    QVERIFY(fake->requests().at(1).query.startsWith("Set=trk_mode,3,3&_="));
    // Waiting for idle before counting again shows that no third request follows the pair.
    QVERIFY(waitUntilIdle(*poller->controlLink()));
    QCOMPARE(fake->requestCount(), 2);
}

void CameraPollerTest::relaysControlLinkReports()
{
    PTZDevice record = linkedDevice();
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    poller->run();
    QTRY_COMPARE(standIn->count(QStringLiteral("handleCameraAlive")), 1);

    fake->setValue("ptz_p", "10");
    fake->setValue("ptz_t", "-20");
    fake->setValue("ptz_z", "30");
    fake->setValue("trk_smart_shot", "1");
    // Makes the fake report movement for one poll, which the first queryPtzMoving() uses up.
    fake->setMovingPolls(1);
    QSignalSpy ptz(poller.data(), &CheckCamAliveThread::emitPtzInfo);
    QSignalSpy smart(poller.data(), &CheckCamAliveThread::emitSmartShot);
    QSignalSpy moving(poller.data(), &CheckCamAliveThread::emitPtzMoving);
    poller->getPtz();
    poller->getSmartShot();
    poller->queryPtzMoving();
    QTRY_COMPARE(ptz.count(), 1);
    QTRY_COMPARE(smart.count(), 1);
    QTRY_COMPARE(moving.count(), 1);
    // The link reports three numbers; the poller adds the device id and the address, so that a
    // receiver serving several cameras can tell them apart.
    QCOMPARE(ptz.first(), (QList<QVariant>{10, -20, 30, int(record.did), record.cameraIP}));
    QCOMPARE(smart.first(), (QList<QVariant>{int(kDid), 1}));
    QCOMPARE(moving.first(), (QList<QVariant>{int(kDid), true}));

    // The centre chain through the poller: no moving report while it runs.
    fake->setDetectZones({QRect(900, 400, 150, 300)});
    poller->centerCharacter();
    QTRY_COMPARE(countQuery(fake->requests(), "SetString=MoveToClickPosition,[975,520]"), 1);
    poller->queryPtzMoving();
    // The log is not cleared in between, so two means one further move. The query falls between
    // the two moves, and the moving count stays at the one report from before.
    QTRY_COMPARE(countQuery(fake->requests(), "SetString=MoveToClickPosition,[975,520]"), 2);
    QCOMPARE(moving.count(), 1);
}

void CameraPollerTest::maxModeReportCarriesDualLens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("maxMode");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<bool>("dualLens");
    // The rows fix two rules: modes 4, 5 and 6 are reported but 3 is not, and the dual lens flag
    // follows the model name, ignoring case and text after it ("jn635 x" counts as JN635).
    QTest::newRow("JN635, mode 5") << "JN635" << QByteArray("5") << true << true;
    QTest::newRow("jn635 x, mode 4") << "jn635 x" << QByteArray("4") << true << true;
    QTest::newRow("JN625, mode 6") << "JN625" << QByteArray("6") << true << false;
    // Nothing is reported here, so the last column is not compared.
    QTest::newRow("JN635, mode 3") << "JN635" << QByteArray("3") << false << false;
}

void CameraPollerTest::maxModeReportCarriesDualLens()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, maxMode);
    QFETCH(bool, reported);
    QFETCH(bool, dualLens);
    // Name and mode are set before run(), because the detection it starts asks for both.
    fake->setModelName(name);
    fake->setValue("trk_mode", maxMode);
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    QSignalSpy spy(poller.data(), &CheckCamAliveThread::emitHumanTrackingMaxModeInfo);
    poller->run();
    // The row without a report has no signal to wait for. The test waits for the question and then
    // for an idle link, after which a missing report is a result and not just a late one.
    QTRY_COMPARE(countQuery(fake->requests(), "Get=trk_mode,0"), 1);
    QVERIFY(waitUntilIdle(*poller->loginLink()));
    QCOMPARE(spy.count(), reported ? 1 : 0);
    if (reported)
        QCOMPARE(spy.first(), (QList<QVariant>{int(kDid), maxMode.toInt(), dualLens}));
}

void CameraPollerTest::webUrl()
{
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kNoTickMs, kNoTickMs));
    QCOMPARE(poller->getWebURL(), QUrl(QStringLiteral("http://127.0.0.1")));
    poller->run();
    QTRY_COMPARE(standIn->count(QStringLiteral("handleCameraAlive")), 1);
    // The address is the same before and after detection and carries no port, although the
    // requests themselves go to the overridden one.
    QCOMPARE(poller->getWebURL(), QUrl(QStringLiteral("http://127.0.0.1")));
}

void CameraPollerTest::refusedAccountIsAskedSlowly()
{
    constexpr int kTickMs = 50;
    constexpr int kRefusedMs = 800;
    // The fake now expects a password other than the one in linkedDevice(), so the poller's
    // account is refused from the first request on.
    fake->setCredentials(kAccount, QStringLiteral("another password"));
    QScopedPointer<CheckCamAliveThread> poller(makePoller(kTickMs, 10000));
    poller->setRefusedRetryTime(kRefusedMs);
    poller->run();
    QVERIFY(standIn->waitFor(QStringLiteral("handleCameraAlive"), 1));
    QVERIFY(!standIn->records().last().args.at(0).toBool());
    QVERIFY(poller->isRefused());
    QCOMPARE(poller->currentCheckInterval(), kRefusedMs);

    // Two more questions take at least two slow periods (timers never fire
    // early), not two short ticks: the account is not worn out by retries.
    const int asked = fake->requestCount();
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(fake->requestCount() >= asked + 2, 10000);
    // At least 1400 ms are asked for instead of 1600, since the slow period may have begun shortly
    // before the clock was started. Two short ticks would take about 100 ms.
    QVERIFY2(clock.elapsed() >= 2 * kRefusedMs - 200, QByteArray::number(clock.elapsed()).constData());
    // The refusal is no silence: the camera is not reported gone meanwhile.
    QVERIFY(poller->isNoResponseTimerActive());

    // The account is edited: asked at once, and the short tick is back.
    fake->setCredentials(kAccount, kPassword);
    const int before = standIn->count(QStringLiteral("handleCameraAlive"));
    poller->initThreadInfo(kAddress, int(kDid), linkedDevice(), 0);
    poller->run();
    QVERIFY(standIn->waitFor(QStringLiteral("handleCameraAlive"), before + 1, 3000));
    QVERIFY(standIn->records().last().args.at(0).toBool());
    QVERIFY(!poller->isRefused());
    QCOMPARE(poller->currentCheckInterval(), kTickMs);
}

void CameraPollerTest::changedCertificateIsReportedAndAskedSlowly()
{
    // A camera over https whose certificate is not the one first trusted.
    FakeCamera secure(FakeCamera::CgiBin);
    secure.setCredentials(kAccount, kPassword);
    QVERIFY(secure.listenHttps(FakeCameraCertificate::generate(QStringLiteral("replaced camera"))));
    // Plain http leads to the fake, which refuses it, and https to the secure camera, so an answer
    // can come over https alone.
    CameraEndpoint::setPortOverride(fake->httpPort(), secure.httpsPort());
    fake->refuseHttp();
    const TestCertificate first = TestCertificate::create();
    // Pins are kept per address and port, outside the store object, and the port may have been
    // used before. Without forgetting it first, verify() could meet an old pin and not return
    // FirstUse.
    CertificatePinStore().forget(kAddress, secure.httpsPort());
    // This pins the certificate of "first" for the port. The secure camera presents another one,
    // so its connections are refused.
    QCOMPARE(CertificatePinStore().verify(kAddress, secure.httpsPort(), first.certificate), CertificatePinStore::FirstUse);

    constexpr int kRefusedMs = 800;
    QScopedPointer<CheckCamAliveThread> poller(makePoller(50, 10000));
    poller->setRefusedRetryTime(kRefusedMs);
    QSignalSpy refused(poller.data(), &CheckCamAliveThread::updateCameraCertificateRefused);
    QElapsedTimer sinceFirst;
    // Starts the clock at the first refusal; isValid() is false until then, so later refusals do
    // not restart it.
    connect(poller.data(), &CheckCamAliveThread::updateCameraCertificateRefused, this, [&sinceFirst] {
        if (!sinceFirst.isValid())
            sinceFirst.start();
    });
    poller->run();
    QTRY_VERIFY_WITH_TIMEOUT(refused.count() >= 1, 10000);
    QCOMPARE(refused.first(), (QList<QVariant>{kAddress, int(kDid)}));
    QVERIFY(poller->isCertificateRefused());
    QCOMPARE(poller->currentCheckInterval(), kRefusedMs);
    // Nothing reached the camera (no account was sent), no state report,
    // and the camera is not reported gone: it answered, with another
    // certificate.
    QCOMPARE(secure.requestCount(), 0);
    QCOMPARE(standIn->count(QStringLiteral("handleCameraAlive")), 0);
    // The timer is started by the answer to a state report, and there was none. With a refused
    // account there is a report, so there the timer runs.
    QVERIFY(!poller->isNoResponseTimerActive());
    // A detection asks each https dialect once (each refused): five
    // refusals span at least two detections, a slow period apart.
    QTRY_VERIFY_WITH_TIMEOUT(refused.count() >= 5, 10000);
    // 700 ms at least: one slow period of 800 ms less some slack.
    QVERIFY2(sinceFirst.elapsed() >= kRefusedMs - 100, QByteArray::number(sinceFirst.elapsed()).constData());
    // The pin would otherwise outlast the test and meet whatever listens on that port later.
    CertificatePinStore().forget(kAddress, secure.httpsPort());
}

// Runs the tests under a QCoreApplication, so no display is needed. The class is defined in this
// source file, hence the moc output included after it.
QTEST_GUILESS_MAIN(CameraPollerTest)
#include "tst_camera_poller.moc"
