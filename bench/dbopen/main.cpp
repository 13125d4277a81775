// Prints how long opening the device database takes: the encrypted file
// through DBManager (key derivation, check read and table set-up) and the
// bare keyed open, beside the same steps on a plain SQLite file.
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

struct Timing {
    double median = 0;
    double best = 0;
};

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
    return {times.at(times.size() / 2), times.first()};
}

// Opens `file` on a fresh connection and reads once; true when readable.
bool openOnce(const QString &driver, const QString &file, const QString &options, bool keyed)
{
    const QString name = QStringLiteral("bench-") + driver;
    bool readable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(file);
        if (keyed) {
            db.setPassword(ConfiguredSecrets::databasePassphrase());
            db.setConnectOptions(options);
        }
        if (db.open()) {
            QSqlQuery query(db);
            readable = query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return readable;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    qputenv(PlatformPaths::kDataRootVariable, root.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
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
        if (first.initDB(QString()) != 1)
            ok = false;
        encryptedFile = first.getDatabaseFileName();
    }
    const QString plainFile = root.filePath(QStringLiteral("plain.db"));
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
        plain.setDatabaseName(plainFile);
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
    if (!ok)
        out << "warning: at least one open failed; the times above are not meaningful\n";
    return ok ? 0 : 1;
}
