// The crash cycle across processes: a program that crashes is started again
// once and leaves the crash record; a crash in the restarted run ends it; a
// clean stop removes the record. The program under test runs the real crash
// handler (tst_logging_crashchild). This process adopts the restarted runs as a
// child subreaper, so it can wait for every one of them to end.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

extern char **environ;

namespace {

struct Outcome {
    QStringList runs;
    QList<int> exitCodes; // -signal for a process killed by a signal
    bool timedOut = false;
};

} // namespace

class CrashCycleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void crashCycle_data();
    void crashCycle();

private:
    Outcome runChild(const QString &home, const QString &runsFile, const QProcessEnvironment &extra);
};

void CrashCycleTest::initTestCase()
{
    QVERIFY2(QDir::homePath().contains(QLatin1String("camvox-test.")),
             "run through tests/isolated.sh: this test writes under HOME");
#ifdef Q_OS_LINUX
    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
#else
    QSKIP("needs a child subreaper (Linux)");
#endif
    QVERIFY(QFileInfo(QStringLiteral(CRASHCHILD_PATH)).isExecutable());
}

Outcome CrashCycleTest::runChild(const QString &home, const QString &runsFile, const QProcessEnvironment &extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("CRASHCHILD_RUNS"), runsFile);
    environment.insert(extra);

    std::vector<QByteArray> storage;
    for (const QString &key : environment.keys())
        storage.push_back((key + QLatin1Char('=') + environment.value(key)).toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &item : storage)
        envp.push_back(item.data());
    envp.push_back(nullptr);
    QByteArray program = QFile::encodeName(QStringLiteral(CRASHCHILD_PATH));
    char *argv[] = {program.data(), nullptr};

    Outcome outcome;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, envp.data()) != 0) {
        outcome.timedOut = true;
        return outcome;
    }

    // Reap the child and every process it leaves behind, until none is left.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            outcome.exitCodes << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
            continue;
        }
        if (ended < 0 && errno == ECHILD)
            break;
        if (clock.elapsed() > 60000) {
            outcome.timedOut = true;
            break;
        }
        QThread::msleep(5);
    }

    QFile file(runsFile);
    if (file.open(QIODevice::ReadOnly))
        outcome.runs = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return outcome;
}

void CrashCycleTest::crashCycle_data()
{
    QTest::addColumn<QString>("signalName");
    QTest::addColumn<int>("crashes");
    QTest::addColumn<bool>("autoRestart");
    QTest::addColumn<bool>("recordBefore");
    QTest::addColumn<QStringList>("expectedRuns");
    QTest::addColumn<bool>("recordAfter");

    const QStringList restartedOnce({"record=0 action=crash", "record=1 action=clean"});
    for (const char *name : {"SEGV", "ABRT", "ILL", "FPE", "BUS"}) {
        QTest::addRow("%s: restarted once, then clean stop", name)
            << QString::fromLatin1(name) << 1 << true << false << restartedOnce << false;
    }
    // The restarted run must handle a crash of its own: nothing blocked or
    // ignored may leak into it from the handler that started it.
    for (const char *name : {"SEGV", "ABRT", "ILL", "FPE", "BUS"}) {
        QTest::addRow("%s: second crash does not restart", name)
            << QString::fromLatin1(name) << 99 << true << false
            << QStringList({"record=0 action=crash", "record=1 action=crash"}) << true;
    }
    QTest::newRow("start with record, crash: no restart")
        << "ABRT" << 99 << true << true << QStringList({"record=1 action=crash"}) << true;
    QTest::newRow("auto restart off") << "SEGV" << 99 << false << false
                                      << QStringList({"record=0 action=crash"}) << true;
    QTest::newRow("clean stop removes the record")
        << "SEGV" << 0 << true << true << QStringList({"record=1 action=clean"}) << false;
    QTest::newRow("clean run leaves no record")
        << "SEGV" << 0 << true << false << QStringList({"record=0 action=clean"}) << false;
}

void CrashCycleTest::crashCycle()
{
    QFETCH(QString, signalName);
    QFETCH(int, crashes);
    QFETCH(bool, autoRestart);
    QFETCH(bool, recordBefore);
    QFETCH(QStringList, expectedRuns);
    QFETCH(bool, recordAfter);

    QTemporaryDir home(QDir::homePath() + QStringLiteral("/childXXXXXX"));
    QVERIFY(home.isValid());
    const QString logFolder = home.path() + QStringLiteral("/Brena/Log/Brena Camvox");
    const QString record = logFolder + QStringLiteral("/crash");
    if (recordBefore) {
        QVERIFY(QDir().mkpath(logFolder));
        QFile marker(record);
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("CRASHCHILD_SIGNAL"), signalName);
    extra.insert(QStringLiteral("CRASHCHILD_CRASHES"), QString::number(crashes));
    extra.insert(QStringLiteral("CRASHCHILD_AUTORESTART"), autoRestart ? QStringLiteral("1") : QStringLiteral("0"));
    const Outcome outcome = runChild(home.path(), home.path() + QStringLiteral("/runs.txt"), extra);

    QVERIFY(!outcome.timedOut);
    QCOMPARE(outcome.runs, expectedRuns);
    // Every process ended with status 0: the crashed ones through the
    // handler, the clean ones from main.
    QCOMPARE(outcome.exitCodes, QList<int>(QVector<int>(expectedRuns.size(), 0).toList()));
    QCOMPARE(QFile::exists(record), recordAfter);

    // Each run wrote its own dated log file.
    const QStringList logs = QDir(logFolder).entryList({QStringLiteral("Brena Camvox-*.log")}, QDir::Files);
    QCOMPARE(logs.size(), expectedRuns.size());
}

QTEST_GUILESS_MAIN(CrashCycleTest)
#include "tst_logging_crash.moc"
