// Open time of an SQLCipher 4 database file (the key derivation runs
// PBKDF2-HMAC-SHA512 with 256000 iterations on purpose) beside the open time
// of the same content in a plain SQLite file.
//
// Usage: bench_sqlcipher_open [rounds]

#include "database/SqlCipherDriverLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// A sample passphrase for the benchmark's own throw-away file.
const char *kSamplePassphrase = "bench sample phrase";
const char *kOptions = "QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4;";

// Leaves the connection registered under `name` even when it returns false, so the caller has to
// pass that name to closeDatabase() on both outcomes. The passphrase and options must be set
// before open(), because the driver reads them there.
bool openDatabase(const QString &driver, const QString &file, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(file);
    if (driver != QLatin1String("QSQLITE")) {
        db.setPassword(QString::fromLatin1(kSamplePassphrase));
        db.setConnectOptions(QString::fromLatin1(kOptions));
    }
    if (!db.open())
        return false;
    // The first read is part of opening: it is where the key is checked.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
}

void closeDatabase(const QString &name)
{
    // The false argument stops database() from trying to open a connection whose open failed. The
    // handle it returns dies at the end of this statement, so none made here is left when the name
    // is removed.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

bool fill(const QString &driver, const QString &file)
{
    const QString name = QStringLiteral("fill");
    bool ok = openDatabase(driver, file, name);
    {
        // This block destroys db and query before closeDatabase() runs;
        // QSqlDatabase::removeDatabase() expects no handle or query on the connection to be still
        // alive.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        // Once ok is false the && chain skips the remaining steps, and a failed open goes straight
        // to the clean-up. One transaction spares the 200 inserts a commit each.
        ok = ok && db.transaction()
             && query.exec(QStringLiteral("CREATE TABLE DeviceV2 (did INTEGER PRIMARY KEY, "
                                          "deviceName TEXT, cameraIp TEXT, remark BLOB)"))
             && query.prepare(QStringLiteral("INSERT INTO DeviceV2 (deviceName, cameraIp, remark) "
                                             "VALUES (?, ?, ?)"));
        for (int i = 0; ok && i < 200; ++i) {
            query.addBindValue(QStringLiteral("group %1").arg(i));
            query.addBindValue(QStringLiteral("192.0.2.%1").arg(i % 250));
            query.addBindValue(QByteArray(64, 'r'));
            ok = query.exec();
        }
        ok = ok && db.commit();
    }
    closeDatabase(name);
    return ok;
}

// Median and slowest open time in milliseconds.
bool measure(const QString &driver, const QString &file, int rounds, double *median, double *slowest)
{
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const QString name = QStringLiteral("bench%1").arg(i);
        QElapsedTimer timer;
        timer.start();
        const bool ok = openDatabase(driver, file, name);
        // Read before closeDatabase(), so the time covers the open and first read but not the
        // close.
        times.append(timer.nsecsElapsed() / 1.0e6);
        closeDatabase(name);
        if (!ok)
            return false;
    }
    // Five rounds give index 5 / 2 = 2, the middle value; four also give index 2, the upper of the
    // two middle ones. `rounds` must be at least 1, or last() would read an empty vector.
    std::sort(times.begin(), times.end());
    *median = times.at(times.size() / 2);
    *slowest = times.last();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // toInt() gives 0 for text that is not a number, so "abc" and "-3" both end up as 1 round,
    // which keeps measure() from getting an empty list.
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    if (!SqlCipherDriverLoader::ensureAvailable()) {
        out << "The SQLITECIPHER driver is not available.\n";
        return 1;
    }
    // Deletes both sample files with the folder when main() returns, on the error paths too.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString plainFile = dir.filePath(QStringLiteral("plain.db"));
    const QString cipherFile = dir.filePath(QStringLiteral("CamvoxDB.db"));
    if (!fill(QStringLiteral("QSQLITE"), plainFile)
        || !fill(SqlCipherDriverLoader::driverName(), cipherFile)) {
        out << "Could not create the sample files.\n";
        return 1;
    }

    double plainMedian = 0, plainSlowest = 0, cipherMedian = 0, cipherSlowest = 0;
    if (!measure(QStringLiteral("QSQLITE"), plainFile, rounds, &plainMedian, &plainSlowest)
        || !measure(SqlCipherDriverLoader::driverName(), cipherFile, rounds, &cipherMedian,
                    &cipherSlowest)) {
        out << "An open failed.\n";
        return 1;
    }
    out << "Open and first read, " << rounds << " rounds (median / slowest, ms):\n";
    out << QStringLiteral("  plain QSQLITE        %1 / %2\n")
               .arg(plainMedian, 0, 'f', 2)
               .arg(plainSlowest, 0, 'f', 2);
    out << QStringLiteral("  encrypted SQLCIPHER  %1 / %2\n")
               .arg(cipherMedian, 0, 'f', 2)
               .arg(cipherSlowest, 0, 'f', 2);
    return 0;
}
