// The seams of the program's environment: the values they take, and a
// variable that holds a folder where a port or a file is expected keeps the
// production value with one log line, and the program starts.
#include "CamvoxRun.h"
#include "platform/EntryEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// An upper limit for each wait; a wait ends as soon as its condition holds.
constexpr int kStartMs = 60000;
const QString kStarted = QStringLiteral("Application start.");
} // namespace

// The parser slots call EntryEnvironment inside the test process, while the other two data-driven
// slots start the real program through CamvoxRun and judge it by its log and record files.
class StartupEnvironmentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh"); }

    // 0 stands for "no usable port", so refused text and a literal "0" give the same result. 1 and
    // 65535 are the accepted limits. Qt's toInt() would read "+80" and " 80" as 80, so these rows
    // require a stricter parser.
    void ports_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("port") << "56731" << 56731;
        QTest::newRow("lowest") << "1" << 1;
        QTest::newRow("highest") << "65535" << 65535;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("too high") << "65536" << 0;
        QTest::newRow("sign") << "+80" << 0;
        QTest::newRow("blank") << " 80" << 0;
        QTest::newRow("folder") << "/tmp" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void ports()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(int(EntryEnvironment::parsePort(text)), port);
    }

    void micPorts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("shurePort");
        QTest::newRow("one") << "Shure=4000" << true << 4000;
        QTest::newRow("two") << "Shure=4000,Sennheiser TCCM=4001" << true << 4000;
        QTest::newRow("no port") << "Shure=" << false << 0;
        QTest::newRow("no key") << "=4000" << false << 0;
        QTest::newRow("folder") << "/tmp" << false << 0;
        // One bad pair voids the whole list: the valid Shure=4000 before it must not be kept.
        QTest::newRow("one bad pair") << "Shure=4000,Yamaha=x" << false << 0;
    }

    void micPorts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, shurePort);
        QHash<QString, quint16> ports;
        QCOMPARE(EntryEnvironment::parseMicPorts(text, &ports), valid);
        // value() returns 0 for a missing key, which is what the refused rows expect.
        QCOMPARE(int(ports.value(QStringLiteral("Shure"))), shurePort);
    }

    void folderKeepsTheProductionValue_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::newRow("helper program") << "CAMVOX_HELPER_PROGRAM";
        QTest::newRow("restart record") << "CAMVOX_RESTART_RECORD";
        QTest::newRow("camera port") << "CAMVOX_CAMERA_HTTP_PORT";
        QTest::newRow("microphone ports") << "CAMVOX_MIC_PORTS";
    }

    void folderKeepsTheProductionValue()
    {
        QFETCH(QString, variable);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        CamvoxRun run;
        QVERIFY(run.isReady());
        // Replaces the valid value the CamvoxRun constructor put there, for this run alone.
        run.setVariable(variable, folder.path());
        // The text contains the unique path of this row's folder, so it cannot match lines of
        // earlier rows and needs no count taken beforehand, unlike the start line below.
        const QString line = QStringLiteral("EntryEnvironment .. %1=%2 is").arg(variable, folder.path());
        const int started = CamvoxRun::logCount(kStarted);
        QProcess *process = run.start();
        QVERIFY(CamvoxRun::waitForLog(kStarted, started + 1, kStartMs));
        QCOMPARE(process->state(), QProcess::Running);
        // The helper's path is read when the helper starts, which may come
        // after "Application start." is logged.
        QVERIFY(CamvoxRun::waitForLog(line, 1, kStartMs));
        QCOMPARE(CamvoxRun::logCount(line), 1);
        if (variable == QLatin1String("CAMVOX_HELPER_PROGRAM"))
            QVERIFY(run.helperLines().isEmpty()); // none beside the test build
        // The variable no longer names the run's own record file, so that file must stay without
        // ids.
        if (variable == QLatin1String("CAMVOX_RESTART_RECORD"))
            QVERIFY(run.restartIds().isEmpty());
        run.endById(process->processId());
    }

    // The analytics helper starts only with the stored usage-data consent.
    void helperFollowsStoredConsent_data()
    {
        QTest::addColumn<bool>("consent");
        QTest::newRow("consent") << true;
        QTest::newRow("no consent") << false;
    }

    void helperFollowsStoredConsent()
    {
        QFETCH(bool, consent);
        const QString started = QStringLiteral("Analytics helper started.");
        const QString notStarted = QStringLiteral("Analytics helper not started: no usage-data consent.");
        CamvoxRun run;
        QVERIFY(run.isReady());
        // Has to follow the construction of run, whose constructor stores consent as given.
        CamvoxRun::setUsageConsent(consent);
        // Both rows write to the same log folder, so the count before the start separates this
        // program's message from older ones.
        const int before = CamvoxRun::logCount(consent ? started : notStarted);
        QProcess *process = run.start();
        QVERIFY(CamvoxRun::waitForLog(consent ? started : notStarted, before + 1, kStartMs));
        if (consent) {
            // The log line comes from Camvox and the record line from the helper itself, so
            // together they show that the helper really ran.
            QVERIFY(run.waitForHelperLines(1, kStartMs));
            QVERIFY(run.helperLines().first().startsWith(QLatin1String("start ")));
        }
        run.endById(process->processId());
        // Looked at after the program has ended, so a helper started late, after the log message,
        // would still be noticed.
        if (!consent)
            QVERIFY(run.helperLines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(StartupEnvironmentTest)
#include "tst_startup_environment.moc"
