// Camera links that share one HTTP client and its keep-alive connections:
// each link keeps its own account and cookies, network error 99 resets the
// connections of that link only, and the bounds of a link (size cap, one
// liveness request pending) hold while other links use the same
// connections.
#include "CameraTestSupport.h"
#include "EventLoopWait.h"
#include "FakeCamera.h"
#include "MicLogCapture.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"
#include "net/HttpLinkAccess.h"
#include "net/ReplySizeCap.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>

using namespace CameraTestSupport;

namespace {

constexpr quint32 kDidA = 41;
constexpr quint32 kDidB = 42;
const QString kAccountA = QStringLiteral("groupA");
const QString kPasswordA = QStringLiteral("alpha");
const QString kAccountB = QStringLiteral("groupB");
const QString kPasswordB = QStringLiteral("bravo");

// The preset number a request recalls, -1 for other requests.
int presetOf(const FakeCameraRequest &request)
{
    for (const QByteArray &key : {QByteArray("ActPreset=0,"), QByteArray("cmd=load_preset:")}) {
        const int at = request.query.indexOf(key);
        if (at >= 0)
            return request.query.mid(at + key.size()).split('&').first().toInt();
    }
    return -1;
}

// Threads of this process (Linux), -1 when unknown.
int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

} // namespace

class CameraSharedAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accountsStayWithTheirLink_data();
    void accountsStayWithTheirLink();
    void refusedAccountLeavesNothingForOthers();
    void cookiesStayWithTheirLink();
    void error99ResetsOnlyThatLink();
    void boundsHoldOnSharedConnections();
    void manyLinksShareOneHttpThread();
    void requestBytesAsFromAManagerOfItsOwn();

private:
    FakeCamera *fake = nullptr;
};

void CameraSharedAccessTest::init()
{
    fake = new FakeCamera(FakeCamera::CgiBin, this);
    fake->setCredentials(kAccountB, kPasswordB);
    QVERIFY(fake->listenHttp());
    CameraEndpoint::setPortOverride(fake->httpPort(), fake->httpPort());
}

void CameraSharedAccessTest::cleanup()
{
    CameraEndpoint::clearPortOverride();
    delete fake;
    fake = nullptr;
}

void CameraSharedAccessTest::accountsStayWithTheirLink_data()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("cgi-bin") << int(JN_MODEL);
    QTest::newRow("storks") << int(HX_MODEL);
}

void CameraSharedAccessTest::accountsStayWithTheirLink()
{
    QFETCH(int, dialect);
    fake->setDialect(dialect == HX_MODEL ? FakeCamera::Storks : FakeCamera::CgiBin);
    // Both accounts are welcome; the camera tells them apart by the header.
    fake->setCheckAuthorization(false);
    CgiLinkItem linkA(CGI_SET_HUMAN_TRACKING, device(kDidA, kAccountA, kPasswordA));
    CgiLinkItem linkB(CGI_SET_HUMAN_TRACKING, device(kDidB, kAccountB, kPasswordB));
    linkA.setModelType(dialect, false);
    linkB.setModelType(dialect, false);

    // Turn by turn, each waiting for the other: the second link finds the
    // first one's connection idle and reuses it.
    for (int preset = 1; preset <= 6; ++preset) {
        CgiLinkItem &link = preset % 2 ? linkA : linkB;
        link.setPreset(preset);
        QTRY_COMPARE(fake->requestCount(), preset);
        QVERIFY(waitUntilIdle(link));
    }
    const QList<FakeCameraRequest> requests = fake->requests();
    QCOMPARE(requests.size(), 6);
    for (const FakeCameraRequest &request : requests) {
        const bool fromA = presetOf(request) % 2 == 1;
        QCOMPARE(request.header("Authorization"),
                 fromA ? basic(kAccountA, kPasswordA) : basic(kAccountB, kPasswordB));
        QVERIFY(request.header("Cookie").isEmpty());
    }
    // One keep-alive connection carried the requests of both links.
    QCOMPARE(fake->connectionCount(), 1);
}

void CameraSharedAccessTest::refusedAccountLeavesNothingForOthers()
{
    // Link A's account is refused with a Basic challenge; a request of
    // link W that carries no "Authorization" (the webui device information)
    // must go without one, whatever the shared client learnt from A.
    CgiLinkItem linkA(CGI_SET_HUMAN_TRACKING, device(kDidA, kAccountA, kPasswordA));
    QSignalSpy loginA(&linkA, &CgiLinkItem::emitLoginResult);
    linkA.setModelType(JN_MODEL, false);
    linkA.setPreset(1);
    QTRY_COMPARE(loginA.count(), 1);
    QCOMPARE(loginA.first().at(1).toBool(), false);
    QVERIFY(waitUntilIdle(linkA));

    CgiLinkItem linkW(CGI_GET_DEVICE_INFO, device(kDidB, kAccountB, kPasswordB));
    linkW.sendGetDeviceInfo(QV_MODEL);
    QTRY_VERIFY(fake->requestCount() >= 2);
    QVERIFY(waitUntilIdle(linkW));
    const QList<FakeCameraRequest> requests = fake->requests();
    QCOMPARE(requests.at(0).header("Authorization"), basic(kAccountA, kPasswordA));
    QCOMPARE(requests.at(1).path, QByteArray("/webui"));
    QVERIFY(!requests.at(1).hasHeader("Authorization"));
    // W goes on detecting: its later requests carry W's own account, and
    // its webui ones none.
    for (int i = 2; i < requests.size(); ++i) {
        if (requests.at(i).path == "/webui")
            QVERIFY(!requests.at(i).hasHeader("Authorization"));
        else
            QCOMPARE(requests.at(i).header("Authorization"), basic(kAccountB, kPasswordB));
    }
}

void CameraSharedAccessTest::cookiesStayWithTheirLink()
{
    fake->setCheckAuthorization(false);
    const QByteArray authorizationA = basic(kAccountA, kPasswordA);
    FakeCamera *camera = fake;
    fake->setResponder([camera, authorizationA](const FakeCameraRequest &request, FakeCameraReply *reply) {
        if (request.header("Authorization") != authorizationA)
            return false;
        *reply = camera->cameraAnswer(request);
        reply->headers.append(qMakePair(QByteArrayLiteral("Set-Cookie"), QByteArrayLiteral("session=a1; Path=/")));
        return true;
    });
    CgiLinkItem linkA(CGI_SET_HUMAN_TRACKING, device(kDidA, kAccountA, kPasswordA));
    CgiLinkItem linkB(CGI_SET_HUMAN_TRACKING, device(kDidB, kAccountB, kPasswordB));
    linkA.setModelType(JN_MODEL, false);
    linkB.setModelType(JN_MODEL, false);
    for (int preset = 1; preset <= 4; ++preset) {
        CgiLinkItem &link = preset % 2 ? linkA : linkB;
        link.setPreset(preset);
        QTRY_COMPARE(fake->requestCount(), preset);
        QVERIFY(waitUntilIdle(link));
    }
    const QList<FakeCameraRequest> requests = fake->requests();
    QVERIFY(!requests.at(0).hasHeader("Cookie"));
    QVERIFY(!requests.at(1).hasHeader("Cookie"));
    QCOMPARE(requests.at(2).header("Cookie"), QByteArray("session=a1"));
    QVERIFY(!requests.at(3).hasHeader("Cookie"));
}

void CameraSharedAccessTest::error99ResetsOnlyThatLink()
{
    fake->setCheckAuthorization(false);
    CgiLinkItem linkA(CGI_SET_HUMAN_TRACKING, device(kDidA, kAccountA, kPasswordA));
    CgiLinkItem linkB(CGI_SET_HUMAN_TRACKING, device(kDidB, kAccountB, kPasswordB));
    linkA.setModelType(JN_MODEL, false);
    linkB.setModelType(JN_MODEL, false);
    const auto send = [this](CgiLinkItem &link, int preset) {
        const int before = fake->requestCount();
        link.setPreset(preset);
        if (!EventLoopWait::until([this, before]() { return fake->requestCount() > before; }, 10000)
            || !waitUntilIdle(link))
            return -1;
        return fake->requests().last().connectionId;
    };
    const int shared = send(linkA, 1);
    QVERIFY(shared > 0);
    QCOMPARE(send(linkB, 2), shared);
    QPointer<HttpLinkAccess> accessB = linkB.findChildren<HttpLinkAccess *>().value(0);
    QVERIFY(accessB);

    // Network error 99 on link A.
    auto *reply = new InjectedReply(QNetworkReply::UnknownNetworkError, CGI_SET_PRESET,
                                    QUrl(QStringLiteral("http://127.0.0.1/cgi-bin")));
    QVERIFY(QMetaObject::invokeMethod(&linkA, "replyFinished", Qt::DirectConnection,
                                      Q_ARG(QNetworkReply *, reply)));
    QTRY_VERIFY(linkA.findChildren<HttpLinkAccess *>().isEmpty());

    // A's next request starts on a new connection of its own ...
    linkA.setPreset(3);
    QVERIFY(linkA.findChildren<HttpLinkAccess *>().value(0)->isFresh());
    QTRY_COMPARE(fake->requestCount(), 3);
    QVERIFY(waitUntilIdle(linkA));
    const int fresh = fake->requests().last().connectionId;
    QVERIFY(fresh != shared);
    // ... and once answered, A is back on the shared connections.
    QVERIFY(!linkA.findChildren<HttpLinkAccess *>().value(0)->isFresh());

    // B kept its access and its connection.
    QCOMPARE(linkB.findChildren<HttpLinkAccess *>().value(0), accessB.data());
    QCOMPARE(send(linkB, 4), shared);
    QCOMPARE(send(linkA, 5), shared);
    for (const FakeCameraRequest &request : fake->requests())
        QCOMPARE(request.header("Authorization"), presetOf(request) % 2 ? basic(kAccountA, kPasswordA)
                                                                        : basic(kAccountB, kPasswordB));
}

void CameraSharedAccessTest::boundsHoldOnSharedConnections()
{
    MicLogCapture capture;
    fake->setCheckAuthorization(false);
    fake->setValue("ptz_p", "1200");
    fake->setValue("ptz_t", "-300");
    fake->setValue("ptz_z", "4000");
    const QByteArray authorizationA = basic(kAccountA, kPasswordA);
    bool huge = true;
    // A's camera never answers; B's pan/tilt/zoom answer is 200 MB once.
    fake->setResponder([authorizationA, &huge](const FakeCameraRequest &request, FakeCameraReply *reply) {
        if (request.header("Authorization") == authorizationA) {
            reply->action = FakeCameraReply::Hang;
            return true;
        }
        if (huge && request.query.contains("ptz_p")) {
            huge = false;
            *reply = FakeCameraReply::stream(200LL * 1024 * 1024, true);
            return true;
        }
        return false;
    });
    CgiLinkItem linkA(CGI_GET_DEVICE_INFO, device(kDidA, kAccountA, kPasswordA));
    CgiLinkItem linkB(CGI_SET_HUMAN_TRACKING, device(kDidB, kAccountB, kPasswordB));
    linkA.setModelType(JN_MODEL, false);
    linkB.setModelType(JN_MODEL, false);
    QSignalSpy ptz(&linkB, &CgiLinkItem::emitPtzInfo);

    // Many liveness ticks on A: one request pending.
    for (int tick = 0; tick < 5; ++tick) {
        linkA.handleCgiCmd(kDidA, CGI_AUTHENTICATION_QUERY);
        QTest::qWait(5);
    }
    QTRY_COMPARE(fake->requestCount(), 1);
    QCOMPARE(pendingReplies(linkA), 1);

    // B's oversized answer is cut, and B goes on while A still hangs.
    linkB.handleCgiCmd(kDidB, CGI_GET_PTZ);
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(QStringLiteral("aborted")), 1, 20000);
    QVERIFY(waitUntilIdle(linkB));
    QCOMPARE(ptz.count(), 0);
    linkB.handleCgiCmd(kDidB, CGI_GET_PTZ);
    QTRY_COMPARE(ptz.count(), 1);
    QCOMPARE(ptz.first(), (QList<QVariant>{1200, -300, 4000}));

    linkA.handleCgiCmd(kDidA, CGI_AUTHENTICATION_QUERY);
    QCOMPARE(pendingReplies(linkA), 1);
    int fromA = 0;
    for (const FakeCameraRequest &request : fake->requests())
        fromA += request.header("Authorization") == authorizationA ? 1 : 0;
    QCOMPARE(fromA, 1);
}

void CameraSharedAccessTest::manyLinksShareOneHttpThread()
{
    fake->setCheckAuthorization(false);
    // A first request makes the shared client's thread if no earlier test
    // did.
    {
        CgiLinkItem first(CGI_SET_HUMAN_TRACKING, device(kDidA, kAccountA, kPasswordA));
        first.setModelType(JN_MODEL, false);
        first.setPreset(1);
        QTRY_COMPARE(fake->requestCount(), 1);
        QVERIFY(waitUntilIdle(first));
    }
    const int before = threadCount();
    QVERIFY(before > 0);
    constexpr int kLinks = 10;
    QList<CgiLinkItem *> links;
    for (int i = 0; i < kLinks; ++i) {
        auto *link = new CgiLinkItem(CGI_SET_HUMAN_TRACKING, device(100 + i, kAccountB, kPasswordB));
        link->setModelType(JN_MODEL, false);
        link->setPreset(i + 1);
        links.append(link);
    }
    QTRY_COMPARE(fake->requestCount(), 1 + kLinks);
    for (CgiLinkItem *link : qAsConst(links))
        QVERIFY(waitUntilIdle(*link));
    // One HTTP thread for all of them: no thread per link.
    QCOMPARE(threadCount(), before);
    qDeleteAll(links);
}

void CameraSharedAccessTest::requestBytesAsFromAManagerOfItsOwn()
{
    // The shared client changes nothing on the wire: a link's request has the
    // same request line and headers, in the same order, as the same request
    // from a manager of its own.
    fake->setCheckAuthorization(false);
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDidA, kAccountA, kPasswordA));
    link.setModelType(JN_MODEL, false);
    link.setPreset(7);
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(waitUntilIdle(link));
    const FakeCameraRequest fromLink = fake->requests().first();

    QNetworkAccessManager own;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(fake->httpPort())
                                 + QString::fromLatin1(fromLink.target)));
    request.setRawHeader("Authorization", basic(kAccountA, kPasswordA));
    QScopedPointer<QNetworkReply> reply(own.get(request));
    QTRY_COMPARE(fake->requestCount(), 2);
    const FakeCameraRequest fromOwn = fake->requests().at(1);
    QCOMPARE(fromLink.method, fromOwn.method);
    QCOMPARE(fromLink.target, fromOwn.target);
    QCOMPARE(fromLink.version, fromOwn.version);
    QCOMPARE(fromLink.headers, fromOwn.headers);
    QTRY_VERIFY(reply->isFinished());
}

QTEST_MAIN(CameraSharedAccessTest)
#include "tst_camera_shared_access.moc"
