// One instance per user account: a second start ends at once and wakes the
// first; the check holds after an instance was killed and on a first start
// without a cache folder. In-process: the window's server raises it.
#include "CamvoxRun.h"
#include "mainwindow/MainWindow.h"
#include "platform/SingleInstancePlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QtTest>

namespace {
constexpr int kStartMs = 60000;
const QString kStarted = QStringLiteral("Application start.");
const QString kAlreadyOpen = QStringLiteral("Application is alerady opened ..");
} // namespace

class StartupInstanceTest : public QObject
{
    Q_OBJECT

private:
    // Starts a normal instance and waits until it runs.
    QProcess *startRunning(CamvoxRun &run)
    {
        const int before = CamvoxRun::logCount(kStarted);
        QProcess *process = run.start();
        if (!CamvoxRun::waitForLog(kStarted, before + 1, kStartMs) || process->state() != QProcess::Running)
            return nullptr;
        return process;
    }

    // A further start ends by itself with 0 and the log line of a second start.
    bool secondStartEnds(CamvoxRun &run)
    {
        const int before = CamvoxRun::logCount(kAlreadyOpen);
        QProcess *second = run.start();
        return CamvoxRun::waitForExit(second, kStartMs) == 0 && CamvoxRun::logCount(kAlreadyOpen) == before + 1;
    }

private slots:
    void initTestCase() { QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh"); }

    void secondStartEndsAndFirstStays()
    {
        CamvoxRun run;
        QVERIFY(run.isReady());
        QProcess *first = startRunning(run);
        QVERIFY(first);
        const int started = CamvoxRun::logCount(kStarted);
        QVERIFY(secondStartEnds(run));
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(CamvoxRun::logCount(kStarted), started);
        // The second start announced nothing: only the first start's id and
        // the second's are recorded, and no hand-over happened.
        QCOMPARE(run.restartIds().size(), 2);
        QCOMPARE(CamvoxRun::logCount(QStringLiteral("QQQ ANOTHER_LOGIN")), 0);
    }

    void singleInstanceHoldsAfterKillNine()
    {
        CamvoxRun run;
        QVERIFY(run.isReady());
        QProcess *first = startRunning(run);
        QVERIFY(first);
        run.endById(first->processId()); // SIGKILL: the socket file stays behind
        QVERIFY(QFileInfo::exists(CamvoxRun::programServerName()));
        QProcess *next = startRunning(run);
        QVERIFY(next);
        QVERIFY(secondStartEnds(run));
        QCOMPARE(next->state(), QProcess::Running);
    }

    void singleInstanceHoldsWithoutCacheFolder()
    {
        CamvoxRun run;
        QVERIFY(run.isReady());
        QVERIFY(QDir(CamvoxRun::programCacheFolder()).removeRecursively());
        QVERIFY(!QFileInfo::exists(CamvoxRun::programCacheFolder()));
        QProcess *first = startRunning(run);
        QVERIFY(first);
        QCOMPARE(CamvoxRun::logCount(QStringLiteral("Unable to start the single instance server")), 0);
        QVERIFY(secondStartEnds(run));
        // Made for its owner alone.
        QCOMPARE(QFileInfo(CamvoxRun::programCacheFolder()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    void connectingRaisesTheWindow()
    {
        MainWindow window;
        window.startSingleInstanceServer();
        QVERIFY(window.instanceServer() && window.instanceServer()->isListening());
        QVERIFY(window.isHidden());
        MainWindow second;
        QVERIFY(second.isSingleInstanceRunning());
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);
        QCOMPARE(window.windowState(), Qt::WindowActive);

        // Minimised: it is restored.
        window.setWindowState(Qt::WindowMinimized);
        QVERIFY(second.isSingleInstanceRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!(window.windowState() & Qt::WindowMinimized), 5000);
        window.closeSingleInstanceServer();
        QVERIFY(!second.isSingleInstanceRunning());
    }

    void socketFileLeftBehindIsReplaced()
    {
        QDir().mkpath(SingleInstancePlace::cacheFolder());
        QFile stale(SingleInstancePlace::serverName());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        MainWindow window;
        QVERIFY(!window.isSingleInstanceRunning());
        window.startSingleInstanceServer();
        QVERIFY(window.instanceServer() && window.instanceServer()->isListening());
        // Owner-only socket.
        QCOMPARE(QFileInfo(SingleInstancePlace::serverName()).permissions() & 0x0077, QFileDevice::Permissions());
        window.closeSingleInstanceServer();
    }
};

QTEST_MAIN(StartupInstanceTest)
#include "tst_startup_instance.moc"
