// Bounds of the camera links against the fake camera: an answer larger than
// the cap is cut off, held only up to the cap, logged once and handled as a
// failed reply, and the link goes on working; a camera that stops answering
// has at most one liveness request pending however many ticks pass.
#include "CameraTestSupport.h"
#include "FakeCamera.h"
#include "MicLogCapture.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"
#include "camera/CheckCamAliveThread.h"
#include "net/ReplySizeCap.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace CameraTestSupport;

namespace {

constexpr quint32 kDid = 31;
const QString kAccount = QStringLiteral("admin");
const QString kPassword = QStringLiteral("secret");
constexpr qint64 kHugeBytes = 200LL * 1024 * 1024;

// Resident memory of this process in KiB (VmRSS), -1 when unknown.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

const QByteArray kDeviceInfo("GetString=sys_name&real_ipv4&net_mac&sys_fw_version&ndi_camera_id&_=");

int authenticationRequests(const QList<FakeCameraRequest> &requests)
{
    int count = 0;
    for (const FakeCameraRequest &request : requests)
        count += request.query == kDeviceInfo ? 1 : 0;
    return count;
}

} // namespace

class CameraReplyBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oversizedAnswerIsCutAndLinkGoesOn_data();
    void oversizedAnswerIsCutAndLinkGoesOn();
    void silentCameraHasOneLivenessRequestPending();

private:
    FakeCamera *fake = nullptr;
};

void CameraReplyBoundsTest::init()
{
    fake = new FakeCamera(FakeCamera::CgiBin, this);
    fake->setCredentials(kAccount, kPassword);
    QVERIFY(fake->listenHttp());
    CameraEndpoint::setPortOverride(fake->httpPort(), fake->httpPort());
}

void CameraReplyBoundsTest::cleanup()
{
    CameraEndpoint::clearPortOverride();
    delete fake;
    fake = nullptr;
}

void CameraReplyBoundsTest::oversizedAnswerIsCutAndLinkGoesOn_data()
{
    QTest::addColumn<bool>("announceLength");
    QTest::newRow("Content-Length of 200 MB") << true;
    QTest::newRow("200 MB until the camera closes") << false;
}

void CameraReplyBoundsTest::oversizedAnswerIsCutAndLinkGoesOn()
{
    QFETCH(bool, announceLength);
    MicLogCapture capture;
    fake->setValue("ptz_p", "1200");
    fake->setValue("ptz_t", "-300");
    fake->setValue("ptz_z", "4000");
    // Only the pan/tilt/zoom query gets the huge answer (the failed reply
    // starts a detection whose requests are answered as usual).
    fake->setResponder([announceLength](const FakeCameraRequest &request, FakeCameraReply *reply) {
        if (!request.query.contains("ptz_p"))
            return false;
        *reply = FakeCameraReply::stream(kHugeBytes, announceLength);
        return true;
    });

    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword));
    link.setModelType(JN_MODEL, false);
    QSignalSpy ptz(&link, &CgiLinkItem::emitPtzInfo);
    const qint64 before = residentKiB();
    link.handleCgiCmd(kDid, CGI_GET_PTZ);
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(QStringLiteral("aborted")), 1, 20000);
    QVERIFY(waitUntilIdle(link));
    const qint64 after = residentKiB();
    QCOMPARE(ptz.count(), 0);
    QCOMPARE(capture.count(QStringLiteral("larger than %1 bytes").arg(ReplySizeCap::kDefaultCapBytes)), 1);
    // Held only up to the cap: far below the 200 MB sent.
    QVERIFY2(before > 0 && after - before < 16 * 1024,
             qPrintable(QStringLiteral("resident %1 KiB before, %2 KiB after").arg(before).arg(after)));

    // The next command of the link goes out and is answered as usual.
    fake->setResponder(nullptr);
    link.handleCgiCmd(kDid, CGI_GET_PTZ);
    QTRY_COMPARE(ptz.count(), 1);
    QCOMPARE(ptz.first(), (QList<QVariant>{1200, -300, 4000}));
}

void CameraReplyBoundsTest::silentCameraHasOneLivenessRequestPending()
{
    constexpr int kTickMs = 20;
    CheckCamAliveThread poller;
    poller.setPollTimes(kTickMs, 60000);
    PTZDevice record = device(kDid, kAccount, kPassword);
    record.linkState = QStringLiteral("true");
    poller.initThreadInfo(QStringLiteral("127.0.0.1"), int(kDid), record, 0);
    QSignalSpy state(&poller, &CheckCamAliveThread::updateCameraState);
    poller.run();
    QTRY_VERIFY(state.count() >= 1);
    QTRY_VERIFY(authenticationRequests(fake->requests()) >= 2); // ticks ask while it answers

    // The camera stops answering: many ticks pass, one request stays pending.
    fake->clearRequests();
    fake->setFailure(FakeCamera::Hang);
    QTest::qWait(25 * kTickMs);
    QCOMPARE(authenticationRequests(fake->requests()), 1);
    QCOMPARE(pendingReplies(*poller.loginLink()), 1);

    // Its connection closes: the pending request ends and the ticks ask again.
    fake->setFailure(FakeCamera::NoFailure);
    fake->closeConnections();
    QTRY_VERIFY(authenticationRequests(fake->requests()) >= 3);
}

QTEST_GUILESS_MAIN(CameraReplyBoundsTest)
#include "tst_camera_reply_bounds.moc"
