// The fatal-signal handler of the real program: the first crash restarts it
// once and leaves the crash record, a second crash before a clean end does
// not restart; SIGPIPE never ends it.
#include "CamvoxRun.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <signal.h>

namespace {
constexpr int kStartMs = 60000;
const QString kStarted = QStringLiteral("Application start.");
const QString kRestarting = QStringLiteral("!!!!!!!!!!!!!!!!traceHub->macHandleCrash()");
} // namespace

class StartupCrashTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh"); }

    void segvRestartsOnce()
    {
        CamvoxRun run;
        QVERIFY(run.isReady());
        QProcess *first = run.start();
        QVERIFY(CamvoxRun::waitForLog(kStarted, 1, kStartMs));
        QVERIFY(!QFileInfo::exists(CamvoxRun::crashRecord()));

        QCOMPARE(::kill(pid_t(first->processId()), SIGSEGV), 0);
        QCOMPARE(CamvoxRun::waitForExit(first, kStartMs), 0);
        QVERIFY(QFileInfo::exists(CamvoxRun::crashRecord()));
        QCOMPARE(CamvoxRun::logCount(QStringLiteral("\"Function\":\"handler\",\"Message\":\"Caught Exception: 11 \"")),
                 1);
        QCOMPARE(CamvoxRun::logCount(kRestarting), 1);

        // One new instance, a normal start, which keeps the record.
        QVERIFY(run.waitForRestartIds(2, kStartMs));
        QVERIFY(CamvoxRun::waitForLog(kStarted, 2, kStartMs));
        const qint64 restarted = run.restartIds().at(1);
        QVERIFY(restarted != first->processId());
        QVERIFY(CamvoxRun::isAlive(restarted));
        QVERIFY(QFileInfo::exists(CamvoxRun::crashRecord()));

        // A second crash before a clean end: no restart, the record stays.
        QCOMPARE(::kill(pid_t(restarted), SIGSEGV), 0);
        QVERIFY(QTest::qWaitFor([&]() { return CamvoxRun::logCount(QStringLiteral("Caught Exception: 11")) == 2; },
                                kStartMs));
        QVERIFY(QTest::qWaitFor([&]() { return !CamvoxRun::isAlive(restarted); }, kStartMs));
        QCOMPARE(CamvoxRun::logCount(kRestarting), 1);
        QCOMPARE(run.restartIds().size(), 2);
        QVERIFY(QFileInfo::exists(CamvoxRun::crashRecord()));
    }

    void sigpipeDoesNotEnd()
    {
        CamvoxRun run;
        QVERIFY(run.isReady());
        const int before = CamvoxRun::logCount(kStarted);
        const int caught = CamvoxRun::logCount(QStringLiteral("Caught Exception"));
        QProcess *process = run.start();
        QVERIFY(CamvoxRun::waitForLog(kStarted, before + 1, kStartMs));
        QCOMPARE(::kill(pid_t(process->processId()), SIGPIPE), 0);
        // It still answers a second start (which then ends by itself).
        QProcess *second = run.start();
        QCOMPARE(CamvoxRun::waitForExit(second, kStartMs), 0);
        QCOMPARE(process->state(), QProcess::Running);
        QCOMPARE(CamvoxRun::logCount(QStringLiteral("Caught Exception")), caught);
    }
};

QTEST_GUILESS_MAIN(StartupCrashTest)
#include "tst_startup_crash.moc"
