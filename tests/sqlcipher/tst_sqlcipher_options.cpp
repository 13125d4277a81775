// Reading the connect options of the SQLITECIPHER driver.

#include "database/sqlcipher/SqlCipherConnectOptions.h"

#include <QtTest>

// Feeds option strings to SqlCipherConnectOptions::parse and checks both its verdict and the
// values read from them. parse_data builds a table of inputs with the expected results, and Qt
// Test calls parse once per row. Each call starts with a fresh options object, so no row depends
// on another. Rows that parse must refuse are checked only for the refusal and its error text.
class TstSqlCipherOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TstSqlCipherOptions::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("legacy");
    QTest::addColumn<bool>("createKey");
    QTest::addColumn<int>("busyTimeout");
    QTest::addColumn<bool>("readOnly");

    // Taken from the class, so the rows that set no time-out follow a changed default.
    const int busy = SqlCipherConnectOptions::kDefaultBusyTimeoutMs;
    QTest::newRow("nothing") << "" << true << 0 << false << busy << false;
    QTest::newRow("first attempt") << "QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4;" << true << 4 << false << busy << false;
    QTest::newRow("second attempt") << "QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=4; QSQLITE_CREATE_KEY" << true << 4 << true << busy << false;
    // Blanks and tabs around entries, names and values are dropped: this text must give createKey
    // true and legacy 3.
    QTest::newRow("whitespace") << " \tQSQLITE_CREATE_KEY ;  SQLCIPHER_LEGACY =  3 " << true << 3 << true << busy << false;
    QTest::newRow("busy time-out") << "QSQLITE_BUSY_TIMEOUT=1200" << true << 0 << false << 1200 << false;
    QTest::newRow("read only") << "QSQLITE_OPEN_READONLY" << true << 0 << false << busy << true;
    // The cipher's name is matched in any letter case, unlike the option names: the lower-case
    // qsqlite_create_key below counts as unknown and is ignored.
    QTest::newRow("cipher name in capitals") << "QSQLITE_USE_CIPHER=SQLCipher" << true << 0 << false << busy << false;
    QTest::newRow("unknown option") << "QSQLITE_ENABLE_REGEXP; FOO=bar" << true << 0 << false << busy << false;
    QTest::newRow("name in lower case is unknown") << "qsqlite_create_key" << true << 0 << false << busy << false;
    QTest::newRow("other cipher") << "QSQLITE_USE_CIPHER=wxsqlite3" << false << 0 << false << busy << false;
    QTest::newRow("cipher without value") << "QSQLITE_USE_CIPHER" << false << 0 << false << busy << false;
    // 0 is what legacyVersion() reports when the option is absent, yet writing it out is an error.
    QTest::newRow("legacy zero") << "SQLCIPHER_LEGACY=0" << false << 0 << false << busy << false;
    QTest::newRow("legacy five") << "SQLCIPHER_LEGACY=5" << false << 0 << false << busy << false;
    QTest::newRow("legacy text") << "SQLCIPHER_LEGACY=four" << false << 0 << false << busy << false;
    QTest::newRow("busy negative") << "QSQLITE_BUSY_TIMEOUT=-1" << false << 0 << false << busy << false;
    QTest::newRow("busy text") << "QSQLITE_BUSY_TIMEOUT=soon" << false << 0 << false << busy << false;
}

void TstSqlCipherOptions::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, legacy);
    QFETCH(bool, createKey);
    QFETCH(int, busyTimeout);
    QFETCH(bool, readOnly);

    SqlCipherConnectOptions options;
    QString error;
    QCOMPARE(options.parse(text, &error), valid);
    // The error text must be empty exactly when parsing succeeds.
    QCOMPARE(error.isEmpty(), valid);
    // The remaining columns of an invalid row are only filler and are not compared.
    if (!valid)
        return;
    QCOMPARE(options.legacyVersion(), legacy);
    QCOMPARE(options.createKey(), createKey);
    QCOMPARE(options.busyTimeoutMs(), busyTimeout);
    QCOMPARE(options.readOnly(), readOnly);
}

QTEST_GUILESS_MAIN(TstSqlCipherOptions)
#include "tst_sqlcipher_options.moc"
