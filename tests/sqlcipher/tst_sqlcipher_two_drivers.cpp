// Qt's "QSQLITE" and "SQLITECIPHER" side by side in one process: each keeps
// its own SQLite library. Built twice, once loading each driver first.

#include "database/SqlCipherDriverLoader.h"
#include "SqlCipherTestSupport.h"
#include "TestEnvironment.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace SqlCipherTestSupport;

// One slot holds the whole scenario, because a driver can be the first one loaded only once per
// process. The test and its cleanup share no database objects, just the connection names "plain"
// and "cipher".
class TstSqlCipherTwoDrivers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void bothDriversWork();

private:
    QString cipherVersion(const QSqlDatabase &db);
    QTemporaryDir m_dir;
};

void TstSqlCipherTwoDrivers::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(m_dir.isValid());
    QVERIFY(SqlCipherDriverLoader::ensureAvailable());
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    QCOMPARE(SqlCipherDriverLoader::driverName(), QStringLiteral("SQLITECIPHER"));
}

// Dropping by name here also covers a failed check, which leaves the test early. By then the local
// database and query objects are gone, as Qt wants before a connection is removed.
void TstSqlCipherTwoDrivers::cleanupTestCase()
{
    dropConnection(QStringLiteral("plain"));
    dropConnection(QStringLiteral("cipher"));
}

QString TstSqlCipherTwoDrivers::cipherVersion(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA cipher_version")) || !query.next())
        return QString();
    return query.value(0).toString();
}

void TstSqlCipherTwoDrivers::bothDriversWork()
{
    const QString plainFile = m_dir.filePath(QStringLiteral("plain.db"));
    const QString cipherFile = m_dir.filePath(QStringLiteral("cipher.db"));

    auto openPlain = [&plainFile]() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(plainFile);
        // The result is not looked at here. Copies of a QSqlDatabase share one connection, so the
        // caller sees a failure through isOpen() and lastError().
        db.open();
        return db;
    };
    auto openEncrypted = [&cipherFile]() {
        return openCipher(QStringLiteral("cipher"), cipherFile, passphrase(), existingKeyOptions());
    };

#ifdef CIPHER_DRIVER_FIRST
    QSqlDatabase cipher = openEncrypted();
    QSqlDatabase plain = openPlain();
#else
    QSqlDatabase plain = openPlain();
    QSqlDatabase cipher = openEncrypted();
#endif
    QVERIFY2(plain.isOpen(), qPrintable(plain.lastError().text()));
    QVERIFY2(cipher.isOpen(), qPrintable(cipher.lastError().text()));

    // Each connection runs on its own library: only SQLCipher knows its pragma.
    QVERIFY(cipherVersion(cipher).contains(QStringLiteral("4.")));
    QVERIFY(cipherVersion(plain).isEmpty());

    QSqlQuery p(plain);
    QSqlQuery c(cipher);
    // Both files get the same table name but different text. If both connections reached one
    // database, the second CREATE TABLE would fail.
    for (QSqlQuery *query : {&p, &c}) {
        QVERIFY(query->exec(QStringLiteral("CREATE TABLE sideTb (id INTEGER PRIMARY KEY, name TEXT)")));
        QVERIFY(query->prepare(QStringLiteral("INSERT INTO sideTb (name) VALUES (?)")));
        query->addBindValue(query == &p ? QStringLiteral("plain row") : QStringLiteral("cipher row"));
        QVERIFY(query->exec());
    }
    QVERIFY(p.exec(QStringLiteral("SELECT name FROM sideTb")) && p.next());
    QVERIFY(c.exec(QStringLiteral("SELECT name FROM sideTb")) && c.next());
    QCOMPARE(p.value(0).toString(), QStringLiteral("plain row"));
    QCOMPARE(c.value(0).toString(), QStringLiteral("cipher row"));
    // Each SELECT was read just to its first row, so its statement is still active. finish()
    // releases it before the connection closes.
    p.finish();
    c.finish();
    plain.close();
    cipher.close();

    // An ordinary SQLite file begins with a fixed 16-byte header; the encrypted file must not show
    // it.
    QCOMPARE(fileBytes(plainFile).left(16), plainHeader());
    QVERIFY(fileBytes(cipherFile).left(16) != plainHeader());

    // Reopened in the other order, both still read their own files.
    QVERIFY(cipher.open());
    QVERIFY(plain.open());
    QSqlQuery again(cipher);
    QVERIFY(again.exec(QStringLiteral("SELECT count(*) FROM sideTb")) && again.next());
    // The INSERT ran outside a transaction, so SQLite committed it by itself and the row outlives
    // the close.
    QCOMPARE(again.value(0).toInt(), 1);
    QSqlQuery plainAgain(plain);
    QVERIFY(plainAgain.exec(QStringLiteral("SELECT count(*) FROM sideTb")) && plainAgain.next());
    QCOMPARE(plainAgain.value(0).toInt(), 1);
}

QTEST_GUILESS_MAIN(TstSqlCipherTwoDrivers)
#include "tst_sqlcipher_two_drivers.moc"
