// The fake camera (fakes/), driven with a plain network access
// manager: dialect answers, Basic authorisation, keep-alive, failures, TLS
// with generated certificates, and the request log.
#include "FakeCamera.h"
#include "FakeCameraCertificate.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslError>
#include <QTest>

namespace {

// Each test starts a fake camera on a local port, sends it real HTTP or HTTPS requests and
// compares the outcome with what the fake recorded. The usual path is to configure the fake, start
// listening, build a URL from the port it reports, and pass that to get(), which blocks until the
// reply ends and flattens it into a Result. The hang test handles its reply itself, because it
// must look at a request that is still open. Tests share no state: each builds its own fake and
// network access manager, and the _data functions feed their rows to the tests of the same name.
struct Result
{
    // Holds a QNetworkReply::NetworkError as a plain int, so it compares directly with the int
    // test columns; 0 is NoError.
    int error = 0;
    // Stays 0 when no HTTP status line arrived, because the missing attribute is an invalid
    // QVariant and toInt() turns that into 0. The "close" row relies on this.
    int status = 0;
    QByteArray body;
};

// Turns the asynchronous request into a blocking call by running the event loop inside the spy's
// wait. An empty authorization sends no header at all, which differs from sending an empty one.
Result get(QNetworkAccessManager &manager, const QString &url, const QByteArray &authorization = QByteArray(),
           bool trustAll = false)
{
    QNetworkRequest request{QUrl(url)};
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    QNetworkReply *reply = manager.get(request);
    // ignoreSslErrors() has to run while sslErrors is being emitted, otherwise the handshake is
    // abandoned. The connection is therefore made before the event loop gets a chance to run.
    if (trustAll)
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished will not signal again, so waiting for it would cost the
    // full five seconds. A timeout is not reported as such: the result then carries status 0.
    if (!reply->isFinished())
        finished.wait(5000);
    Result result;
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // The body and attributes are copied out first; the reply itself goes once control returns to
    // an event loop.
    reply->deleteLater();
    return result;
}

// Expects "user:password" in one string. For example, "admin:admin" becomes "Basic
// YWRtaW46YWRtaW4=".
QByteArray basic(const char *credentials)
{
    return "Basic " + QByteArray(credentials).toBase64();
}

} // namespace

class FakeCameraTest : public QObject
{
    Q_OBJECT

private slots:
    void answersItsDialect_data();
    void answersItsDialect();
    void checksBasicAuthorisation_data();
    void checksBasicAuthorisation();
    void keepsConnectionsAlive();
    void failures_data();
    void failures();
    void hangsWithoutAnswer();
    void refusesWhenAsked();
    void servesTlsWithGeneratedCertificates();
};

void FakeCameraTest::answersItsDialect_data()
{
    // The number is cast to FakeCamera::Dialect in the test, so these rows depend on the numeric
    // values of that enum.
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contains");

    QTest::newRow("storks info") << 1 << "/storks/?cmd=get_sys_stat" << 200 << QByteArray("model_name=HX200;");
    QTest::newRow("storks root") << 1 << "/" << 200 << QByteArray("storks");
    // An empty "contains" is found in every body, so this row checks only the status.
    QTest::newRow("storks other dialect") << 1 << "/cgi-bin?GetString=sys_name" << 404 << QByteArray();
    QTest::newRow("webui info") << 2 << "/webui?GetString=sys_cam_name,3,1&_=1" << 200
                                << QByteArray("sys_cam_name=\"QV1200\"");
    QTest::newRow("webui pass") << 2 << "/webui?Authenticate=admin&_=1" << 200 << QByteArray(">>>Pass Authentication");
    // A rejected login still has status 200 here; only the text of the body tells it from the
    // accepted one above.
    QTest::newRow("webui fail") << 2 << "/webui?Authenticate=nope&_=1" << 200 << QByteArray("Fail to Pass");
    QTest::newRow("cgi-bin info") << 3 << "/cgi-bin?GetString=sys_name&net_mac&_=1" << 200
                                  << QByteArray("sys_name=JN635&");
    // The test sets ptz_p to 7 and leaves ptz_t unset, so the expected answer also pins down 0 as
    // the value of an unset name.
    QTest::newRow("cgi-bin get") << 3 << "/cgi-bin?Get=ptz_p,3&ptz_t,3&_=1" << 200 << QByteArray("ptz_p,3=7&ptz_t,3=0");
    QTest::newRow("cgi-bin other dialect") << 3 << "/webui?GetString=x" << 404 << QByteArray();
}

void FakeCameraTest::answersItsDialect()
{
    QFETCH(int, dialect);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contains);
    FakeCamera fake{FakeCamera::Dialect(dialect)};
    fake.setValue("ptz_p", "7");
    QVERIFY(fake.listenHttp());
    QNetworkAccessManager manager;
    const Result result = get(manager, QStringLiteral("http://127.0.0.1:%1%2").arg(fake.httpPort()).arg(path),
                              basic("admin:admin"));
    QCOMPARE(result.status, status);
    QVERIFY2(result.body.contains(contains), result.body.constData());
    // The 404 rows expect a count of 1 too, so requests the dialect does not know must still be
    // logged.
    QCOMPARE(fake.requestCount(), 1);
}

void FakeCameraTest::checksBasicAuthorisation_data()
{
    QTest::addColumn<QByteArray>("authorization");
    // This is the status the fake is told to use for a refusal, while "status" is the one
    // expected. The "right" row sets 401 and expects 200, so the setting must not affect accepted
    // requests.
    QTest::addColumn<int>("failureStatus");
    QTest::addColumn<int>("status");
    QTest::newRow("right") << basic("admin:pa&ss") << 401 << 200;
    QTest::newRow("wrong 401") << basic("admin:other") << 401 << 401;
    QTest::newRow("wrong 403") << basic("admin:other") << 403 << 403;
    QTest::newRow("missing") << QByteArray() << 401 << 401;
}

void FakeCameraTest::checksBasicAuthorisation()
{
    QFETCH(QByteArray, authorization);
    QFETCH(int, failureStatus);
    QFETCH(int, status);
    FakeCamera fake(FakeCamera::CgiBin);
    fake.setCredentials(QStringLiteral("admin"), QStringLiteral("pa&ss"));
    fake.setAuthFailureStatus(failureStatus);
    QVERIFY(fake.listenHttp());
    QNetworkAccessManager manager;
    // Nothing is connected to the manager's authenticationRequired signal, so a 401 ends the reply
    // instead of being retried with other credentials.
    const Result result = get(manager, QStringLiteral("http://127.0.0.1:%1/cgi-bin?Get=x").arg(fake.httpPort()),
                              authorization);
    QCOMPARE(result.status, status);
}

void FakeCameraTest::keepsConnectionsAlive()
{
    FakeCamera fake(FakeCamera::CgiBin);
    fake.setCheckAuthorization(false);
    QVERIFY(fake.listenHttp());
    // Open connections are cached per manager, so all three requests must go through this one to
    // share a connection.
    QNetworkAccessManager manager;
    const QString url = QStringLiteral("http://127.0.0.1:%1/cgi-bin?Get=a").arg(fake.httpPort());
    QCOMPARE(get(manager, url).status, 200);
    QCOMPARE(get(manager, url).status, 200);
    QCOMPARE(get(manager, url).status, 200);
    QCOMPARE(fake.requestCount(), 3);
    QCOMPARE(fake.connectionCount(), 1);
    const QList<FakeCameraRequest> requests = fake.requests();
    QCOMPARE(requests.at(2).connectionId, requests.at(0).connectionId);
    // Equality is allowed because two requests can arrive within the same millisecond.
    QVERIFY(requests.at(0).arrivalMs <= requests.at(1).arrivalMs);
    QVERIFY(requests.at(1).arrivalMs <= requests.at(2).arrivalMs);
    QVERIFY(requests.at(0).arrivalTime.isValid());
}

void FakeCameraTest::failures_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << int(FakeCamera::EmptyBody) << int(QNetworkReply::NoError) << 200 << QByteArray();
    QTest::newRow("unknown") << int(FakeCamera::UnknownBody) << int(QNetworkReply::NoError) << 200
                             << QByteArray("<html><body>Hello from somewhere else</body></html>");
    // The manager maps 503 to ServiceUnavailableError, yet the body stays readable, so error,
    // status and body can all be compared.
    QTest::newRow("status 503") << int(FakeCamera::Status) << int(QNetworkReply::ServiceUnavailableError) << 503
                                << QByteArray("failure");
    QTest::newRow("close") << int(FakeCamera::Close) << int(QNetworkReply::RemoteHostClosedError) << 0 << QByteArray();
}

void FakeCameraTest::failures()
{
    QFETCH(int, failure);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeCamera fake(FakeCamera::CgiBin);
    // 503 is passed for every row, but only the Status row expects to see it; the others expect
    // 200 or no status.
    fake.setFailure(FakeCamera::Failure(failure), 503);
    QVERIFY(fake.listenHttp());
    QNetworkAccessManager manager;
    const Result result = get(manager, QStringLiteral("http://127.0.0.1:%1/cgi-bin?Get=a").arg(fake.httpPort()));
    QCOMPARE(result.error, error);
    QCOMPARE(result.status, status);
    QCOMPARE(result.body, body);
}

void FakeCameraTest::hangsWithoutAnswer()
{
    FakeCamera fake(FakeCamera::CgiBin);
    fake.setFailure(FakeCamera::Hang);
    QVERIFY(fake.listenHttp());
    QNetworkAccessManager manager;
    // get() would block for its whole timeout here, so the request is made directly and the reply
    // stays in hand.
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(fake.httpPort()))));
    // Runs the event loop until the request has reached the fake. Without this the next check
    // would pass merely because nothing had been sent yet.
    QTRY_COMPARE(fake.requestCount(), 1);
    QVERIFY(!reply->isFinished());
    reply->abort();
    delete reply;
}

void FakeCameraTest::refusesWhenAsked()
{
    FakeCamera fake(FakeCamera::CgiBin);
    QVERIFY(fake.listenHttp());
    // The port is noted before refusing, so the test can show that the number survives both
    // refusing and listening again.
    const quint16 port = fake.httpPort();
    fake.refuseHttp();
    QCOMPARE(fake.httpPort(), port);
    QNetworkAccessManager manager;
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    QCOMPARE(get(manager, url).error, int(QNetworkReply::ConnectionRefusedError));
    QVERIFY(fake.listenHttp());
    QCOMPARE(fake.httpPort(), port);
    // A 404 is enough here: any HTTP status proves that the port accepts connections again.
    QCOMPARE(get(manager, url).status, 404);
}

void FakeCameraTest::servesTlsWithGeneratedCertificates()
{
    const FakeCameraCertificate first = FakeCameraCertificate::generate();
    const FakeCameraCertificate second = FakeCameraCertificate::generate();
    QVERIFY(!first.isNull() && !second.isNull());
    QVERIFY(first.fingerprint() != second.fingerprint());

    FakeCamera fake(FakeCamera::Storks);
    QVERIFY(fake.listenHttps(first));
    const QString url = QStringLiteral("https://127.0.0.1:%1/").arg(fake.httpsPort());
    {
        // The inner scope destroys this manager and its failed connection before the trusting
        // manager starts.
        QNetworkAccessManager manager;
        // Without trust the handshake fails and nothing arrives.
        QCOMPARE(get(manager, url, basic("admin:admin")).error, int(QNetworkReply::SslHandshakeFailedError));
        QCOMPARE(fake.requestCount(), 0);
    }
    QNetworkAccessManager manager;
    QSslCertificate seen;
    // The signal comes with a completed handshake, so "seen" holds the certificate of the latest
    // new connection.
    connect(&manager, &QNetworkAccessManager::encrypted, this,
            [&seen](QNetworkReply *reply) { seen = reply->sslConfiguration().peerCertificate(); });
    QCOMPARE(get(manager, url, basic("admin:admin"), true).status, 200);
    QCOMPARE(seen, first.certificate);
    QVERIFY(fake.requests().first().https);

    fake.setCertificate(second);
    // A kept-alive connection would go on under the first certificate. Dropping it after the
    // change forces a new handshake, which presents the second.
    fake.closeConnections();
    QCOMPARE(get(manager, url, basic("admin:admin"), true).status, 200);
    QCOMPARE(seen, second.certificate);
}

QTEST_GUILESS_MAIN(FakeCameraTest)
#include "tst_camera_fake.moc"
