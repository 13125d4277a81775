// No password of the raw command form, nor an "authorization" value, reaches
// the log files or the standard error stream while requests are parsed
// (accepted, refused and broken ones) and answered.
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "remote/HttpRequest.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tideweb::HttpRequest;

namespace {

const QByteArray kSentinel = "Sentinel-Pw42";

void parse(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    HttpRequest request;
    while (device.bytesAvailable() > 0 && request.getStatus() != HttpRequest::Complete
           && request.getStatus() != HttpRequest::Aborted && request.getStatus() != HttpRequest::RawCommand)
        request.readFromSocket(&device, QStringLiteral("127.0.0.1"));
}

} // namespace

class RemoteSecretsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noSecretInLogOrStandardError();

private:
    void parserLines();

    AutoSerialFileLogger *logger = nullptr;
};

void RemoteSecretsTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    Util::cleanLogFiles();
    logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();
}

void RemoteSecretsTest::parserLines()
{
    parse("BRENA:" + kSentinel + ":request=pause\r\n");
    parse("BRENA:raviz:" + kSentinel + ":request=disable&group=2\r\n");
    parse("BRENA:raviz:" + kSentinel + ":request=x:more\r\n");
    parse("BRENA:" + kSentinel + ":request=" + QByteArray(16100, 'x'));
    parse("GET / HTTP/1.1\r\nAuthorization: Basic " + kSentinel.toBase64() + "\r\n\r\n");
    parse("GET / HTTP/1.1\r\nAuthorization: " + kSentinel + "\r\nContent-Length: 99999\r\n\r\n");
}

void RemoteSecretsTest::noSecretInLogOrStandardError()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString stderrFile = scratch.filePath(QStringLiteral("stderr.txt"));
    {
        SecretScan::StderrCapture capture(stderrFile);
        parserLines();
    }
    TraceHub::getSysTraceHub()->stopLog();

    QFile captured(stderrFile);
    QVERIFY(captured.open(QIODevice::ReadOnly));
    const QByteArray standardError = captured.readAll();
    const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());

    // The checks see something: the parser's lines and warnings.
    QVERIFY(logs.contains("Data:BRENA:***:request=pause"));
    QVERIFY(logs.contains("Data:BRENA:raviz:***:request=disable&group=2"));
    QVERIFY(standardError.contains("HttpRequest: expected body is too large"));
    for (const QByteArray &secret : {kSentinel, kSentinel.toBase64()}) {
        QVERIFY2(!standardError.contains(secret), secret.constData());
        QVERIFY2(!logs.contains(secret), secret.constData());
    }
}

QTEST_GUILESS_MAIN(RemoteSecretsTest)
#include "tst_remote_secrets.moc"
