// Recognition of a camera's dialect and model against the fake camera, the
// log-in rules of each dialect, and the failure rules of the link: 401/403,
// refused connections (http <-> https), network error 99 and failed
// commands on a recognised link.
#include "CameraTestSupport.h"
#include "FakeCamera.h"
#include "FakeCameraCertificate.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiLinkItem.h"
#include "net/HttpLinkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace CameraTestSupport;

namespace {

// The group number is expected back in the signals, for example in "login 21 0".
constexpr quint32 kDid = 21;
const QString kAccount = QStringLiteral("admin");
const QString kPassword = QStringLiteral("secret");
const QString kMac = QStringLiteral("AA:BB:CC:00:11:22");

} // namespace

// Each test plays the part of the poller: it calls handleCgiCmd() on a link of its own and
// compares the signals that come back with the requests the fake camera recorded. QtTest calls
// init() and cleanup() around every test and every data row, so each starts with an empty request
// list.
class CameraDetectionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detectsEachDialect_data();
    void detectsEachDialect();
    void conferenceCameraNames_data();
    void conferenceCameraNames();
    void authenticationFailureEndsDetection_data();
    void authenticationFailureEndsDetection();
    void webuiLogin_data();
    void webuiLogin();
    void authenticationAnswers_data();
    void authenticationAnswers();
    void refusedHttpFlipsToHttps();
    void refusedHttpsFlipsToHttp();
    void unknownBodiesGoThroughAllDialects();
    void error99RenewsNetworkAccessManager();
    void failedControlCommandStartsDetection_data();
    void failedControlCommandStartsDetection();

private:
    // Made in init() and deleted in cleanup(), so the parent given to it does not decide its
    // lifetime. Null between tests.
    FakeCamera *fake = nullptr;
};

void CameraDetectionTest::init()
{
    fake = new FakeCamera(FakeCamera::CgiBin, this);
    fake->setCredentials(kAccount, kPassword);
    fake->setMac(kMac);
    // The camera has to listen before its port can be read for the override. The https port stays
    // 0 here; the two tests that use https listen on it themselves and set the override again.
    QVERIFY(fake->listenHttp());
    CameraEndpoint::setPortOverride(fake->httpPort(), 0);
}

void CameraDetectionTest::cleanup()
{
    // The override belongs to CameraEndpoint and not to a link, so it would outlive this test and
    // point the next one at a port that is gone.
    CameraEndpoint::clearPortOverride();
    delete fake;
    fake = nullptr;
}

// Detection tries cgi-bin, then storks, then webui, and stops at the first that fits. The second
// "/cgi-bin" and the second "/webui" are follow-up requests after the recognition; storks has
// none.
void CameraDetectionTest::detectsEachDialect_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QByteArray>>("paths");

    QTest::newRow("cgi-bin") << 3 << "JN635" << QList<QByteArray>{"/cgi-bin", "/cgi-bin"};
    QTest::newRow("storks") << 1 << "HX200" << QList<QByteArray>{"/cgi-bin", "/storks/"};
    QTest::newRow("webui") << 2 << "QV1200" << QList<QByteArray>{"/cgi-bin", "/storks/", "/webui", "/webui"};
}

void CameraDetectionTest::detectsEachDialect()
{
    QFETCH(int, dialect);
    QFETCH(QString, name);
    QFETCH(QList<QByteArray>, paths);

    // The same number serves as the fake camera's dialect and, below, as the model type the link
    // must report.
    fake->setDialect(FakeCamera::Dialect(dialect));
    fake->setModelName(name);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
    // The poller answers a webui recognition with the authentication query.
    connect(&link, &CgiLinkItem::getQVLogin, &link,
            [&link] { link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY); });
    QSignalSpy info(&link, &CgiLinkItem::getCameraLoginInfo);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    QSignalSpy qvLogin(&link, &CgiLinkItem::getQVLogin);

    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    // The request has only been started at this point. Its answer cannot be handled before the
    // event loop runs in QTRY_COMPARE, so the detection must still be open.
    QVERIFY(link.isDetecting());
    QTRY_COMPARE(login.count(), 1);
    // The login signal can come before the follow-up request is answered, so the request list is
    // read only after the link is quiet.
    QVERIFY(waitUntilIdle(link));

    QCOMPARE(info.count(), 1);
    // The arguments are, in order, dialect, group number, address, model name, MAC address and
    // whether the link uses https.
    const QList<QVariant> args = info.first();
    QCOMPARE(args.at(0).toInt(), dialect);
    QCOMPARE(args.at(1).toInt(), int(kDid));
    QCOMPARE(args.at(2).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(args.at(3).toString(), name);
    QCOMPARE(args.at(4).toString(), kMac);
    QCOMPARE(args.at(5).toBool(), false);
    QCOMPARE(login.first().at(0).toInt(), int(kDid));
    QCOMPARE(login.first().at(1).toBool(), true);
    // Only a webui recognition asks for a separate log-in; for the other two dialects the
    // recognition itself brings the login result.
    QCOMPARE(qvLogin.count(), dialect == QV_MODEL ? 1 : 0);

    QCOMPARE(link.currentModelType(), dialect);
    QVERIFY(link.isControlAllowed());
    QVERIFY(!link.isDetecting());

    QList<QByteArray> seen;
    const QList<FakeCameraRequest> requests = fake->requests();
    for (const FakeCameraRequest &request : requests)
        seen.append(request.path);
    QCOMPARE(seen, paths);
    // cgi-bin cameras are asked for their tracking maximum mode at once;
    // webui cameras for the log-in.
    if (dialect == JN_MODEL)
        QVERIFY(requests.last().query.startsWith("Get=trk_mode,0&_="));
    if (dialect == QV_MODEL)
        QVERIFY(requests.last().query.startsWith("Authenticate=secret&_="));
}

// Names with 620 alone are refused, while the same numbers with a Pro suffix pass. The lower-case
// row shows that case does not matter.
void CameraDetectionTest::conferenceCameraNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ROK650") << "ROK650" << true;
    QTest::newRow("WEL620 Pro3") << "WEL620 Pro3" << true;
    QTest::newRow("ROK620 Pro2") << "ROK620 Pro2" << true;
    QTest::newRow("rok650") << "rok650" << true;
    QTest::newRow("ROK620") << "ROK620" << false;
    QTest::newRow("WEL620") << "WEL620" << false;
}

void CameraDetectionTest::conferenceCameraNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    fake->setModelName(name);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy info(&link, &CgiLinkItem::getCameraLoginInfo);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);

    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    // Waits for the first request to reach the camera before asking for quiet, so the checks below
    // cannot run on an exchange that has not begun.
    QTRY_VERIFY(fake->requestCount() >= 1);
    QVERIFY(waitUntilIdle(link));

    if (accepted) {
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().at(0).toInt(), int(JN_MODEL));
        QCOMPARE(info.first().at(3).toString(), name);
        QCOMPARE(login.count(), 1);
        QCOMPARE(link.currentModelType(), int(JN_MODEL));
        return;
    }
    // A refused name: no report, and the detection went on with storks and
    // webui before it gave up.
    QCOMPARE(info.count(), 0);
    // During a detection a refused name counts as a dialect that does not fit, so there is no
    // login result at all, not even a negative one.
    QCOMPARE(login.count(), 0);
    QCOMPARE(link.currentModelType(), 0);
    QVERIFY(!link.isControlAllowed());
    QList<QByteArray> paths;
    const QList<FakeCameraRequest> requests = fake->requests();
    for (const FakeCameraRequest &request : requests)
        paths.append(request.path);
    QCOMPARE(paths, (QList<QByteArray>{"/cgi-bin", "/storks/", "/webui"}));

    // The authentication query of a known dialect applies the filter too.
    link.setModelType(JN_MODEL, false);
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    QTRY_COMPARE(login.count(), 1);
    // Here the same refused name does give a result, a failed login, because the dialect is
    // already settled.
    QCOMPARE(login.first().at(1).toBool(), false);
}

// requestsBefore counts the requests up to the refusal. A storks camera is reached only after the
// cgi-bin attempt, hence 2 in its row.
void CameraDetectionTest::authenticationFailureEndsDetection_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requestsBefore");
    QTest::addColumn<QList<QByteArray>>("nextPaths");
    QTest::newRow("cgi-bin 401") << 3 << 401 << 1 << QList<QByteArray>{"/cgi-bin"};
    QTest::newRow("cgi-bin 403") << 3 << 403 << 1 << QList<QByteArray>{"/cgi-bin"};
    // The dialects tried before stay marked: the new detection skips storks.
    QTest::newRow("storks 401") << 1 << 401 << 2 << QList<QByteArray>{"/cgi-bin", "/webui"};
}

void CameraDetectionTest::authenticationFailureEndsDetection()
{
    QFETCH(int, dialect);
    QFETCH(int, status);
    QFETCH(int, requestsBefore);
    QFETCH(QList<QByteArray>, nextPaths);
    fake->setDialect(FakeCamera::Dialect(dialect));
    fake->setAuthFailureStatus(status);
    // The wrong password makes the camera answer with the status of the row.
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, QStringLiteral("wrong")), nullptr);
    // Both signals write to one list because their order matters: the authentication result must
    // come before the login result. Two separate spies would show only the counts.
    QStringList order;
    connect(&link, &CgiLinkItem::getReplyAuthoriztionResult, this,
            [&order](const QString &ip, int did) { order << QStringLiteral("auth %1 %2").arg(ip).arg(did); });
    connect(&link, &CgiLinkItem::emitLoginResult, this,
            [&order](int did, bool ok) { order << QStringLiteral("login %1 %2").arg(did).arg(ok); });
    QSignalSpy info(&link, &CgiLinkItem::getCameraLoginInfo);

    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QTRY_COMPARE(order.size(), 2);
    QVERIFY(waitUntilIdle(link));
    QCOMPARE(order, (QStringList{QStringLiteral("auth 127.0.0.1 21"), QStringLiteral("login 21 0")}));
    QCOMPARE(info.count(), 0);
    // A refusal ends the detection at once; the remaining dialects are not tried with the same
    // account.
    QCOMPARE(fake->requestCount(), requestsBefore);
    QVERIFY(!link.isDetecting());

    // While no detection runs, the next poll starts a new one with cgi-bin.
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    // The poll sends one request straight away, before the event loop has run.
    QCOMPARE(pendingReplies(link), 1);
    QVERIFY(waitUntilIdle(link));
    QList<QByteArray> paths;
    // Starts behind the requests of the first detection, so the list holds the second one alone.
    for (int i = requestsBefore; i < fake->requestCount(); ++i)
        paths.append(fake->requests().at(i).path);
    QCOMPARE(paths, nextPaths);
    const FakeCameraRequest next = fake->requests().at(requestsBefore);
    QCOMPARE(next.path, QByteArray("/cgi-bin"));
    QVERIFY(next.query.startsWith("GetString=sys_name&real_ipv4&net_mac&sys_fw_version&ndi_camera_id&_="));
    // Together with the check above this means that some value must follow the final "&_=".
    QVERIFY(!next.query.endsWith("&_="));
}

void CameraDetectionTest::webuiLogin_data()
{
    QTest::addColumn<QString>("cameraPassword");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("right password") << kPassword << true;
    QTest::newRow("Fail to Pass") << QStringLiteral("other") << false;
}

void CameraDetectionTest::webuiLogin()
{
    QFETCH(QString, cameraPassword);
    QFETCH(bool, loggedIn);
    fake->setDialect(FakeCamera::Webui);
    // Changes the password on the camera side only. The link keeps kPassword, so the second row
    // fails at the log-in.
    fake->setCredentials(kAccount, cameraPassword);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    QSignalSpy answered(&link, &CgiLinkItem::getReplyAuthoriztionResult);
    // Unlike in detectsEachDialect(), nothing is connected to getQVLogin that answers it, so the
    // exchange stops after the recognition and the state in between can be checked.
    QSignalSpy qvLogin(&link, &CgiLinkItem::getQVLogin);

    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QTRY_COMPARE(qvLogin.count(), 1);
    QVERIFY(waitUntilIdle(link));
    // Recognised, but the log-in result waits for the "Authenticate" answer.
    QCOMPARE(login.count(), 0);
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    QTRY_COMPARE(login.count(), 1);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(login.first().at(1).toBool(), loggedIn);
    // The link stays recognised either way; the next poll asks again.
    QCOMPARE(link.currentModelType(), int(QV_MODEL));
}

// Feeds fixed bodies to a link whose dialect is already known. An empty body gives no signal in
// any dialect, since it says nothing about the account.
void CameraDetectionTest::authenticationAnswers_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("result"); // -1: no signal at all

    QTest::newRow("webui pass") << 2 << QByteArray(">>>Pass Authentication") << 1;
    QTest::newRow("webui fail") << 2 << QByteArray(">>>Fail to Pass Authentication") << 0;
    QTest::newRow("webui fail any case") << 2 << QByteArray(">>> FAIL TO PASS Authentication") << 0;
    // The failure text counts only together with the ">>>" marks; without them the body is taken
    // as an ordinary page and the login passes.
    QTest::newRow("webui no marks") << 2 << QByteArray("Fail to Pass") << 1;
    QTest::newRow("webui empty") << 2 << QByteArray() << -1;
    // The explicit length of 31 keeps the leading zero byte in the array; built from the text
    // alone it would end there and be empty. A body that starts with a zero gives no result,
    // although the failure text follows.
    QTest::newRow("webui zero first") << 2 << QByteArray("\0>>>Fail to Pass Authentication", 31) << -1;
    // A cgi-bin body without a sys_name passes; the name filter acts only when a name is present,
    // as the next two rows show.
    QTest::newRow("cgi-bin any page") << 3 << QByteArray("hello") << 1;
    QTest::newRow("cgi-bin accepted name") << 3 << QByteArray("sys_name=ROK650&net_mac=A") << 1;
    QTest::newRow("cgi-bin refused name") << 3 << QByteArray("sys_name=ROK620&net_mac=A") << 0;
    QTest::newRow("cgi-bin empty") << 3 << QByteArray() << -1;
    QTest::newRow("storks page") << 1 << QByteArray("<html></html>") << 1;
    QTest::newRow("storks empty") << 1 << QByteArray() << -1;
}

void CameraDetectionTest::authenticationAnswers()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, body);
    QFETCH(int, result);
    // Replaces the camera's own behaviour for all requests. Returning true says that the reply has
    // been filled in; body is captured by value.
    fake->setResponder([body](const FakeCameraRequest &, FakeCameraReply *reply) {
        *reply = FakeCameraReply::text(body);
        return true;
    });
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    QSignalSpy answered(&link, &CgiLinkItem::getReplyAuthoriztionResult);
    link.setModelType(dialect, false);
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(waitUntilIdle(link));
    if (result < 0) {
        QCOMPARE(login.count(), 0);
        QCOMPARE(answered.count(), 0);
    } else {
        QCOMPARE(answered.count(), 1);
        QCOMPARE(login.count(), 1);
        QCOMPARE(login.first().at(1).toBool(), result == 1);
    }
    // None of these answers, not even an empty one, may start a detection or repeat the query.
    QCOMPARE(fake->requestCount(), 1);
}

void CameraDetectionTest::refusedHttpFlipsToHttps()
{
    const FakeCameraCertificate certificate = FakeCameraCertificate::generate();
    QVERIFY(!certificate.isNull());
    // The refused cgi-bin attempt is used up and not repeated over https, so the camera has to be
    // of the next dialect in the order to be recognised.
    fake->setDialect(FakeCamera::Storks);
    QVERIFY(fake->listenHttps(certificate));
    fake->refuseHttp();
    // Both ports are given because the link changes scheme in the middle of the detection and
    // needs a target for each.
    CameraEndpoint::setPortOverride(fake->httpPort(), fake->httpsPort());

    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy info(&link, &CgiLinkItem::getCameraLoginInfo);
    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QTRY_COMPARE(info.count(), 1);
    QVERIFY(waitUntilIdle(link));
    // The cgi-bin request was refused; storks went out over https.
    QCOMPARE(info.first().at(0).toInt(), int(HX_MODEL));
    QCOMPARE(info.first().at(5).toBool(), true);
    QVERIFY(link.isHttps());
    // A refused connection carries no request, so the camera has seen only the storks one.
    QCOMPARE(fake->requestCount(), 1);
    QCOMPARE(fake->requests().first().https, true);
    QCOMPARE(fake->requests().first().path, QByteArray("/storks/"));
}

void CameraDetectionTest::refusedHttpsFlipsToHttp()
{
    const FakeCameraCertificate certificate = FakeCameraCertificate::generate();
    QVERIFY(fake->listenHttps(certificate));
    fake->refuseHttps();
    CameraEndpoint::setPortOverride(fake->httpPort(), fake->httpsPort());

    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy info(&link, &CgiLinkItem::getCameraLoginInfo);
    // The link starts out recognised over https, so the preset below goes to the closed port and
    // its failure sets off the change of scheme and the new detection.
    link.setModelType(JN_MODEL, true);
    link.setPreset(4);
    QTRY_COMPARE(info.count(), 1);
    QVERIFY(waitUntilIdle(link));
    QCOMPARE(info.first().at(0).toInt(), int(JN_MODEL));
    QCOMPARE(info.first().at(5).toBool(), false);
    QVERIFY(!link.isHttps());
    // The preset never arrived; the detection went storks, webui, cgi-bin
    // over http.
    const QList<QByteArray> paths = {fake->requests().value(0).path, fake->requests().value(1).path,
                                     fake->requests().value(2).path};
    // Only the first three requests are compared. A recognised cgi-bin camera is then asked for
    // its tracking mode, as in detectsEachDialect(), which adds another.
    QCOMPARE(paths, (QList<QByteArray>{"/storks/", "/webui", "/cgi-bin"}));
}

void CameraDetectionTest::unknownBodiesGoThroughAllDialects()
{
    fake->setFailure(FakeCamera::UnknownBody);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy info(&link, &CgiLinkItem::getCameraLoginInfo);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    // Each call accounts for one message, and an expected message that never appears fails the
    // test. Three calls therefore require one failed parse for each dialect.
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem parseReplyresult failed");
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem parseReplyresult failed");
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem parseReplyresult failed");
    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QTRY_COMPARE(fake->requestCount(), 3);
    QVERIFY(waitUntilIdle(link));
    // Counted again after the link is quiet: the first check could pass while a fourth request was
    // still on its way.
    QCOMPARE(fake->requestCount(), 3);
    QCOMPARE(info.count(), 0);
    QCOMPARE(login.count(), 0);

    // A poll during a detection sends nothing; after it, a new detection.
    fake->setFailure(FakeCamera::Hang);
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    QTRY_COMPARE(fake->requestCount(), 4);
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem::handleCgiCmd CGI_AUTHENTICATION_QUERY isCheckModelUnfinish");
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    // Only the request of the first poll is waiting; the second one added none.
    QCOMPARE(pendingReplies(link), 1);
}

void CameraDetectionTest::error99RenewsNetworkAccessManager()
{
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    // A detection waits on a silent camera.
    fake->setFailure(FakeCamera::Hang);
    // The message marks the creation of the network access, which is put off until the first
    // request. It is expected again after the renewal below.
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem::httpGetRequest networkAccessManager == nullptr");
    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QTRY_COMPARE(fake->requestCount(), 1);
    QVERIFY(link.isDetecting());
    const QList<HttpLinkAccess *> accesses = link.findChildren<HttpLinkAccess *>();
    QCOMPARE(accesses.size(), 1);
    // A QPointer turns null when its object is destroyed, so the test can follow the old access
    // without keeping it alive.
    QPointer<HttpLinkAccess> first = accesses.first();
    QVERIFY(!first->isFresh());
    // Kept for the last check, which must find the later request on another connection.
    const int hungConnection = fake->requests().first().connectionId;

    // Network error 99 on a device-information request.
    auto *reply = new InjectedReply(QNetworkReply::UnknownNetworkError, CGI_GET_DEVICE_INFO,
                                    QUrl(QStringLiteral("http://127.0.0.1/cgi-bin")));
    // Calls the slot by name, as the network layer's signal would reach it. The direct connection
    // runs it before the call returns, so the state can be checked on the next line.
    QVERIFY(QMetaObject::invokeMethod(&link, "replyFinished", Qt::DirectConnection,
                                      Q_ARG(QNetworkReply *, reply)));
    QVERIFY(!link.isDetecting());
    // The old access is not gone at once; its deletion needs the event loop, so the test waits for
    // it.
    QTRY_VERIFY(first.isNull());
    QVERIFY(link.findChildren<HttpLinkAccess *>().isEmpty());
    // The error ends the detection quietly: no failed login is reported and no further request is
    // sent.
    QCOMPARE(login.count(), 0);
    QCOMPARE(fake->requestCount(), 1);

    // The next request makes a new access, on fresh connections, and goes
    // out.
    fake->setFailure(FakeCamera::NoFailure);
    QTest::ignoreMessage(QtInfoMsg, "CgiLinkItem::httpGetRequest networkAccessManager == nullptr");
    link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
    QCOMPARE(link.findChildren<HttpLinkAccess *>().size(), 1);
    // Read before the event loop runs again.
    QVERIFY(link.findChildren<HttpLinkAccess *>().first()->isFresh());
    QTRY_COMPARE(login.count(), 1);
    QCOMPARE(login.first().at(1).toBool(), true);
    QCOMPARE(link.currentModelType(), int(JN_MODEL));
    // Reusing the silent connection would leave the new request waiting behind the unanswered one.
    QVERIFY(fake->requests().last().connectionId != hungConnection);
}

// A server error, an unknown page and a dropped connection all cast doubt on the recognised
// dialect. 401 speaks only about the account, so it ends in a failed login without a new
// detection.
void CameraDetectionTest::failedControlCommandStartsDetection_data()
{
    QTest::addColumn<int>("status");      // 0: the camera closes without an answer
    QTest::addColumn<bool>("detects");
    QTest::newRow("status 500") << 500 << true;
    QTest::newRow("status 404") << 404 << true;
    QTest::newRow("closed") << 0 << true;
    QTest::newRow("status 401") << 401 << false;
}

void CameraDetectionTest::failedControlCommandStartsDetection()
{
    QFETCH(int, status);
    QFETCH(bool, detects);
    // Only the preset command fails. Returning false leaves the other requests to the fake
    // camera's normal answers, so the detection that follows can succeed.
    fake->setResponder([status](const FakeCameraRequest &request, FakeCameraReply *reply) {
        if (!request.query.startsWith("ActPreset="))
            return false;
        if (status == 0)
            reply->action = FakeCameraReply::Close;
        else
            *reply = FakeCameraReply::text("no", status);
        return true;
    });
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy info(&link, &CgiLinkItem::getCameraLoginInfo);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    // Sets the dialect directly, so the first request the camera sees is the preset and not a
    // detection.
    link.setModelType(JN_MODEL, false);
    link.handleCgiCmd(kDid, CGI_SET_PRESET, QStringLiteral("5"));
    QTRY_VERIFY(fake->requestCount() >= 1);
    QVERIFY(waitUntilIdle(link));

    QList<QByteArray> paths;
    const QList<FakeCameraRequest> requests = fake->requests();
    for (const FakeCameraRequest &request : requests) {
        // The preset itself is left out, so the list holds only what the failure caused.
        if (!request.query.startsWith("ActPreset="))
            paths.append(request.path);
    }
    if (!detects) {
        QCOMPARE(paths, QList<QByteArray>());
        QCOMPARE(login.count(), 1);
        QCOMPARE(login.first().at(1).toBool(), false);
        return;
    }
    // storks and webui are unknown to a cgi-bin camera; cgi-bin, not tried
    // by this link before, recognises it again.
    QCOMPARE(paths, (QList<QByteArray>{"/storks/", "/webui", "/cgi-bin", "/cgi-bin"}));
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.first().at(0).toInt(), int(JN_MODEL));
    QCOMPARE(link.currentModelType(), int(JN_MODEL));
}

QTEST_GUILESS_MAIN(CameraDetectionTest)
#include "tst_camera_detection.moc"
