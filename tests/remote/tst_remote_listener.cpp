// The listener, its pool and connection handlers on 127.0.0.1: the 503 text
// when every handler serves, take-over of the longest-waiting peer and of
// raw-command connections idle past the read time-out, the 413 text for
// every abort, 411 and 400 for a body framing that is refused (its bytes
// never served as a request), HEAD answered with headers only, the close
// and keep-alive rules, pipelining, the read time-out, trimming, a port in
// use, close() against a peer that reads nothing, a failed adoption, an
// exception in the request handler.
#include "MicLogCapture.h"
#include "RemoteTestSupport.h"
#include "TestEnvironment.h"
#include "remote/HttpConnectionHandler.h"
#include "remote/HttpConnectionHandlerPool.h"
#include "remote/HttpListener.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

using namespace RemoteTestSupport;
using tideweb::HttpConnectionHandler;
using tideweb::HttpServerConfig;

namespace {

// These four replies carry no Content-Length: the close ends the body. The cases therefore wait
// for the close and compare the complete stream.
const QByteArray k503 = "HTTP/1.1 503 too many connections\r\nConnection: close\r\n\r\nToo many connections\r\n";
const QByteArray k413 = "HTTP/1.1 413 entity too large\r\nConnection: close\r\n\r\n413 Entity too large\r\n";
const QByteArray k411 = "HTTP/1.1 411 length required\r\nConnection: close\r\n\r\n411 Length required\r\n";
const QByteArray k400 = "HTTP/1.1 400 bad request\r\nConnection: close\r\n\r\n400 Bad request\r\n";

// The answer expected from ScriptedHandler for a plain path. "/a" gives the body "ok:/a" and
// Content-Length 5; the Connection line comes first because the writer sorts headers by name.
QByteArray okReply(const QByteArray &path, bool close = false)
{
    const QByteArray body = "ok:" + path;
    return "HTTP/1.1 200 OK\r\n" + QByteArray(close ? "Connection: close\r\n" : "") + "Content-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Critical messages come from the handler threads; the test reads them on
// its own.
QMutex criticalsLock;
// Touched only with criticalsLock held.
QStringList criticals;
// Null until initTestCase() stores the handler it replaced, which is why keepCriticals() tests it
// before the call.
QtMessageHandler previousHandler = nullptr;
// Runs on whichever thread logs. Critical texts are recorded first, then messages are passed on,
// except those starting with "HttpRequest: ", which are kept out of the test output but still
// recorded if critical.
void keepCriticals(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtCriticalMsg) {
        // The lock ends with this block, so the previous handler is called without it and may
        // itself log or block freely.
        QMutexLocker hold(&criticalsLock);
        criticals.append(text);
    }
    if (!text.startsWith(QLatin1String("HttpRequest: ")) && previousHandler)
        previousHandler(type, context, text);
}

// Called before a case provokes its message, so that a text left by an earlier case cannot satisfy
// the check.
void clearCriticals()
{
    QMutexLocker hold(&criticalsLock);
    criticals.clear();
}

// Matches a part of a message, so callers need not know the prefix or the details logged around
// it.
bool criticalsContain(const QString &text)
{
    QMutexLocker hold(&criticalsLock);
    return criticals.join('\n').contains(text);
}

} // namespace

// Each case builds its own request handler and listener, with the handler created first so that it
// outlives the listener whose threads call it. The recorded criticals and MicLogCapture are shared
// between cases, so a case clears them before counting or searching.
class ListenerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void busyHandlersGive503();
    void waitingPeersAreTakenOver();
    void abortsGet413_data();
    void abortsGet413();
    void framingRefused_data();
    void framingRefused();
    void headGetsHeadersOnly_data();
    void headGetsHeadersOnly();
    void closeRules_data();
    void closeRules();
    void pipelinedRequests();
    void curlKeepsTheConnection();
    void readTimeout();
    void rawCommandKeepsTheConnection();
    void idleRawConnectionsAreTakenOver();
    void trimming();
    void portInUse();
    void closeWithPeerReadingNothing();
    void failedAdoption();
    void exceptionInHandler();
    void defaultHandlerAnswers501();
};

// A failure here makes Qt Test skip the cases, so none of them runs outside the isolated
// environment.
void ListenerTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    previousHandler = qInstallMessageHandler(keepCriticals);
    MicLogCapture::instance();
}

// Fills the pool with 100 requests that block inside the handler, shows that one more peer is
// refused, then frees a single handler and shows that this is enough for a newcomer.
void ListenerTest::busyHandlersGive503()
{
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    // However the case ends, no handler thread stays blocked.
    const auto releaseAll = qScopeGuard([&handler] { handler.latch.release(100); });
    // Locals are destroyed in reverse: these clients first, then the guard that releases the
    // latch, then the listener. A failing check thus cannot leave the listener's shutdown waiting
    // on a blocked handler.
    std::vector<Client> held(100);
    for (Client &client : held) {
        QVERIFY(client.open(listener->serverPort()));
        client.send("GET /hold HTTP/1.1\r\n\r\n");
    }
    // All 100 must be inside the handler first. A connection still waiting for its request could
    // be taken over, and the next peer would be served instead of refused.
    QVERIFY(QTest::qWaitFor([&] { return handler.holding.load() == 100; }, 20000));

    Client refused;
    // Sends nothing: the refusal comes on connecting, without a request being read.
    QVERIFY(refused.open(listener->serverPort()));
    QVERIFY(refused.waitClosed());
    QCOMPARE(refused.received, k503);
    QCOMPARE(k503.size(), 78);

    handler.latch.release(1);
    // The released handler has answered and now waits on its keep-alive
    // peer; only then can a newcomer take it over.
    QVERIFY(QTest::qWaitFor(
        [&] { return handler.holding.load() == 99 && listener->getPool()->waitingCount() == 1; }, 20000));
    // No handler is free at this point, 99 hold and one waits on its idle peer, so an answer
    // proves the take-over.
    Client next;
    QVERIFY(next.open(listener->serverPort()));
    next.send("GET /next HTTP/1.1\r\n\r\n");
    QVERIFY(next.waitFor(okReply("/next").size()));
    QCOMPARE(next.received, okReply("/next"));

    // Gives the remaining 99 their permits so that they can leave the latch when the listener
    // closes.
    handler.latch.release(99);
    listener->close();
}

// Occupies the pool with 100 connections that have no complete request: even ones stay silent, odd
// ones send an unfinished body. A newcomer must displace exactly one, and trickling bytes must not
// change which.
void ListenerTest::waitingPeersAreTakenOver()
{
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    std::vector<Client> held(100);
    for (size_t i = 0; i < held.size(); ++i) {
        QVERIFY(held[i].open(listener->serverPort()));
        // 1000 bytes at one every 50 ms would take 50 s, so these requests stay incomplete while
        // the newcomer is served.
        if (i % 2 == 1)
            held[i].send("POST /slow HTTP/1.1\r\nContent-Length: 1000\r\n\r\n");
    }
    // Half of them trickle their body, a byte at a time.
    QTimer trickle;
    connect(&trickle, &QTimer::timeout, this, [&held] {
        for (size_t i = 1; i < held.size(); i += 2)
            held[i].send("x");
    });
    trickle.start(50);
    // Until all 100 count as waiting, the pool might still have room and the newcomer would
    // displace nobody.
    QVERIFY(QTest::qWaitFor([&] { return listener->getPool()->waitingCount() == 100; }, 20000));

    Client newcomer;
    QVERIFY(newcomer.open(listener->serverPort()));
    newcomer.send("GET /new HTTP/1.1\r\n\r\n");
    QVERIFY(newcomer.waitFor(okReply("/new").size()));
    QCOMPARE(newcomer.received, okReply("/new"));
    trickle.stop();

    int closed = 0;
    for (Client &client : held) {
        // Collects what has arrived before the comparison: the displaced peer is closed without a
        // reply, and the others have received nothing either.
        client.take();
        QCOMPARE(client.received, QByteArray());
        closed += client.isClosed() ? 1 : 0;
    }
    QCOMPARE(closed, 1);
    QVERIFY(held.front().isClosed()); // the one that waited longest
    listener->close();
}

// Size limits and a malformed request line lead to the same reply, so one column is enough.
void ListenerTest::abortsGet413_data()
{
    QTest::addColumn<QByteArray>("request");
    // No line end is ever sent, so the refusal has to come from the amount read and not from
    // parsing a finished line.
    QTest::newRow("16001-byte request line") << QByteArray("GET /" + QByteArray(16001, 'a'));
    QByteArray headers = "GET / HTTP/1.1\r\n";
    // Each filler line has 112 bytes. From the 16 bytes of the request line, 143 of them reach
    // 16032, the first size past 16000. The blank line that would end the headers is missing on
    // purpose.
    while (headers.size() <= 16000)
        headers += "X-Filler: " + QByteArray(100, 'f') + "\r\n";
    QTest::newRow("headers past 16000 bytes") << headers;
    // No body byte follows: the declared 20000 alone must cause the refusal, before anything is
    // buffered for it.
    QTest::newRow("declared body over the budget")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 20000\r\n\r\n");
    QTest::newRow("1000000-byte multipart body")
        << QByteArray("POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                      "Content-Length: 1000000\r\n\r\n" + QByteArray(1000000, 'm'));
    // A request line needs three tokens, method, target and version; here the version is missing.
    QTest::newRow("broken request line") << QByteArray("GET /only-two-tokens\r\n");
}

void ListenerTest::abortsGet413()
{
    QFETCH(QByteArray, request);
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    client.send(request);
    // The close marks the end of the reply, so the comparison also fails on stray bytes after it.
    QVERIFY(client.waitClosed());
    QCOMPARE(client.received, k413);
    QCOMPARE(k413.size(), 74);
    QCOMPARE(handler.served.load(), 0);
}

void ListenerTest::framingRefused_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    // Each body holds a request of its own: it must never be served.
    const QByteArray smuggled = "GET /smuggled HTTP/1.1\r\n\r\n";
    // The embedded request has 26 bytes, 1a in hexadecimal, so the chunk is well formed. It is
    // refused because chunked request bodies are not accepted, not because of an error in it.
    QTest::newRow("chunked body")
        << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + smuggled + "\r\n0\r\n\r\n") << k411;
    // Were the length of 3 believed, the body would be "0" and its line break, and the embedded
    // request would be read next. Transfer-Encoding therefore decides, whatever the case of its
    // name and value.
    QTest::newRow("chunked body beside a length")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 3\r\ntransfer-encoding: CHUNKED\r\n\r\n0\r\n\r\n" + smuggled)
        << k411;
    // With 26 the embedded request is body, with 0 it is the next request. As the two readings
    // differ, neither is chosen.
    QTest::newRow("two lengths")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 26\r\nContent-Length: 0\r\n\r\n" + smuggled) << k400;
    // Repeated lengths are refused even when they agree.
    QTest::newRow("two equal lengths")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 26\r\nContent-Length: 26\r\n\r\n" + smuggled) << k400;
    QTest::newRow("negative length") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: -5\r\n\r\n" + smuggled) << k400;
    // Must be read neither as 2 nor as 26; a blank inside the digits makes the whole value
    // invalid.
    QTest::newRow("length not a number") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 2 6\r\n\r\n" + smuggled)
                                         << k400;
}

void ListenerTest::framingRefused()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    client.send(request);
    QVERIFY(client.waitClosed());
    // Serving the embedded request would append a second answer here and also raise the handler's
    // counter, so both are checked.
    QCOMPARE(client.received, reply);
    QCOMPARE(handler.served.load(), 0);
}

// The headers are those a GET would get: length 5 for "ok:/a", although no body follows. For the
// chunked reply even the closing zero chunk is left out.
void ListenerTest::headGetsHeadersOnly_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("headers");
    QTest::newRow("announced length") << QByteArray("/a") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n");
    QTest::newRow("chunked") << QByteArray("/large")
                             << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
}

void ListenerTest::headGetsHeadersOnly()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, headers);
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    // The connection stays usable: the next answer follows the headers.
    client.send("HEAD " + target + " HTTP/1.1\r\n\r\nGET /next HTTP/1.1\r\n\r\n");
    // The second answer has to start right behind the headers. A single body byte in between would
    // shift it, and a real client would misread the next reply.
    const QByteArray expected = headers + okReply("/next");
    QVERIFY(client.waitFor(expected.size()));
    QCOMPARE(client.received, expected);
}

// `closes` says whether the server ends the connection after the reply. The reply column holds the
// exact bytes, including the Connection line that announces the close.
void ListenerTest::closeRules_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Connection: close") << QByteArray("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n")
                                       << okReply("/a", true) << true;
    QTest::newRow("connection: CLOSE") << QByteArray("GET /a HTTP/1.1\r\nconnection: CLOSE\r\n\r\n")
                                       << okReply("/a", true) << true;
    // HTTP/1.0 closes by default, so no request header is needed to get the announced close.
    QTest::newRow("HTTP/1.0") << QByteArray("GET /a HTTP/1.0\r\n\r\n") << okReply("/a", true) << true;
    // Here the reply, not the request, asks for the close. Its body has neither length nor chunks,
    // so the peer could not find its end otherwise.
    QTest::newRow("unframed reply") << QByteArray("GET /unframed HTTP/1.1\r\n\r\n")
                                    << QByteArray("HTTP/1.1 200 OK\r\nconnection: close\r\n\r\nunframed") << true;
    QTest::newRow("keep-alive") << QByteArray("GET /a HTTP/1.1\r\n\r\n") << okReply("/a") << false;
    // The exception leaves an unfinished reply, which is completed with an empty body. As it is
    // properly framed, the connection can go on.
    QTest::newRow("reply completed after an exception")
        << QByteArray("GET /throw HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")
        << false;
}

void ListenerTest::closeRules()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(bool, closes);
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    client.send(request);
    if (closes) {
        QVERIFY(client.waitClosed());
    } else {
        QVERIFY(client.waitFor(reply.size()));
        // Proving that nothing happens costs the full 300 ms on each passing run.
        QVERIFY(!QTest::qWaitFor([&] { return client.isClosed(); }, 300));
    }
    QCOMPARE(client.received, reply);
}

// Both requests arrive in one send. Whatever is read past the end of the first must be kept for
// the second, and the answers must follow the order of the requests.
void ListenerTest::pipelinedRequests()
{
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    client.send("GET /first HTTP/1.1\r\n\r\nGET /second HTTP/1.1\r\n\r\n");
    const QByteArray expected = okReply("/first") + okReply("/second");
    QVERIFY(client.waitFor(expected.size()));
    QCOMPARE(client.received, expected);
}

void ListenerTest::curlKeepsTheConnection()
{
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    // The count at the end covers the whole capture, so connections logged by earlier cases have
    // to go first.
    MicLogCapture::instance().clear();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(listener->serverPort());
    QProcess curl;
    // --noproxy with * keeps proxy settings of the environment from diverting the loopback
    // requests. No shell is involved, so the asterisk reaches curl unexpanded.
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                                        base + QStringLiteral("/one"), base + QStringLiteral("/two")});
    // Waiting with qWaitFor() keeps this thread's event loop turning while curl runs; a blocking
    // wait on the process would stop it. If curl cannot be started, the wait ends and the output
    // comparison fails.
    QVERIFY(QTest::qWaitFor([&] { return curl.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(curl.exitCode(), 0);
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("ok:/oneok:/two"));
    // Both requests came over one connection.
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("HttpListener: New connection")), 1);
}

// The time-out applies both to a peer that never sends a request and to one that was answered and
// sends no further one. Neither is told anything: the connection just ends.
void ListenerTest::readTimeout()
{
    ScriptedHandler handler;
    HttpServerConfig config;
    config.readTimeoutMs = 200;
    auto listener = listen(&handler, config);
    QVERIFY(listener);
    Client silent;
    QVERIFY(silent.open(listener->serverPort()));
    Client kept;
    QVERIFY(kept.open(listener->serverPort()));
    kept.send("GET /k HTTP/1.1\r\n\r\n");
    QVERIFY(silent.waitClosed());
    QCOMPARE(silent.received, QByteArray());
    QVERIFY(kept.waitClosed());
    QCOMPARE(kept.received, okReply("/k"));
}

void ListenerTest::rawCommandKeepsTheConnection()
{
    ScriptedHandler handler;
    HttpServerConfig config;
    config.readTimeoutMs = 200;
    auto listener = listen(&handler, config);
    QVERIFY(listener);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    client.send("BRENA:first\r\n");
    // Raw mode: the body alone, no status line and no headers.
    QVERIFY(client.waitFor(8));
    // The answer is "ok:" and the text after the prefix, 3 + 5 = 8 bytes.
    QCOMPARE(client.received, QByteArray("ok:first"));
    // Longer than the read time: still open.
    QVERIFY(!QTest::qWaitFor([&] { return client.isClosed(); }, 600));
    // Sent on the same socket after three read times of silence, which shows that the handler
    // still listens and the connection is not merely half open.
    client.send("BRENA:second\r\n");
    // `received` keeps growing over the connection: 8 bytes from the first answer and 9 for
    // "ok:second".
    QVERIFY(client.waitFor(17));
    QCOMPARE(client.received, QByteArray("ok:firstok:second"));
}

// Raw connections are exempt from the read time-out, so they could occupy the pool for good. This
// fills it with 100 of them and checks both sides of the rule: none gives way before the time-out,
// the longest idle one does after it.
void ListenerTest::idleRawConnectionsAreTakenOver()
{
    ScriptedHandler handler;
    HttpServerConfig config;
    config.readTimeoutMs = 1000;
    auto listener = listen(&handler, config);
    QVERIFY(listener);
    // The clock starts before the first command, so no raw connection has
    // been idle for longer than it shows. The first is answered alone, so it
    // is the longest idle; the others open and send in batches below the
    // listen backlog, so that on a quiet machine all are answered well within
    // the time-out.
    QElapsedTimer idle;
    idle.start();
    std::vector<Client> raw(100);
    QVERIFY(raw.front().open(listener->serverPort()));
    raw.front().send("BRENA:x\r\n");
    // The complete answer "ok:x" has 4 bytes; the connection is idle from then on.
    QVERIFY(raw.front().waitFor(4));
    // One connection is already open, so the other 99 form three batches: 1 to 33, 34 to 66 and 67
    // to 99.
    const size_t batch = 33;
    for (size_t first = 1; first < raw.size(); first += batch) {
        const size_t end = qMin(raw.size(), first + batch);
        for (size_t i = first; i < end; ++i)
            raw[i].socket->connectToHost(QHostAddress(QHostAddress::LocalHost), listener->serverPort());
        // Connecting was only started above, for the whole batch at once. Commands are sent when
        // the last of them is connected.
        QVERIFY(QTest::qWaitFor([&] {
            return std::all_of(raw.begin() + first, raw.begin() + end,
                               [](const Client &c) { return c.socket->state() == QAbstractSocket::ConnectedState; });
        }, 20000));
        for (size_t i = first; i < end; ++i)
            raw[i].send("BRENA:x\r\n");
        QVERIFY(QTest::qWaitFor([&] {
            return std::all_of(raw.begin() + first, raw.begin() + end, [](Client &c) {
                // The size says nothing new unless the arrived bytes are collected first.
                c.take();
                return c.received.size() >= 4;
            });
        }, 20000));
    }
    // Within the read time-out the raw connections are kept...
    Client early;
    // Sends nothing. It is either refused at once, or, if it gets a handler, closed by the read
    // time-out, so the wait below ends in both cases.
    QVERIFY(early.open(listener->serverPort()));
    QVERIFY(early.waitClosed());
    // On a slow machine the first connection may already be idle past the time-out and give way to
    // this peer, which then gets no refusal text. The text is compared only while the clock rules
    // that out.
    if (idle.elapsed() < config.readTimeoutMs)
        QCOMPARE(early.received, k503);
    // ...idle for longer, the longest idle one gives way.
    QTest::qWait(config.readTimeoutMs + 50);
    Client newcomer;
    QVERIFY(newcomer.open(listener->serverPort()));
    newcomer.send("GET /new HTTP/1.1\r\n\r\n");
    QVERIFY(newcomer.waitFor(okReply("/new").size()));
    QCOMPARE(newcomer.received, okReply("/new"));
    // The connection answered first, and so idle longest, is the one that ends.
    QVERIFY(raw.front().waitClosed());
    int closed = 0;
    for (Client &client : raw)
        closed += client.isClosed() ? 1 : 0;
    // One newcomer costs one connection; the other 99 stay open although they too are idle past
    // the time-out.
    QCOMPARE(closed, 1);
    listener->close();
}

// Drives cleanup() by hand through its rules: busy handlers stay, one call removes a single idle
// handler, and one idle handler is kept as a spare.
void ListenerTest::trimming()
{
    ScriptedHandler handler;
    HttpServerConfig config;
    config.cleanupIntervalMs = 3600 * 1000; // ticks by hand
    auto listener = listen(&handler, config);
    QVERIFY(listener);
    tideweb::HttpConnectionHandlerPool *pool = listener->getPool();
    std::vector<Client> clients(4);
    for (Client &client : clients) {
        QVERIFY(client.open(listener->serverPort()));
        client.send("GET /hold HTTP/1.1\r\n\r\n");
    }
    // With four requests held at once the pool has to grow to four handlers.
    QVERIFY(QTest::qWaitFor([&] { return handler.holding.load() == 4; }, 20000));
    QCOMPARE(pool->handlerCount(), 4);
    pool->cleanup();
    QCOMPARE(pool->handlerCount(), 4); // busy ones stay

    // Which three of the four waiting handlers proceed is not fixed, so the loops below recognise
    // the answered clients by their reply.
    handler.latch.release(3);
    QVERIFY(QTest::qWaitFor([&] { return handler.holding.load() == 1; }, 20000));
    // The three answered peers go; the fourth stays inside service.
    QVERIFY(QTest::qWaitFor([&] {
        int answered = 0;
        for (Client &client : clients) {
            client.take();
            answered += client.received.contains("held") ? 1 : 0;
        }
        return answered == 3;
    }, 20000));
    // An answered connection still occupies its handler while it waits for another request.
    // Dropping the three peers makes those handlers idle, so one stays busy.
    for (Client &client : clients) {
        if (client.received.contains("held"))
            client.socket->abort();
    }
    QVERIFY(QTest::qWaitFor([&] { return pool->busyCount() == 1; }, 20000));
    // The count goes from 4 to 3 to 2 and then stops, with one handler in service and one idle.
    pool->cleanup();
    QCOMPARE(pool->handlerCount(), 3);
    pool->cleanup();
    QCOMPARE(pool->handlerCount(), 2);
    pool->cleanup();
    QCOMPARE(pool->handlerCount(), 2); // one busy, one spare
    QCOMPARE(pool->busyCount(), 1);
    // Lets the last request finish, so the listener is not closed with a handler still in the
    // latch.
    handler.latch.release(1);
    listener->close();
}

void ListenerTest::portInUse()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress(QHostAddress::LocalHost), 0));
    ScriptedHandler handler;
    // Built directly instead of through listen(), because this case needs the listener object
    // after binding has failed.
    tideweb::HttpListener listener(&handler, nullptr);
    HttpServerConfig config;
    // The same address as the holder's, so that the port really clashes.
    config.address = QHostAddress(QHostAddress::LocalHost);
    listener.setConfig(config);
    MicLogCapture::instance().clear();
    QVERIFY(!listener.listen(holder.serverPort()));
    const QString expected = QStringLiteral("HttpListener: Cannot bind on port=%1, error=").arg(holder.serverPort());
    const QList<MicLogCapture::Line> lines = MicLogCapture::instance().matching(expected);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().text.size() > expected.size()); // the error text follows
    QCOMPARE(lines.first().function, QStringLiteral("listen"));
    // close() must also work on a listener that never bound a port, and logs its line once.
    listener.close();
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("HttpListener: closed")), 1);
}

void ListenerTest::closeWithPeerReadingNothing()
{
    // On the heap, so that it can be destroyed in the middle of the case, right after close(), to
    // show that no thread still depends on it.
    auto handler = std::make_unique<ScriptedHandler>();
    auto listener = listen(handler.get()); // waits at full length
    QVERIFY(listener);
    // Confirms that the long waits are in force: close() has to cut a stalled write short, not
    // profit from shortened bounds.
    QCOMPARE(listener->getConfig().flushWaitMs, 30000);
    QCOMPARE(listener->getConfig().writeTimeoutMs, 30000);
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    // With a one-byte buffer the client soon stops reading, and the large reply gets stuck in the
    // handler's write.
    client.socket->setReadBufferSize(1);
    client.socket->write("GET /large HTTP/1.1\r\n\r\n");
    client.socket->flush();
    // Closing before the reply has started would miss the situation under test.
    QVERIFY(QTest::qWaitFor([&] { return handler->largeStarted.load(); }, 20000));
    MicLogCapture::instance().clear();
    listener->close(); // returns: every handler's connection is shut down first
    // close() also disposes of the pool, so getPool() returns null afterwards and must not be used
    // without a check.
    QVERIFY(listener->getPool() == nullptr);
    handler.reset(); // no handler thread uses it any more
    listener.reset();
    // One line comes from the explicit close() and one from the destructor, which closes again; a
    // second close must do no harm.
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("HttpListener: closed")), 2);
}

// After one connection fails to be adopted, the pool must still serve its full 100 connections.
void ListenerTest::failedAdoption()
{
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    clearCriticals();
    // A static switch shared by the handlers, so it is armed before the connection it is meant for
    // and is used up by it.
    HttpConnectionHandler::failNextAdoptions(1);
    Client first;
    QVERIFY(first.open(listener->serverPort()));
    QVERIFY(first.waitClosed());
    QCOMPARE(first.received, QByteArray());
    QVERIFY(criticalsContain(QStringLiteral("cannot initialize socket")));

    // If the failed adoption had left its handler marked busy, only 99 requests could be held and
    // the wait below would run out.
    std::vector<Client> held(100);
    for (Client &client : held) {
        QVERIFY(client.open(listener->serverPort()));
        client.send("GET /hold HTTP/1.1\r\n\r\n");
    }
    QVERIFY(QTest::qWaitFor([&] { return handler.holding.load() == 100; }, 20000));
    handler.latch.release(100);
    // Each answer may arrive in several reads: wait for its end.
    for (Client &client : held) {
        QVERIFY(QTest::qWaitFor([&client] {
            client.take();
            return client.received.endsWith("held");
        }, 20000));
    }
    listener->close();
}

// The second request is already on its way when the first one throws. Its answer proves that
// neither the handler's thread nor the connection is lost.
void ListenerTest::exceptionInHandler()
{
    ScriptedHandler handler;
    auto listener = listen(&handler);
    QVERIFY(listener);
    clearCriticals();
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    client.send("GET /throw HTTP/1.1\r\n\r\nGET /after HTTP/1.1\r\n\r\n");
    // The interrupted reply has to be finished as an empty one first. Without its length line the
    // client could not tell where the second answer begins.
    const QByteArray expected = QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") + okReply("/after");
    QVERIFY(client.waitFor(expected.size()));
    QCOMPARE(client.received, expected);
    QVERIFY(criticalsContain(QStringLiteral("An uncatched exception occured in the request handler")));
}

// Serves with the base class itself, whose service() is the fallback for a handler that does not
// override it.
void ListenerTest::defaultHandlerAnswers501()
{
    tideweb::HttpRequestHandler base;
    auto listener = listen(&base);
    QVERIFY(listener);
    clearCriticals();
    Client client;
    QVERIFY(client.open(listener->serverPort()));
    // Asking for the close gives the wait a definite end and also shows that the fallback reply
    // announces it. The body "501 not implemented" has 19 bytes.
    client.send("GET / HTTP/1.1\r\nConnection: close\r\n\r\n");
    QVERIFY(client.waitClosed());
    QCOMPARE(client.received,
             QByteArray("HTTP/1.1 501 not implemented\r\nConnection: close\r\nContent-Length: 19\r\n\r\n"
                        "501 not implemented"));
    QVERIFY(criticalsContain(QStringLiteral("you need to override the service() function")));
}

// Runs the cases under a QCoreApplication, which supplies the event loop without needing a
// display.
QTEST_GUILESS_MAIN(ListenerTest)
#include "tst_remote_listener.moc"
