// The camera password and the "Authorization" value never reach the log
// files or the standard error stream: a failed webui log-in, a 401, refused
// connections and a refused certificate, all with a sentinel password.
#include "SecretScan.h"
#include "CameraTestSupport.h"
#include "FakeCamera.h"
#include "FakeCameraCertificate.h"
#include "platform/PlatformPaths.h"
#include "TestEnvironment.h"
#include "foundation/Util.h"
#include "camera/CameraEndpoint.h"
#include "net/CertificatePinStore.h"
#include "camera/CgiLinkItem.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>


using namespace CameraTestSupport;

namespace {

constexpr quint32 kDid = 9;
const QString kAccount = QStringLiteral("operator");
const QString kSentinel = QStringLiteral("Sentinel-Pw&#%+ 42");

using SecretScan::readFolder;
using SecretScan::StderrCapture;

} // namespace

class CameraSecretsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noSecretInLogOrStandardError();

private:
    void failedWebuiLogin();
    void unauthorisedCgiBin();
    void refusedConnections();
    void refusedCertificate();

    AutoSerialFileLogger *logger = nullptr;
};

void CameraSecretsTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    Util::cleanLogFiles();
    logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();
}

void CameraSecretsTest::failedWebuiLogin()
{
    FakeCamera fake(FakeCamera::Webui);
    fake.setCredentials(kAccount, QStringLiteral("another password"));
    QVERIFY(fake.listenHttp());
    CameraEndpoint::setPortOverride(fake.httpPort(), 0);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kSentinel), nullptr);
    connect(&link, &CgiLinkItem::getQVLogin, &link, [&link] { link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY); });
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QTRY_COMPARE(login.count(), 1);
    QCOMPARE(login.first().at(1).toBool(), false);
    // The sentinel did reach the camera, percent-encoded in the query.
    QCOMPARE(QString::fromUtf8(fake.requests().last().queryValue("Authenticate")), kSentinel);
    QVERIFY(waitUntilIdle(link));
}

void CameraSecretsTest::unauthorisedCgiBin()
{
    FakeCamera fake(FakeCamera::CgiBin);
    fake.setCredentials(kAccount, QStringLiteral("another password"));
    QVERIFY(fake.listenHttp());
    CameraEndpoint::setPortOverride(fake.httpPort(), 0);
    CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kSentinel), nullptr);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    link.handleCgiCmd(kDid, CGI_GET_DEVICE_INFO);
    QTRY_COMPARE(login.count(), 1);
    QCOMPARE(login.first().at(1).toBool(), false);
    QCOMPARE(fake.requests().first().header("Authorization"), basic(kAccount, kSentinel));
    QVERIFY(waitUntilIdle(link));
}

void CameraSecretsTest::refusedConnections()
{
    FakeCamera fake(FakeCamera::CgiBin);
    QVERIFY(fake.listenHttp());
    QVERIFY(fake.listenHttps(FakeCameraCertificate::generate()));
    fake.refuseHttp();
    fake.refuseHttps();
    CameraEndpoint::setPortOverride(fake.httpPort(), fake.httpsPort());
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kSentinel), nullptr);
    link.setModelType(JN_MODEL, false);
    link.setPreset(1);
    QCOMPARE(pendingReplies(link), 1);
    QVERIFY(waitUntilIdle(link));
    QCOMPARE(fake.requestCount(), 0);
}

void CameraSecretsTest::refusedCertificate()
{
    FakeCamera fake(FakeCamera::CgiBin);
    fake.setCredentials(kAccount, kSentinel);
    QVERIFY(fake.listenHttp());
    fake.refuseHttp();
    QVERIFY(fake.listenHttps(FakeCameraCertificate::generate(QStringLiteral("first"))));
    CameraEndpoint::setPortOverride(fake.httpPort(), fake.httpsPort());
    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kSentinel), nullptr);
    link.setModelType(JN_MODEL, true);
    link.setPreset(1);
    QTRY_COMPARE(fake.requestCount(), 1);
    QVERIFY(waitUntilIdle(link));

    fake.setCertificate(FakeCameraCertificate::generate(QStringLiteral("second")));
    fake.closeConnections();
    link.setPreset(2);
    QCOMPARE(pendingReplies(link), 1);
    QVERIFY(waitUntilIdle(link));
    QCOMPARE(fake.requestCount(), 1);
}

void CameraSecretsTest::noSecretInLogOrStandardError()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString stderrFile = scratch.filePath(QStringLiteral("stderr.txt"));
    {
        StderrCapture capture(stderrFile);
        failedWebuiLogin();
        unauthorisedCgiBin();
        refusedConnections();
        refusedCertificate();
    }
    CameraEndpoint::clearPortOverride();
    TraceHub::getSysTraceHub()->stopLog();

    QFile captured(stderrFile);
    QVERIFY(captured.open(QIODevice::ReadOnly));
    const QByteArray standardError = captured.readAll();
    const QByteArray logs = readFolder(PlatformPaths::logFolder());

    // The checks see something: a diagnostic on standard error and the
    // certificate refusal in the log.
    QVERIFY(standardError.contains("CgiLinkItem::httpGetRequest networkAccessManager == nullptr"));
    QVERIFY(logs.contains("certificate refused"));

    const QByteArray basicValue = basic(kAccount, kSentinel);
    const QList<QByteArray> secrets = {
        kSentinel.toUtf8(),
        QByteArray("Sentinel-Pw"),
        QUrl::toPercentEncoding(kSentinel),
        basicValue,
        basicValue.mid(6),
        QByteArray("Basic "),
    };
    for (const QByteArray &secret : secrets) {
        QVERIFY2(!standardError.contains(secret), secret.constData());
        QVERIFY2(!logs.contains(secret), secret.constData());
    }
}

QTEST_GUILESS_MAIN(CameraSecretsTest)
#include "tst_camera_secrets.moc"
