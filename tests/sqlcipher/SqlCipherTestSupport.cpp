/*
 * Builds and inspects the database files that the SQLITECIPHER driver tests work on, both through
 * Qt's SQL connections and from outside the driver, by raw bytes and the sqlcipher shell. The
 * creators of plain and encrypted files hand their statements to runAll, which opens, uses and
 * removes its own connection, so the file is closed when they return. openCipher instead leaves a
 * named connection registered, and the caller ends it with dropConnection. Failures come back as
 * false, an empty or null value or an unopened handle, and the calling test decides what they
 * mean.
 */
#include "SqlCipherTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>

namespace SqlCipherTestSupport {

QString passphrase()
{
    return QStringLiteral("it's a sample; Schl\u00fcssel");
}

QString otherPassphrase()
{
    return QStringLiteral("another sample phrase");
}

QString existingKeyOptions()
{
    return QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4;");
}

QString createKeyOptions()
{
    return QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4; QSQLITE_CREATE_KEY");
}

QByteArray plainHeader()
{
    // The explicit length keeps the closing NUL. Without it the array would end after 15 bytes and
    // never equal the first 16 bytes of a file.
    return QByteArray("SQLite format 3\0", 16);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An empty array writes 0 bytes and counts as success, which is how a zero-length file is
    // made.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QSqlDatabase openCipher(const QString &connection, const QString &file, const QString &key,
                        const QString &options)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), connection);
    db.setDatabaseName(file);
    db.setPassword(key);
    db.setConnectOptions(options);
    // The result is not passed on: the returned handle shares this connection, so callers read
    // isOpen() and lastError() from it.
    db.open();
    return db;
}

void dropConnection(const QString &connection)
{
    {
        // The false argument stops database() from opening a closed connection again. The inner
        // block destroys the handle before removeDatabase, which warns about a connection still in
        // use.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool runAll(const QString &driver, const QString &file, const QString &key,
            const QString &options, const QStringList &statements)
{
    // The name is fixed, so runs must not overlap: adding a connection under a name in use
    // replaces the old one.
    const QString connection = QStringLiteral("runAll");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
        db.setDatabaseName(file);
        db.setPassword(key);
        db.setConnectOptions(options);
        ok = db.open();
        for (const QString &statement : statements) {
            if (!ok)
                break;
            // The query lives for one pass of the loop, so none is left holding the connection
            // when it is closed and removed.
            QSqlQuery query(db);
            ok = query.exec(statement);
            if (!ok)
                qWarning("statement failed: %s", qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

bool createPlainDatabase(const QString &path, bool writeAheadLog)
{
    QStringList statements;
    // WAL mode is recorded in the file itself, so a later connection still finds a write-ahead-log
    // database.
    if (writeAheadLog)
        statements << QStringLiteral("PRAGMA journal_mode=WAL");
    // The trigger comes last, so the three inserts do not fire it and plainLog starts empty. The
    // gap in the ids shows whether a copy keeps them, and row 7 holds text in the BLOB column to
    // show whether storage types survive.
    statements << QStringLiteral("PRAGMA user_version = 3")
               << QStringLiteral("CREATE TABLE plainTb (id INTEGER PRIMARY KEY, name TEXT, "
                                 "level REAL, data BLOB)")
               << QStringLiteral("INSERT INTO plainTb VALUES (1, 'first', 1.5, x'00ff10')")
               << QStringLiteral("INSERT INTO plainTb VALUES (2, 'second', NULL, NULL)")
               << QStringLiteral("INSERT INTO plainTb VALUES (7, 'seventh', -3.25, 'text in a blob')")
               << QStringLiteral("CREATE INDEX plainTbName ON plainTb(name)")
               << QStringLiteral("CREATE VIEW plainView AS SELECT name FROM plainTb")
               << QStringLiteral("CREATE TABLE plainLog (entry TEXT)")
               << QStringLiteral("CREATE TRIGGER plainTrigger AFTER INSERT ON plainTb "
                                 "BEGIN INSERT INTO plainLog VALUES (new.name); END");
    return runAll(QStringLiteral("QSQLITE"), path, QString(), QString(), statements);
}

bool createEncryptedDatabase(const QString &path, const QString &key)
{
    return runAll(QStringLiteral("SQLITECIPHER"), path, key, existingKeyOptions(),
                  {QStringLiteral("CREATE TABLE cipherTb (id INTEGER PRIMARY KEY, name TEXT)"),
                   QStringLiteral("INSERT INTO cipherTb VALUES (1, 'one')"),
                   QStringLiteral("INSERT INTO cipherTb VALUES (2, 'two')")});
}

QString runCipherShell(const QString &path, const QString &key, const QString &script)
{
    QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty())
        return QString();
    QProcess process;
    process.start(shell, {QStringLiteral("-batch"), path});
    if (!process.waitForStarted(10000))
        return QString();
    QString quotedKey = key;
    // A quote inside an SQL literal is doubled: it's becomes it''s. Otherwise the key would end at
    // its own quote.
    quotedKey.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString input = QStringLiteral("PRAGMA key = '%1';\n%2\n.quit\n").arg(quotedKey, script);
    process.write(input.toUtf8());
    process.closeWriteChannel();
    // A shell that hangs is killed after 30 seconds and reported like one that never started.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool errorContains(const QSqlError &error, const QString &secret)
{
    // An empty secret is contained in any text, so the answer would then be true.
    return error.text().contains(secret) || error.driverText().contains(secret)
           || error.databaseText().contains(secret) || error.nativeErrorCode().contains(secret);
}

QStringList folderEntries(const QString &folder)
{
    // Hidden and system entries are listed too, so that leftovers of those kinds show up when a
    // test compares folders.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace SqlCipherTestSupport
