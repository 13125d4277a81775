// The request parser: a table of requests, each fed whole, one byte at a
// time and cut in two at every byte, gives the same state, request line,
// headers, parameters, cookies and uploaded files; the limits; folded
// headers in memory of the order of their input; temporary files removed
// with the request; the raw line's log line without its password.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "remote/HttpRequest.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

using tideweb::HttpRequest;

namespace {

// True once the parser will take no more input. The data tables write these states as bare
// numbers: 3 is Complete, 4 is Aborted and 5 is RawCommand, so a change to the enum's order breaks
// the rows and not this helper.
bool isFinal(const HttpRequest &request)
{
    const int state = request.getStatus();
    return state == HttpRequest::Complete || state == HttpRequest::Aborted
           || state == HttpRequest::RawCommand;
}

// Feeds the pieces in order, each from a device of its own, until the
// request is final; returns how many bytes the request took.
qint64 feed(HttpRequest &request, const QList<QByteArray> &pieces)
{
    // Counts only what the request took from each device. Pieces after the final one are never
    // offered, so a request that ends early gives the same count however its input was cut.
    qint64 consumed = 0;
    // The piece is a copy because QBuffer needs a byte array it may write to, while the list is
    // const.
    for (QByteArray piece : pieces) {
        QBuffer device(&piece);
        device.open(QIODevice::ReadOnly);
        // One call may take only part of the piece, so the same device is offered again until it
        // is empty or the request is final. The parser must keep an unfinished line itself, as the
        // next piece comes from a new device.
        while (device.bytesAvailable() > 0 && !isFinal(request)) {
            const qint64 before = device.pos();
            request.readFromSocket(&device, QStringLiteral("127.0.0.1"));
            // -2 can never equal an expected count, as the table's -1 is turned into the input's
            // size before the comparison.
            if (device.pos() == before && !isFinal(request))
                return -2; // no progress: a parser that would spin
        }
        consumed += device.pos();
        if (isFinal(request))
            break;
    }
    return consumed;
}

// The last piece may be shorter than the step, and an empty input gives an empty list. The step
// must be above zero or the loop would not end.
QList<QByteArray> cut(const QByteArray &input, int step)
{
    QList<QByteArray> pieces;
    for (int at = 0; at < input.size(); at += step)
        pieces.append(input.mid(at, step));
    return pieces;
}

// Writes a map as key=value entries joined by "|", in the map's own order: sorted by key, with the
// latest value first where a key repeats. Nothing is escaped, so an empty key shows as "=e" and an
// empty value as "flag=".
template <typename Map>
QByteArray dump(const Map &map)
{
    QList<QByteArray> entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append(it.key() + '=' + it.value());
    return entries.join('|');
}

// Writes the uploaded files as dump() writes a map, but with each file's content in place of its
// name. Parameters without a file, such as the multipart "title", are left out.
QByteArray files(const HttpRequest &request)
{
    QList<QByteArray> entries;
    const auto &parameters = request.getParameterMap();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        // An uploaded file's parameter names its file; the field is the
        // key as sent, so look for either spelling.
        QTemporaryFile *file = request.getUploadedFile(it.key());
        if (!file) {
            const QByteArray upper = it.key().toUpper();
            file = request.getUploadedFile(upper);
        }
        if (file) {
            // Read from the start, wherever the parser's writing left the position; this also lets
            // a second call on the same request, as in a failure message, give the same text.
            file->seek(0);
            entries.append(it.key() + '=' + file->readAll());
        }
    }
    return entries.join('|');
}

// Counts the files in the temporary folder that carry the request's prefix. The count means
// something only after initTestCase() has pointed that folder at one of the test's own.
int temporaryFiles()
{
    return QDir::temp()
        .entryList({QString::fromLatin1(HttpRequest::kTemporaryPrefix) + QLatin1Char('*')},
                   QDir::Files | QDir::Hidden)
        .size();
}

// The boundary comes twice because the header may quote it while the body never does: "\"a b\"" in
// the header goes with --a b in the body. The line break inside "two\r\nlines" belongs to the
// value, but the one before each delimiter does not, so the parsed title ends at "lines".
QByteArray multipart(const QByteArray &boundaryParameter, const QByteArray &boundary)
{
    const QByteArray body = "--" + boundary + "\r\n"
                            "Content-Disposition: form-data; name=\"Title\"\r\n"
                            "\r\n"
                            "two\r\nlines\r\n"
                            "--" + boundary + "\r\n"
                            "Content-Disposition: form-data; name=\"doc\"; filename=\"a.txt\"\r\n"
                            "Content-Type: text/plain\r\n"
                            "\r\n"
                            "file body\r\n"
                            "--" + boundary + "--\r\n";
    // The length is taken from the finished body, so the text above can change without a number to
    // keep in step.
    return "POST /up HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundaryParameter
           + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

// Qt Test runs initTestCase() first and then each test once per row of its _data function. The
// tests share the temporary folder, the captured log and the message handler, so a test that reads
// the log has to clear it first.
class HttpRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parses_data();
    void parses();
    void foldedHeaderStaysSmall();
    void temporaryFilesGoWithTheRequest();
    void rawLineLogHidesPassword();
    void abortStatus_data();
    void abortStatus();

private:
    // A member, so that the folder outlives every request made by the tests; it is removed with
    // the test object.
    QTemporaryDir temporaryFolder;
};

namespace {
// The parser's warnings are expected here by the hundred; keep the output
// readable.
QtMessageHandler previous = nullptr;
// Drops only texts that start with "HttpRequest: ", with the space; anything else goes on to the
// handler that was there before. The null check also covers a message that arrives before the
// install call's result has been stored.
void dropParserWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(QLatin1String("HttpRequest: ")) && previous)
        previous(type, context, text);
}
} // namespace

void HttpRequestTest::initTestCase()
{
    previous = qInstallMessageHandler(dropParserWarnings);
    QVERIFY(TestEnvironment::isIsolated());
    // The request's temporary files go to a folder of this test alone, so
    // that counting them sees no other program's.
    QVERIFY(temporaryFolder.isValid());
    // Must come before the first request is parsed, as its temporary files go where this variable
    // points. The folder is checked first because an invalid one has no usable path.
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder.path()));
    // Shows that Qt really uses the new folder. The canonical path is compared because the
    // folder's own path may lead through a symbolic link.
    QCOMPARE(QDir::tempPath(), QDir(temporaryFolder.path()).canonicalPath());
    MicLogCapture::instance();
}

// Each row holds an input and what the parser must make of it, with maps written as dump() and
// files() write them. In rows with state 4 only the state and the consumed bytes are compared, so
// their other columns are never checked.
void HttpRequestTest::parses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("pathWithParam");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("cookies");
    QTest::addColumn<QByteArray>("uploads");
    QTest::addColumn<qint64>("consumed"); // -1: the whole input

    const QByteArray none;
    // Names lose their case in the parameter map but keep it in pathWithParam. "+" and %41 are
    // decoded, the broken escapes %zz and %4 stay as sent, "flag" gets an empty value, the gap in
    // "&&" gives no entry, and "=e" gives an empty name.
    QTest::newRow("decoding")
        << QByteArray("GET /a%20b/c?Na+Me=v%41l%zz%4&X=1&flag&&=e HTTP/1.1\r\nHost: h\r\n\r\n")
        << 3 << QByteArray("GET") << QByteArray("/a b/c")
        << QByteArray("/a b/c?Na Me=vAl%zz%4&X=1&flag&&=e") << QByteArray("HTTP/1.1")
        << QByteArray("host=h") << QByteArray("=e|flag=|na me=vAl%zz%4|x=1") << none << none << qint64(-1);
    // Each folded line is trimmed and joined with one space, so "2", "more" and "and more" become
    // one value. It extends only the second x-a, and the first stays an entry of its own.
    QTest::newRow("repeated and folded headers")
        << QByteArray("GET / HTTP/1.1\r\nX-A: 1\r\nx-a:  2 \r\n  more\r\n\tand more\r\nB: \r\n\r\n")
        << 3 << QByteArray("GET") << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1")
        << QByteArray("b=|x-a=2 more and more|x-a=1") << none << none << none << qint64(-1);
    // A line with no name before its colon has no header above it to extend, so it is dropped and
    // the request still completes.
    QTest::newRow("continuation first is ignored")
        << QByteArray("GET / HTTP/1.0\r\n:lost\r\nY: 1\r\n\r\n") << 3 << QByteArray("GET")
        << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.0") << QByteArray("y=1") << none
        << none << none << qint64(-1);
    // Parameters from the body join those of the query in one map: a and b come from the nine body
    // bytes, q from the path.
    QTest::newRow("form body with form type")
        << QByteArray("POST /f?q=3 HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                      "Content-Length: 9\r\n\r\nA=1&b=%32")
        << 3 << QByteArray("POST") << QByteArray("/f") << QByteArray("/f?q=3") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=9|content-type=application/x-www-form-urlencoded")
        << QByteArray("a=1|b=2|q=3") << none << none << qint64(-1);
    QTest::newRow("form body without type")
        << QByteArray("POST /f HTTP/1.1\r\nContent-Length: 3\r\n\r\nk=v") << 3 << QByteArray("POST")
        << QByteArray("/f") << QByteArray("/f") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=3") << QByteArray("k=v") << none << none << qint64(-1);
    // A body of a type other than a form is read to its end, as the consumed count shows, but adds
    // no parameters.
    QTest::newRow("body of another type")
        << QByteArray("POST /f?q=3 HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nk=v")
        << 3 << QByteArray("POST") << QByteArray("/f") << QByteArray("/f?q=3") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=3|content-type=text/plain") << QByteArray("q=3") << none << none
        << qint64(-1);
    // The expected Content-Length is worked out from the input: everything after the blank line,
    // whose four bytes are the 4 subtracted.
    const QByteArray bare = multipart("XyZ", "XyZ");
    QTest::newRow("multipart bare boundary")
        << bare << 3 << QByteArray("POST") << QByteArray("/up") << QByteArray("/up") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=" + QByteArray::number(bare.size() - bare.indexOf("\r\n\r\n") - 4)
                      + "|content-type=multipart/form-data; boundary=XyZ")
        << QByteArray("doc=a.txt|title=two\r\nlines") << none << QByteArray("doc=file body") << qint64(-1);
    const QByteArray quoted = multipart("\"a b\"", "a b");
    QTest::newRow("multipart quoted boundary")
        << quoted << 3 << QByteArray("POST") << QByteArray("/up") << QByteArray("/up") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=" + QByteArray::number(quoted.size() - quoted.indexOf("\r\n\r\n") - 4)
                      + "|content-type=multipart/form-data; boundary=\"a b\"")
        << QByteArray("doc=a.txt|title=two\r\nlines") << none << QByteArray("doc=file body") << qint64(-1);
    // Cookie headers go to the cookie map and not to the header map, and two of them are merged.
    // The semicolon inside quotes does not split the value. Unlike a parameter, "=z" becomes a
    // name with an empty value, hence "=z=" in the dump.
    QTest::newRow("cookies")
        << QByteArray("GET / HTTP/1.1\r\nCookie: a=1; b\r\nCookie: c = \"x;y\" ; =z\r\n\r\n") << 3
        << QByteArray("GET") << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1") << none << none
        << QByteArray("=z=|a=1|b=|c=x;y") << none << qint64(-1);
    // A raw line has no method or version. Its command serves as path and as parameters, and the
    // authorization header is there even without a password, with an empty value.
    QTest::newRow("raw, command only")
        << QByteArray("BRENA:request=pause\r\n") << 5 << none << QByteArray("request=pause")
        << QByteArray("request=pause") << none << QByteArray("authorization=|brenacommand=")
        << QByteArray("request=pause") << none << none << qint64(-1);
    QTest::newRow("raw, password")
        << QByteArray("BRENA:pw:request=disable&Group=2\r\n") << 5 << none
        << QByteArray("request=disable&Group=2") << QByteArray("request=disable&Group=2") << none
        << QByteArray("authorization=pw|brenacommand=") << QByteArray("group=2|request=disable") << none
        << none << qint64(-1);
    // With three fields the first is the user and the second the password. The "?" does not split
    // the command here: all of it is the path, and in lower case it is also the name of one
    // parameter.
    QTest::newRow("raw, user and password")
        << QByteArray("BRENA:raviz:pw:request?x%41\r\n") << 5 << none << QByteArray("request?xA")
        << QByteArray("request?xA") << none << QByteArray("authorization=pw|brenacommand=|username=raviz")
        << QByteArray("request?xa=") << none << none << qint64(-1);
    // A fourth field is consumed with the line but appears nowhere in the result.
    QTest::newRow("raw, four fields")
        << QByteArray("BRENA:u:p:c=1:ignored\r\n") << 5 << none << QByteArray("c=1") << QByteArray("c=1")
        << none << QByteArray("authorization=p|brenacommand=|username=u") << QByteArray("c=1") << none
        << none << qint64(-1);
    QTest::newRow("raw with a space is an HTTP line")
        << QByteArray("BRENA:pw:x y HTTP/1.1\r\n\r\n") << 3 << QByteArray("BRENA:pw:x") << QByteArray("y")
        << QByteArray("y") << QByteArray("HTTP/1.1") << none << none << none << none << qint64(-1);
    // The first line takes 9 bytes, and the second stays in the device for the next request even
    // when both arrive in one piece.
    QTest::newRow("raw line leaves what follows")
        << QByteArray("BRENA:c\r\nBRENA:d\r\n") << 5 << none << QByteArray("c") << QByteArray("c") << none
        << QByteArray("authorization=|brenacommand=") << QByteArray("c=") << none << none << qint64(9);
    QTest::newRow("empty lines first")
        << QByteArray("\r\n\n\r\n  \r\nGET /x HTTP/1.1\r\n\r\n") << 3 << QByteArray("GET") << QByteArray("/x")
        << QByteArray("/x") << QByteArray("HTTP/1.1") << none << none << none << none << qint64(-1);
    // Only a carriage return with a line feed ends a line, so a line feed alone stays inside the
    // header's value.
    QTest::newRow("bare line feed waits")
        << QByteArray("GET / HTTP/1.1\r\nX: a\nb\r\n\r\n") << 3 << QByteArray("GET") << QByteArray("/")
        << QByteArray("/") << QByteArray("HTTP/1.1") << QByteArray("x=a\nb") << none << none << none
        << qint64(-1);
    // The line runs on to the first full line end, 15 + 9 = 24 bytes in, and is refused there as a
    // broken request line.
    QTest::newRow("bare line feed in the request line")
        << QByteArray("GET / HTTP/1.1\nHost: h\r\n\r\n") << 4 << none << none << none << none << none << none
        << none << none << qint64(24);
    QTest::newRow("two spaces")
        << QByteArray("GET  / HTTP/1.1\r\n\r\n") << 4 << none << none << none << none << none << none << none
        << none << qint64(17);
    QTest::newRow("no HTTP") << QByteArray("GET / FTP\r\n\r\n") << 4 << none << none << none << none << none
                             << none << none << none << qint64(11);
    // The five bytes of "GET /" and 15996 letters make 16001, one more than a request may have;
    // the parser stops there and leaves " HTTP/1.1" unread.
    const QByteArray longLine = "GET /" + QByteArray(16001 - 5, 'a');
    QTest::newRow("16001-byte line") << longLine + " HTTP/1.1\r\n\r\n" << 4 << none << none << none << none
                                     << none << none << none << none << qint64(16001);
    // The head is 42 bytes, so head and body would be 16012. The request is refused on the
    // announced length, before any body byte is read.
    const QByteArray head = "POST / HTTP/1.1\r\nContent-Length: 15970\r\n\r\n";
    QTest::newRow("plain body over the budget")
        << head + QByteArray(15970, 'b') << 4 << QByteArray("POST") << QByteArray("/") << QByteArray("/")
        << QByteArray("HTTP/1.1") << QByteArray("content-length=15970") << none << none << none
        << qint64(head.size());
    // 42 + 15958 = 16000, the most that still passes. Without a type the body counts as a form, so
    // its letters become one long name with an empty value.
    const QByteArray within = "POST / HTTP/1.1\r\nContent-Length: 15958\r\n\r\n";
    QTest::newRow("plain body at the budget")
        << within + QByteArray(15958, 'b') << 3 << QByteArray("POST") << QByteArray("/") << QByteArray("/")
        << QByteArray("HTTP/1.1") << QByteArray("content-length=15958") << QByteArray("b" + QByteArray(15957, 'b') + "=")
        << none << none << qint64(-1);
    QTest::newRow("length is text")
        << QByteArray("GET / HTTP/1.1\r\nContent-Length: ten\r\n\r\nx") << 4 << QByteArray("GET")
        << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1") << QByteArray("content-length=ten")
        << none << none << none << qint64(39);
    QTest::newRow("length is negative")
        << QByteArray("GET / HTTP/1.1\r\nContent-Length: -5\r\n\r\nx") << 4 << QByteArray("GET")
        << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1") << QByteArray("content-length=-5")
        << none << none << none << qint64(38);
    QTest::newRow("length past 64 bits")
        << QByteArray("GET / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n") << 4
        << QByteArray("GET") << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=99999999999999999999") << none << none << none << qint64(-1);
    // The largest signed 64-bit value converts without error, but adding the bytes already read to
    // it would overflow. It must be refused at the end of the headers, with the x unread.
    QTest::newRow("length huge")
        << QByteArray("GET / HTTP/1.1\r\nContent-Length: 9223372036854775807\r\n\r\nx") << 4
        << QByteArray("GET") << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=9223372036854775807") << none << none << none << qint64(55);
    QTest::newRow("multipart length huge")
        << QByteArray("POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                      "Content-Length: 9223372036854775807\r\n\r\nx")
        << 4 << QByteArray("POST") << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=9223372036854775807|content-type=multipart/form-data; boundary=b")
        << none << none << none << qint64(103);
    QTest::newRow("multipart length negative")
        << QByteArray("POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                      "Content-Length: -1\r\n\r\nx")
        << 4 << QByteArray("POST") << QByteArray("/") << QByteArray("/") << QByteArray("HTTP/1.1")
        << QByteArray("content-length=-1|content-type=multipart/form-data; boundary=b") << none << none
        << none << qint64(86);
    // Refused as soon as the headers end: 47 bytes are taken and the chunks stay unread.
    QTest::newRow("chunked body")
        << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n0\r\n\r\n") << 4 << none
        << none << none << none << none << none << none << none << qint64(47);
    // Two lengths are refused even when they agree.
    QTest::newRow("two lengths")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nx") << 4 << none << none
        << none << none << none << none << none << none << qint64(57);
    // Multipart bodies are not held to the 16000 bytes of the plain ones. This one never contains
    // its boundary, and the abort comes only once the whole input has been taken.
    const QByteArray million = "POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                               "Content-Length: 1000000\r\n\r\n";
    QTest::newRow("multipart of 1000000 bytes")
        << million + QByteArray(1000000, 'm') << 4 << QByteArray("POST") << QByteArray("/") << QByteArray("/")
        << QByteArray("HTTP/1.1") << QByteArray("content-length=1000000|content-type=multipart/form-data; boundary=b")
        << none << none << none << qint64(-1);
}

void HttpRequestTest::parses()
{
    QFETCH(QByteArray, input);
    QFETCH(int, state);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, pathWithParam);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, cookies);
    QFETCH(QByteArray, uploads);
    QFETCH(qint64, consumed);
    // Also used for aborted rows, so the table fixes the exact byte at which the parser gives up.
    const qint64 expectedConsumed = consumed < 0 ? input.size() : consumed;

    // Ways of feeding: whole, byte by byte (in pieces of 4096 for the
    // largest inputs), and cut in two at every byte for the short ones.
    QList<QList<QByteArray>> feedings;
    feedings.append({input});
    feedings.append(cut(input, input.size() > 100000 ? 4096 : 1));
    // Cutting at every byte feeds n bytes n - 1 times, so the work grows with the square of the
    // size; the 16000-byte rows are therefore fed only whole and byte by byte.
    if (input.size() <= 1500) {
        for (int at = 1; at < input.size(); ++at)
            feedings.append({input.left(at), input.mid(at)});
    }
    for (const QList<QByteArray> &pieces : feedings) {
        const QByteArray how = "pieces: " + QByteArray::number(pieces.size()) + " first "
                               + QByteArray::number(pieces.first().size());
        // A new request for each feeding, destroyed at the end of its turn, so that no state
        // carries over and the count of temporary files after the loop can be zero.
        HttpRequest request;
        QCOMPARE(feed(request, pieces), expectedConsumed);
        QVERIFY2(int(request.getStatus()) == state, how + " state " + QByteArray::number(request.getStatus()));
        // An aborted request promises nothing about its fields, which may be partly filled.
        if (state == HttpRequest::Aborted)
            continue;
        QVERIFY2(request.getMethod() == method, how);
        QVERIFY2(request.getPath() == path, how + ": " + request.getPath());
        QVERIFY2(request.getPathWithParam() == pathWithParam, how);
        QVERIFY2(request.getVersion() == version, how);
        QVERIFY2(dump(request.getHeaderMap()) == headers, how + ": " + dump(request.getHeaderMap()));
        QVERIFY2(dump(request.getParameterMap()) == parameters, how + ": " + dump(request.getParameterMap()));
        QVERIFY2(dump(request.getCookieMap()) == cookies, how + ": " + dump(request.getCookieMap()));
        QVERIFY2(files(request) == uploads, how + ": " + files(request));
    }
    QCOMPARE(temporaryFiles(), 0);
}

// Builds the largest request made of one header and as many folded lines as fit, to show that
// joining them costs neither extra entries nor memory far beyond the input.
void HttpRequestTest::foldedHeaderStaysSmall()
{
    QByteArray input = "GET / HTTP/1.1\r\nX: a\r\n";
    QByteArray joined = "a";
    // 3 is the next "b\r\n" and 2 the blank line that must still fit. With a limit of 16000 that
    // gives 5325 folded lines and an input of 15999 bytes.
    while (input.size() + 3 + 2 <= HttpRequest::kSizeLimit) {
        input += "b\r\n";
        joined += " b";
    }
    input += "\r\n";
    QVERIFY(input.size() <= HttpRequest::kSizeLimit);
    // The input must also come close to the limit, or the memory check below would prove little.
    QVERIFY(input.size() > HttpRequest::kSizeLimit - 3);

    HttpRequest request;
    QCOMPARE(feed(request, {input}), qint64(input.size()));
    QCOMPARE(int(request.getStatus()), int(HttpRequest::Complete));
    QCOMPARE(request.getHeader("X"), joined);
    QCOMPARE(request.getHeaderMap().size(), 1);
    // Capacity is counted for the values, not size, because a value that grows line by line may
    // hold far more memory than its text needs.
    qint64 held = 0;
    for (auto it = request.getHeaderMap().cbegin(); it != request.getHeaderMap().cend(); ++it)
        held += it.key().size() + it.value().capacity();
    QVERIFY2(held <= 2 * input.size(), QByteArray::number(held));
}

void HttpRequestTest::temporaryFilesGoWithTheRequest()
{
    const QByteArray input = multipart("XyZ", "XyZ");
    auto request = std::make_unique<HttpRequest>();
    QCOMPARE(feed(*request, {input}), qint64(input.size()));
    QCOMPARE(int(request->getStatus()), int(HttpRequest::Complete));
    QCOMPARE(request->uploadedFileCount(), 1);
    // Asking for the name gives an unnamed temporary file one.
    const QString upload = request->getUploadedFile("doc")->fileName();
    QVERIFY(temporaryFiles() >= 1);
    QVERIFY(QFile::exists(upload));
    request.reset();
    QVERIFY(!QFile::exists(upload));
    QCOMPARE(temporaryFiles(), 0);

    // An aborted multipart body leaves nothing either.
    auto aborted = std::make_unique<HttpRequest>();
    // The result of feed() is not needed here; the state below shows that the body was refused.
    feed(*aborted, {"POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                    "Content-Length: 1000000\r\n\r\n" + QByteArray(1000000, 'm')});
    QCOMPARE(int(aborted->getStatus()), int(HttpRequest::Aborted));
    aborted.reset();
    QCOMPARE(temporaryFiles(), 0);
}

// The password is the field before the command, second or third on the line. It must be logged as
// ***, while the user name and the command stay readable and a line without a password stays
// whole.
void HttpRequestTest::rawLineLogHidesPassword()
{
    MicLogCapture &log = MicLogCapture::instance();
    // The log is shared by all tests, and the checks at the end look at every line in it, so
    // earlier lines have to go.
    log.clear();
    const QByteArray lines[] = {"BRENA:Sentinel-Pw:request=pause\r\n",
                                "BRENA:raviz:Sentinel-Pw:request=resume\r\n",
                                "BRENA:request=enableAll\r\n"};
    for (const QByteArray &line : lines) {
        HttpRequest request;
        feed(request, {line});
        QCOMPARE(int(request.getStatus()), int(HttpRequest::RawCommand));
    }
    HttpRequest plain;
    // Each header here sets off one of the parser's own log lines: the referer, logged without its
    // trailing slashes, the text "cgi-bin" in a value, and the cookie with "url_credentials".
    feed(plain, {"GET /x HTTP/1.1\r\nReferer: http://h/a//\r\nX: cgi-bin\r\nCookie: s=url_credentials\r\n\r\n"});
    QVERIFY2(log.contains(QStringLiteral("HttpRequest: from:127.0.0.1 Data:BRENA:***:request=pause")), qPrintable(log.dump()));
    QVERIFY(log.contains(QStringLiteral("HttpRequest: from:127.0.0.1 Data:BRENA:raviz:***:request=resume")));
    QVERIFY(log.contains(QStringLiteral("HttpRequest: from:127.0.0.1 Data:BRENA:request=enableAll")));
    QVERIFY(log.contains(QStringLiteral("HttpRequest: from:127.0.0.1 Data:GET /x HTTP/1.1")));
    QVERIFY(log.contains(QStringLiteral("HttpRequest::readHeader requestReferer =  http://h/a")));
    QVERIFY(log.contains(QStringLiteral("HttpRequest::readHeader isCgi")));
    QVERIFY(log.contains(QStringLiteral("HttpRequest::readHeader Cookie:url_credentials")));
    QVERIFY(!log.contains(QStringLiteral("Sentinel-Pw")));
    // Holds for every line since the clear, so a new log line at another level or from another
    // function of the parser fails here.
    for (const MicLogCapture::Line &line : log.lines()) {
        QCOMPARE(line.level, int(TraceHub::MAJOR_MSG));
        QVERIFY(line.function == QLatin1String("readRequest") || line.function == QLatin1String("readHeader"));
    }
}

// The status is the HTTP answer for a refused request: 411 for any transfer coding, 400 for a
// length that is repeated or not plain digits, and 413 for one too large to convert. Header names
// match in any case, as the lower-case rows show.
void HttpRequestTest::abortStatus_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::newRow("chunked") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 411;
    QTest::newRow("any transfer coding") << QByteArray("POST / HTTP/1.1\r\ntransfer-encoding: gzip\r\n\r\n") << 411;
    QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\n") << 400;
    QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n") << 400;
    // An ordinary number conversion accepts a plus sign, so the parser has to check for digits
    // itself.
    QTest::newRow("signed length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\n") << 400;
    QTest::newRow("length is text") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 5 5\r\n\r\n") << 400;
    QTest::newRow("length past 64 bits")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n") << 413;
    // A broken request line shares 413 with oversized input; it has no status of its own.
    QTest::newRow("broken request line") << QByteArray("GET /\r\n") << 413;
    // No line end ever comes, so the limit has to act on an unfinished line.
    QTest::newRow("too many bytes") << QByteArray("GET /" + QByteArray(16001, 'a')) << 413;
}

void HttpRequestTest::abortStatus()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    HttpRequest request;
    feed(request, {input});
    // Checked first, because the status means something only for an aborted request.
    QCOMPARE(int(request.getStatus()), int(HttpRequest::Aborted));
    QCOMPARE(request.abortStatus(), status);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(HttpRequestTest)
#include "tst_remote_http_request.moc"
