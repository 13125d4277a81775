// The ClearOne account never reaches a log file, the console or the
// standard error stream: a log-in with a sentinel user name and password
// against a fake that echoes every line back, with the received-text log
// and the console on, then a refused log-in with the same texts.

#include <algorithm>
#include "SecretScan.h"
#include "ClearoneTestSupport.h"
#include "FakeClearOneTelnet.h"
#include "MainWindowStandIn.h"
#include "TestMicSeam.h"
#include "mic/SocketTcpConnect.h"
#include "platform/PlatformPaths.h"
#include "TestEnvironment.h"
#include "foundation/Util.h"
#include "mic/handlers/ClearoneHandler.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QDir>
#include <QSettings>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


using namespace ClearoneTest;

namespace {

// The last test also searches for the part before the number, so a name that was masked only in
// part is still found.
const QString kUser = QStringLiteral("SentinelUser-417");
// The blank and the punctuation belong to the password. Masking has to match the text literally,
// not as one word or as a pattern in which the plus sign has a meaning.
const QString kPassword = QStringLiteral("Sentinel-Pw&#%+ 42");

using SecretScan::readFolder;
using SecretScan::StderrCapture;

} // namespace

// One test does all the work. It runs three log-in scenarios one after another with standard error
// captured, gathers their console lines in one list, and then searches the log, the console and
// the captured stream. The scenarios are private functions and not slots, so Qt Test does not run
// them on their own.
class TestClearoneSecrets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void accountNeverLogged();

private:
    void acceptedLogIn(QStringList *console);
    void refusedLogIn(QStringList *console);
    void throughTheEngine(QStringList *console);
};

void TestClearoneSecrets::initTestCase()
{
    // This comes first because the next step deletes log files and a later scenario writes and
    // removes the settings file. Neither may happen outside the test's own folders.
    QVERIFY(TestEnvironment::isIsolated());
    // Lines left from an earlier run could satisfy the checks that certain texts were logged, so
    // the folder is emptied before the logger starts.
    Util::cleanLogFiles();
    auto *logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();
}

void TestClearoneSecrets::acceptedLogIn(QStringList *console)
{
    FakeClearOneTelnet fake;
    fake.setAccount(kUser, kPassword);
    // The echo turns the account texts into received data, so they pass through the receiving path
    // as well as the sending one.
    fake.setEchoLines(true);
    fake.setUnits(FakeClearOneTelnet::tenUnits(1));
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    ClearoneHandler::Times times;
    times.unitQuerySpacingMs = 5;
    handler.setTimes(times);
    // The switches go by position; the fifth is the one turned on in both scenarios that drive a
    // handler directly. The engine scenario sets its switches in the settings file.
    handler.setKeepCommandSwitches(false, false, false, false, true, false, false, false, false);
    handler.setConsoleLogEnabled(true);
    connect(&handler, &GetMicObjectHandler::emitConsoleLog, this,
            [console](const QString &line) { console->append(line); });
    TelnetHandlerLink link(&handler, kUser, kPassword);
    QVERIFY(link.connectTo(fake.port()));
    // This line goes out after the log-in, the model reply and the label answers, so the beam
    // report below reaches a handler that has been through the whole exchange.
    QVERIFY(fake.waitForLine(QStringLiteral("BEAM * 30 1")));
    fake.sendBeamChannels({1});
    QTRY_VERIFY(handler.getIsClearoneReady());
    // A device text that carries both account texts.
    fake.sendText(("ERROR: " + kUser + " " + kPassword + "\r\n=> ").toUtf8());
    // The link keeps the received texts unmasked, which proves that the password really arrived.
    // Waiting here also keeps the handler alive until the error line has come in.
    QTRY_VERIFY(link.texts.join(QString()).contains(kPassword));
    // The echoed user name did come back from the device.
    QVERIFY(link.texts.join(QString()).contains(kUser));
}

void TestClearoneSecrets::refusedLogIn(QStringList *console)
{
    FakeClearOneTelnet fake;
    // The fake knows a different account, so the sentinel name and password are sent and then
    // turned down.
    fake.setAccount(QStringLiteral("other"), QStringLiteral("other"));
    fake.setEchoLines(true);
    QVERIFY(fake.listen());
    ClearoneHandler handler;
    handler.setKeepCommandSwitches(false, false, false, false, true, false, false, false, false);
    handler.setConsoleLogEnabled(true);
    connect(&handler, &GetMicObjectHandler::emitConsoleLog, this,
            [console](const QString &line) { console->append(line); });
    SignalRecorder recorder(&handler);
    TelnetHandlerLink link(&handler, kUser, kPassword);
    QVERIFY(link.connectTo(fake.port()));
    QTRY_COMPARE(recorder.count(QStringLiteral("ng")), 1);
}

// A group whose account is first refused, then typed again while the link
// is up, with every received text and every connection attempt logged.
void TestClearoneSecrets::throughTheEngine(QStringList *console)
{
    {
        // The inner block ends the life of the settings object, which writes its values to the
        // file before the engine is created.
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("KeepMicCommand"));
        settings.setValue(QStringLiteral("Clearone"), 1);
        settings.setValue(QStringLiteral("RetryConnection"), 1);
        settings.endGroup();
    }
    FakeClearOneTelnet fake;
    fake.setAccount(kUser, kPassword);
    fake.setEchoLines(true);
    QVERIFY(fake.listen());
    auto seam = std::make_shared<TestMicSeam>();
    seam->setTimes(200, 300, 5000);
    seam->setEndpoint(QStringLiteral("Clearone"), 2, QStringLiteral("127.0.0.1"), fake.port());

    PTZDevice d;
    d.did = 5;
    d.MicIP = QStringLiteral("127.0.0.1");
    d.cameraIP = QStringLiteral("127.0.0.1");
    d.chNum = QStringLiteral("12");
    d.channelPickupMicModel = QStringLiteral("Clearone Converge");
    d.micUsername = kUser;
    // The first attempt must fail. Once the refusal has been seen, the right password is set on
    // the same engine, so both outcomes are logged over one link.
    d.micPassword = QStringLiteral("not the password");
    d.linkState = QStringLiteral("true");
    d.goPresetTime = QStringLiteral("1000");
    d.goBackDefaultTime = QStringLiteral("0");
    d.modePage = QStringLiteral("0");
    MainWindowStandIn window;
    window.setDevices({d});
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window.initDeviceSocket(5, engine, true);
    window.connectGroup(5);
    QVERIFY(window.waitFor(QStringLiteral("micAccountNg"), 1));
    engine->setMicAccount(kUser, kPassword);
    // Unit 110 is the last of the ten label queries. Seeing it shows that the second log-in was
    // accepted and the model reply handled.
    QVERIFY(fake.waitForLine(QStringLiteral("EP BMA360 110 LEVEL LABEL")));
    fake.sendText(("ERROR: " + kUser + " " + kPassword + "\r\n=> ").toUtf8());
    // Other console lines may follow the error's on a slow machine: any of them will do.
    const auto errorShown = [&window]() {
        const QList<MainWindowStandIn::Record> lines = window.recordsNamed(QStringLiteral("handleMicConsoleLog"));
        return std::any_of(lines.cbegin(), lines.cend(), [](const MainWindowStandIn::Record &r) {
            return r.args.value(0).toString().contains(QStringLiteral("ERROR"));
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(errorShown(), 15000);
    // The lines are copied out before the group is deleted and the window goes out of scope.
    for (const MainWindowStandIn::Record &r : window.recordsNamed(QStringLiteral("handleMicConsoleLog")))
        console->append(r.args.value(0).toString());
    window.deleteGroup(5);
    QFile::remove(PlatformPaths::settingsFile());
}

void TestClearoneSecrets::accountNeverLogged()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString stderrFile = scratch.filePath(QStringLiteral("stderr.txt"));
    QStringList console;
    {
        // The capture ends with this block, so the file is complete before it is read below.
        StderrCapture capture(stderrFile);
        // A failed check inside a scenario returns from that scenario alone, and the ones after it
        // still run.
        acceptedLogIn(&console);
        refusedLogIn(&console);
        throughTheEngine(&console);
    }
    // The log is stopped before its folder is read, so the search works on finished files.
    TraceHub::getSysTraceHub()->stopLog();

    QFile captured(stderrFile);
    QVERIFY(captured.open(QIODevice::ReadOnly));
    const QByteArray standardError = captured.readAll();
    const QByteArray logs = readFolder(PlatformPaths::logFolder());
    const QByteArray consoleText = console.join(QLatin1Char('\n')).toUtf8();

    // The checks see something: the received texts were logged and shown.
    QVERIFY(logs.contains("parserMicReplyData .. Clearone .. socketData="));
    QVERIFY(logs.contains("write username to clearone microphone"));
    QVERIFY(logs.contains("clearone mic account is ok with"));
    QVERIFY(logs.contains("onStateChanged .. Connected"));
    // This is the error line with name and password masked separately. The blank inside the
    // password is gone too, which shows the password was replaced as one piece.
    QVERIFY(logs.contains("socketData=ERROR: ****** ******"));
    QVERIFY(consoleText.contains("Received mic data = ERROR: ****** ******"));

    // The two shortened texts catch a leak in which just the end of the name or password was
    // hidden.
    for (const QString &secret : {kUser, kPassword, QStringLiteral("SentinelUser"), QStringLiteral("Sentinel-Pw")}) {
        const QByteArray bytes = secret.toUtf8();
        QVERIFY2(!logs.contains(bytes), bytes.constData());
        QVERIFY2(!standardError.contains(bytes), bytes.constData());
        QVERIFY2(!consoleText.contains(bytes), bytes.constData());
    }
}

QTEST_GUILESS_MAIN(TestClearoneSecrets)
#include "tst_clearone_secrets.moc"
