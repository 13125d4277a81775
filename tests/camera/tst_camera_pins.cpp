// Trust on first use of camera certificates: the pin store, and a camera
// link against the fake camera's two certificates.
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
#include <QTest>

using namespace CameraTestSupport;

namespace {

// Checks that the first certificate seen for a host and port is remembered and that a different
// one is refused later. The store tests call CertificatePinStore directly; the link tests drive a
// CgiLinkItem over HTTPS against fake cameras and then compare the camera's request log, the
// link's signals, the pin file and the written log. All tests share two generated certificates and
// one pin file, which is deleted before each test. The port override is shared as well, so it must
// point at the right camera before a link sends anything, and it is cleared after each test.
constexpr quint32 kDid = 3;
const QString kAccount = QStringLiteral("admin");
const QString kPassword = QStringLiteral("secret");
// The link tests look up pins under this host, so it must be the address that links built from
// device() connect to.
const QString kHost = QStringLiteral("127.0.0.1");

// Joins all log files into one string for searching; files that cannot be opened are skipped.
// Latin-1 maps every byte to one character, so no byte can make the decoding fail.
QString readLogFolder()
{
    QString all;
    const QDir folder(PlatformPaths::logFolder());
    const QStringList files = folder.entryList(QDir::Files);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromLatin1(file.readAll());
    }
    return all;
}

} // namespace

class CameraPinsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls init() and cleanup() by name around every test function, and the two TestCase
    // slots once around the whole run.
    void init();
    void cleanup();

    void storeJudgesAndRemembers();
    void storeKeepsHostsAndPortsApart();
    void storeSurvivesDamagedFile();
    void linkTrustsFirstCertificateOnly();
    void pinsOfTwoCamerasAreIndependent();

private:
    AutoSerialFileLogger *logger = nullptr;
    // Generated once in initTestCase() and only read afterwards, so tests can compare fingerprints
    // without depending on their order.
    FakeCameraCertificate first;
    FakeCameraCertificate second;
};

void CameraPinsTest::initTestCase()
{
    // Must come first, because the following steps and init() delete files. A failure here makes
    // Qt Test skip all test functions.
    QVERIFY(TestEnvironment::isIsolated());
    // Old logs go before the new logger exists, so the line count in
    // linkTrustsFirstCertificateOnly() covers this run only.
    Util::cleanLogFiles();
    logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();

    first = FakeCameraCertificate::generate(QStringLiteral("camera-a"));
    second = FakeCameraCertificate::generate(QStringLiteral("camera-b"));
    QVERIFY(!first.isNull());
    QVERIFY(!second.isNull());
    QVERIFY(first.fingerprint() != second.fingerprint());
}

void CameraPinsTest::cleanupTestCase()
{
    TraceHub::getSysTraceHub()->stopLog();
}

void CameraPinsTest::init()
{
    // A leftover pin would turn an expected FirstUse into Matched or Mismatched. A missing file is
    // fine, since the result of remove() is ignored.
    QFile::remove(PlatformPaths::certificatePinsFile());
}

void CameraPinsTest::cleanup()
{
    // The override is static and outlives the test that set it. Clearing it here also covers tests
    // that stopped at a failed check.
    CameraEndpoint::clearPortOverride();
}

void CameraPinsTest::storeJudgesAndRemembers()
{
    CertificatePinStore store;
    QCOMPARE(store.filePath(), PlatformPaths::certificatePinsFile());
    QVERIFY(store.filePath().startsWith(PlatformPaths::dataRoot()));

    // Asking for a pin does not create one: the verify() that follows still reports FirstUse.
    QCOMPARE(store.pinnedFingerprint(kHost, 443), QString());
    // verify() both judges and records, so the order of these calls matters. This one writes the
    // pin that the later checks are measured against.
    QCOMPARE(store.verify(kHost, 443, first.certificate), CertificatePinStore::FirstUse);
    QVERIFY(QFile::exists(store.filePath()));
    QCOMPARE(store.pinnedFingerprint(kHost, 443), first.fingerprint());
    QCOMPARE(CertificatePinStore::fingerprint(first.certificate), first.fingerprint());
    QCOMPARE(store.verify(kHost, 443, first.certificate), CertificatePinStore::Matched);
    QCOMPARE(store.verify(kHost, 443, second.certificate), CertificatePinStore::Mismatched);
    // A mismatch leaves the stored pin alone; otherwise a second attempt with the wrong
    // certificate would match.
    QCOMPARE(store.pinnedFingerprint(kHost, 443), first.fingerprint());
    // A null certificate has its own result, even though a pin exists for this host and port.
    QCOMPARE(store.verify(kHost, 443, QSslCertificate()), CertificatePinStore::NoCertificate);

    // Another store object on the same file sees the pin.
    CertificatePinStore other;
    QCOMPARE(other.verify(kHost, 443, second.certificate), CertificatePinStore::Mismatched);

    QVERIFY(store.forget(kHost, 443));
    // The return value tells whether there was a pin to remove, so the second call gives false.
    QVERIFY(!store.forget(kHost, 443));
    // "other" was created while the pin still existed, yet it must notice the removal made through
    // "store". The next line checks the opposite direction: "store" sees the pin that "other" has
    // just written.
    QCOMPARE(other.verify(kHost, 443, second.certificate), CertificatePinStore::FirstUse);
    QCOMPARE(store.pinnedFingerprint(kHost, 443), second.fingerprint());
}

// The pin belongs to the pair of host and port. Three pairs are pinned, then one is forgotten, and
// the remaining two must keep their own fingerprints.
void CameraPinsTest::storeKeepsHostsAndPortsApart()
{
    CertificatePinStore store;
    QCOMPARE(store.verify(kHost, 443, first.certificate), CertificatePinStore::FirstUse);
    QCOMPARE(store.verify(kHost, 8443, second.certificate), CertificatePinStore::FirstUse);
    QCOMPARE(store.verify(QStringLiteral("127.0.0.2"), 443, second.certificate), CertificatePinStore::FirstUse);
    QCOMPARE(store.verify(kHost, 443, first.certificate), CertificatePinStore::Matched);
    QCOMPARE(store.verify(kHost, 8443, second.certificate), CertificatePinStore::Matched);
    QVERIFY(store.forget(kHost, 8443));
    QCOMPARE(store.pinnedFingerprint(kHost, 443), first.fingerprint());
    QCOMPARE(store.pinnedFingerprint(QStringLiteral("127.0.0.2"), 443), second.fingerprint());
}

void CameraPinsTest::storeSurvivesDamagedFile()
{
    const QString path = PlatformPaths::certificatePinsFile();
    // The store has not necessarily written anything yet, so the folder may not exist and open()
    // would fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not json at all");
    // Closing flushes the broken text to disk before the store reads it.
    file.close();
    CertificatePinStore store;
    QCOMPARE(store.pinnedFingerprint(kHost, 443), QString());
    // Unreadable content counts as having no pins, and the file does not block new ones: the same
    // certificate matches on the next call.
    QCOMPARE(store.verify(kHost, 443, first.certificate), CertificatePinStore::FirstUse);
    QCOMPARE(store.verify(kHost, 443, first.certificate), CertificatePinStore::Matched);
}

void CameraPinsTest::linkTrustsFirstCertificateOnly()
{
    FakeCamera fake(FakeCamera::CgiBin);
    fake.setCredentials(kAccount, kPassword);
    QVERIFY(fake.listenHttp());
    QVERIFY(fake.listenHttps(first));
    // Listening and then refusing gives the camera a known HTTP port that rejects connections, so
    // requests can only succeed over HTTPS.
    fake.refuseHttp();
    // The ports are known only after both listen calls, so the override has to follow them.
    CameraEndpoint::setPortOverride(fake.httpPort(), fake.httpsPort());
    const quint16 port = fake.httpsPort();

    CgiLinkItem link(CGI_SET_HUMAN_TRACKING, device(kDid, kAccount, kPassword), nullptr);
    QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
    QSignalSpy answered(&link, &CgiLinkItem::getReplyAuthoriztionResult);
    link.setModelType(JN_MODEL, true);

    // First use: the certificate is pinned and the request goes through.
    link.setPreset(1);
    QTRY_COMPARE(fake.requestCount(), 1);
    // The camera counts a request before the link has handled the answer. Waiting for idle keeps
    // the reply to this preset from running into the next step.
    QVERIFY(waitUntilIdle(link));
    QVERIFY(fake.requests().first().https);
    QCOMPARE(fake.requests().first().header("Authorization"), basic(kAccount, kPassword));
    QCOMPARE(CertificatePinStore().pinnedFingerprint(kHost, port), first.fingerprint());

    // The same certificate on a new connection is trusted again.
    fake.closeConnections();
    link.setPreset(2);
    QTRY_COMPARE(fake.requestCount(), 2);
    QVERIFY(waitUntilIdle(link));
    QVERIFY(fake.requests().at(1).connectionId != fake.requests().at(0).connectionId);

    // Another certificate: refused before any request (and so any
    // "Authorization" header) reaches the camera. The failed preset starts a
    // detection, whose requests are refused the same way.
    fake.setCertificate(second);
    fake.closeConnections();
    // Resets the log to zero, so any request that slips through under the second certificate shows
    // up in the count.
    fake.clearRequests();
    link.setPreset(3);
    QCOMPARE(pendingReplies(link), 1);
    QVERIFY(waitUntilIdle(link));
    QCOMPARE(fake.requestCount(), 0);
    // Both spies have been listening since before the first preset, so these zeros cover the
    // accepted presets as well as the refused one.
    QCOMPARE(login.count(), 0);
    QCOMPARE(answered.count(), 0);
    QVERIFY(link.isHttps());
    QCOMPARE(CertificatePinStore().pinnedFingerprint(kHost, port), first.fingerprint());

    const QString log = readLogFolder();
    // The port fills %1 first; the two-argument call then fills %2 and %3 in one pass, with the
    // pinned fingerprint before the presented one.
    const QString line = QStringLiteral("CgiLinkItem .. certificate refused .. host=127.0.0.1, port=%1, pinned=%2, "
                                        "presented=%3")
                             .arg(port)
                             .arg(first.fingerprint(), second.fingerprint());
    // The preset and the three device-information requests of the detection.
    QCOMPARE(log.count(line), 4);
    // The log by now includes the accepted presets, which did send the header, so this also checks
    // that successful requests leave no credentials behind.
    QVERIFY(!log.contains(QLatin1String("Basic ")));
    QVERIFY(!log.contains(kPassword));

    // After the pin is forgotten (the camera's address changed), the new
    // certificate is trusted on its first use.
    QVERIFY(CertificatePinStore().forget(kHost, port));
    link.setPreset(4);
    // The refused requests never reached the camera, so the count goes from 0 to 1 here.
    QTRY_COMPARE(fake.requestCount(), 1);
    QVERIFY(waitUntilIdle(link));
    // Only the start is compared, because the value after "_=" is not fixed by the test.
    QVERIFY(fake.requests().first().target.startsWith("/cgi-bin?ActPreset=0,4&_="));
    QCOMPARE(CertificatePinStore().pinnedFingerprint(kHost, port), second.fingerprint());
}

void CameraPinsTest::pinsOfTwoCamerasAreIndependent()
{
    FakeCamera cameraA(FakeCamera::Storks);
    FakeCamera cameraB(FakeCamera::Storks);
    // Iterating over pointers configures the two cameras themselves rather than copies.
    for (FakeCamera *camera : {&cameraA, &cameraB}) {
        camera->setCredentials(kAccount, kPassword);
        QVERIFY(camera->listenHttp());
        camera->refuseHttp();
    }
    QVERIFY(cameraA.listenHttps(first));
    QVERIFY(cameraB.listenHttps(second));

    for (FakeCamera *camera : {&cameraA, &cameraB}) {
        // There is one override for the whole process, so the cameras take turns: each pass
        // redirects the ports before it creates its own link.
        CameraEndpoint::setPortOverride(camera->httpPort(), camera->httpsPort());
        CgiLinkItem link(CGI_GET_DEVICE_INFO, device(kDid, kAccount, kPassword), nullptr);
        QSignalSpy login(&link, &CgiLinkItem::emitLoginResult);
        link.setModelType(HX_MODEL, true);
        link.handleCgiCmd(kDid, CGI_AUTHENTICATION_QUERY);
        QTRY_COMPARE(login.count(), 1);
        // The second signal argument carries the login result; the spy stores arguments from index
        // 0.
        QCOMPARE(login.first().at(1).toBool(), true);
        QCOMPARE(camera->requestCount(), 1);
        QCOMPARE(camera->requests().first().path, QByteArray("/"));
    }
    CertificatePinStore store;
    // Both cameras share the host and differ only in port. Finding both fingerprints shows that
    // the second login did not replace the first pin.
    QCOMPARE(store.pinnedFingerprint(kHost, cameraA.httpsPort()), first.fingerprint());
    QCOMPARE(store.pinnedFingerprint(kHost, cameraB.httpsPort()), second.fingerprint());
}

QTEST_GUILESS_MAIN(CameraPinsTest)
#include "tst_camera_pins.moc"
