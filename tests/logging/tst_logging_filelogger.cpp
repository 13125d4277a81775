// The file loggers: template parsing, serial choice, the two line forms and
// whole lines under concurrent writers.
#include "AutoSerialFileLogger.h"
#include "SimpleFileLogger.h"
#include "TraceHub.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include <time.h>

// Drives the file loggers through the process's one TraceHub and checks the bytes that reach the
// disk. Most tests build a logger on the stack with a name inside the current temporary folder,
// install and start it with startLogging(), log through the hub, then call stopAndRead() to stop,
// detach and read the file back as lines. The hub and the module id are set up once and shared,
// while the folder is new for each test. A logger has to be detached before it goes out of scope,
// because the hub is given its bare address.
class FileLoggerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void templateParsing_data();
    void templateParsing();
    void serials_data();
    void serials();
    void nameFixedAtFirstCall();
    void logPathAndCrashRecord();
    void plainLine_data();
    void plainLine();
    void recordLine();
    void timeIsLocal();
    void controlCharactersBecomeSpaces_data();
    void controlCharactersBecomeSpaces();
    void userName_data();
    void userName();
    void latin1InFile();
    void unknownModuleGivesEmptyField();
    void appendOrTruncate();
    void missingFolderWarnsAndDrops();
    void twoThreadsWriteWholeLines();

private:
    void startLogging(FileBasedLogger *logger);
    QList<QByteArray> stopAndRead(FileBasedLogger *logger);

    // The process-wide hub, fetched in initTestCase() and not deleted here. Its settings carry
    // over from one test to the next.
    TraceHub *hub = nullptr;
    // Owned by the fixture: created in init() and deleted in cleanup(), which also removes the log
    // files inside it.
    QTemporaryDir *folder = nullptr;
    // Id that the hub hands out for "Brena Camvox"; -1 until initTestCase() has registered the
    // name.
    int module = -1;
};

void FileLoggerTest::initTestCase()
{
    // A failed check in initTestCase() makes Qt Test skip the test functions, so nothing is
    // written under an ordinary home folder.
    QVERIFY2(QDir::homePath().contains(QLatin1String("camvox-test.")),
             "run through tests/isolated.sh: this test writes under HOME");
    hub = TraceHub::getSysTraceHub();
    // DETAIL_MSG is the highest level, 7, so lines of levels 0 to 7 pass the filter. With a lower
    // threshold the last rows of plainLine() would find an empty file.
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    module = hub->registerLoggedModule(QStringLiteral("Brena Camvox"));
    // Id 0 belongs to the hub itself and -1 means a refused registration, so a usable id is above
    // zero.
    QVERIFY(module > 0);
}

void FileLoggerTest::init()
{
    // Folders under the test's own home; no "_" or "-" in the path we add.
    folder = new QTemporaryDir(QDir::homePath() + QStringLiteral("/logsXXXXXX"));
    QVERIFY(folder->isValid());
}

void FileLoggerTest::cleanup()
{
    // Stopping comes first because the hub ignores setLogger() while it is started. The folder
    // goes last, after the hub has let go of the logger.
    hub->stopLog();
    hub->setLogger(nullptr);
    delete folder;
    folder = nullptr;
}

void FileLoggerTest::startLogging(FileBasedLogger *logger)
{
    // The order is fixed: startLog() without a logger is ignored, and so is setLogger() after a
    // start.
    hub->setLogger(logger);
    hub->startLog();
}

// Ends the logging session and returns the file's raw lines without their line ends. A file that
// cannot be opened and an empty file both give an empty list, so callers check the size before
// they use at(0).
QList<QByteArray> FileLoggerTest::stopAndRead(FileBasedLogger *logger)
{
    hub->stopLog();
    hub->setLogger(nullptr);
    QFile file(logger->getFileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    // The last line ends in a newline too. Left in place, "a\nb\n" would split into three parts,
    // the last one empty.
    if (all.endsWith('\n'))
        all.chop(1);
    // Splitting an empty byte array gives one empty element, which would count as a line, hence
    // the separate case.
    return all.isEmpty() ? QList<QByteArray>() : all.split('\n');
}

void FileLoggerTest::templateParsing_data()
{
    QTest::addColumn<QString>("nameTemplate");
    QTest::addColumn<QString>("expected");

    const QDate today = QDate::currentDate();
    const QString shortDate = today.toString(QStringLiteral("yyMMdd"));
    const QString longDate = today.toString(QStringLiteral("yyyyMMdd"));

    // The run of nines sets the width of the serial: three nines turn serial 1 into "001", two
    // give "01" and one gives "1".
    QTest::newRow("program template")
        << "Brena Camvox-YYMMDD-999.log" << "Brena Camvox-" + shortDate + "-001.log";
    QTest::newRow("four-digit year, small letters, two digits")
        << "tracelog.yyyymmdd-99.txt" << "tracelog." + longDate + "-01.txt";
    QTest::newRow("mixed case") << "TraceLogYyMmDd-9.log" << "TraceLog" + shortDate + "-1.log";
    QTest::newRow("no suffix") << "abcdefYYMMDD-999" << "abcdef" + shortDate + "-001";
    // The dash stands at index 6 here, the smallest position that still leaves room for a
    // six-letter date field before it.
    QTest::newRow("date field only") << "YYMMDD-999.log" << shortDate + "-001.log";
    QTest::newRow("no dash") << "plainlogfile.log" << "plainlogfile.log";
    // The last dash is at index 5, too early for a date field, so the name is used as it stands.
    QTest::newRow("dash before position 6") << "abcde-999.log" << "abcde-999.log";
    QTest::newRow("no nine after last dash") << "Brena Camvox-YYMMDD-x99.log" << "Brena Camvox-YYMMDD-x99.log";
    // The nines are there, but the letters before the dash are "Camvox" and not a date field, so
    // nothing is replaced.
    QTest::newRow("no date field") << "Brena Camvox-999.log" << "Brena Camvox-999.log";
    // The last dash is the one in front of the date field. What follows it is "Y" and not a nine,
    // so the date stays unexpanded as well.
    QTest::newRow("date field not before last dash")
        << "Brena Camvox-YYMMDD.log" << "Brena Camvox-YYMMDD.log";
}

void FileLoggerTest::templateParsing()
{
    QFETCH(QString, nameTemplate);
    QFETCH(QString, expected);
    // Relative names: nothing of these names exists in the working folder.
    QVERIFY(!QFileInfo::exists(expected));
    AutoSerialFileLogger logger(nameTemplate);
    // The rows expect serial 1 because no file of that name exists yet; names that are not
    // templates must come back unchanged.
    QCOMPARE(logger.getFileName(), expected);
    QCOMPARE(logger.getLogFileName(), expected);
}

void FileLoggerTest::serials_data()
{
    // Serials for which a file is created before the logger looks for a free name.
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<QString>("expectedSerial");

    QTest::newRow("empty folder") << QList<int>() << "001";
    QTest::newRow("001 and 002") << QList<int>({1, 2}) << "003";
    // The lowest free serial wins, not the highest plus one: with 1 and 3 taken the answer is 002
    // and not 004.
    QTest::newRow("001 and 003") << QList<int>({1, 3}) << "002";
    QList<int> all;
    for (int i = 1; i <= 999; ++i)
        all << i;
    // The width is a minimum and not a limit. Once 001 to 999 are taken the serial grows to four
    // digits.
    QTest::newRow("001 to 999") << all << "1000";
}

void FileLoggerTest::serials()
{
    QFETCH(QList<int>, existing);
    QFETCH(QString, expectedSerial);

    // The prefix ends in the dash before the date field, so the same string builds both the
    // existing names and the template.
    const QString prefix = folder->path() + QStringLiteral("/Brena Camvox-");
    const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    for (int serial : existing) {
        // Width 3, base 10 and a zero as fill: serial 7 becomes "007", the form the logger itself
        // produces.
        QFile file(prefix + day + QStringLiteral("-%1.log").arg(serial, 3, 10, QLatin1Char('0')));
        // Opening for writing is enough to create the file; it stays empty, since only its
        // existence matters.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    AutoSerialFileLogger logger(prefix + QStringLiteral("YYMMDD-999.log"));
    QCOMPARE(logger.getFileName(), prefix + day + "-" + expectedSerial + ".log");
}

void FileLoggerTest::nameFixedAtFirstCall()
{
    const QString prefix = folder->path() + QStringLiteral("/Brena Camvox-");
    // A folder of a candidate's name counts as taken.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    QVERIFY(QDir().mkpath(prefix + day + QStringLiteral("-001.log")));

    AutoSerialFileLogger logger(prefix + QStringLiteral("YYMMDD-999.log"));
    const QString first = logger.getFileName();
    QCOMPARE(first, prefix + day + QStringLiteral("-002.log"));
    QFile taken(first);
    // Puts a file under the chosen name, as a started logger would.
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    // A new search would now skip 002 and answer 003. The logger has to keep its first answer, or
    // later callers would look at a different file from the one being written.
    QCOMPARE(logger.getFileName(), first);
}

void FileLoggerTest::logPathAndCrashRecord()
{
    AutoSerialFileLogger logger(folder->path() + QStringLiteral("/Brena Camvox-YYMMDD-999.log"));
    // The path is asked for before any call to getFileName(), so it must not depend on the name
    // having been fixed first.
    QCOMPARE(logger.getLogPath(), folder->path());
    QCOMPARE(logger.getCrashRecordFile(), folder->path() + QStringLiteral("/crash"));

    // Installing the logger is what fixes its name.
    AutoSerialFileLogger installed(folder->path() + QStringLiteral("/Brena Camvox-YYMMDD-999.log"));
    hub->setLogger(&installed);
    QCOMPARE(hub->getLogFileName(), installed.getFileName());
    // Detached here because the logger is a local object that ends with this function.
    hub->setLogger(nullptr);
}

void FileLoggerTest::plainLine_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("field");

    // Each level name is padded with spaces to 13 characters, the length of "MAJOR WARNING", so
    // the times line up in the file.
    QTest::newRow("FATAL") << 0 << "FATAL        ";
    QTest::newRow("CRITICAL") << 1 << "CRITICAL     ";
    QTest::newRow("ERROR") << 2 << "ERROR        ";
    QTest::newRow("MAJOR WARNING") << 3 << "MAJOR WARNING";
    QTest::newRow("MAJOR MSG") << 4 << "MAJOR MSG    ";
    QTest::newRow("MINOR WARNING") << 5 << "MINOR WARNING";
    QTest::newRow("MINOR MSG") << 6 << "MINOR MSG    ";
    QTest::newRow("DETAIL MSG") << 7 << "DETAIL MSG   ";
}

void FileLoggerTest::plainLine()
{
    QFETCH(int, level);
    QFETCH(QString, field);
    SimpleFileLogger logger(folder->path() + QStringLiteral("/plain.log"), false);
    startLogging(&logger);
    // Percent sign, quotes and backslash must reach the file exactly as given, neither formatted
    // nor escaped.
    hub->log(module, static_cast<TraceHub::LogLevel>(level), QStringLiteral("100% \"done\" \\ ok"));
    const QList<QByteArray> lines = stopAndRead(&logger);
    QCOMPARE(lines.size(), 1);
    // The fixed texts are escaped because they could hold characters with a meaning in a pattern;
    // only the time is matched by digits.
    const QRegularExpression form(QRegularExpression::escape(field)
                                  + QStringLiteral(" \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d Brena Camvox : ")
                                  + QRegularExpression::escape(QStringLiteral("100% \"done\" \\ ok"))
                                  + QStringLiteral("$"));
    QVERIFY2(form.match(QString::fromLatin1(lines.at(0))).hasMatch(), lines.at(0).constData());
    // The pattern has no start anchor, so this check proves that the level field opens the line.
    QVERIFY(lines.at(0).startsWith(field.toLatin1() + ' '));
}

void FileLoggerTest::recordLine()
{
    // Set so that the user field of the record has a known value on every machine.
    qputenv("USER", "tester");
    SimpleFileLogger logger(folder->path() + QStringLiteral("/record.log"), false);
    startLogging(&logger);
    hub->logEx(module, TraceHub::FATAL, QStringLiteral("MainWindow::handleSetPreset"),
               QStringLiteral("say \"hi\" \\ %s done"));
    const QList<QByteArray> lines = stopAndRead(&logger);
    QCOMPARE(lines.size(), 1);
    // The message is expected with its inner quotes and backslash unchanged. Four backslashes in
    // this source are two in the pattern and match a single one in the file.
    const QRegularExpression form(QStringLiteral(
        "^\\{\"Level\":\"FATAL\",\"Time\":\"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\","
        "\"UserName\":\"tester\",\"Function\":\"MainWindow::handleSetPreset\","
        "\"Message\":\"say \"hi\" \\\\ %s done\"\\}$"));
    QVERIFY2(form.match(QString::fromLatin1(lines.at(0))).hasMatch(), lines.at(0).constData());
}

void FileLoggerTest::timeIsLocal()
{
    // A zone eight hours east of UTC, written out so no zone data is needed.
    struct ZoneGuard {
        // Members are initialised before the constructor body runs, so the old zone is read before
        // TZ is overwritten.
        QByteArray saved = qgetenv("TZ");
        // Tells an unset TZ from an empty one, which qgetenv() alone cannot do reliably.
        bool had = qEnvironmentVariableIsSet("TZ");
        // POSIX zone strings count westward, so "CVX-8" lies eight hours ahead of UTC. tzset()
        // makes the C library read the new value.
        ZoneGuard() { qputenv("TZ", "CVX-8"); tzset(); }
        // Runs on an early return from a failed check too, so the changed zone does not leak into
        // later tests.
        ~ZoneGuard()
        {
            if (had)
                qputenv("TZ", saved);
            else
                qunsetenv("TZ");
            tzset();
        }
    } zone;

    SimpleFileLogger logger(folder->path() + QStringLiteral("/time.log"), false);
    startLogging(&logger);
    // The line is logged between two clock readings, so its time must lie between them, both ends
    // included.
    const QDateTime before = QDateTime::currentDateTime();
    hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("f"), QStringLiteral("m"));
    const QDateTime after = QDateTime::currentDateTime();
    const QList<QByteArray> lines = stopAndRead(&logger);

    // Confirms that the zone took effect: 8 * 3600 is 28800 seconds. Without this, a UTC time
    // could pass on a machine that stayed on UTC.
    QCOMPARE(before.offsetFromUtc(), 8 * 3600);
    QCOMPARE(lines.size(), 1);
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("\"Time\":\"([^\"]+)\"")).match(QString::fromLatin1(lines.at(0)));
    QVERIFY(match.hasMatch());
    const QString written = match.captured(1);
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    // Same-width texts of local time compare like the times themselves.
    QVERIFY2(before.toString(format) <= written && written <= after.toString(format), qPrintable(written));
}

void FileLoggerTest::controlCharactersBecomeSpaces_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("moduleName");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expectedTail");

    // Holds CR, LF, tab, both ends of the low control range and DEL, then U+0080, which lies just
    // outside the replaced set.
    const QString controls = QStringLiteral("a\rb\nc\td") + QChar(0x01) + QChar(0x1F) + QChar(0x7F)
        + QStringLiteral("e") + QChar(0x80);
    // One space stands for one character, so the three controls after "d" become three spaces and
    // the text keeps its length.
    const QString spaced = QStringLiteral("a b c d   e") + QChar(0x80);

    QTest::newRow("plain line message")
        << false << QStringLiteral("Plain") << QString() << controls << QStringLiteral("Plain : ") + spaced;
    // CR and LF are replaced separately, which is why two spaces are expected. A module name could
    // otherwise break the line just as a message could.
    QTest::newRow("plain line module name")
        << false << QStringLiteral("Bad\r\nModule") << QString() << QStringLiteral("x")
        << QStringLiteral("Bad  Module : x");
    QTest::newRow("record line function and message")
        << true << QStringLiteral("Record") << QStringLiteral("fn\r\nforged") << controls
        << QStringLiteral("\"Function\":\"fn  forged\",\"Message\":\"") + spaced + QStringLiteral("\"}");
}

void FileLoggerTest::controlCharactersBecomeSpaces()
{
    QFETCH(bool, record);
    QFETCH(QString, moduleName);
    QFETCH(QString, function);
    QFETCH(QString, message);
    QFETCH(QString, expectedTail);

    // The name is registered before the logger is installed, and the logger must still be able to
    // write it.
    const int id = hub->registerLoggedModule(moduleName);
    SimpleFileLogger logger(folder->path() + QStringLiteral("/controls.log"), false);
    startLogging(&logger);
    if (record)
        hub->logEx(id, TraceHub::MAJOR_MSG, function, message);
    else
        hub->log(id, TraceHub::MAJOR_MSG, message);
    const QList<QByteArray> lines = stopAndRead(&logger);
    QCOMPARE(lines.size(), 1); // one call, one line
    // Only the tail is compared, which leaves the changing time out. U+0080 is a single byte in
    // Latin-1.
    QVERIFY2(lines.at(0).endsWith(expectedTail.toLatin1()), lines.at(0).constData());
}

void FileLoggerTest::userName_data()
{
    // The dash is needed as a marker because an empty value is a case of its own: set, but with
    // nothing in it.
    QTest::addColumn<QByteArray>("user");     // "-" for unset
    QTest::addColumn<QByteArray>("username"); // "-" for unset
    QTest::addColumn<QString>("expected");

    QTest::newRow("USER") << QByteArray("alice") << QByteArray("bob") << "alice";
    // An empty USER counts as missing, so USERNAME is used next.
    QTest::newRow("USER empty, USERNAME") << QByteArray("") << QByteArray("bob") << "bob";
    QTest::newRow("USER unset, USERNAME") << QByteArray("-") << QByteArray("bob") << "bob";
    QTest::newRow("USER empty, USERNAME unset") << QByteArray("") << QByteArray("-") << "";
    // The variable is decoded as UTF-8: the bytes c3 b6 become one letter, which the file then
    // holds as the single Latin-1 byte f6.
    QTest::newRow("UTF-8") << QByteArray("j\xc3\xb6rg") << QByteArray("-") << "j\xc3\xb6rg";
}

void FileLoggerTest::userName()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, username);
    QFETCH(QString, expected);

    const QByteArray savedUser = qgetenv("USER");
    if (user == "-")
        qunsetenv("USER");
    else
        qputenv("USER", user);
    if (username == "-")
        qunsetenv("USERNAME");
    else
        qputenv("USERNAME", username);

    SimpleFileLogger logger(folder->path() + QStringLiteral("/user.log"), false);
    startLogging(&logger);
    hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("f"), QStringLiteral("m"));
    const QList<QByteArray> lines = stopAndRead(&logger);
    // The environment is put back before the first check, since a failed check returns at once.
    qputenv("USER", savedUser);
    qunsetenv("USERNAME");

    QCOMPARE(lines.size(), 1);
    const QByteArray field = "\"UserName\":\"" + expected.toLatin1() + "\",";
    QVERIFY2(lines.at(0).contains(field), lines.at(0).constData());
}

void FileLoggerTest::latin1InFile()
{
    SimpleFileLogger logger(folder->path() + QStringLiteral("/latin1.log"), false);
    startLogging(&logger);
    // The first accented letter has a Latin-1 code, e9, and is kept. The other two characters have
    // none, and each becomes one question mark.
    hub->log(module, TraceHub::MAJOR_MSG, QString::fromUtf8("caf\u00e9 \u4e2d \u20ac"));
    // The hub passes function names on unconverted, so this question mark comes from the logger's
    // own conversion.
    hub->logEx(module, TraceHub::MAJOR_MSG, QString::fromUtf8("fn\u4e2d"), QStringLiteral("x"));
    const QList<QByteArray> lines = stopAndRead(&logger);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(QByteArray("caf\xe9 ? ?")));
    QVERIFY(lines.at(1).contains(QByteArray("\"Function\":\"fn?\"")));
}

void FileLoggerTest::unknownModuleGivesEmptyField()
{
    // Without a hub the logger knows no module names.
    SimpleFileLogger logger(folder->path() + QStringLiteral("/alone.log"), false);
    logger.start();
    logger.start(); // opens once
    // Id 3 has no name here, and the line must still be written, with the module field left empty.
    logger.log(3, TraceHub::ERROR, QStringLiteral("text"));
    logger.stop();
    logger.stop();
    QFile file(logger.getFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray line = file.readAll();
    // "ERROR" is followed by 8 spaces of padding and 1 separator, which makes 9. The two spaces
    // before the colon enclose the empty module name.
    QVERIFY2(QRegularExpression(QStringLiteral("^ERROR {9}\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  : text\\n$"))
                 .match(QString::fromLatin1(line)).hasMatch(),
             line.constData());
}

void FileLoggerTest::appendOrTruncate()
{
    const QString name = folder->path() + QStringLiteral("/again.log");
    {
        // The inner block closes the file, so the old line is on disk before a logger opens it.
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old line\n");
    }
    // The second argument chooses the opening mode: true keeps what is there, false starts with an
    // empty file.
    SimpleFileLogger appending(name, true);
    startLogging(&appending);
    hub->log(module, TraceHub::MAJOR_MSG, QStringLiteral("appended"));
    QList<QByteArray> lines = stopAndRead(&appending);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QByteArray("old line"));

    // The first logger has been stopped and detached by now, so only one logger has the file in
    // use.
    SimpleFileLogger truncating(name, false);
    startLogging(&truncating);
    hub->log(module, TraceHub::MAJOR_MSG, QStringLiteral("alone"));
    lines = stopAndRead(&truncating);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.at(0).endsWith("alone"));
}

void FileLoggerTest::missingFolderWarnsAndDrops()
{
    const QString name = folder->path() + QStringLiteral("/missing/file.log");
    SimpleFileLogger logger(name, true);
    // Announced before the start because opening the file is what warns. Qt Test also fails the
    // test if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unable to open log file .*file\\.log.*!$")));
    startLogging(&logger);
    // Logging without an open file has to be harmless: the line is dropped and nothing is created.
    hub->log(module, TraceHub::FATAL, QStringLiteral("lost"));
    hub->stopLog();
    hub->setLogger(nullptr);
    QVERIFY(!QFileInfo::exists(folder->path() + QStringLiteral("/missing")));
}

void FileLoggerTest::twoThreadsWriteWholeLines()
{
    AutoSerialFileLogger logger(folder->path() + QStringLiteral("/Brena Camvox-YYMMDD-999.log"));
    startLogging(&logger);
    const int perThread = 2000;
    // Each thread has its own letter and a long body, so a line mixed from both writers would fail
    // both patterns below.
    const QString bodyA(400, QLatin1Char('A'));
    const QString bodyB(400, QLatin1Char('B'));
    // Appends the running number to each body, which later shows whether a line was lost, repeated
    // or moved within its thread.
    auto writer = [&](const QString &body, bool record) {
        for (int i = 0; i < perThread; ++i) {
            if (record)
                hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("writer"), body + QString::number(i));
            else
                hub->log(module, TraceHub::MAJOR_MSG, body + QString::number(i));
        }
    };
    std::thread first(writer, bodyA, false);
    std::thread second(writer, bodyB, true);
    // Both threads use the hub and the logger, so they must end before the file is read and the
    // logger is destroyed.
    first.join();
    second.join();
    const QList<QByteArray> lines = stopAndRead(&logger);

    QCOMPARE(lines.size(), 2 * perThread);
    const QRegularExpression plain(QStringLiteral(
        "^MAJOR MSG     \\d\\d:\\d\\d:\\d\\d\\.\\d{3} Brena Camvox : A{400}(\\d+)$"));
    const QRegularExpression record(QStringLiteral(
        "^\\{\"Level\":\"MAJOR MSG\",\"Time\":\"[-0-9: .]{23}\",\"UserName\":\"[^\"]*\","
        "\"Function\":\"writer\",\"Message\":\"B{400}(\\d+)\"\\}$"));
    // The threads may interleave in any way, but each one's own lines must keep their order, so
    // each has its own counter.
    int nextA = 0;
    int nextB = 0;
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromLatin1(raw);
        QRegularExpressionMatch match = plain.match(line);
        if (match.hasMatch()) {
            QCOMPARE(match.captured(1).toInt(), nextA++);
            continue;
        }
        // A line that is neither form is torn or mixed, and its first 120 bytes are shown in the
        // failure.
        match = record.match(line);
        QVERIFY2(match.hasMatch(), raw.left(120).constData());
        QCOMPARE(match.captured(1).toInt(), nextB++);
    }
    QCOMPARE(nextA, perThread);
    QCOMPARE(nextB, perThread);
}

// The tests need no window system, so the main function sets up a core application only.
QTEST_GUILESS_MAIN(FileLoggerTest)
#include "tst_logging_filelogger.moc"
