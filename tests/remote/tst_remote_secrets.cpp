// No password of the raw command form, nor an "authorization" value, reaches
// the log files or the standard error stream while requests are parsed
// (accepted, refused and broken ones) and answered, whatever the line ends
// or blanks: the mask of log text by table, then lines sent to the
// remote-control API on 127.0.0.1 (each refused row with a secret of its
// own), and a scan of every log file and of standard error at the end.
#include "RemoteTestSupport.h"
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "remote/HttpRequest.h"
#include "remote/LogSafeText.h"
#include "remote/LoginController.h"
#include "remote/RequestMapper.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tideweb::HttpRequest;
using tideweb::LogSafeText;
using namespace RemoteTestSupport;

namespace {

// RequestMapper gets it as the password of the account "raviz", so rows that carry another secret
// send a wrong password.
const QByteArray kSentinel = "Sentinel-Pw42"; // the server's password

// Runs the parser on its own, with a QBuffer in place of a socket. The loop ends at a final status
// or when the bytes run out, so input that stops in the middle of a request does not keep it
// waiting.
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
    void maskedForLog_data();
    void maskedForLog();
    void overTheWire_data();
    void overTheWire();
    void noSecretInLogOrStandardError();

private:
    void parserLines();

    // Members are destroyed in reverse order, so this folder outlives the capture that writes into
    // it, and the listener goes before the mapper it was given.
    QTemporaryDir scratch;
    std::unique_ptr<SecretScan::StderrCapture> capture;
    AutoSerialFileLogger *logger = nullptr;
    std::unique_ptr<RequestMapper> mapper;
    std::unique_ptr<tideweb::HttpListener> listener;
    // Filled row by row in overTheWire and read by the final scan.
    QList<QByteArray> rowSecrets;
};

void RemoteSecretsTest::initTestCase()
{
    // Checked before the log files are deleted below; a failure here ends the function at once.
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(scratch.isValid());
    // Old log files go before the logger starts, so the final scan sees lines of this run only.
    Util::cleanLogFiles();
    logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    // The final test looks for the parser's "Data:" lines, so the level has to let detail messages
    // through.
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();
    // Starts before the mapper and the listener exist, so that what they write to standard error
    // is captured from the beginning.
    capture = std::make_unique<SecretScan::StderrCapture>(scratch.filePath(QStringLiteral("stderr.txt")));

    QCoreApplication::setOrganizationName(QStringLiteral("CamvoxTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_remote_secrets"));
    mapper = std::make_unique<RequestMapper>(nullptr, QMap<QString, QString>{{QStringLiteral("raviz"), QString::fromUtf8(kSentinel)}});
    // Every line is written and no row is held back: this test looks at
    // what lines hold, not how many there are.
    LoginThrottle::Figures patient;
    patient.freeFailures = 100000;
    mapper->loginController()->setThrottleFigures(patient);
    tideweb::HttpServerConfig config;
    config.logLimits.perPeer = 100000;
    config.logLimits.allPeers = 100000;
    listener = listen(mapper.get(), config);
    QVERIFY(listener);
}

// The expected texts show the rule. After the marker, fields that begin with "request" stay
// readable, empty fields stay empty and the others become "***". A user name is shown only when it
// stands first and a non-empty password and then the command follow.
void RemoteSecretsTest::maskedForLog_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("command only") << QByteArray("BRENA:request=pause") << QStringLiteral("BRENA:request=pause");
    QTest::newRow("password") << QByteArray("BRENA:pw:request=pause") << QStringLiteral("BRENA:***:request=pause");
    QTest::newRow("user and password") << QByteArray("BRENA:raviz:pw:request=disable&group=2")
                                       << QStringLiteral("BRENA:raviz:***:request=disable&group=2");
    // Masking goes on after the command: "pw2" and "x" are hidden too, although the command has
    // already been found.
    QTest::newRow("further fields") << QByteArray("BRENA:raviz:pw:request=pause:pw2:x")
                                    << QStringLiteral("BRENA:raviz:***:request=pause:***:***");
    QTest::newRow("joined by a bare line feed")
        << QByteArray("BRENA:pw:request=pause\nBRENA:pw:request=resume")
        << QStringLiteral("BRENA:***:request=pause\\nBRENA:***:request=resume");
    // The first field after the marker is "pw", so the second line's "raviz" is no longer in the
    // place of a user name and is masked like a password.
    QTest::newRow("joined by a carriage return")
        << QByteArray("BRENA:pw:request=pause\rBRENA:raviz:pw:request=resume")
        << QStringLiteral("BRENA:***:request=pause\\rBRENA:***:***:request=resume");
    // The line feed splits the field "x\nabc": both halves are masked and the break itself stays
    // visible as an escape.
    QTest::newRow("joined to a line without a marker") << QByteArray("BRENA:x\nabc:pw:request=y")
                                                       << QStringLiteral("BRENA:***\\n***:***:request=y");
    QTest::newRow("blank after") << QByteArray("BRENA:pw:request=pause x")
                                 << QStringLiteral("BRENA:***:request=pause x");
    QTest::newRow("tab and blank before") << QByteArray("GET\tBRENA:pw:request=pause HTTP/1.1")
                                          << QStringLiteral("GET\\tBRENA:***:request=pause HTTP/1.1");
    // The marker and the command word are matched without regard to case, and the command needs no
    // "=" after it.
    QTest::newRow("marker inside a token") << QByteArray("/x?a=brena:pw:Request?pause")
                                           << QStringLiteral("/x?a=brena:***:Request?pause");
    QTest::newRow("password alone") << QByteArray("BRENA:pw") << QStringLiteral("BRENA:***");
    QTest::newRow("empty command") << QByteArray("BRENA:pw:") << QStringLiteral("BRENA:***:");
    QTest::newRow("empty user name") << QByteArray("BRENA::pw:request=pause")
                                     << QStringLiteral("BRENA::***:request=pause");
    // With an empty password field the first field may itself be the password, so it is masked and
    // not shown as a user name.
    QTest::newRow("empty password field") << QByteArray("BRENA:pw::request=pause")
                                          << QStringLiteral("BRENA:***::request=pause");
    QTest::newRow("all empty") << QByteArray("BRENA:::") << QStringLiteral("BRENA:::");
    // Three fields stand before the command, so none of them counts as a user name, and even the
    // second marker is masked.
    QTest::newRow("fields slipped") << QByteArray("BRENA:pw:BRENA:pw:request=x")
                                    << QStringLiteral("BRENA:***:***:***:request=x");
    QTest::newRow("no marker") << QByteArray("GET /a:b HTTP/1.1") << QStringLiteral("GET /a:b HTTP/1.1");
    // Five bytes become twelve characters: the two letters stay, the bytes 01 and 7f take four
    // characters each and the tab takes two.
    QTest::newRow("control characters") << QByteArray("a\x01\x7f\tb", 5) << QStringLiteral("a\\x01\\x7f\\tb");
    // The first kMaxLogged letters are kept and the ten beyond them are only counted.
    QTest::newRow("cut") << QByteArray(LogSafeText::kMaxLogged + 10, 'a')
                         << QString(LogSafeText::kMaxLogged, QLatin1Char('a')) + QStringLiteral("... (10 more bytes)");
}

void RemoteSecretsTest::maskedForLog()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, logged);
    QCOMPARE(LogSafeText::of(text), logged);
}

void RemoteSecretsTest::overTheWire_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces"); // sent one after another
    QTest::addColumn<QByteArray>("secret");        // the password the row carries
    // Takes the secret before the pieces. Distinct secrets let a hit in the final scan be traced
    // back to its row.
    auto row = [this](const char *name, const QByteArray &secret, const QList<QByteArray> &pieces) {
        QTest::newRow(name) << pieces << secret;
    };
    // The bare line feed does not end the command: the final test expects both pieces as one
    // "Data:" entry with the break written as an escape.
    row("bare line feed, joined lines", "LfJoin01",
        {"BRENA:LfJoin01:request=pause\n", "BRENA:LfJoin01:request=resume\r\n"});
    row("carriage return, joined lines", "CrJoin02", {"BRENA:CrJoin02:request=pause\rBRENA:CrJoin02:request=resume\r\n"});
    row("blank after the command", "Blank03", {"BRENA:Blank03:request=pause x\r\n"});
    row("blank, user and password", "Blank04", {"BRENA:raviz:Blank04:request=pause y\r\n"});
    row("tab inside", "Tab05", {"BRENA:Tab05:request=pause\tz\r\n"});
    row("text before the marker", "Before06", {"x BRENA:Before06:request=pause\r\n"});
    row("lower-case marker", "Lower07", {"brena:Lower07:request=pause\r\n"});
    row("empty user name", "EmptyUser08", {"BRENA::EmptyUser08:request=pause\r\n"});
    row("empty command", "EmptyCmd09", {"BRENA:EmptyCmd09:\r\n"});
    row("password alone", "Alone10", {"BRENA:Alone10\r\n"});
    row("password in the user field", "AsUser11", {"BRENA:AsUser11::request=pause\r\n"});
    row("empty fields first", "Empty12", {"BRENA:::Empty12:request=pause\r\n"});
    // "Connection: close" gives the wait in overTheWire a definite end, even if the reply does not
    // finish with a line end.
    row("in a request line", "Http13", {"GET /BRENA:Http13:request=pause HTTP/1.1\r\nConnection: close\r\n\r\n"});
    row("in a Referer", "Ref14",
        {"GET / HTTP/1.1\r\nReferer: http://h/BRENA:Ref14:request=pause\r\nConnection: close\r\n\r\n"});
    row("unknown account", "User15pw", {"BRENA:nobody:User15pw:request=pause\r\n"});
    row("right password, bare line feed", kSentinel,
        {"BRENA:" + kSentinel + ":request=queryPauseStatus\n", "BRENA:" + kSentinel + ":request=queryPauseStatus\r\n"});
    row("right password", kSentinel, {"BRENA:" + kSentinel + ":request=queryPauseStatus\r\n"});
    // The secret stands where the account name belongs, so a login message that quoted the decoded
    // name would reveal it. The final test expects "(unknown account)" in such messages.
    row("Basic, password as account name", "Basic17",
        {"GET / HTTP/1.1\r\nConnection: close\r\nAuthorization: Basic " + QByteArray("Basic17:x").toBase64()
         + "\r\n\r\n"});
}

void RemoteSecretsTest::overTheWire()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, secret);
    // Noted before the first check that can fail, so the secret of a failed row is still scanned
    // for.
    rowSecrets.append(secret);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    for (const QByteArray &piece : pieces) {
        client.send(piece);
        // Runs the event loop between pieces, so that the server can read one before the next is
        // sent.
        QTest::qWait(20);
    }
    // Refused and broken lines lose their connection; accepted ones get
    // their reply line.
    QVERIFY(QTest::qWaitFor([&client] {
        // Fetches what has arrived before the end condition is tested. The 20000 ms are an upper
        // limit, not a fixed delay.
        client.take();
        return client.isClosed() || client.received.endsWith("\r\n");
    }, 20000));
}

// Not a slot, so Qt Test does not run it by itself; the final test calls it while the log and the
// capture are still active.
void RemoteSecretsTest::parserLines()
{
    parse("BRENA:" + kSentinel + ":request=pause\r\n");
    parse("BRENA:raviz:" + kSentinel + ":request=disable&group=2\r\n");
    parse("BRENA:raviz:" + kSentinel + ":request=x:more\r\n");
    // Has no line end, so the command is never completed, however much of it is read.
    parse("BRENA:" + kSentinel + ":request=" + QByteArray(16100, 'x'));
    parse("GET / HTTP/1.1\r\nAuthorization: Basic " + kSentinel.toBase64() + "\r\n\r\n");
    // The announced length of 99999 brings out the "expected body is too large" warning that the
    // final test looks for; no other input here sets a length.
    parse("GET / HTTP/1.1\r\nAuthorization: " + kSentinel + "\r\nContent-Length: 99999\r\n\r\n");
}

void RemoteSecretsTest::noSecretInLogOrStandardError()
{
    parserLines();
    // The listener holds a pointer to the mapper and so has to go first.
    listener.reset();
    mapper.reset();
    // The log and then the capture are closed before either is read, so the scan works on finished
    // files.
    TraceHub::getSysTraceHub()->stopLog();
    capture.reset();

    QFile captured(scratch.filePath(QStringLiteral("stderr.txt")));
    QVERIFY(captured.open(QIODevice::ReadOnly));
    const QByteArray standardError = captured.readAll();
    const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());

    // The checks see something: the parser's lines and warnings, the
    // API's diagnostics.
    QVERIFY(logs.contains("Data:BRENA:***:request=pause"));
    QVERIFY(logs.contains("Data:BRENA:raviz:***:request=disable&group=2"));
    // Comes from the first row of overTheWire, since parserLines sends no bare line feed. This
    // test therefore cannot pass when it is run alone.
    QVERIFY(logs.contains("Data:BRENA:***:request=pause\\nBRENA:***:request=resume"));
    QVERIFY(logs.contains("Fail to login brenaCommand request from (unknown account):"));
    QVERIFY(standardError.contains("HttpRequest: expected body is too large"));
    QVERIFY(standardError.contains("Fail to login brenaCommand request from (unknown account):"));
    QVERIFY(standardError.contains("Fail to login request from (unknown account)"));
    // The encoded form is listed as well because parserLines sends the password as a Basic value,
    // where the plain text would not be found.
    QList<QByteArray> secrets = {kSentinel, kSentinel.toBase64()};
    secrets += rowSecrets;
    for (const QByteArray &secret : qAsConst(secrets)) {
        // Both texts are already in memory, so printing the secret on a failure cannot affect the
        // scan.
        QVERIFY2(!standardError.contains(secret), secret.constData());
        QVERIFY2(!logs.contains(secret), secret.constData());
    }
}

QTEST_GUILESS_MAIN(RemoteSecretsTest)
#include "tst_remote_secrets.moc"
