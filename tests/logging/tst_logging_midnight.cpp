// The dated log file around midnight, on a clock the test sets: which file a
// logger names, where its lines go before and after midnight, and the
// serials of the old and the new day.
#include "AutoSerialFileLogger.h"
#include "LogClock.h"
#include "TraceHub.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The time the loggers see while a test runs.
QDateTime testNow;

// LogClock takes a plain function, which can hold no state of its own, so the time lives in
// testNow and a test moves the clock by assigning to it.
QDateTime testClock()
{
    return testNow;
}

// The text needs all three millisecond digits: "2031-06-17 23:59:59" alone does not match the
// format and gives an invalid time, which the assertion stops where assertions are compiled in.
QDateTime at(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    Q_ASSERT(time.isValid());
    return time;
}

} // namespace

// init() gives each test a folder of its own and a clock one second before midnight, so serials
// used up by one test do not count in the next. The hub is shared by all of them, while the
// loggers are locals of the tests.
class MidnightTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sourceStandsInForTheSystemClock();
    // Qt Test runs the function with the _data suffix first, then the test itself once for each
    // row.
    void nameAroundMidnight_data();
    void nameAroundMidnight();
    void linesAcrossMidnightStayInTheFirstFile_data();
    void linesAcrossMidnightStayInTheFirstFile();
    void restartAfterMidnightAppendsToTheSameFile();
    void nextRunAfterMidnightStartsTheNewDay();

private:
    // Reads folder, so it can be called only between init() and cleanup().
    QString prefix() const { return folder->path() + QStringLiteral("/Brena Camvox-"); }
    // On 2031-06-17 in an empty folder this template gives 310617-001.log: the letters take the
    // date, the nines the serial.
    QString programTemplate() const { return prefix() + QStringLiteral("YYMMDD-999.log"); }
    void touch(const QString &name);
    void writeLine(const QString &message);
    QList<QByteArray> linesOf(const QString &fileName);

    TraceHub *hub = nullptr;
    // Owned; made by init() and deleted by cleanup(), null between tests.
    QTemporaryDir *folder = nullptr;
    int module = -1;
};

void MidnightTest::initTestCase()
{
    // Comes before anything is written. When it fails, initTestCase() returns and Qt Test runs
    // none of the tests.
    QVERIFY2(QDir::homePath().contains(QLatin1String("camvox-test.")),
             "run through tests/isolated.sh: this test writes under HOME");
    hub = TraceHub::getSysTraceHub();
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    module = hub->registerLoggedModule(QStringLiteral("Brena Camvox"));
    QVERIFY(module > 0);
}

void MidnightTest::init()
{
    folder = new QTemporaryDir(QDir::homePath() + QStringLiteral("/logsXXXXXX"));
    QVERIFY(folder->isValid());
    testNow = at(QStringLiteral("2031-06-17 23:59:59.000"));
    // setSource() returns the source it replaces; null shows that no earlier test left its clock
    // behind.
    QVERIFY(LogClock::setSource(&testClock) == nullptr);
}

void MidnightTest::cleanup()
{
    hub->stopLog();
    hub->setLogger(nullptr);
    LogClock::setSource(nullptr);
    delete folder;
    folder = nullptr;
}

// Leaves an empty file behind, which is enough to take a serial; name is only the date and serial
// part, such as 310617-001.log.
void MidnightTest::touch(const QString &name)
{
    QFile file(prefix() + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void MidnightTest::writeLine(const QString &message)
{
    hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("midnight"), message);
}

// A file that cannot be opened and an empty one both give an empty list, so the callers check the
// size before they index.
QList<QByteArray> MidnightTest::linesOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    // A closing newline would make split() add an empty last entry: two lines would count as
    // three.
    if (all.endsWith('\n'))
        all.chop(1);
    // split() on an empty array gives one empty entry, not none.
    return all.isEmpty() ? QList<QByteArray>() : all.split('\n');
}

void MidnightTest::sourceStandsInForTheSystemClock()
{
    QVERIFY(!LogClock::isSystemClock());
    QCOMPARE(LogClock::now(), testNow);
    QCOMPARE(LogClock::today(), QDate(2031, 6, 17));
    QVERIFY(LogClock::setSource(nullptr) == &testClock);
    QVERIFY(LogClock::isSystemClock());
    // The real clock moves between calls, so the reading is held between two others and not
    // compared for equality.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = LogClock::now();
    QVERIFY(before <= now && now <= QDateTime::currentDateTime());
}

void MidnightTest::nameAroundMidnight_data()
{
    QTest::addColumn<QString>("nameTemplate");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("namedAt");
    QTest::addColumn<QString>("expected");

    const QString lastMs = QStringLiteral("2031-06-17 23:59:59.999");
    const QString midnight = QStringLiteral("2031-06-18 00:00:00.000");
    QTest::newRow("named at the last millisecond of the day")
        << "YYMMDD-999.log" << QStringList() << "2031-06-17 23:59:59.000" << lastMs << "310617-001.log";
    // The date is that of the first getFileName() call, not of the construction a millisecond
    // earlier.
    QTest::newRow("created before midnight, named at midnight")
        << "YYMMDD-999.log" << QStringList() << lastMs << midnight << "310618-001.log";
    QTest::newRow("old day's serials taken")
        << "YYMMDD-999.log" << QStringList{"310617-001.log", "310618-001.log"} << lastMs << lastMs
        << "310617-002.log";
    // Two files of the 17th and one of the 18th: counting is per day, so the next is 002 and not
    // 004.
    QTest::newRow("new day counts its own serials")
        << "YYMMDD-999.log" << QStringList{"310617-001.log", "310617-002.log", "310618-001.log"} << lastMs
        << midnight << "310618-002.log";
    QTest::newRow("four-digit year")
        << "yyyymmdd-99.log" << QStringList{"20310618-01.log"} << lastMs << midnight << "20310618-02.log";
    QTest::newRow("into a new year")
        << "YYMMDD-999.log" << QStringList{"311231-001.log"} << "2031-12-31 23:59:59.999"
        << "2032-01-01 00:00:00.000" << "320101-001.log";
}

void MidnightTest::nameAroundMidnight()
{
    QFETCH(QString, nameTemplate);
    QFETCH(QStringList, existing);
    QFETCH(QString, createdAt);
    QFETCH(QString, namedAt);
    QFETCH(QString, expected);

    // The files must exist before the logger picks its serial.
    for (const QString &name : existing)
        touch(name);
    testNow = at(createdAt);
    AutoSerialFileLogger logger(prefix() + nameTemplate);
    testNow = at(namedAt);
    QCOMPARE(logger.getFileName(), prefix() + expected);
    // Once named, the name stays, whatever the day.
    testNow = testNow.addDays(1);
    QCOMPARE(logger.getFileName(), prefix() + expected);
}

void MidnightTest::linesAcrossMidnightStayInTheFirstFile_data()
{
    QTest::addColumn<QStringList>("times");

    QTest::newRow("last millisecond, then the first")
        << QStringList{"2031-06-17 23:59:59.998", "2031-06-17 23:59:59.999", "2031-06-18 00:00:00.000",
                       "2031-06-18 00:00:00.001"};
    QTest::newRow("a quiet night")
        << QStringList{"2031-06-17 23:59:59.999", "2031-06-18 08:30:00.000", "2031-06-19 00:00:00.000"};
}

void MidnightTest::linesAcrossMidnightStayInTheFirstFile()
{
    QFETCH(QStringList, times);

    testNow = at(times.first());
    AutoSerialFileLogger logger(programTemplate());
    hub->setLogger(&logger);
    hub->startLog();
    const QString file = prefix() + QStringLiteral("310617-001.log");
    QCOMPARE(hub->getLogFileName(), file);
    for (const QString &time : times) {
        testNow = at(time);
        writeLine(time);
        QCOMPARE(logger.getLogFileName(), file);
    }
    hub->stopLog();

    const QList<QByteArray> lines = linesOf(file);
    QCOMPARE(lines.size(), times.size());
    for (int i = 0; i < times.size(); ++i) {
        const QByteArray time = times.at(i).toLatin1();
        // Each message is its own time, so this checks the stamp and the order of the lines at
        // once.
        QVERIFY2(lines.at(i).contains("\"Time\":\"" + time + "\"") && lines.at(i).contains("\"Message\":\"" + time),
                 lines.at(i).constData());
    }
    // No file of a later day appeared.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
}

void MidnightTest::restartAfterMidnightAppendsToTheSameFile()
{
    testNow = at(QStringLiteral("2031-06-17 23:59:59.999"));
    AutoSerialFileLogger logger(programTemplate());
    hub->setLogger(&logger);
    hub->startLog();
    writeLine(QStringLiteral("before"));
    hub->stopLog();

    testNow = at(QStringLiteral("2031-06-18 00:00:00.001"));
    // The same logger starts a second time, so it keeps its name; the first line still being there
    // afterwards shows that the file was not truncated.
    hub->startLog();
    writeLine(QStringLiteral("after"));
    hub->stopLog();

    const QList<QByteArray> lines = linesOf(prefix() + QStringLiteral("310617-001.log"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains("\"Message\":\"before\""));
    QVERIFY(lines.at(1).contains("\"Time\":\"2031-06-18 00:00:00.001\",")
            && lines.at(1).contains("\"Message\":\"after\""));
    QVERIFY(!QFileInfo::exists(prefix() + QStringLiteral("310618-001.log")));
}

void MidnightTest::nextRunAfterMidnightStartsTheNewDay()
{
    // The run that started before midnight keeps its file; the next run,
    // installed after midnight, begins the new day's serials at 001.
    testNow = at(QStringLiteral("2031-06-17 23:59:59.999"));
    // Takes 001 of the 17th, so that the first run gets 002; a serial carried over into the new
    // day would show as 003.
    touch(QStringLiteral("310617-001.log"));
    {
        AutoSerialFileLogger first(programTemplate());
        hub->setLogger(&first);
        hub->startLog();
        writeLine(QStringLiteral("first run"));
        testNow = at(QStringLiteral("2031-06-18 00:00:00.000"));
        writeLine(QStringLiteral("first run after midnight"));
        hub->stopLog();
        // The hub lets go of first before the block ends and destroys it.
        hub->setLogger(nullptr);
        QCOMPARE(first.getFileName(), prefix() + QStringLiteral("310617-002.log"));
    }
    // The clock still stands at midnight of the 18th.
    AutoSerialFileLogger second(programTemplate());
    hub->setLogger(&second);
    hub->startLog();
    writeLine(QStringLiteral("second run"));
    hub->stopLog();
    QCOMPARE(second.getFileName(), prefix() + QStringLiteral("310618-001.log"));
    QCOMPARE(linesOf(prefix() + QStringLiteral("310617-002.log")).size(), 2);
    const QList<QByteArray> newDay = linesOf(prefix() + QStringLiteral("310618-001.log"));
    QCOMPARE(newDay.size(), 1);
    QVERIFY(newDay.at(0).contains("\"Time\":\"2031-06-18 00:00:00.000\","));
}

QTEST_GUILESS_MAIN(MidnightTest)
#include "tst_logging_midnight.moc"
