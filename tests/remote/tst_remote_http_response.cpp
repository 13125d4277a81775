// The response writer: bytes captured on a loopback socket pair match byte
// for byte (announced length, chunked parts, unframed parts under
// "connection: close", an empty last part, raw mode, header order, cookies);
// cookie rendering and splitting; a peer that reads nothing makes a large
// write give up after its (shortened) bound.
#include "remote/HttpCookie.h"
#include "remote/HttpResponse.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using tideweb::HttpCookie;
using tideweb::HttpResponse;

namespace {

// A connected pair of sockets on 127.0.0.1: `server` is the side a response
// writes to, `client` the peer.
struct SocketPair
{
    QTcpServer listener;
    QTcpSocket client;
    // Owned by `listener`: a pending connection is a child of its QTcpServer and is deleted with
    // it. Stays null until open() succeeds, so a case must check open() before it touches this
    // pointer.
    QTcpSocket *server = nullptr;

    // Port 0 lets the system pick a free port, so runs in parallel do not collide. False means
    // that a step failed or took longer than its 5 s.
    bool open()
    {
        if (!listener.listen(QHostAddress(QHostAddress::LocalHost), 0))
            return false;
        // Both ends live on one thread without an event loop. That works because the system
        // completes the loopback handshake from the listen backlog before the connection is
        // accepted, so waiting for the client first does not block for good.
        client.connectToHost(QHostAddress(QHostAddress::LocalHost), listener.serverPort());
        if (!client.waitForConnected(5000) || !listener.waitForNewConnection(5000))
            return false;
        server = listener.nextPendingConnection();
        return server != nullptr;
    }

    // May return more than `size` when one read brings extra bytes, and less when 5 s pass without
    // new data or the peer closes. The 5 s count anew for each wait, and the caller's comparison
    // reports a short result.
    QByteArray readAtLeast(int size)
    {
        // Takes what is already buffered before waiting, since waitForReadyRead() reports only
        // newly arriving data.
        QByteArray got = client.readAll();
        while (got.size() < size && client.waitForReadyRead(5000))
            got += client.readAll();
        return got;
    }
};

enum Step { SetHeader, SetStatus, SetCookie, Write, WriteLast };
struct Action
{
    Step step;
    // For SetHeader and SetCookie `a` is the name and `b` the value; for SetStatus they are the
    // code in decimal and its text. The two write steps use `a` as the bytes and ignore `b`.
    QByteArray a;
    QByteArray b;
};

} // namespace

// Has to stand at global scope, outside the unnamed namespace. It lets a list of actions travel as
// a test data column from addColumn() to QFETCH.
Q_DECLARE_METATYPE(QList<Action>)

class HttpResponseTest : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void cookieRendering();
    void splitCsv_data();
    void splitCsv();
    void peerReadingNothing();
    void chunkedReplyLeavesWhole();
};

// Each row is a script that writes() replays on a fresh response. `expected` is the whole stream
// up to the close, and `lastSent` is what hasSentLastPart() must report after the final step.
void HttpResponseTest::writes_data()
{
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QList<Action>>("actions");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("lastSent");

    QTest::newRow("single last part") << false << QList<Action>{{WriteLast, "abc", {}}}
                                      << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc") << true;
    // The caller's 99 must give way to the real body size, 3; otherwise the peer would wait for 96
    // more bytes.
    QTest::newRow("length replaced")
        << false << QList<Action>{{SetHeader, "Content-Length", "99"}, {WriteLast, "abc", {}}}
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc") << true;
    // A first part that is not the last leaves the total unknown, so the preset length is dropped
    // for chunked framing. Chunk sizes are hexadecimal: 26 bytes are announced as 1a.
    QTest::newRow("chunked")
        << false
        << QList<Action>{{SetHeader, "Content-Length", "99"},
                         {Write, "ab", {}},
                         {Write, QByteArray(26, 'z'), {}},
                         {WriteLast, {}, {}}}
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1a\r\n" + QByteArray(26, 'z')
                      + "\r\n0\r\n\r\n")
        << true;
    // A last part that carries bytes goes out as a chunk of its own before the zero chunk that
    // ends the body.
    QTest::newRow("chunked with a last part")
        << false << QList<Action>{{Write, "ab", {}}, {WriteLast, "c", {}}}
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1\r\nc\r\n0\r\n\r\n")
        << true;
    // Name and value are recognised in any case but sent as spelled by the caller. No chunk sizes
    // appear, as the close marks the end of the body.
    QTest::newRow("connection close, lower-case name")
        << false
        << QList<Action>{{SetHeader, "connection", "CLOSE"}, {Write, "ab", {}}, {Write, "cd", {}}, {WriteLast, {}, {}}}
        << QByteArray("HTTP/1.1 200 OK\r\nconnection: CLOSE\r\n\r\nabcd") << true;
    QTest::newRow("connection close")
        << false << QList<Action>{{SetHeader, "Connection", "close"}, {Write, "ab", {}}}
        << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nab") << false;
    QTest::newRow("empty last part") << false << QList<Action>{{WriteLast, {}, {}}}
                                     << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") << true;
    // Raw mode drops the header, and even a last part leaves hasSentLastPart() false.
    QTest::newRow("raw") << true
                         << QList<Action>{{SetHeader, "X", "1"}, {Write, "abc", {}}, {WriteLast, "def", {}}}
                         << QByteArray("abcdef") << false;
    // Headers leave in byte order of their names, not in the order set: capitals sort before lower
    // case, so x-low comes last although it was set first. A header set after the first write has
    // no effect.
    QTest::newRow("header order and status")
        << false
        << QList<Action>{{SetHeader, "x-low", "1"},
                         {SetHeader, "Content-Type", "text/plain"},
                         {SetHeader, "Cache-Control", "no"},
                         {SetStatus, "404", "not found"},
                         {WriteLast, "nf", {}},
                         {SetHeader, "Late", "never"}}
        << QByteArray("HTTP/1.1 404 not found\r\nCache-Control: no\r\nContent-Length: 2\r\n"
                      "Content-Type: text/plain\r\nx-low: 1\r\n\r\nnf")
        << true;
    // Cookies are ordered by name as well: a precedes z although z was set first.
    QTest::newRow("cookies")
        << false << QList<Action>{{SetCookie, "z", "2"}, {SetCookie, "a", "b"}, {WriteLast, "x", {}}}
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nSet-Cookie: a=b; Version=1\r\n"
                      "Set-Cookie: z=2; Version=1\r\n\r\nx")
        << true;
}

void HttpResponseTest::writes()
{
    QFETCH(bool, raw);
    QFETCH(QList<Action>, actions);
    QFETCH(QByteArray, expected);
    QFETCH(bool, lastSent);

    SocketPair pair;
    QVERIFY(pair.open());
    HttpResponse response(pair.server, raw);
    for (const Action &action : actions) {
        switch (action.step) {
        case SetHeader: response.setHeader(action.a, action.b); break;
        case SetStatus: response.setStatus(action.a.toInt(), action.b); break;
        case SetCookie: response.setCookie(HttpCookie(action.a, action.b)); break;
        case Write: response.write(action.a, false); break;
        case WriteLast: response.write(action.a, true); break;
        }
    }
    // Read before the disconnect below, so the value reflects the replayed steps alone.
    QCOMPARE(response.hasSentLastPart(), lastSent);
    // No event loop runs here to send buffered bytes later, so they are handed to the system
    // before the connection is shut down.
    pair.server->flush();
    pair.server->disconnectFromHost();
    // Reading on after the expected size catches surplus bytes, such as a second end chunk, which
    // would otherwise go unnoticed.
    QByteArray got = pair.readAtLeast(expected.size());
    while (pair.client.waitForReadyRead(5000)) // ends at the close
        got += pair.client.readAll();
    QCOMPARE(got, expected);
}

// Attributes left unset are omitted, the others keep one fixed order whatever order they were
// assigned in, and Version is 1 unless changed.
void HttpResponseTest::cookieRendering()
{
    HttpCookie plain("a", "b");
    QCOMPARE(plain.toByteArray(), QByteArray("a=b; Version=1"));
    HttpCookie some("a", "b");
    some.maxAge = 60;
    some.path = "/";
    some.secure = true;
    QCOMPARE(some.toByteArray(), QByteArray("a=b; Max-Age=60; Path=/; Secure; Version=1"));
    HttpCookie all("n", "v");
    all.comment = "c";
    all.domain = "d";
    all.maxAge = 5;
    all.path = "/p";
    all.secure = true;
    all.httpOnly = true;
    all.sameSite = "Strict";
    all.version = 2;
    QCOMPARE(all.toByteArray(),
             QByteArray("n=v; Comment=c; Domain=d; Max-Age=5; Path=/p; Secure; HttpOnly; SameSite=Strict; Version=2"));
}

void HttpResponseTest::splitCsv_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QList<QByteArray>>("pieces");
    // Quotes protect the semicolon inside them and are then removed; blanks around a piece are
    // trimmed, and the blank rest after the final separator yields no piece.
    QTest::newRow("quoted semicolon") << QByteArray("a=1;  \"x;y\" ;  ") << QList<QByteArray>{"a=1", "x;y"};
    QTest::newRow("empty") << QByteArray("") << QList<QByteArray>{};
    QTest::newRow("only separators") << QByteArray(" ; ;;") << QList<QByteArray>{};
    // A quote that is not closed runs to the end of the input, so the second semicolon does not
    // split.
    QTest::newRow("open quote") << QByteArray("a;\"b;c") << QList<QByteArray>{"a", "b;c"};
    QTest::newRow("order") << QByteArray("z; a ;m") << QList<QByteArray>{"z", "a", "m"};
}

void HttpResponseTest::splitCsv()
{
    QFETCH(QByteArray, source);
    QFETCH(QList<QByteArray>, pieces);
    QCOMPARE(HttpCookie::splitCSV(source), pieces);
}

void HttpResponseTest::peerReadingNothing()
{
    SocketPair pair;
    QVERIFY(pair.open());
    // A full read buffer makes QTcpSocket stop reading from the system, so the system's own
    // buffers fill up and the writer stalls.
    pair.client.setReadBufferSize(1); // the peer takes (almost) nothing
    HttpResponse response(pair.server, false);
    // The default is checked before it is replaced; 200 ms keeps the case short.
    QCOMPARE(response.writeTimeout(), HttpResponse::kDefaultWriteTimeoutMs);
    response.setWriteTimeout(200);
    const QByteArray large(16 * 1024 * 1024, 'x');
    // Parts beyond what the system's socket buffers hold: the second part
    // waits for the peer, which never reads, and gives up after its bound.
    response.write(large, false);
    response.write(large, false);
    // Giving up has to end the connection too: the peer holds a truncated body, so nothing sent
    // afterwards could be understood.
    QVERIFY(pair.server->state() != QAbstractSocket::ConnectedState);
    response.write("more", true); // writes nothing on the closed socket
    QVERIFY(!pair.server->isOpen() || pair.server->bytesToWrite() == 0);
}

void HttpResponseTest::chunkedReplyLeavesWhole()
{
    // The small parts of a chunked reply wait for its last chunk, so the peer
    // gets the headers, the parts and the end together; nothing before.
    SocketPair pair;
    QVERIFY(pair.open());
    HttpResponse response(pair.server, false);
    response.write("isPaused=0", false);
    response.write("\r\n", false);
    QVERIFY(!pair.client.waitForReadyRead(500)); // longer than the system holds a part marked "more"
    QCOMPARE(pair.client.bytesAvailable(), qint64(0));
    // The empty last part adds just the zero chunk, and with it the held parts are released.
    response.write(QByteArray(), true);
    // "isPaused=0" has 10 bytes, hence size a. The second part is itself a line break, so its
    // chunk reads 2, line break, the two data bytes, line break.
    const QByteArray expected("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\nisPaused=0\r\n2\r\n\r\n\r\n0\r\n\r\n");
    QCOMPARE(pair.readAtLeast(expected.size()), expected);
}

QTEST_GUILESS_MAIN(HttpResponseTest)
#include "tst_remote_http_response.moc"
