// What a camera link sends, as the fake camera receives it: path and query
// per dialect and kind, the "Authorization" header, the cache-breaker, the
// commands a dialect does not send, commands for another group, and
// passwords with URL characters.
#include "CameraTestSupport.h"
#include "FakeCamera.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace CameraTestSupport;

namespace {

constexpr quint32 kDid = 7;
const QString kAccount = QStringLiteral("admin");
const QString kPassword = QStringLiteral("secret");

enum Breaker { NoBreaker, EmptyBreaker, NumberBreaker };

} // namespace

class CameraRequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestTable_data();
    void requestTable();
    void kindsNotSent_data();
    void kindsNotSent();
    void otherGroupSendsNothing_data();
    void otherGroupSendsNothing();
    void invalidAddressSendsNothing_data();
    void invalidAddressSendsNothing();
    void cacheBreakerIsDrawnAnew();
    void humanTrackingInTwoSteps_data();
    void humanTrackingInTwoSteps();
    void refusedTrackingSwitchKeepsNoValue();
    void passwordArrivesIntact_data();
    void passwordArrivesIntact();
    void silentCameraKeepsRequestPending();

private:
    // Sends one command of the kind through its sender.
    static void send(CgiLinkItem &link, int kind, int first, int second);

    FakeCamera *fake = nullptr;
};

void CameraRequestsTest::init()
{
    fake = new FakeCamera(FakeCamera::CgiBin, this);
    fake->setCredentials(kAccount, kPassword);
    QVERIFY(fake->listenHttp());
    CameraEndpoint::setPortOverride(fake->httpPort(), 0);
}

void CameraRequestsTest::cleanup()
{
    CameraEndpoint::clearPortOverride();
    delete fake;
    fake = nullptr;
}

void CameraRequestsTest::send(CgiLinkItem &link, int kind, int first, int second)
{
    switch (kind) {
    case CGI_GET_DEVICE_INFO: link.sendGetDeviceInfo(link.currentModelType()); break;
    case CGI_AUTHENTICATION_QUERY: link.sendAuthorizationCGI(); break;
    case CGI_SET_PRESET: link.setPreset(first); break;
    case CGI_SET_HUMAN_TRACKING: link.setHumanTracking(first); break;
    case CGI_SET_HUMAN_TRACKING_MODE: link.setHumanTrackingMode(); break;
    case CGI_GET_HUMAN_TRACKING_MAX_MODE: link.getHumanTrackingMaxMode(); break;
    case CGI_GET_PTZ: link.getPtz(); break;
    case CGI_GET_SMART_SHOT: link.getSmartShot(); break;
    case CGI_SET_UPDATE_DETECT: link.setUpdateDetect(); break;
    case CGI_GET_DETECT_NUM: link.setDetectNum(); break;
    case CGI_GET_TKD_ZONE: link.getTKDZone(first); break;
    case CGI_SET_MOVE_TO_POSITION: link.setMoveToPosition(first, second); break;
    case CGI_GET_PTZ_MOVING: link.getPtzMoving(); break;
    default: QFAIL("no sender for this kind");
    }
}

void CameraRequestsTest::requestTable_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query"); // before the cache-breaker
    QTest::addColumn<int>("breaker");
    QTest::addColumn<bool>("authorization");

    QTest::newRow("storks device info") << 1 << 0 << 0 << 0 << QByteArray("/storks/")
                                        << QByteArray("cmd=get_sys_stat") << int(NoBreaker) << true;
    QTest::newRow("storks authentication") << 1 << 4 << 0 << 0 << QByteArray("/") << QByteArray() << int(NoBreaker)
                                           << true;
    QTest::newRow("storks preset") << 1 << 7 << 12 << 0 << QByteArray("/storks/") << QByteArray("cmd=load_preset:12")
                                   << int(EmptyBreaker) << true;
    QTest::newRow("storks smart shot") << 1 << 35 << 0 << 0 << QByteArray("/cgi-bin")
                                       << QByteArray("Get=trk_smart_shot") << int(NumberBreaker) << true;
    QTest::newRow("webui device info")
        << 2 << 0 << 0 << 0 << QByteArray("/webui")
        << QByteArray("GetString=sys_cam_name,3,1&sys_serial,3,1&sys_fw_version,3,1&net_mac,3,1") << int(NumberBreaker)
        << false;
    QTest::newRow("webui authentication") << 2 << 4 << 0 << 0 << QByteArray("/webui")
                                          << QByteArray("Authenticate=secret") << int(NumberBreaker) << true;
    QTest::newRow("webui preset") << 2 << 7 << 12 << 0 << QByteArray("/webui") << QByteArray("ActPreset=0,12")
                                  << int(NumberBreaker) << false;
    QTest::newRow("webui smart shot") << 2 << 35 << 0 << 0 << QByteArray("/cgi-bin") << QByteArray("Get=trk_smart_shot")
                                      << int(NumberBreaker) << true;
    const QByteArray info("GetString=sys_name&real_ipv4&net_mac&sys_fw_version&ndi_camera_id");
    QTest::newRow("cgi-bin device info") << 3 << 0 << 0 << 0 << QByteArray("/cgi-bin") << info << int(NumberBreaker)
                                         << true;
    QTest::newRow("cgi-bin authentication") << 3 << 4 << 0 << 0 << QByteArray("/cgi-bin") << info
                                            << int(EmptyBreaker) << true;
    QTest::newRow("cgi-bin preset") << 3 << 7 << 12 << 0 << QByteArray("/cgi-bin") << QByteArray("ActPreset=0,12")
                                    << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin tracking on") << 3 << 8 << 2 << 0 << QByteArray("/cgi-bin")
                                         << QByteArray("Set=trk_tracking_on,3,1") << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin tracking mode") << 3 << 9 << 0 << 0 << QByteArray("/cgi-bin")
                                           << QByteArray("Set=trk_mode,3,0") << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin max mode") << 3 << 11 << 0 << 0 << QByteArray("/cgi-bin") << QByteArray("Get=trk_mode,0")
                                      << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin ptz") << 3 << 16 << 0 << 0 << QByteArray("/cgi-bin")
                                 << QByteArray("Get=ptz_p,3&ptz_t,3&ptz_z,3") << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin smart shot") << 3 << 35 << 0 << 0 << QByteArray("/cgi-bin")
                                        << QByteArray("Get=trk_smart_shot") << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin update detect") << 3 << 36 << 0 << 0 << QByteArray("/cgi-bin")
                                           << QByteArray("Set=trk_update_detect,3,1") << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin detect num") << 3 << 37 << 0 << 0 << QByteArray("/cgi-bin")
                                        << QByteArray("Get=trk_detect_num,3") << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin zones") << 3 << 38 << 3 << 0 << QByteArray("/cgi-bin")
                                   << QByteArray("GetTrackingDetectZone=3") << int(NumberBreaker) << true;
    QTest::newRow("cgi-bin move") << 3 << 39 << 960 << 216 << QByteArray("/cgi-bin")
                                  << QByteArray("SetString=MoveToClickPosition,[960,216]") << int(NumberBreaker)
                                  << true;
    QTest::newRow("cgi-bin moving") << 3 << 40 << 0 << 0 << QByteArray("/cgi-bin") << QByteArray("Get=ptz_moving")
                                    << int(NumberBreaker) << true;
}

void CameraRequestsTest::requestTable()
{
    QFETCH(int, dialect);
    QFETCH(int, kind);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    QFETCH(int, breaker);
    QFETCH(bool, authorization);

    fake->setDialect(FakeCamera::Dialect(dialect));
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    QVERIFY(link.setModelType(dialect, false));
    send(link, kind, first, second);
    QTRY_VERIFY(fake->requestCount() >= 1);

    const FakeCameraRequest request = fake->requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, path);
    QCOMPARE(request.https, false);

    switch (breaker) {
    case NoBreaker:
        QCOMPARE(request.query, query);
        QVERIFY(!request.target.contains("_="));
        break;
    case EmptyBreaker:
        QCOMPARE(request.query, query + "&_=");
        break;
    case NumberBreaker: {
        QVERIFY2(request.query.startsWith(query + "&_="), request.target.constData());
        const QByteArray number = request.query.mid(query.size() + 3);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{1,10}$")).match(QString::fromLatin1(number)).hasMatch(),
                 number.constData());
        bool ok = false;
        number.toULongLong(&ok);
        QVERIFY(ok && number.toULongLong() <= 4294967295ull);
        break;
    }
    }
    QCOMPARE(request.hasHeader("Authorization"), authorization);
    if (authorization)
        QCOMPARE(request.header("Authorization"), basic(kAccount, kPassword));
}

void CameraRequestsTest::kindsNotSent_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<int>("kind");

    // Recognised storks and webui cameras get no cgi-bin command.
    for (int kind : {8, 9, 11, 16, 36, 37, 38, 39, 40}) {
        QTest::addRow("storks kind %d", kind) << 1 << kind;
        QTest::addRow("webui kind %d", kind) << 2 << kind;
    }
    // Before a dialect is known no command leaves.
    for (int kind : {7, 8, 9, 11, 16, 35, 36, 37, 38, 39, 40})
        QTest::addRow("unrecognised kind %d", kind) << 0 << kind;
}

void CameraRequestsTest::kindsNotSent()
{
    QFETCH(int, modelType);
    QFETCH(int, kind);
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    link.setModelType(modelType, false);
    send(link, kind, 1, 1);
    QVERIFY(neverSent(link));
}

void CameraRequestsTest::otherGroupSendsNothing_data()
{
    QTest::addColumn<qint64>("did");
    QTest::addColumn<int>("kind");
    // Kinds the dispatcher knows, asked for another group.
    for (int kind : {0, 4, 7, 8, 11, 16, 35, 36, 40})
        QTest::addRow("other group kind %d", kind) << qint64(kDid + 1) << kind;
    // Kinds the dispatcher does not take, asked for the link's own group.
    for (int kind : {1, 2, 3, 5, 6, 9, 10, 12, 19, 20, 21, 29, 37, 38, 39, 41, 100, -1})
        QTest::addRow("own group kind %d", kind) << qint64(kDid) << kind;
}

void CameraRequestsTest::otherGroupSendsNothing()
{
    QFETCH(qint64, did);
    QFETCH(int, kind);
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    link.setModelType(JN_MODEL, false);
    link.handleCgiCmd(did, CGI_FUNCTION_TYPE(kind), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"));
    QVERIFY(neverSent(link));
    QVERIFY(!link.isDetecting());
}

void CameraRequestsTest::invalidAddressSendsNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << "";
    QTest::newRow("path") << "127.0.0.1/x";
    QTest::newRow("query") << "127.0.0.1?a=b&c";
    QTest::newRow("fragment") << "127.0.0.1#x";
    QTest::newRow("user info") << "a@127.0.0.1";
    QTest::newRow("name") << "localhost";
}

void CameraRequestsTest::invalidAddressSendsNothing()
{
    QFETCH(QString, address);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword, address), nullptr);
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem::sendRequest camera address is not valid, nothing sent");
    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QVERIFY(neverSent(link));
    link.setModelType(JN_MODEL, false);
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem::sendRequest camera address is not valid, nothing sent");
    link.setPreset(1);
    QVERIFY(neverSent(link));
}

void CameraRequestsTest::cacheBreakerIsDrawnAnew()
{
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    link.setModelType(JN_MODEL, false);
    link.setPreset(1);
    link.setPreset(1);
    link.setPreset(1);
    QTRY_COMPARE(fake->requestCount(), 3);
    QSet<QByteArray> numbers;
    const QList<FakeCameraRequest> requests = fake->requests();
    for (const FakeCameraRequest &request : requests)
        numbers.insert(request.queryValue("_"));
    QCOMPARE(numbers.size(), 3);
}

void CameraRequestsTest::humanTrackingInTwoSteps_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("on");
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("mode 3") << 3 << QByteArray("Set=trk_tracking_on,3,1") << QByteArray("Set=trk_mode,3,3");
    QTest::newRow("mode 1") << 1 << QByteArray("Set=trk_tracking_on,3,1") << QByteArray("Set=trk_mode,3,1");
    QTest::newRow("off") << 0 << QByteArray("Set=trk_tracking_on,3,0") << QByteArray("Set=trk_mode,3,0");
}

void CameraRequestsTest::humanTrackingInTwoSteps()
{
    QFETCH(int, value);
    QFETCH(QByteArray, on);
    QFETCH(QByteArray, mode);
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    link.setModelType(JN_MODEL, false);
    link.handleCgiCmd(kDid, CGI_SET_HUMAN_TRACKING, QString::number(value));
    QTRY_COMPARE(fake->requestCount(), 2);
    QVERIFY(waitUntilIdle(link));
    QCOMPARE(fake->requestCount(), 2);
    QVERIFY(fake->requests().at(0).query.startsWith(on + "&_="));
    QVERIFY(fake->requests().at(1).query.startsWith(mode + "&_="));
}

void CameraRequestsTest::refusedTrackingSwitchKeepsNoValue()
{
    // A refused tracking switch (storks) does not remember the value.
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    link.setModelType(HX_MODEL, false);
    link.setHumanTracking(3);
    QVERIFY(neverSent(link));
    link.setModelType(JN_MODEL, false);
    link.setHumanTrackingMode();
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(fake->requests().first().query.startsWith("Set=trk_mode,3,0&_="));
}

void CameraRequestsTest::passwordArrivesIntact_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("password");
    for (const char *password : {"p&w#rd", "a&b=c#d%25e+f g", "100%", "&Authenticate=x", "#"}) {
        QTest::addRow("webui %s", password) << 2 << QString::fromUtf8(password);
        QTest::addRow("cgi-bin %s", password) << 3 << QString::fromUtf8(password);
    }
    // Outside ASCII the query carries UTF-8 (the Basic header follows the
    // local 8-bit encoding, which the test cannot rely on).
    QTest::addRow("webui non-ASCII") << 2 << QString::fromUtf8("\xc3\xa9t\xc3\xa9");
}

void CameraRequestsTest::passwordArrivesIntact()
{
    QFETCH(int, dialect);
    QFETCH(QString, password);
    fake->setDialect(FakeCamera::Dialect(dialect));
    fake->setCredentials(kAccount, password);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, password), nullptr);
    QSignalSpy results(&link, &CgiLinkItem::emitLoginResult);
    link.setModelType(dialect, false);
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(results.first().at(1).toBool(), true);

    const FakeCameraRequest request = fake->requests().first();
    if (dialect == QV_MODEL) {
        QCOMPARE(QString::fromUtf8(request.queryValue("Authenticate")), password);
        // Nothing but the password and the cache-breaker.
        QCOMPARE(request.query.split('&').size(), 2);
        QVERIFY(!request.target.contains('#'));
    } else {
        QCOMPARE(request.header("Authorization"), basic(kAccount, password));
    }
}

void CameraRequestsTest::silentCameraKeepsRequestPending()
{
    fake->setFailure(FakeCamera::Hang);
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy results(&link, &CgiLinkItem::emitLoginResult);
    link.setModelType(JN_MODEL, false);
    link.setPreset(2);
    QTRY_COMPARE(fake->requestCount(), 1);
    // The link has no time-out of its own: the request stays pending.
    QTest::qWait(300);
    QCOMPARE(pendingReplies(link), 1);
    QVERIFY(!link.isDetecting());
    QCOMPARE(results.count(), 0);
    QCOMPARE(fake->requestCount(), 1);
}

QTEST_GUILESS_MAIN(CameraRequestsTest)
#include "tst_camera_requests.moc"
