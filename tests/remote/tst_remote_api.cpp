// The remote-control API over real HTTP on 127.0.0.1 (curl -u and raw
// sockets): the command table with its replies, pairs and confirmations;
// the 401 refusals; static pages behind Basic authorisation; the command
// form; the raw "BRENA:" line, refused ones closed without a byte; 50
// concurrent queryStatus clients while the group list is rebuilt under its
// lock; and no password in the log files or the diagnostic output.
#include "LockedDeviceList.h"
#include "RemoteControlReceiver.h"
#include "RemoteTestSupport.h"
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "remote/LoginController.h"
#include "remote/RequestMapper.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace RemoteTestSupport;

namespace {

// Distinctive enough to search for: cleanupTestCase scans the logs and the captured output for it.
const QString kPassword = QStringLiteral("Sentinel-Pw42");
const QByteArray kRefusal = "<html><body>Fail to login</body></html>";
const QByteArray kChallenge = "WWW-Authenticate: Basic realm=\"Please login with any name and correct password\"\r\n";

// The default status 0 equals no HTTP status, so a missing reply fails the first comparison.
struct Reply
{
    int status = 0;
    QByteArray headers;
    QByteArray body;
};

Reply split(const QByteArray &whole)
{
    Reply reply;
    const int end = whole.indexOf("\r\n\r\n");
    // Keeps the line break of the last header, so a search for a full header line ending in \r\n
    // finds that one too.
    reply.headers = whole.left(end + 2);
    reply.body = whole.mid(end + 4);
    // "HTTP/1.1 " takes nine characters, so the three digits of the status start at offset 9. An
    // empty reply gives 0.
    reply.status = whole.mid(9, 3).toInt();
    return reply;
}

} // namespace

// One mapper, receiver, device list and listener serve the whole run. The tests send requests over
// the network and then compare both the reply and the signals that the receiver noted as short
// texts. State such as the pause flag therefore carries over from one test to the next, while the
// noted events are cleared before each.
class RemoteApiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void commands_data();
    void commands();
    void refusals_data();
    void refusals();
    void zeroByteEndsNameAndPassword();
    void staticPageWithBasic();
    void commandForm_data();
    void commandForm();
    void rawLines();
    void refusedRawLinesAreClosed();
    void statusWhileTheListIsRebuilt();
    void constantTimeComparison_data();
    void constantTimeComparison();

private:
    Reply curl(const QString &target, const QStringList &options);
    Reply exchange(const QByteArray &request);
    void settle();

    // Holds the captured diagnostic output and the static page.
    QTemporaryDir scratch;
    std::unique_ptr<SecretScan::StderrCapture> capture;
    AutoSerialFileLogger *logger = nullptr;
    RequestMapper *mapper = nullptr;
    RemoteControlReceiver *receiver = nullptr;
    // The mapper is given this object's list, so it has to live at least as long as the mapper
    // does.
    LockedDeviceList groups;
    std::unique_ptr<tideweb::HttpListener> listener;
};

void RemoteApiTest::initTestCase()
{
    // Comes first because the log files are deleted a few lines below; they must be the test's
    // own.
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(scratch.isValid());
    // The capture starts before the logger and the mapper exist, so their output is scanned from
    // the beginning.
    capture = std::make_unique<SecretScan::StderrCapture>(scratch.filePath(QStringLiteral("stderr.txt")));
    // Lines of an earlier run would otherwise be found by the closing scan.
    Util::cleanLogFiles();
    logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();

    // The static pages: the mapper's default settings name their folder.
    QCoreApplication::setOrganizationName(QStringLiteral("CamvoxTests"));
    // A QSettings made without arguments takes its place from the organisation and application
    // names, so both are set before the first one is created.
    QCoreApplication::setApplicationName(QStringLiteral("tst_remote_api"));
    const QString pages = scratch.filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(pages));
    QFile index(pages + QStringLiteral("/index.html"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("<p>remote</p>");
    // Closing writes the page out before it can be requested.
    index.close();
    QSettings().setValue(QStringLiteral("path"), pages);

    // Created after the folder is stored, since it reads its settings for the static pages. It
    // knows a single account with its password.
    mapper = new RequestMapper(nullptr, {{QStringLiteral("raviz"), kPassword}});
    // The refusals here are checks, not guesses: none is held back
    // (tst_remote_guessing looks at the hold).
    LoginThrottle::Figures patient;
    // refusedRawLinesAreClosed alone fails 100 times from one address, and the refusal rows add
    // more; the limit lies far above that.
    patient.freeFailures = 100000;
    mapper->loginController()->setThrottleFigures(patient);
    receiver = new RemoteControlReceiver(mapper);
    // Group 0 is on, 1 is off and 2 is on; the queryStatus rows count on these states and on there
    // being three.
    groups.rebuild({QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("true")});
    mapper->setDeviceList(groups.list());
    // Every request here comes from 127.0.0.1 within a few seconds; the
    // log checks below need every line, so no line is held back.
    tideweb::HttpServerConfig config;
    config.logLimits.perPeer = 100000;
    config.logLimits.allPeers = 100000;
    // Started last, so no request can arrive before the mapper, its list and the receiver are
    // ready.
    listener = listen(mapper, config);
    QVERIFY(listener);
}

void RemoteApiTest::cleanupTestCase()
{
    // The listener passes requests to the mapper, so it must be gone before the mapper is deleted.
    // The receiver was built on the mapper and goes before it as well.
    listener.reset();
    delete receiver;
    delete mapper;
    TraceHub::getSysTraceHub()->stopLog();
    // Ends the capture before its file is read.
    capture.reset();

    QFile captured(scratch.filePath(QStringLiteral("stderr.txt")));
    QVERIFY(captured.open(QIODevice::ReadOnly));
    const QByteArray diagnostics = captured.readAll();
    const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());
    // The scans see something: the API's lines and the parser's log lines.
    QVERIFY(diagnostics.contains("Fail to login request from raviz"));
    QVERIFY(diagnostics.contains("Fail to login brenaCommand request from :"));
    // The line comes from the command sent in rawLines, with the password replaced by asterisks.
    QVERIFY(logs.contains("Data:BRENA:***:request=disable&group=2"));
    // The encoded form of name and password gives the password away just as the plain text does,
    // so it is searched for too.
    const QByteArray basic = QByteArray("raviz:" + kPassword.toUtf8()).toBase64();
    // Rejected passwords count as secrets as well, since they may be a mistyped real one. "Basic "
    // would reveal a logged authorisation header whatever it carries.
    for (const QByteArray &secret : {kPassword.toUtf8(), basic, QByteArray("wrong-Pw"), QByteArray("Basic ")}) {
        QVERIFY2(!diagnostics.contains(secret), secret.constData());
        QVERIFY2(!logs.contains(secret), secret.constData());
    }
}

void RemoteApiTest::init()
{
    // Events still queued from the previous test are delivered first and then cleared. In the
    // opposite order they would be counted for the next test.
    settle();
    receiver->clear();
}

void RemoteApiTest::settle()
{
    // Signals are emitted before the reply is written: once the reply is
    // read, delivering the posted events delivers every one of them.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

Reply RemoteApiTest::curl(const QString &target, const QStringList &options)
{
    QProcess process;
    // The -i option puts the headers into the output, where split() expects them. A configured
    // proxy must not take the request, and the path has to reach the server exactly as written.
    QStringList arguments = {QStringLiteral("-s"), QStringLiteral("-i"), QStringLiteral("--noproxy"),
                             QStringLiteral("*"), QStringLiteral("--path-as-is")};
    // The target is inserted last, so a percent sign in it can't be mistaken for a place marker.
    arguments << options << QStringLiteral("http://127.0.0.1:%1%2").arg(listener->serverPort()).arg(target);
    process.start(QStringLiteral("curl"), arguments);
    // Keeps the event loop of the test running while curl works; waitForFinished() would block it.
    // If curl can't be started the state is also NotRunning, and the empty output gives status 0.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished();
        return {}; // no reply within the wait: every comparison of it fails
    }
    settle();
    return split(process.readAllStandardOutput());
}

// The end of the reply is recognised by the server closing the connection, so a request has to ask
// for that with "Connection: close". Without it the call would sit out the 20 s wait.
Reply RemoteApiTest::exchange(const QByteArray &request)
{
    Client client;
    if (!client.open(listener->serverPort()))
        return {};
    client.send(request);
    client.waitClosed();
    settle();
    return split(client.received);
}

// The events read as signal name, flag and, for "pair", the group number. Commands for everything
// at once use negative numbers in place of a group.
void RemoteApiTest::commands_data()
{
    QTest::addColumn<QString>("before"); // run first, its events dropped
    QTest::addColumn<bool>("noList");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("events");

    const QString none;
    auto row = [](const char *name, const QString &before, bool noList, const QString &target,
                  const QByteArray &reply, const QStringList &events) {
        QTest::newRow(name) << before << noList << target << reply << events;
    };
    // The reply repeats the target exactly as it was sent, including capitals and the order of the
    // parameters.
    auto executed = [](const QString &target) { return "Function is executed: " + target.toUtf8() + "\r\n"; };
    row("pause", none, false, "/?request=pause", executed("/?request=pause"), {"pair true -1", "verify true"});
    row("resume", none, false, "/?request=resume", executed("/?request=resume"), {"pair false -1", "verify true"});
    row("disableAll", none, false, "/?request=disableAll", executed("/?request=disableAll"),
        {"pair true -1", "verify true"});
    // Uses -2 and has no verify event, unlike resume, which gives "pair false -1" and "verify
    // true".
    row("enableAll", none, false, "/?request=enableAll", executed("/?request=enableAll"), {"pair true -2"});
    row("enable, no group", none, false, "/?request=enable", executed("/?request=enable"), {"pair true 0"});
    row("enable, group 2", none, false, "/?request=enable&group=2", executed("/?request=enable&group=2"),
        {"pair true 2"});
    row("disable, no group", none, false, "/?request=disable", executed("/?request=disable"), {"pair false 0"});
    row("disable, group 1", none, false, "/?group=1&request=disable", executed("/?group=1&request=disable"),
        {"pair false 1"});
    // Text that is no number ends up as group 0, the same as a missing group.
    row("disable, group no number", none, false, "/?request=disable&group=abc",
        executed("/?request=disable&group=abc"), {"pair false 0"});
    // Negative numbers are passed on unchanged. The flag keeps this event apart from the "pair
    // true -2" of enableAll.
    row("disable, group -2", none, false, "/?request=disable&group=-2", executed("/?request=disable&group=-2"),
        {"pair false -2"});
    row("command in the path", none, false, "/request=enable&group=1", executed("/request=enable&group=1"),
        {"pair true 1"});
    row("question-mark form", none, false, "/request?pause", executed("/request?pause"),
        {"pair true -1", "verify true"});
    // The second "request=" cuts the text, leaving "enable" without a group. Hence group 0 is
    // switched on and nothing is paused.
    row("a second marker ends the command", none, false, "/?request=enablerequest=pause",
        executed("/?request=enablerequest=pause"), {"pair true 0"});
    row("capitals", none, false, "/?REQUEST=PAUSE", executed("/?REQUEST=PAUSE"), {"pair true -1", "verify true"});
    row("capital Group", none, false, "/?Request=Disable&Group=2", executed("/?Request=Disable&Group=2"),
        {"pair false 2"});
    // The answer depends on state left by earlier commands, so this row and the next set that
    // state themselves through the first column.
    row("queryPauseStatus after pause", "/?request=pause", false, "/?request=queryPauseStatus",
        "/?request=queryPauseStatus isPaused=1\r\n", {});
    row("queryPauseStatus after resume", "/?request=resume", false, "/?request=queryPauseStatus",
        "/?request=queryPauseStatus isPaused=0\r\n", {});
    row("queryStatus true", none, false, "/?request=queryStatus&group=0",
        "/?request=queryStatus&group=0 isEnabled=1\r\n", {});
    row("queryStatus false", none, false, "/?request=queryStatus&group=1",
        "/?request=queryStatus&group=1 isEnabled=0\r\n", {});
    // The list has three entries, so 99 lies behind its end. A negative index and an absent list
    // get the same ErrorIndex, still with status 200.
    row("queryStatus out of range", none, false, "/?request=queryStatus&group=99",
        "/?request=queryStatus&group=99 isEnabled=ErrorIndex\r\n", {});
    row("queryStatus -1", none, false, "/?request=queryStatus&group=-1",
        "/?request=queryStatus&group=-1 isEnabled=ErrorIndex\r\n", {});
    row("queryStatus, no list", none, true, "/?request=queryStatus&group=0",
        "/?request=queryStatus&group=0 isEnabled=ErrorIndex\r\n", {});
}

void RemoteApiTest::commands()
{
    QFETCH(QString, before);
    QFETCH(bool, noList);
    QFETCH(QString, target);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, events);
    const QStringList login = {QStringLiteral("-u"), QStringLiteral("raviz:") + kPassword};
    if (!before.isEmpty()) {
        QCOMPARE(curl(before, login).status, 200);
        // Drops the events of the preparing command, so only those of the command under test are
        // compared.
        receiver->clear();
    }
    if (noList)
        mapper->setDeviceList(nullptr);
    const Reply got = curl(target, login);
    // Put back before the first comparison, because a failed one leaves the function at once and
    // later rows would run without a list.
    mapper->setDeviceList(groups.list());
    QCOMPARE(got.status, 200);
    QCOMPARE(got.body, reply);
    QVERIFY2(got.headers.contains("Content-Type: text/plain; charset=UTF-8\r\n"), got.headers);
    QCOMPARE(receiver->events(), events);
}

void RemoteApiTest::refusals_data()
{
    QTest::addColumn<QByteArray>("request");
    // The request is a valid pause command, so an accepted login would show as events at the
    // receiver.
    auto basic = [](const QByteArray &text) {
        return "GET /?request=pause HTTP/1.1\r\nConnection: close\r\nAuthorization: Basic " + text.toBase64()
               + "\r\n\r\n";
    };
    QTest::newRow("wrong password") << basic("raviz:wrong-Pw");
    QTest::newRow("another account") << basic("admin:" + kPassword.toUtf8());
    QTest::newRow("no colon") << basic("raviz" + kPassword.toUtf8());
    // The length is given because a plain string would stop at the zero byte: "raviz:x" and the
    // zero make 8. The password ends there, so the right one behind it must not count.
    QTest::newRow("password after a zero byte") << basic(QByteArray("raviz:x\0", 8) + kPassword.toUtf8());
    QTest::newRow("no authorization") << QByteArray("GET /?request=pause HTTP/1.1\r\nConnection: close\r\n\r\n");
    // The brenaCommand header selects the other way to log in, where the authorization header
    // holds the password itself and no encoding.
    QTest::newRow("command form, wrong password")
        << QByteArray("GET /request=pause HTTP/1.1\r\nConnection: close\r\nbrenaCommand: \r\n"
                      "authorization: wrong-Pw\r\n\r\n");
    QTest::newRow("command form, wrong account")
        << QByteArray("GET /request=pause HTTP/1.1\r\nConnection: close\r\nbrenaCommand: \r\nusername: admin\r\n"
                      "authorization: " + kPassword.toUtf8() + "\r\n\r\n");
}

void RemoteApiTest::refusals()
{
    QFETCH(QByteArray, request);
    const Reply got = exchange(request);
    QCOMPARE(got.status, 401);
    QVERIFY(got.headers.startsWith("HTTP/1.1 401 Unauthorized\r\n"));
    QVERIFY2(got.headers.contains(kChallenge), got.headers);
    QCOMPARE(got.body, kRefusal);
    // A refusal must come before the command runs: not a single signal may have been sent.
    QCOMPARE(receiver->events(), QStringList());
}

void RemoteApiTest::zeroByteEndsNameAndPassword()
{
    // The name is "raviz", a zero byte, "x" and the colon, 8 bytes in all; the password is
    // followed by a zero byte and "tail", 5 bytes. Both are cut at their zero byte, which leaves
    // the correct pair, so the login succeeds.
    const QByteArray text = QByteArray("raviz\0x:", 8) + kPassword.toUtf8() + QByteArray("\0tail", 5);
    const Reply got = exchange("GET /?request=enableAll HTTP/1.1\r\nConnection: close\r\nAuthorization: Basic "
                               + text.toBase64() + "\r\n\r\n");
    QCOMPARE(got.status, 200);
    QCOMPARE(got.body, QByteArray("Function is executed: /?request=enableAll\r\n"));
    QCOMPARE(receiver->events(), QStringList{"pair true -2"});
}

void RemoteApiTest::staticPageWithBasic()
{
    const Reply got = curl(QStringLiteral("/index.html"), {QStringLiteral("-u"), QStringLiteral("raviz:") + kPassword});
    QCOMPARE(got.status, 200);
    QCOMPARE(got.body, QByteArray("<p>remote</p>"));
    QVERIFY(got.headers.contains("Content-Type: text/html; charset=UTF-8\r\n"));
    // With a valid login an unknown page gives 404, not the 401 of a refusal.
    const Reply missing = curl(QStringLiteral("/nothing"), {QStringLiteral("-u"), QStringLiteral("raviz:") + kPassword});
    QCOMPARE(missing.status, 404);
    QCOMPARE(receiver->events(), QStringList());
}

void RemoteApiTest::commandForm_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("events");
    const QByteArray password = "authorization: " + kPassword.toUtf8() + "\r\n";
    // Without a username header the password alone is enough.
    QTest::newRow("no user name") << QByteArray("brenaCommand: \r\n" + password) << QByteArray("/request=pause")
                                  << QByteArray("Function is executed: /request=pause\r\n")
                                  << QStringList{"pair true -1", "verify true"};
    // The header name is matched whatever its case, and its value doesn't matter.
    QTest::newRow("user name") << QByteArray("BRENACOMMAND: x\r\nusername: raviz\r\n" + password)
                               << QByteArray("/request=disable&group=1")
                               << QByteArray("Function is executed: /request=disable&group=1\r\n")
                               << QStringList{"pair false 1"};
    // In this form the command is taken from the path only. One in the query is answered with 200
    // and an empty body and has no effect, just like the unknown command in the next row.
    QTest::newRow("command only in the query") << QByteArray("brenaCommand: \r\n" + password)
                                               << QByteArray("/x?request=pause") << QByteArray() << QStringList{};
    QTest::newRow("unknown command") << QByteArray("brenaCommand: \r\n" + password) << QByteArray("/request=dance")
                                     << QByteArray() << QStringList{};
}

void RemoteApiTest::commandForm()
{
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, events);
    // Each header in the row brings its own line break, so the last \r\n is the empty line that
    // ends the request.
    const Reply got = exchange("GET " + target + " HTTP/1.1\r\nConnection: close\r\n" + headers + "\r\n");
    QCOMPARE(got.status, 200);
    QCOMPARE(got.body, body);
    QCOMPARE(receiver->events(), events);
}

void RemoteApiTest::rawLines()
{
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    // The short form has the password between the marker and the command. The answer is the bare
    // text, with no status line or headers.
    client.send("BRENA:" + kPassword.toUtf8() + ":request=disable&group=2\r\n");
    const QByteArray first = "Function is executed: request=disable&group=2\r\n";
    QVERIFY(client.waitFor(first.size()));
    QCOMPARE(client.received, first);
    settle();
    QCOMPARE(receiver->events(), QStringList{"pair false 2"});

    // The longer form puts the account before the password. It goes over the same connection, so
    // the received bytes are the first answer followed by the second.
    client.send("BRENA:raviz:" + kPassword.toUtf8() + ":request=queryStatus&group=0\r\n");
    const QByteArray second = first + "request=queryStatus&group=0 isEnabled=1\r\n";
    QVERIFY(client.waitFor(second.size()));
    QCOMPARE(client.received, second);
    // Accepted lines leave the connection open for more, whereas refused ones close it.
    QVERIFY(!client.isClosed());
}

void RemoteApiTest::refusedRawLinesAreClosed()
{
    for (int i = 0; i < 100; ++i) {
        Client client;
        QVERIFY(client.open(listener->serverPort()));
        // Odd rounds use the form without an account, even rounds the one with it.
        client.send(i % 2 ? "BRENA:wrong-Pw:request=pause\r\n" : "BRENA:raviz:wrong-Pw:request=pause\r\n");
        QVERIFY(client.waitClosed());
        QCOMPARE(client.received, QByteArray());
    }
    settle();
    QCOMPARE(receiver->events(), QStringList());
    // After a hundred closed connections the listener must still answer an ordinary request. The
    // pause value is left open, since it depends on the commands that ran earlier.
    const Reply got = curl(QStringLiteral("/?request=queryPauseStatus"),
                           {QStringLiteral("-u"), QStringLiteral("raviz:") + kPassword});
    QCOMPARE(got.status, 200);
    QVERIFY(got.body.startsWith("/?request=queryPauseStatus isPaused="));
}

void RemoteApiTest::statusWhileTheListIsRebuilt()
{
    std::atomic<bool> stop{false};
    std::atomic<int> rebuilds{0};
    // Replaces the list without pause, with zero to five entries in turn, so the requests below
    // meet a list that changes its length under them.
    std::thread rebuilder([&] {
        int round = 0;
        while (!stop.load()) {
            QStringList states;
            for (int i = 0; i < round % 6; ++i)
                states << (i % 2 ? QStringLiteral("false") : QStringLiteral("true"));
            groups.rebuild(states);
            ++round;
            ++rebuilds;
        }
    });
    std::vector<Client> clients(50);
    // Every client connects and sends before the first answer is awaited, so the requests overlap.
    // The groups run from 0 to 4: group 4, for example, exists only while the list has five
    // entries.
    for (size_t i = 0; i < clients.size(); ++i) {
        QVERIFY(clients[i].open(listener->serverPort()));
        clients[i].send("BRENA:" + kPassword.toUtf8() + ":request=queryStatus&group=" + QByteArray::number(int(i % 5))
                        + "\r\n");
    }
    for (size_t i = 0; i < clients.size(); ++i) {
        QVERIFY(QTest::qWaitFor([&] { clients[i].take(); return clients[i].received.endsWith("\r\n"); }, 20000));
        // "isEnabled=" is ten characters long; what follows it up to the line break is the state.
        const QByteArray state = clients[i].received.mid(clients[i].received.indexOf("isEnabled=") + 10).trimmed();
        // Which of the three answers comes depends on timing, so each is accepted. A torn or empty
        // state is not.
        QVERIFY2(state == "1" || state == "0" || state == "ErrorIndex", clients[i].received);
    }
    // The thread has to be stopped and joined before its local variables go out of scope and the
    // list is set from here again.
    stop = true;
    rebuilder.join();
    // Without a single rebuild the requests would have met a list at rest and shown nothing.
    QVERIFY(rebuilds.load() > 0);
    // Brings back the three states set in initTestCase.
    groups.rebuild({QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("true")});
}

void RemoteApiTest::constantTimeComparison_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << QByteArray("pw") << QByteArray("pw") << true;
    QTest::newRow("empty both") << QByteArray("") << QByteArray("") << true;
    QTest::newRow("case differs") << QByteArray("Pw") << QByteArray("pw") << false;
    // A value that matches as far as it goes must still be refused, so the length counts too.
    QTest::newRow("prefix") << QByteArray("pw") << QByteArray("pw2") << false;
    QTest::newRow("empty given") << QByteArray("") << QByteArray("pw") << false;
}

void RemoteApiTest::constantTimeComparison()
{
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, stored);
    QFETCH(bool, same);
    // Looks at the answer only; no time is measured.
    QCOMPARE(LoginController::sameSecret(given, stored), same);
}

// Sockets, timers and queued signals need an event loop but no window, so the test runs without a
// display.
QTEST_GUILESS_MAIN(RemoteApiTest)
#include "tst_remote_api.moc"
