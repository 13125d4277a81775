// The static file controller behind a listener on 127.0.0.1: a table of
// paths with secrets planted outside the root and in a sibling folder whose
// name begins with the root's, and links out of the root and within it; content types and Cache-Control; the cache
// (two entries for / and /index.html, a changed file served in its old form,
// a 65537-byte file read each time).
#include "RemoteTestSupport.h"
#include "TestEnvironment.h"
#include "platform/PlatformPaths.h"
#include "remote/StaticFileController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace RemoteTestSupport;

namespace {

// Planted in both files outside the root. paths() looks for it in the headers and body of each
// reply, so a leak fails the row even when the status is the expected one.
const QByteArray kSecret = "SECRET-BYTES-7f3a";

// True only if the file opened and took the full byte count. The QFile closes as it goes out of
// scope, which flushes its buffer, so a request sent after the call reads the new content.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A default Reply, with status 0 and nothing else, is what get() returns when it cannot connect.
// No row of paths_data() expects 0, so a failed connection cannot pass for an answer.
struct Reply
{
    int status = 0;
    QByteArray headers;
    QByteArray body;
};

} // namespace

// The slots share one controller, and so one cache and one folder tree, and Qt Test runs them in
// the order declared here. paths() has to come before cacheKeepsSmallFiles(), which overwrites
// sub/index.html: the other way round, the "folder" row could read "two" instead of "<p>sub</p>".
class StaticFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void paths_data();
    void paths();
    void cacheKeepsSmallFiles();
    void defaultRoot();

private:
    Reply get(const QByteArray &target);

    // Holds the root and the things planted beside it. The folder is removed with the test object,
    // after cleanupTestCase() has run.
    QTemporaryDir top;
    QString root;
    // Owned here as raw pointers and freed by hand in cleanupTestCase(), because the order
    // matters: the controller is built on the settings.
    QSettings *settings = nullptr;
    tideweb::StaticFileController *controller = nullptr;
    std::unique_ptr<tideweb::HttpListener> listener;
    // On Unix, listening on a full path creates a socket file there. It has to keep listening
    // while the "cannot be opened" row runs.
    QLocalServer socketFile;
};

void StaticFilesTest::initTestCase()
{
    // A failed check in this function makes Qt Test skip the test slots, so nothing runs against a
    // half-built tree.
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(top.isValid());
    root = top.filePath(QStringLiteral("www"));
    QDir dir(top.path());
    QVERIFY(dir.mkpath(QStringLiteral("www/sub")));
    QVERIFY(dir.mkpath(QStringLiteral("www/empty")));
    QVERIFY(dir.mkpath(QStringLiteral("www.old")));
    QVERIFY(writeFile(top.filePath(QStringLiteral("secret.txt")), kSecret));
    QVERIFY(writeFile(top.filePath(QStringLiteral("www.old/secret.txt")), kSecret));
    QVERIFY(writeFile(root + QStringLiteral("/index.html"), "<p>index</p>"));
    QVERIFY(writeFile(root + QStringLiteral("/sub/index.html"), "<p>sub</p>"));
    QVERIFY(writeFile(root + QStringLiteral("/b"), "b file"));
    QVERIFY(writeFile(root + QStringLiteral("/style.css"), "p{}"));
    QVERIFY(writeFile(root + QStringLiteral("/notes.txt"), "notes"));
    QVERIFY(writeFile(root + QStringLiteral("/IMAGE.PNG"), "png"));
    // Links: out of the root (a file, a folder, the sibling folder), within
    // it, and one that leads nowhere.
    QVERIFY(QFile::link(top.filePath(QStringLiteral("secret.txt")), root + QStringLiteral("/linkout.txt")));
    // Leads to the parent of the root, so it serves two rows: /linkdir/secret.txt ends outside the
    // root, while /linkdir/www comes back to it.
    QVERIFY(QFile::link(top.path(), root + QStringLiteral("/linkdir")));
    QVERIFY(QFile::link(top.filePath(QStringLiteral("www.old")), root + QStringLiteral("/sibling")));
    QVERIFY(QFile::link(root + QStringLiteral("/b"), root + QStringLiteral("/linkin")));
    // A symbolic link can be made without its target. This one exists as a link, but opening it
    // fails.
    QVERIFY(QFile::link(top.filePath(QStringLiteral("nothing")), root + QStringLiteral("/dangling")));
    // An existing file that cannot be opened, even as root: a socket.
    QVERIFY(socketFile.listen(root + QStringLiteral("/sock")));

    // The path is stored before the controller is built, and documentRoot() is compared straight
    // after. A private ini file keeps the program's own settings out of the test.
    settings = new QSettings(top.filePath(QStringLiteral("options.ini")), QSettings::IniFormat);
    settings->setValue(QStringLiteral("path"), root);
    controller = new tideweb::StaticFileController(settings);
    QCOMPARE(controller->documentRoot(), root);
    listener = listen(controller);
    QVERIFY(listener);
}

void StaticFilesTest::cleanupTestCase()
{
    // The listener goes first because it was given the controller, and the settings go last
    // because the controller was built on them. Deleting a pointer that is still null does
    // nothing.
    listener.reset();
    delete controller;
    delete settings;
}

// Writes the target into the request line exactly as given. An ordinary HTTP client could tidy up
// "..", "%2f" or a missing leading slash before sending, and the rows would then test something
// else.
Reply StaticFilesTest::get(const QByteArray &target)
{
    Client client;
    Reply reply;
    if (!client.open(listener->serverPort()))
        return reply;
    // Connection: close asks the server to end the connection after its reply. The closing marks
    // the end of the body, so no length has to be parsed.
    client.send("GET " + target + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    client.waitClosed();
    const int end = client.received.indexOf("\r\n\r\n");
    // Two bytes past the end keep the line break of the last header, so paths() can match a whole
    // header line with its "\r\n" even when it is the last one.
    reply.headers = client.received.left(end + 2);
    reply.body = client.received.mid(end + 4);
    // "HTTP/1.1 " is nine characters long, so the three digits of the status start at index 9. A
    // reply too short for that gives 0.
    reply.status = client.received.mid(9, 3).toInt();
    return reply;
}

void StaticFilesTest::paths_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType"); // empty: none sent

    const QByteArray html = "text/html; charset=UTF-8";
    QTest::newRow("root") << QByteArray("/") << 200 << QByteArray("<p>index</p>") << html;
    // A folder named without a trailing slash is answered with its index.html directly, with no
    // redirect.
    QTest::newRow("folder") << QByteArray("/sub") << 200 << QByteArray("<p>sub</p>") << html;
    QTest::newRow("css") << QByteArray("/style.css") << 200 << QByteArray("p{}") << QByteArray("text/css");
    QTest::newRow("txt") << QByteArray("/notes.txt") << 200 << QByteArray("notes")
                         << QByteArray("text/plain; charset=UTF-8");
    // The file is served, but the upper-case ending yields no type, so the header is left out
    // instead of being guessed.
    QTest::newRow("upper-case ending") << QByteArray("/IMAGE.PNG") << 200 << QByteArray("png") << QByteArray();
    // The path would resolve to /b, which exists inside the root, and is still refused: ".." is
    // rejected as such, wherever it leads.
    QTest::newRow("/a/../b") << QByteArray("/a/../b") << 403 << QByteArray("403 forbidden") << QByteArray();
    QTest::newRow("%2e%2e") << QByteArray("/%2e%2e/secret.txt") << 403 << QByteArray("403 forbidden") << QByteArray();
    // Decoding turns this into ../secret.txt. The slash appears only then, so the check has to
    // work on the decoded path.
    QTest::newRow("..%2f") << QByteArray("..%2fsecret.txt") << 403 << QByteArray("403 forbidden") << QByteArray();
    QTest::newRow("..%2f sibling") << QByteArray("..%2fwww.old/secret.txt") << 403 << QByteArray("403 forbidden")
                                   << QByteArray();
    // Joined to the root without a separator, this gives www + .old/secret.txt, the real file in
    // the sibling folder.
    QTest::newRow("no leading slash") << QByteArray(".old/secret.txt") << 403 << QByteArray("403 forbidden")
                                      << QByteArray();
    // A file call that takes a C string would stop at the zero byte and open index.html. The
    // expected 404 shows that the name is not cut there.
    QTest::newRow("%00") << QByteArray("/index.html%00.txt") << 404 << QByteArray("404 not found") << QByteArray();
    // Holds both a zero byte and "..", and the refusal wins over the 404 of the row above.
    QTest::newRow("%00 outside") << QByteArray("/%00/../secret.txt") << 403 << QByteArray("403 forbidden")
                                 << QByteArray();
    QTest::newRow("link to a file outside") << QByteArray("/linkout.txt") << 403 << QByteArray("403 forbidden")
                                            << QByteArray();
    QTest::newRow("link to a folder outside") << QByteArray("/linkdir/secret.txt") << 403
                                              << QByteArray("403 forbidden") << QByteArray();
    // What counts is where the path ends after the links are resolved, not what it passes through:
    // linkdir leads to the parent, www back to the root, and its index.html is served.
    QTest::newRow("link out and back into the root") << QByteArray("/linkdir/www") << 200
                                                     << QByteArray("<p>index</p>") << html;
    QTest::newRow("link to the sibling folder") << QByteArray("/sibling/secret.txt") << 403
                                                << QByteArray("403 forbidden") << QByteArray();
    QTest::newRow("link within the root") << QByteArray("/linkin") << 200 << QByteArray("b file") << QByteArray();
    // A link whose target is missing gives 403, whereas a name that does not exist at all gives
    // 404 in the "missing" row.
    QTest::newRow("link to nothing") << QByteArray("/dangling") << 403 << QByteArray("403 forbidden") << QByteArray();
    QTest::newRow("cannot be opened") << QByteArray("/sock") << 403 << QByteArray("403 forbidden") << QByteArray();
    // The folder exists, but its content is not listed.
    QTest::newRow("folder without index.html") << QByteArray("/empty") << 404 << QByteArray("404 not found")
                                               << QByteArray();
    QTest::newRow("missing") << QByteArray("/nothing.html") << 404 << QByteArray("404 not found") << QByteArray();
}

void StaticFilesTest::paths()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    const Reply reply = get(target);
    QVERIFY2(reply.status == status, reply.headers + reply.body);
    QCOMPARE(reply.body, body);
    // Checked for each row, the 200 ones included, since a wrong file could also arrive with a
    // good status.
    QVERIFY(!reply.headers.contains(kSecret) && !reply.body.contains(kSecret));
    if (contentType.isEmpty())
        QVERIFY(!reply.headers.contains("Content-Type"));
    else
        QVERIFY2(reply.headers.contains("Content-Type: " + contentType + "\r\n"), reply.headers);
    // The header is required on successful replies; for the other statuses the test leaves it
    // open.
    if (status == 200)
        QVERIFY(reply.headers.contains("Cache-Control: max-age=60\r\n"));
}

// Each step rewrites a file between two requests, so the body tells whether the reply came from
// the cache or from the disk.
void StaticFilesTest::cacheKeepsSmallFiles()
{
    QVERIFY(writeFile(root + QStringLiteral("/page.html"), "first"));
    QCOMPARE(get("/page.html").body, QByteArray("first"));
    QVERIFY(writeFile(root + QStringLiteral("/page.html"), "second"));
    QCOMPARE(get("/page.html").body, QByteArray("first")); // within the cache time

    // "/sub/" and "/sub/index.html" are two entries.
    QVERIFY(writeFile(root + QStringLiteral("/sub/index.html"), "one"));
    // paths() has already fetched "/sub" with the older text. Getting "one" here shows that the
    // form without the slash does not supply this answer.
    QCOMPARE(get("/sub/").body, QByteArray("one"));
    QVERIFY(writeFile(root + QStringLiteral("/sub/index.html"), "two"));
    // The first request under this name, so it reads the disk and finds "two", while "/sub/" below
    // still holds "one".
    QCOMPARE(get("/sub/index.html").body, QByteArray("two"));
    QCOMPARE(get("/sub/").body, QByteArray("one"));

    // One byte more than 65536. Both versions have the same length, so only their content can show
    // which one was sent.
    const QByteArray large(65537, 'a');
    QVERIFY(writeFile(root + QStringLiteral("/large.txt"), large));
    QCOMPARE(get("/large.txt").body, large);
    const QByteArray changed(65537, 'b');
    QVERIFY(writeFile(root + QStringLiteral("/large.txt"), changed));
    QCOMPARE(get("/large.txt").body, changed); // never cached
}

// The ini file does not exist, so there is no "path" value and the controller falls back to the
// platform's folder. The second comparison pins that folder to WebPages beside the executable.
void StaticFilesTest::defaultRoot()
{
    QSettings defaults(top.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    tideweb::StaticFileController controller(&defaults);
    QCOMPARE(controller.documentRoot(), PlatformPaths::webPagesFolder());
    QCOMPARE(PlatformPaths::webPagesFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/WebPages"));
}

QTEST_GUILESS_MAIN(StaticFilesTest)
#include "tst_remote_static_files.moc"
