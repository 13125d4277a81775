// The analytics helper program, run as a separate process: which page it
// asks the page server for by "GA4DebugMode", and that the page it keeps
// loaded connects to the main side's web channel. Every peer is on
// 127.0.0.1; the helper is ended by the id of the process the test started.
#include "analytics/BigDataGA4.h"
#include "analytics/GoogleAnalyticsGA4.h"
#include "platform/OutsideAddressSeam.h"
#include "platform/PlatformPaths.h"

#include "EventLoopWait.h"
#include "FakeHttpServer.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

// Runs the helper as a child process against a local page server and, in the last test, a
// BigDataGA4 object living in the test itself. initTestCase() must come first: it puts the page
// server's address in the environment, which startHelper() copies for the child. A helper test
// prepares settings and replies, starts the helper, waits for its request or message, and ends it
// with endHelper() before checking the outcome. The helper's settings file lies in the shared
// programData folder, so these tests remove the old one first.
constexpr int kHelperWaitMs = 90000;
const QString kNormal = QStringLiteral("/Camvox/bigdata_ga4.html");
const QString kDebug = QStringLiteral("/Camvox/bigdata_ga4_debug.html");

} // namespace

class TestHelperPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsFileWithoutProgramData();
    void pageByDebugMode_data();
    void pageByDebugMode();
    void pageConnectsToTheChannel();

private:
    bool startHelper(QProcess &process);
    void endHelper(QProcess &process);

    QTemporaryDir programData;
    FakeHttpServer pageServer;
};

void TestHelperPage::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(programData.isValid());
    QVERIFY(pageServer.listen());
    qputenv(OutsideAddressSeam::kAnalyticsPageVariable, QByteArray("http://") + pageServer.hostAndPort().toLatin1());
    QVERIFY(QFileInfo::exists(TestEnvironment::binaryFolder() + QStringLiteral("/CamvoxGA4HttpServer")));
}

void TestHelperPage::settingsFileWithoutProgramData()
{
    const QByteArray saved = qgetenv("PROGRAMDATA");
    qunsetenv("PROGRAMDATA");
    QCOMPARE(PlatformPaths::analyticsHelperSettingsFile(),
             PlatformPaths::dataRoot() + QStringLiteral("/Brena Camvox/settings.ini"));
    QVERIFY(!PlatformPaths::dataRoot().isEmpty());
    qputenv("PROGRAMDATA", programData.path().toLocal8Bit());
    QCOMPARE(PlatformPaths::analyticsHelperSettingsFile(), programData.path() + QStringLiteral("/Brena Camvox/settings.ini"));
    // qgetenv() gives a null array for an unset variable and an empty, non-null one for a variable
    // set to nothing, so isNull() tells which state to restore.
    if (saved.isNull())
        qunsetenv("PROGRAMDATA");
    else
        qputenv("PROGRAMDATA", saved);
}

// Only the child sees these changes; the test's own environment stays as it is. The result is
// false when the program hasn't started within 10 seconds.
bool TestHelperPage::startHelper(QProcess &process)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PROGRAMDATA"), programData.path());
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-background-networking"));
    process.setProcessEnvironment(environment);
    process.setProgram(TestEnvironment::binaryFolder() + QStringLiteral("/CamvoxGA4HttpServer"));
    process.start();
    return process.waitForStarted(10000);
}

// SIGTERM ends the helper from outside, so its log must show the start but not the stop message. A
// failed QVERIFY leaves just this function: the test is marked as failed, yet the caller goes on.
void TestHelperPage::endHelper(QProcess &process)
{
    const qint64 pid = process.processId();
    // The id is 0 when no process is running, and kill() with 0 would signal the test's whole
    // process group.
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    QVERIFY(process.waitForFinished(30000));
    const QByteArray output = process.readAllStandardError();
    QVERIFY2(output.contains("Application has started"), output.constData());
    QVERIFY2(!output.contains("Application has stopped"), output.constData());
}

void TestHelperPage::pageByDebugMode_data()
{
    QTest::addColumn<QString>("value"); // null: no settings file
    QTest::addColumn<QString>("path");
    QTest::newRow("no settings file") << QString() << kNormal;
    QTest::newRow("1: debug page") << "1" << kDebug;
    QTest::newRow("0") << "0" << kNormal;
    QTest::newRow("2") << "2" << kNormal;
    QTest::newRow("empty") << "" << kNormal;
    QTest::newRow("text") << "debug" << kNormal;
}

void TestHelperPage::pageByDebugMode()
{
    QFETCH(QString, value);
    QFETCH(QString, path);
    const QString file = programData.path() + QStringLiteral("/Brena Camvox/settings.ini");
    QFile::remove(file);
    // isNull() and not isEmpty(): the "empty" row still needs a file, with a key that has no
    // value. The file closes at the end of this block, before the helper starts.
    if (!value.isNull()) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[BigData]\nGA4DebugMode=" + value.toUtf8() + "\n");
    }
    // Both pages get an answer, and requests for both are counted, so asking for the wrong one
    // shows up in the last check.
    pageServer.setReply(kNormal, 200, "<html><body>normal</body></html>", "text/html");
    pageServer.setReply(kDebug, 200, "<html><body>debug</body></html>", "text/html");
    pageServer.requests.clear();
    QProcess helper;
    QVERIFY(startHelper(helper));
    const bool asked = EventLoopWait::until([&] { return pageServer.count(kNormal) + pageServer.count(kDebug) > 0; }, kHelperWaitMs);
    endHelper(helper);
    QVERIFY(asked);
    QCOMPARE(pageServer.count(path), 1);
    QCOMPARE(pageServer.count(path == kNormal ? kDebug : kNormal), 0);
}

void TestHelperPage::pageConnectsToTheChannel()
{
    QFile::remove(programData.path() + QStringLiteral("/Brena Camvox/settings.ini"));
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    {
        // The inner block makes QSettings write its file before BigDataGA4 is built.
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("BigData/InstallDateTime"), QStringLiteral("01-15-2024 09:30:00"));
        settings.setValue(QStringLiteral("BigData/UserDataCollectAgree"), QStringLiteral("1"));
    }
    BigDataGA4 reporter;
    QVERIFY(reporter.webChannelPort() != 0);
    QFile script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The page lies in /Camvox/, so its relative script name resolves to this path.
    pageServer.setReply(QStringLiteral("/Camvox/qwebchannel.js"), 200, script.readAll(), "application/javascript");
    // The page connects to sendText before it reports "from-page". Both messages go over one
    // socket in order, so once the test sees that id, the handler is in place for the event sent
    // next.
    const QByteArray page = QByteArrayLiteral(R"(<html><head><script src="qwebchannel.js"></script><script>
var socket = new WebSocket("ws://127.0.0.1:PORT/");
socket.onopen = function() {
  new QWebChannel(socket, function(channel) {
    var core = channel.objects.core;
    core.sendText.connect(function(text) {
      var payload = JSON.parse(text);
      core.receiveText("Client ID: seen-" + payload.events[0].name);
    });
    core.receiveText("Client ID: from-page");
  });
};
</script></head><body>test page</body></html>)").replace("PORT", QByteArray::number(reporter.webChannelPort()));
    pageServer.setReply(kNormal, 200, page, "text/html");
    QProcess helper;
    QVERIFY(startHelper(helper));
    const bool connected = EventLoopWait::until(
        [&] { return reporter.analytics()->getClientID() == QLatin1String("from-page"); }, kHelperWaitMs);
    bool relayed = false;
    // The first id proves the way from page to program. The second proves the way back too: the
    // command reaches the page as JSON and returns as "seen-Event_About". After a failed
    // connection this second wait is skipped.
    if (connected) {
        emit reporter.sendCommand(BigDataGA4::Event_About, -1, -1, -1, -1, -1, -1);
        relayed = EventLoopWait::until(
            [&] { return reporter.analytics()->getClientID() == QLatin1String("seen-Event_About"); }, 30000);
    }
    endHelper(helper);
    QVERIFY(connected);
    QVERIFY(relayed);
}

QTEST_GUILESS_MAIN(TestHelperPage)
#include "tst_ga4helper_page.moc"
