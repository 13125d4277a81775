// Prints how long opening the device database takes, in two parts:
//
// - the program's own file: the encrypted file through DBManager (key
//   derivation, check read and table set-up) and the bare keyed open, beside
//   the same steps on a plain SQLite file;
// - a sample file of 200 group rows, keyed with a sample passphrase: open and
//   first read in SQLCipher 4 format (PBKDF2-HMAC-SHA512, 256000 iterations,
//   on purpose) beside the same content in a plain SQLite file.
//
// Everything happens inside a temporary data root; nothing outside it is
// touched. Usage: bench_dbopen [rounds]

#include "database/DBManager.h"
#include "database/DeviceManager.h"
#include "platform/PlatformPaths.h"
#include "database/SqlCipherDriverLoader.h"
#include "foundation/ConfiguredSecrets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Both figures are in milliseconds. The best round is kept beside the median because it is the one
// least disturbed by other work on the machine.
struct Timing {
    double median = 0;
    double best = 0;
};

// Runs the step `rounds` times and times each run whole, including whatever connection clean-up
// the step does itself. A failing step is still timed and only clears *ok. Nothing here sets *ok
// to true, so one flag can collect failures over several calls. `rounds` must be at least 1, since
// the result reads from the list of times.
Timing measure(int rounds, const std::function<bool()> &step, bool *ok)
{
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!step())
            *ok = false;
        times.append(timer.nsecsElapsed() / 1.0e6);
    }
    std::sort(times.begin(), times.end());
    // With 5 rounds this takes index 2, the third of the sorted times; with 4 rounds it is also
    // index 2, the upper of the two middle values.
    return {times.at(times.size() / 2), times.first()};
}

// Opens `file` on a fresh connection and reads once; true when readable.
bool openOnce(const QString &driver, const QString &file, const QString &options, bool keyed)
{
    const QString name = QStringLiteral("bench-") + driver;
    bool readable = false;
    {
        // The handle and the query live in this inner block so that both are gone before
        // removeDatabase below; Qt warns and leaves queries unusable if a connection is removed
        // while still in use. Removing it each time also lets the next round register the same
        // name again.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(file);
        if (keyed) {
            // The key and the options have to be in place before open(), which is when the driver
            // uses them.
            db.setPassword(ConfiguredSecrets::databasePassphrase());
            db.setConnectOptions(options);
        }
        if (db.open()) {
            QSqlQuery query(db);
            // SQLite reads the file lazily, so open() alone can succeed with a wrong key. This
            // query forces the first page to be read, and count(*) yields a row even when the
            // schema is empty.
            readable = query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return readable;
}

// The sample file: 200 group rows under a passphrase of its own.
const char *kSamplePassphrase = "bench sample phrase";
const char *kSampleOptions = "QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4;";

// Leaves the connection registered under `name` whether or not it succeeds, so every call needs a
// matching closeSample. Any driver other than QSQLITE is taken to be the encrypted one.
bool openSample(const QString &driver, const QString &file, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(file);
    if (driver != QLatin1String("QSQLITE")) {
        db.setPassword(QString::fromLatin1(kSamplePassphrase));
        db.setConnectOptions(QString::fromLatin1(kSampleOptions));
    }
    if (!db.open())
        return false;
    // The first read is part of opening: it is where the key is checked.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
}

void closeSample(const QString &name)
{
    // The `false` fetches the connection without opening it again. The temporary handle ends with
    // this statement, before the removal.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

// Opens the file, which creates it, then writes the table and rows. After the first failure `ok`
// skips the remaining steps, the commit included, but the connection is still closed.
bool fillSample(const QString &driver, const QString &file)
{
    const QString name = QStringLiteral("bench-fill");
    bool ok = openSample(driver, file, name);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        // One transaction covers all the inserts, so the file is committed once instead of 200
        // times. The prepare comes last because the loop reuses this query with the INSERT held in
        // it.
        ok = ok && db.transaction()
             && query.exec(QStringLiteral("CREATE TABLE DeviceV2 (did INTEGER PRIMARY KEY, "
                                          "deviceName TEXT, cameraIp TEXT, remark BLOB)"))
             && query.prepare(QStringLiteral("INSERT INTO DeviceV2 (deviceName, cameraIp, remark) "
                                             "VALUES (?, ?, ?)"));
        for (int i = 0; ok && i < 200; ++i) {
            // Values are bound by position, in the order of the column list; `did` is left out, so
            // SQLite assigns it.
            query.addBindValue(QStringLiteral("group %1").arg(i));
            query.addBindValue(QStringLiteral("192.0.2.%1").arg(i % 250));
            query.addBindValue(QByteArray(64, 'r'));
            ok = query.exec();
        }
        ok = ok && db.commit();
    }
    closeSample(name);
    return ok;
}

// Median and slowest open time of the sample file, in milliseconds.
bool measureSample(const QString &driver, const QString &file, int rounds, double *median, double *slowest)
{
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const QString name = QStringLiteral("bench-sample%1").arg(i);
        QElapsedTimer timer;
        timer.start();
        const bool ok = openSample(driver, file, name);
        // The time is taken before closeSample, so closing is not counted here, unlike in the
        // openOnce rounds.
        times.append(timer.nsecsElapsed() / 1.0e6);
        closeSample(name);
        if (!ok)
            return false;
    }
    std::sort(times.begin(), times.end());
    *median = times.at(times.size() / 2);
    *slowest = times.last();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    // Set before any database object exists, so that the paths they use resolve inside the
    // temporary folder.
    qputenv(PlatformPaths::kDataRootVariable, root.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, as is a negative count: "abc"
    // and "-3" both give 1 round, "20" gives 20. This keeps the medians from reading an empty
    // list.
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);

    if (!SqlCipherDriverLoader::ensureAvailable()) {
        out << "the SQLITECIPHER driver is not available\n";
        return 1;
    }

    bool ok = true;
    QString encryptedFile;
    {
        DBManager first;
        // A result of 1 is expected on this first run, which creates the database; the timed
        // rounds further down expect 0 from the same file.
        if (first.initDB(QString()) != 1)
            ok = false;
        encryptedFile = first.getDatabaseFileName();
    }
    const QString plainFile = root.filePath(QStringLiteral("plain.db"));
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
        plain.setDatabaseName(plainFile);
        // Sets up the plain file once, untimed, so that the later rounds find the table in place
        // and get 0.
        if (!plain.open() || DeviceManager().creatDeviceTable(plain) != 1)
            ok = false;
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));

    const QString keyOptions = QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4;");
    const Timing keyedOpen = measure(rounds, [&] {
        return openOnce(QStringLiteral("SQLITECIPHER"), encryptedFile, keyOptions, true);
    }, &ok);
    const Timing plainOpen = measure(rounds, [&] {
        return openOnce(QStringLiteral("QSQLITE"), plainFile, QString(), false);
    }, &ok);
    // The manager is built and destroyed inside the step, so each round pays for a complete start
    // on the existing file.
    const Timing managerOpen = measure(rounds, [&] {
        DBManager manager;
        return manager.initDB(QString()) == 0;
    }, &ok);
    const Timing plainSetUp = measure(rounds, [&] {
        bool done = false;
        {
            QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-plain"));
            plain.setDatabaseName(plainFile);
            done = plain.open() && DeviceManager().creatDeviceTable(plain) == 0;
            plain.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-plain"));
        return done;
    }, &ok);

    out << "Device database open, " << rounds << " rounds (milliseconds: median / best)\n";
    out << QStringLiteral("  %1 %2 / %3\n").arg(QStringLiteral("encrypted open + one read:"), -40)
               .arg(keyedOpen.median, 0, 'f', 1).arg(keyedOpen.best, 0, 'f', 1);
    out << QStringLiteral("  %1 %2 / %3\n").arg(QStringLiteral("plain open + one read:"), -40)
               .arg(plainOpen.median, 0, 'f', 1).arg(plainOpen.best, 0, 'f', 1);
    out << QStringLiteral("  %1 %2 / %3\n").arg(QStringLiteral("DBManager::initDB (encrypted, set-up):"), -40)
               .arg(managerOpen.median, 0, 'f', 1).arg(managerOpen.best, 0, 'f', 1);
    out << QStringLiteral("  %1 %2 / %3\n").arg(QStringLiteral("plain open + set-up:"), -40)
               .arg(plainSetUp.median, 0, 'f', 1).arg(plainSetUp.best, 0, 'f', 1);
    // A failure in this part does not stop the run: the sample part still follows, and the exit
    // code at the end reports it.
    if (!ok)
        out << "warning: at least one open failed; the times above are not meaningful\n";

    const QString samplePlain = root.filePath(QStringLiteral("sample-plain.db"));
    const QString sampleCipher = root.filePath(QStringLiteral("sample-cipher.db"));
    if (!fillSample(QStringLiteral("QSQLITE"), samplePlain)
        || !fillSample(SqlCipherDriverLoader::driverName(), sampleCipher)) {
        out << "Could not create the sample files.\n";
        return 1;
    }
    double plainMedian = 0, plainSlowest = 0, cipherMedian = 0, cipherSlowest = 0;
    if (!measureSample(QStringLiteral("QSQLITE"), samplePlain, rounds, &plainMedian, &plainSlowest)
        || !measureSample(SqlCipherDriverLoader::driverName(), sampleCipher, rounds, &cipherMedian,
                          &cipherSlowest)) {
        out << "An open of the sample file failed.\n";
        return 1;
    }
    out << "Sample file of 200 groups, open and first read, " << rounds
        << " rounds (milliseconds: median / slowest)\n";
    out << QStringLiteral("  plain QSQLITE        %1 / %2\n")
               .arg(plainMedian, 0, 'f', 2)
               .arg(plainSlowest, 0, 'f', 2);
    out << QStringLiteral("  encrypted SQLCIPHER  %1 / %2\n")
               .arg(cipherMedian, 0, 'f', 2)
               .arg(cipherSlowest, 0, 'f', 2);
    // Sample failures have already returned 1 above, so `ok` speaks only for the device database
    // part.
    return ok ? 0 : 1;
}
