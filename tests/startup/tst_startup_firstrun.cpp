// Runs the real Camvox program in the throw-away home and data root and
// checks what a first start leaves behind.
#include "CamvoxRun.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Drives the built Camvox program through several starts in one home and inspects the files it
// leaves. The slots build on each other and Qt Test runs them in declaration order: the first
// start has to find no log folder, the mode checks read what that start made, and the next start
// expects serial 002 beside 001. runCamvox is the shared step; its result is 0 or a negative
// number naming the stage that failed, so QCOMPARE prints the reason. A new slot that starts
// Camvox belongs after the serial check.
class CamvoxFirstRunTest : public QObject
{
    Q_OBJECT

private:
    QString logFolder() const { return QDir::homePath() + QStringLiteral("/Brena/Log/Brena Camvox/"); }

    // Starts Camvox, waits until its log holds "Application start." and ends
    // it by its id; 0 when it got there and was still running.
    int runCamvox()
    {
        CamvoxRun run;
        if (!run.isReady())
            return -3;
        // Lines of earlier runs stay in the log folder, so the wait is for one more than the count
        // taken before the start; a fixed 1 could be met by an old line.
        const int before = CamvoxRun::logCount(QStringLiteral("Application start."));
        QProcess *camvox = run.start();
        if (!CamvoxRun::waitForLog(QStringLiteral("Application start."), before + 1, 60000))
            return -1;
        // The log line alone does not prove a good start: a process that wrote it and then ended
        // gives -2.
        if (camvox->state() != QProcess::Running)
            return -2;
        run.endById(camvox->processId());
        return 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh");
        // A log folder left from before would shift the serials that the later slots compare.
        QVERIFY(!QDir(logFolder()).exists());
    }

    void firstRunWritesOneLogFile()
    {
        QCOMPARE(runCamvox(), 0);

        const QStringList files = QDir(logFolder()).entryList(QDir::Files);
        // On 5 March 2031 the name is "Brena Camvox-310305-001.log".
        const QString expected = QStringLiteral("Brena Camvox-%1-001.log")
                                     .arg(QDate::currentDate().toString(QStringLiteral("yyMMdd")));
        QCOMPARE(files, QStringList{expected});

        QFile log(logFolder() + expected);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // Splitting text that ends in a newline gives an empty last element, so a single record
        // already makes two.
        QVERIFY(lines.size() >= 2);
        // The keys have a fixed order. Quotes are refused in UserName and Function, but Message
        // may hold them, as ".*" runs on to the closing quote and brace.
        const QRegularExpression record(QStringLiteral(
            "^\\{\"Level\":\"[A-Z ]+\",\"Time\":\"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\","
            "\"UserName\":\"[^\"]*\",\"Function\":\"[^\"]*\",\"Message\":\".*\"\\}$"));
        int records = 0;
        for (const QByteArray &line : lines) {
            if (line.isEmpty())
                continue;
            QVERIFY2(record.match(QString::fromLatin1(line)).hasMatch(), line.constData());
            ++records;
        }
        QVERIFY(records >= 1);
        // The encrypted database is created in the data root.
        QFile db(qEnvironmentVariable("CAMVOX_DATA_ROOT") + QStringLiteral("/Users/Shared/Brena Camvox/CamvoxDB.db"));
        QVERIFY(db.open(QIODevice::ReadOnly));
        const QByteArray head = db.read(16);
        QCOMPARE(head.size(), 16);
        // A plain SQLite file starts with these 16 bytes, the final zero included, so the length
        // is passed explicitly. The size check above matters, because a shorter read would differ
        // too and pass.
        QVERIFY(head != QByteArray("SQLite format 3\0", 16));
        // A clean exit leaves no crash record.
        QVERIFY(!QFile::exists(logFolder() + QStringLiteral("crash")));
    }

    // What the first run made: the log folders and files are the user's
    // own, the database is shared with the data folder's group.
    void firstRunFileModes()
    {
        const auto mode = [](const QString &path) {
            // QFile also reports the current user's rights in 0x0700; the mask drops them. What
            // remains is 0x6000 for own, 0x7000 for ownFolder and 0x6060 for shared.
            return int(QFile::permissions(path) & 0x7077); // owner, group, others
        };
        const int own = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const int ownFolder = own | int(QFileDevice::ExeOwner);
        const int shared = own | int(QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        const QString home = QDir::homePath();
        for (const QString &folder : {home + QStringLiteral("/Brena"), home + QStringLiteral("/Brena/Log"),
                                      logFolder()})
            QVERIFY2(mode(folder) == ownFolder, qPrintable(folder + QStringLiteral(" %1").arg(mode(folder), 0, 16)));
        const QStringList files = QDir(logFolder()).entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QVERIFY2(mode(logFolder() + file) == own, qPrintable(file));
        const QString database =
            qEnvironmentVariable("CAMVOX_DATA_ROOT") + QStringLiteral("/Users/Shared/Brena Camvox/CamvoxDB.db");
        QCOMPARE(mode(database), shared);
    }

    void secondRunTakesTheNextSerial()
    {
        QCOMPARE(runCamvox(), 0);
        const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
        const QStringList files = QDir(logFolder()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, (QStringList{QStringLiteral("Brena Camvox-%1-001.log").arg(day),
                                     QStringLiteral("Brena Camvox-%1-002.log").arg(day)}));
    }

    void oldLogFilesAreCleanedAtStart()
    {
        const QDateTime now = QDateTime::currentDateTime();
        struct Case { QString name; int ageDays; bool kept; };
        // Rows one and two fix the limit: the 30-day file is moments past 30 days when Camvox
        // looks and still stays. The third is old enough but has another name.
        const QList<Case> cases = {
            {QStringLiteral("Brena Camvox-old-31.log"), 31, false},
            {QStringLiteral("Brena Camvox-old-30.log"), 30, true},
            {QStringLiteral("other-31.log"), 31, true},
        };
        for (const Case &c : cases) {
            QFile f(logFolder() + c.name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            // Written out before the time is set; otherwise the buffered byte would reach the disk
            // on close and renew the modification time.
            f.flush();
            QVERIFY(f.setFileTime(now.addDays(-c.ageDays), QFileDevice::FileModificationTime));
            f.close();
        }
        QVERIFY(QDir(logFolder()).mkpath(QStringLiteral("Brena Camvox-folder")));

        QCOMPARE(runCamvox(), 0);
        for (const Case &c : cases)
            QCOMPARE(QFile::exists(logFolder() + c.name), c.kept);
        QVERIFY(QDir(logFolder() + QStringLiteral("Brena Camvox-folder")).exists());
    }
};

QTEST_GUILESS_MAIN(CamvoxFirstRunTest)
#include "tst_startup_firstrun.moc"
