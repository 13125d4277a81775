// Opening, keying and encrypting files through the SQLITECIPHER driver.

#include "database/SqlCipherDriverLoader.h"
#include "SqlCipherTestSupport.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace SqlCipherTestSupport;

namespace {

// Gathers the messages logged between initTestCase and cleanupTestCase, which finally searches
// them for the passphrase.
QStringList capturedMessages;
QtMessageHandler previousHandler = nullptr;

// Passes each message on after storing it, so the test log still shows it.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    capturedMessages.append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// The tests share this one connection name, so cleanup can drop whatever a test left open, even
// after a failed check returned early.
const char *kConnection = "cipherOpen";

} // namespace

// Each test, and each data row, works in a new temporary folder with at most one connection under
// kConnection. A typical test prepares a file, opens it through the driver, then checks the result
// from outside: by raw bytes, by folder listing or with the sqlcipher shell.
class TstSqlCipherOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void createsEncryptedFile_data();
    void createsEncryptedFile();
    void unreadableFileFailsUntouched_data();
    void unreadableFileFailsUntouched();
    void plainFileNeedsCreateKey();
    void plainFileIsEncrypted_data();
    void plainFileIsEncrypted();
    void failedEncryptionKeepsPlainFile_data();
    void failedEncryptionKeepsPlainFile();
    void staleStagedCopyIsReplaced();
    void emptyPassphraseFails();
    void badOptionsFail_data();
    void badOptionsFail();
    void optionSpellings_data();
    void optionSpellings();
    void legacyOptionSelectsFormat();
    void readOnlyOption();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList rows(const QString &connection, const QString &sql);

    // Replaced by init and deleted by cleanup, so path() is valid only between the two.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TstSqlCipherOpen::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(SqlCipherDriverLoader::ensureAvailable());
    previousHandler = qInstallMessageHandler(captureMessage);
}

void TstSqlCipherOpen::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TstSqlCipherOpen::cleanup()
{
    // The connection goes first, so no database file is still open when its folder is deleted.
    dropConnection(QLatin1String(kConnection));
    m_dir.reset();
}

void TstSqlCipherOpen::cleanupTestCase()
{
    // The handler is put back first, so the list cannot grow while the loop walks it.
    qInstallMessageHandler(previousHandler);
    for (const QString &message : qAsConst(capturedMessages))
        QVERIFY2(!message.contains(passphrase()), "a message carried the passphrase");
}

// Turns each row into one string with its fields joined by a bar. A failed query gives a single
// "error: ..." entry, so a comparison in the caller fails and shows the reason.
QStringList TstSqlCipherOpen::rows(const QString &connection, const QString &sql)
{
    QStringList out;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.exec(sql))
        return {QStringLiteral("error: ") + query.lastError().text()};
    while (query.next()) {
        QStringList fields;
        // NULL is spelled out because toString() would make it look like an empty string.
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// Every row must end in the same SQLCipher 4 format, so the row without options also pins down the
// driver's defaults. The last row shows that a zero-length file counts as new, not as a plain
// database to convert.
void TstSqlCipherOpen::createsEncryptedFile_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("fileExistsEmpty");
    QTest::newRow("existing-key options, new file") << existingKeyOptions() << false;
    QTest::newRow("create-key options, new file") << createKeyOptions() << false;
    QTest::newRow("no options, new file") << QString() << false;
    QTest::newRow("create-key options, empty file") << createKeyOptions() << true;
}

void TstSqlCipherOpen::createsEncryptedFile()
{
    QFETCH(QString, options);
    QFETCH(bool, fileExistsEmpty);
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    if (fileExistsEmpty)
        QVERIFY(writeFile(file, QByteArray()));

    {
        // The block ends the handle and the query before dropConnection removes the connection.
        QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), options);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE cipherTb (id INTEGER PRIMARY KEY, name TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO cipherTb VALUES (1, 'one'), (2, 'two')")));
    }
    dropConnection(QLatin1String(kConnection));

    const QByteArray bytes = fileBytes(file);
    // One page is 4096 bytes, so a smaller file would mean that nothing complete was written.
    QVERIFY(bytes.size() >= 4096);
    // An encrypted file starts with SQLCipher's random salt where a plain one has its fixed
    // header. The table name must not be readable either.
    QVERIFY(bytes.left(16) != plainHeader());
    QVERIFY(!bytes.contains("cipherTb"));

    // SQLCipher 4's own shell, with nothing but the passphrase.
    const QString output = runCipherShell(
        file, passphrase(),
        QStringLiteral(".tables\nSELECT id, name FROM cipherTb ORDER BY id;\n"
                       "PRAGMA cipher_page_size;\nPRAGMA kdf_iter;"));
    QVERIFY2(!output.isNull(), "the sqlcipher shell could not be run");
    QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("ok"), QStringLiteral("cipherTb"), QStringLiteral("1|one"),
                          QStringLiteral("2|two"), QStringLiteral("4096"),
                          QStringLiteral("256000")}));

    // And the driver reads it back.
    openCipher(QLatin1String(kConnection), file, passphrase(), existingKeyOptions());
    // The open above needs no check of its own: if it failed, rows() would return an error entry
    // and the comparison would fail.
    QCOMPARE(rows(QLatin1String(kConnection), QStringLiteral("SELECT id, name FROM cipherTb")),
             QStringList({QStringLiteral("1|one"), QStringLiteral("2|two")}));
}

void TstSqlCipherOpen::unreadableFileFailsUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("options");
    // Each kind runs with both option sets, eight rows in all, because the create-key option must
    // not make the driver take an unreadable file for a plain one and replace it.
    for (const char *kind : {"other key", "truncated", "garbage", "tiny"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, existing key").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << existingKeyOptions();
        QTest::newRow(qPrintable(QStringLiteral("%1, create key").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << createKeyOptions();
    }
}

void TstSqlCipherOpen::unreadableFileFailsUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, options);
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    if (kind == QLatin1String("other key")) {
        QVERIFY(createEncryptedDatabase(file, otherPassphrase()));
    } else if (kind == QLatin1String("truncated")) {
        QVERIFY(createEncryptedDatabase(file, passphrase()));
        // 1000 bytes is less than one 4096-byte page, so even the right key cannot decrypt the
        // first page.
        QVERIFY(writeFile(file, fileBytes(file).left(1000)));
    } else {
        // The fixed seed gives the same noise in every run. The tiny file has 10 bytes, fewer than
        // the 16 of a plain header; the garbage file has 8192, the size of two pages.
        QRandomGenerator generator(42);
        QByteArray noise(kind == QLatin1String("tiny") ? 10 : 8192, Qt::Uninitialized);
        for (char &c : noise)
            c = char(generator.bounded(256));
        QVERIFY(writeFile(file, noise));
    }
    const QByteArray before = fileBytes(file);
    // The listing is compared as well as the bytes, so a journal or staged copy left beside the
    // file fails the test.
    const QStringList entriesBefore = folderEntries(m_dir->path());

    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), options);
    QVERIFY(!db.isOpen());
    QCOMPARE(db.lastError().type(), QSqlError::ConnectionError);
    // 26 is SQLITE_NOTADB, the code SQLite gives both for a wrong key and for content that is no
    // database.
    QCOMPARE(db.lastError().nativeErrorCode(), QStringLiteral("26"));
    QVERIFY(!errorContains(db.lastError(), passphrase()));

    QCOMPARE(fileBytes(file), before);
    QCOMPARE(folderEntries(m_dir->path()), entriesBefore);
}

// Counterpart of plainFileIsEncrypted: the same plain file and passphrase without
// QSQLITE_CREATE_KEY must give an error and leave the file as it was.
void TstSqlCipherOpen::plainFileNeedsCreateKey()
{
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    QVERIFY(createPlainDatabase(file, false));
    const QByteArray before = fileBytes(file);

    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), existingKeyOptions());
    QVERIFY(!db.isOpen());
    QCOMPARE(db.lastError().nativeErrorCode(), QStringLiteral("26"));
    QCOMPARE(fileBytes(file), before);
}

void TstSqlCipherOpen::plainFileIsEncrypted_data()
{
    QTest::addColumn<bool>("writeAheadLog");
    QTest::newRow("rollback journal") << false;
    QTest::newRow("write-ahead log") << true;
}

void TstSqlCipherOpen::plainFileIsEncrypted()
{
    QFETCH(bool, writeAheadLog);
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    QVERIFY(createPlainDatabase(file, writeAheadLog));
    QCOMPARE(fileBytes(file).left(16), plainHeader());
    // quote() shows the storage type along with the value: a BLOB comes out as X'00FF10', text in
    // quotes. A NULL becomes the text NULL, while the unquoted level column gives <null>.
    const QString everyRow = QStringLiteral("SELECT id, name, level, quote(data) FROM plainTb ORDER BY id");
    const QStringList expectedRows = {QStringLiteral("1|first|1.5|X'00FF10'"),
                                      QStringLiteral("2|second|<null>|NULL"),
                                      QStringLiteral("7|seventh|-3.25|'text in a blob'")};
    const QString schema = QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name");
    // The order is by name in byte order, so plainTb comes before plainTbName and that before
    // plainTrigger.
    const QStringList expectedSchema = {QStringLiteral("table|plainLog"), QStringLiteral("table|plainTb"),
                                        QStringLiteral("index|plainTbName"),
                                        QStringLiteral("trigger|plainTrigger"),
                                        QStringLiteral("view|plainView")};

    {
        QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), createKeyOptions());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        // These checks run on the very connection that did the encrypting, so it must already
        // serve the converted content.
        QCOMPARE(rows(QLatin1String(kConnection), everyRow), expectedRows);
        QCOMPARE(rows(QLatin1String(kConnection), schema), expectedSchema);
        // user_version is kept in the database header, not in a table, so copying tables and rows
        // alone would lose it.
        QCOMPARE(rows(QLatin1String(kConnection), QStringLiteral("PRAGMA user_version")),
                 QStringList(QStringLiteral("3")));
    }
    dropConnection(QLatin1String(kConnection));

    QVERIFY(fileBytes(file).left(16) != plainHeader());
    // Nothing may remain beside the database: no staged copy, no journal and no write-ahead log.
    QCOMPARE(folderEntries(m_dir->path()), QStringList(QStringLiteral("CamvoxDB.db")));

    const QString output = runCipherShell(file, passphrase(),
                                          QStringLiteral(".tables\nSELECT count(*) FROM plainTb;"));
    QVERIFY2(!output.isNull(), "the sqlcipher shell could not be run");
    // simplified() folds the column padding of .tables and the line breaks into single spaces. The
    // words are the key's answer, two tables, the view and the row count.
    QCOMPARE(output.simplified(), QStringLiteral("ok plainLog plainTb plainView 3"));

    // The first attempt's options read it now, and the trigger still works.
    openCipher(QLatin1String(kConnection), file, passphrase(), existingKeyOptions());
    QCOMPARE(rows(QLatin1String(kConnection), everyRow), expectedRows);
    QSqlQuery insert(QSqlDatabase::database(QLatin1String(kConnection), false));
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO plainTb (id, name) VALUES (9, 'ninth')")));
    // One entry proves two things: the trigger fires for the new row, and it did not fire for the
    // three old rows while they were copied.
    QCOMPARE(rows(QLatin1String(kConnection), QStringLiteral("SELECT entry FROM plainLog")),
             QStringList(QStringLiteral("ninth")));
}

// The names follow the driver's staging name, the database file plus ".encrypting", and must
// change with it or the blockers block nothing.
void TstSqlCipherOpen::failedEncryptionKeepsPlainFile_data()
{
    QTest::addColumn<QString>("blocker");
    // A folder where the encrypted copy should go: the copy cannot start.
    QTest::newRow("folder at the copy's name") << QStringLiteral("CamvoxDB.db.encrypting");
    // A folder where the copy's journal should go: the copy fails part-way.
    QTest::newRow("folder at the copy's journal") << QStringLiteral("CamvoxDB.db.encrypting-journal");
}

void TstSqlCipherOpen::failedEncryptionKeepsPlainFile()
{
    QFETCH(QString, blocker);
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    QVERIFY(createPlainDatabase(file, false));
    QVERIFY(QDir(m_dir->path()).mkdir(blocker));
    // Both snapshots are taken with the blocker in place, so it belongs to the expected listing.
    const QByteArray before = fileBytes(file);
    const QStringList entriesBefore = folderEntries(m_dir->path());

    {
        QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), createKeyOptions());
        QVERIFY(!db.isOpen());
        QVERIFY(!db.lastError().databaseText().isEmpty());
        QVERIFY(!errorContains(db.lastError(), passphrase()));
    }
    dropConnection(QLatin1String(kConnection));
    QCOMPARE(fileBytes(file), before);
    // In the journal case the copy may already have been started, so this also checks that the
    // partial file was removed.
    QCOMPARE(folderEntries(m_dir->path()), entriesBefore);

    // Without the blocker the same open succeeds.
    QVERIFY(QDir(m_dir->path()).rmdir(blocker));
    // The retry uses the same file and options, which shows that the failed attempt left nothing
    // in the way of a later one.
    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), createKeyOptions());
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QVERIFY(fileBytes(file).left(16) != plainHeader());
}

// Nine bytes of text stand at the staging name, as an interrupted run might leave something there.
// The driver must neither fail on them nor take them for a finished copy.
void TstSqlCipherOpen::staleStagedCopyIsReplaced()
{
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    QVERIFY(createPlainDatabase(file, false));
    QVERIFY(writeFile(file + QStringLiteral(".encrypting"), QByteArray("left over", 9)));

    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), createKeyOptions());
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QCOMPARE(rows(QLatin1String(kConnection), QStringLiteral("SELECT count(*) FROM plainTb")),
             QStringList(QStringLiteral("3")));
    QCOMPARE(folderEntries(m_dir->path()), QStringList(QStringLiteral("CamvoxDB.db")));
}

// Even with the create-key options, an empty passphrase must give an error instead of an
// unencrypted database, and no file may appear.
void TstSqlCipherOpen::emptyPassphraseFails()
{
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, QString(), createKeyOptions());
    QVERIFY(!db.isOpen());
    QVERIFY(db.lastError().isValid());
    QVERIFY(!QFile::exists(file));
}

// Each row has one bad value. The last two name no cipher, which is no error in itself:
// optionSpellings opens a file that way.
void TstSqlCipherOpen::badOptionsFail_data()
{
    QTest::addColumn<QString>("options");
    QTest::newRow("other cipher") << QStringLiteral("QSQLITE_USE_CIPHER=aes256cbc; SQLCIPHER_LEGACY=4;");
    QTest::newRow("legacy out of range") << QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=9;");
    QTest::newRow("legacy not a number") << QStringLiteral("SQLCIPHER_LEGACY=four");
    QTest::newRow("negative busy time-out") << QStringLiteral("QSQLITE_BUSY_TIMEOUT=-5");
}

void TstSqlCipherOpen::badOptionsFail()
{
    QFETCH(QString, options);
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), options);
    QVERIFY(!db.isOpen());
    QVERIFY(!db.lastError().databaseText().isEmpty());
    // The options must be refused before the file is created, so a bad setting leaves no empty
    // database behind.
    QVERIFY(!QFile::exists(file));
}

// Every spelling must open a file written with the program's usual options. The first row also
// shows that QSQLITE_CREATE_KEY does not disturb a file that is already encrypted, and the busy
// time-out row that format 4 is the default.
void TstSqlCipherOpen::optionSpellings_data()
{
    QTest::addColumn<QString>("options");
    QTest::newRow("spaces everywhere")
        << QStringLiteral("  QSQLITE_USE_CIPHER = sqlcipher ;SQLCIPHER_LEGACY= 4 ; QSQLITE_CREATE_KEY ");
    QTest::newRow("empty items") << QStringLiteral(";;QSQLITE_USE_CIPHER=sqlcipher;;SQLCIPHER_LEGACY=4;;");
    QTest::newRow("busy time-out") << QStringLiteral("QSQLITE_BUSY_TIMEOUT=250; QSQLITE_USE_CIPHER=sqlcipher");
    QTest::newRow("unknown option ignored") << QStringLiteral("QSQLITE_ENABLE_SHARED_CACHE; SQLCIPHER_LEGACY=4");
}

void TstSqlCipherOpen::optionSpellings()
{
    QFETCH(QString, options);
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    // The file is made with fixed options, so the rows differ only in how it is opened.
    QVERIFY(createEncryptedDatabase(file, passphrase()));
    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), options);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QCOMPARE(rows(QLatin1String(kConnection), QStringLiteral("SELECT count(*) FROM cipherTb")),
             QStringList(QStringLiteral("2")));
}

void TstSqlCipherOpen::legacyOptionSelectsFormat()
{
    // A file written with SQLCIPHER_LEGACY=3 has the SQLCipher 3 settings:
    // the shell reads it only when told to use them.
    const QString file = path(QStringLiteral("legacy.db"));
    QVERIFY(runAll(QStringLiteral("SQLITECIPHER"), file, passphrase(),
                   QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=3;"),
                   {QStringLiteral("CREATE TABLE t (v INTEGER)"),
                    QStringLiteral("INSERT INTO t VALUES (5)")}));
    const QString v3 = runCipherShell(file, passphrase(),
                                      QStringLiteral("PRAGMA cipher_compatibility = 3;\nSELECT v FROM t;"));
    QCOMPARE(v3.simplified(), QStringLiteral("ok 5"));
    QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(), existingKeyOptions());
    QVERIFY(!db.isOpen());
    // With the version 4 settings the right passphrase gives the same code as a wrong one, so the
    // error does not tell the two apart.
    QCOMPARE(db.lastError().nativeErrorCode(), QStringLiteral("26"));
}

void TstSqlCipherOpen::readOnlyOption()
{
    const QString file = path(QStringLiteral("CamvoxDB.db"));
    QVERIFY(createEncryptedDatabase(file, passphrase()));
    const QByteArray before = fileBytes(file);
    {
        // existingKeyOptions() ends with a semicolon, so the appended option becomes an item of
        // its own.
        QSqlDatabase db = openCipher(QLatin1String(kConnection), file, passphrase(),
                                     existingKeyOptions() + QStringLiteral(" QSQLITE_OPEN_READONLY"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QCOMPARE(rows(QLatin1String(kConnection), QStringLiteral("SELECT count(*) FROM cipherTb")),
                 QStringList(QStringLiteral("2")));
        QSqlQuery query(db);
        // Id 3 is free and the values fit the table, so the insert has no reason to fail but the
        // read-only mode.
        QVERIFY(!query.exec(QStringLiteral("INSERT INTO cipherTb VALUES (3, 'three')")));
    }
    dropConnection(QLatin1String(kConnection));
    // Compared after the connection is gone, so a write made while closing would be noticed too.
    QCOMPARE(fileBytes(file), before);
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstSqlCipherOpen)
#include "tst_sqlcipher_open.moc"
