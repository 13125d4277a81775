// Statements, values and schema queries on an SQLITECIPHER connection.

#include "database/SqlCipherDriverLoader.h"
#include "SqlCipherTestSupport.h"
#include "TestEnvironment.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace SqlCipherTestSupport;

namespace {
// Exercises an SQLITECIPHER connection through Qt's SQL classes: binding and reading values,
// moving through results, transactions, schema queries, identifier quoting and errors.
// initTestCase opens one named connection on a temporary file and fills the tables that nearly all
// tests share; db() fetches that connection by name. The expected counts and row values rest on
// groupTb holding did 1 to 4, so tests that add rows take them out again. Only the closing test
// works on a file and connection of its own.
const char *kConnection = "cipherQueries";
}

// Qt Test runs the slots in the order declared here, with initTestCase first and cleanupTestCase
// last. A failed QVERIFY or QCOMPARE returns from its function at once, so restoring statements
// further down are then skipped and later tests may fail as a consequence.
class TstSqlCipherQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void features();
    void bindsEveryType_data();
    void bindsEveryType();
    void namedAndPositionalPlaceholders();
    void blobColumnHoldingText();
    void nullsAreTypedByColumn();
    void severalActiveStatements();
    void forwardOnlyAndScrollable_data();
    void forwardOnlyAndScrollable();
    void transactionRollbackAndCommit();
    void lastInsertIdAndRowsAffected();
    void recordKeepsColumnOrder();
    void tablesByType();
    void primaryIndex();
    void escapeIdentifier_data();
    void escapeIdentifier();
    void statementErrors_data();
    void statementErrors();
    void closeWithActiveStatements();
    void doubleQuotedTextLikeQtSqlite();

private:
    // The false keeps Qt from opening a closed connection on lookup, so a lost connection shows up
    // as a failure instead of being silently reopened.
    QSqlDatabase db() const { return QSqlDatabase::database(QLatin1String(kConnection), false); }

    // Holds q.db and close.db; the directory goes away with the test object, after cleanupTestCase
    // has run.
    QTemporaryDir m_dir;
};

void TstSqlCipherQueries::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(SqlCipherDriverLoader::ensureAvailable());
    QVERIFY(m_dir.isValid());
    QSqlDatabase database = openCipher(QLatin1String(kConnection), m_dir.filePath(QStringLiteral("q.db")),
                                       passphrase(), existingKeyOptions());
    QVERIFY2(database.isOpen(), qPrintable(database.lastError().text()));
    QSqlQuery query(database);
    // The declared types matter as much as the names: reading a value back depends on them, and
    // the column untyped has none on purpose.
    QVERIFY(query.exec(QStringLiteral(
        "CREATE TABLE valueTb (id INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT, i INTEGER, "
        "r REAL, b BLOB, flag BOOLEAN, untyped)")));
    // The defaults and NOT NULL are read back in recordKeepsColumnOrder. remark is a BLOB column
    // that receives text below.
    QVERIFY(query.exec(QStringLiteral(
        "CREATE TABLE groupTb (did INTEGER PRIMARY KEY, deviceName TEXT NOT NULL DEFAULT 'cam', "
        "level INTEGER DEFAULT 80, remark BLOB)")));
    // The key lists b before a, the reverse of the column order, so primaryIndex can tell key
    // order from table order.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE pairTb (a TEXT, b INTEGER, note TEXT, PRIMARY KEY (b, a))")));
    QVERIFY(query.exec(QStringLiteral("CREATE VIEW groupView AS SELECT did FROM groupTb")));
    // arg() replaces each %1, so did 2 gets 'group 2' and 'remark 2'. level is left out and takes
    // its default of 80.
    for (int did = 1; did <= 4; ++did) {
        QVERIFY(query.exec(QStringLiteral("INSERT INTO groupTb (did, deviceName, remark) "
                                          "VALUES (%1, 'group %1', 'remark %1')").arg(did)));
    }
}

void TstSqlCipherQueries::cleanupTestCase()
{
    dropConnection(QLatin1String(kConnection));
}

void TstSqlCipherQueries::features()
{
    const QSqlDriver *driver = db().driver();
    for (auto feature : {QSqlDriver::Transactions, QSqlDriver::BLOB, QSqlDriver::Unicode,
                         QSqlDriver::PreparedQueries, QSqlDriver::PositionalPlaceholders,
                         QSqlDriver::LastInsertId, QSqlDriver::LowPrecisionNumbers,
                         QSqlDriver::FinishQuery})
        QVERIFY2(driver->hasFeature(feature), qPrintable(QString::number(feature)));
    // Without QuerySize the driver cannot tell the number of rows in advance, which is why size()
    // is expected to be -1 in forwardOnlyAndScrollable.
    QVERIFY(!driver->hasFeature(QSqlDriver::QuerySize));
    QVERIFY(!driver->hasFeature(QSqlDriver::BatchOperations));
}

void TstSqlCipherQueries::bindsEveryType_data()
{
    // column names the valueTb column to use; bound goes in and expected comes out. The two differ
    // where the type changes on the way, as with int, which returns as qlonglong.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("text") << "t" << QVariant(QStringLiteral("Zoë's \"cam\"; DROP")) << QVariant(QStringLiteral("Zoë's \"cam\"; DROP"));
    // An empty string is not NULL and must not turn into it; the empty blob below checks the same
    // for bytes.
    QTest::newRow("empty text") << "t" << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
    QTest::newRow("int") << "i" << QVariant(-42) << QVariant(qlonglong(-42));
    QTest::newRow("qlonglong") << "i" << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
    // 4000000000 is above the int maximum of 2147483647; squeezed into 32 signed bits it would
    // return as -294967296.
    QTest::newRow("uint") << "i" << QVariant(4000000000u) << QVariant(qlonglong(4000000000LL));
    QTest::newRow("bool") << "flag" << QVariant(true) << QVariant(qlonglong(1));
    QTest::newRow("double") << "r" << QVariant(2.5) << QVariant(2.5);
    // The explicit length of 4 is needed because the data begins with a zero byte, at which a
    // plain C string would end.
    QTest::newRow("blob") << "b" << QVariant(QByteArray("\x00\x01\xfe\xff", 4)) << QVariant(QByteArray("\x00\x01\xfe\xff", 4));
    QTest::newRow("empty blob") << "b" << QVariant(QByteArray("", 0)) << QVariant(QByteArray("", 0));
    // An invalid QVariant is stored as NULL and returns as a null string, since the type comes
    // from the TEXT column and not from what was bound.
    QTest::newRow("null") << "t" << QVariant() << QVariant(QVariant::String);
    QTest::newRow("typed null int") << "i" << QVariant(QVariant::Int) << QVariant(QVariant::LongLong);
    // With no declared type to go by, the stored integer decides the type.
    QTest::newRow("untyped int") << "untyped" << QVariant(7) << QVariant(qlonglong(7));
}

void TstSqlCipherQueries::bindsEveryType()
{
    QFETCH(QString, column);
    QFETCH(QVariant, bound);
    QFETCH(QVariant, expected);

    QSqlQuery insert(db());
    // A placeholder can stand only for a value, not for a column name, so the name is pasted in
    // and the value bound.
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO valueTb (%1) VALUES (?)").arg(column)));
    insert.addBindValue(bound);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    // valueTb gathers a row per data set, so the new id is used to read back exactly this one.
    const QVariant id = insert.lastInsertId();
    QVERIFY(id.isValid());

    QSqlQuery select(db());
    QVERIFY(select.prepare(QStringLiteral("SELECT %1 FROM valueTb WHERE id = :id").arg(column)));
    select.bindValue(QStringLiteral(":id"), id);
    QVERIFY2(select.exec(), qPrintable(select.lastError().text()));
    QVERIFY(select.next());
    const QVariant value = select.value(0);
    // Checked apart from the value, because QVariant compares an int and a qlonglong by number and
    // would hide a wrong type.
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value.isNull(), expected.isNull());
    QCOMPARE(select.isNull(0), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(value, expected);
}

void TstSqlCipherQueries::namedAndPositionalPlaceholders()
{
    QSqlQuery query(db());
    // One name used twice, and a colon inside a literal that is no name.
    QVERIFY(query.prepare(QStringLiteral(
        "SELECT did, deviceName FROM groupTb WHERE (did = :did OR did = :did + :step) "
        "AND deviceName <> 'x:y' ORDER BY did")));
    // One binding serves both places where :did appears. With 2 and a step of 1, the condition
    // matches did 2 and did 3.
    query.bindValue(QStringLiteral(":did"), 2);
    query.bindValue(QStringLiteral(":step"), 1);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QStringList seen;
    while (query.next())
        seen << query.value(1).toString();
    QCOMPARE(seen, QStringList({QStringLiteral("group 2"), QStringLiteral("group 3")}));

    // The same prepared statement runs again with other values.
    query.bindValue(QStringLiteral(":did"), 4);
    // A step of 0 makes both halves of the OR ask for did 4, which must still yield a single row.
    query.bindValue(QStringLiteral(":step"), 0);
    QVERIFY(query.exec());
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toLongLong(), 4LL);
    QVERIFY(!query.next());

    // Positional values for named placeholders, in order of appearance.
    QSqlQuery positional(db());
    QVERIFY(positional.prepare(QStringLiteral("SELECT count(*) FROM groupTb WHERE did >= :low AND did <= :high")));
    // The values go to :low and :high in that order, so the range 2 to 3 counts two rows.
    positional.addBindValue(2);
    positional.addBindValue(3);
    QVERIFY(positional.exec());
    QVERIFY(positional.next());
    QCOMPARE(positional.value(0).toInt(), 2);
}

void TstSqlCipherQueries::blobColumnHoldingText()
{
    // Text written into a BLOB column reads back as the bytes of that text.
    QSqlQuery query(db());
    // typeof() shows that SQLite kept the value as text, since a BLOB column converts nothing. The
    // QByteArray type therefore comes from the column's declaration.
    QVERIFY(query.exec(QStringLiteral("SELECT remark, typeof(remark) FROM groupTb WHERE did = 3")));
    QVERIFY(query.next());
    QCOMPARE(query.value(1).toString(), QStringLiteral("text"));
    QCOMPARE(query.value(0).userType(), int(QMetaType::QByteArray));
    QCOMPARE(query.value(0).toByteArray(), QByteArray("remark 3"));
    QCOMPARE(query.value(0).toString(), QStringLiteral("remark 3"));

    QSqlQuery update(db());
    QVERIFY(update.prepare(QStringLiteral("UPDATE groupTb SET remark = ? WHERE did = 4")));
    // Five characters but seven bytes in UTF-8, so a wrong encoding would show. Row 4 keeps this
    // remark afterwards; severalActiveStatements looks closely only at row 1.
    update.addBindValue(QStringLiteral("Grüße"));
    QVERIFY(update.exec());
    QVERIFY(query.exec(QStringLiteral("SELECT remark FROM groupTb WHERE did = 4")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toByteArray(), QStringLiteral("Grüße").toUtf8());
    QCOMPARE(QString::fromUtf8(query.value(0).toByteArray()), QStringLiteral("Grüße"));
}

void TstSqlCipherQueries::nullsAreTypedByColumn()
{
    QSqlQuery query(db());
    // t is set to NULL explicitly, while i, r and b are NULL because they are left out.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO valueTb (t) VALUES (NULL)")));
    const qlonglong id = query.lastInsertId().toLongLong();
    QVERIFY(query.exec(QStringLiteral("SELECT t, i, r, b FROM valueTb WHERE id = %1").arg(id)));
    QVERIFY(query.next());
    // In the order of the select list, as the loop uses the index for both. A null QVariant still
    // carries a type, and that is what is compared.
    const QList<int> types = {QMetaType::QString, QMetaType::LongLong, QMetaType::Double,
                              QMetaType::QByteArray};
    for (int column = 0; column < types.size(); ++column) {
        QVERIFY(query.isNull(column));
        QVERIFY(query.value(column).isNull());
        QCOMPARE(query.value(column).userType(), types.at(column));
    }
}

void TstSqlCipherQueries::severalActiveStatements()
{
    // A forward-only outer query stays on its row while inner queries run,
    // and a write happens in between.
    QSqlQuery outer(db());
    outer.setForwardOnly(true);
    QVERIFY(outer.exec(QStringLiteral("SELECT did, deviceName FROM groupTb ORDER BY did")));
    QSqlQuery inner(db());
    QVERIFY(inner.prepare(QStringLiteral("SELECT remark FROM groupTb WHERE did = ?")));
    QSqlQuery scrolling(db());
    // Placed on did 4 before the loop and not touched inside it, so the checks at the end show
    // whether the other statements moved it.
    QVERIFY(scrolling.exec(QStringLiteral("SELECT did FROM groupTb ORDER BY did DESC")));
    QVERIFY(scrolling.next());

    QStringList seen;
    while (outer.next()) {
        const qlonglong did = outer.value(0).toLongLong();
        // After exec() Qt starts counting positional values from the first placeholder again, so
        // the prepared statement can be reused for every did.
        inner.addBindValue(did);
        QVERIFY2(inner.exec(), qPrintable(inner.lastError().text()));
        QVERIFY(inner.next());
        QSqlQuery write(db());
        // The condition is never true, so no data changes, but it is still a write statement that
        // has to run while other queries are open.
        QVERIFY(write.exec(QStringLiteral("UPDATE valueTb SET i = %1 WHERE 0 = 1").arg(did)));
        // The outer row is read again only after the inner query and the write, which proves it
        // was kept. Row 1 gives "group 1:remark", as left(6) cuts the number off.
        seen << QStringLiteral("%1:%2").arg(outer.value(1).toString(),
                                            QString::fromUtf8(inner.value(0).toByteArray()).left(6));
    }
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen.first(), QStringLiteral("group 1:remark"));
    QCOMPARE(scrolling.value(0).toLongLong(), 4LL);
    QVERIFY(scrolling.next());
    QCOMPARE(scrolling.value(0).toLongLong(), 3LL);
}

void TstSqlCipherQueries::forwardOnlyAndScrollable_data()
{
    QTest::addColumn<bool>("forwardOnly");
    QTest::newRow("scrollable") << false;
    QTest::newRow("forward-only") << true;
}

void TstSqlCipherQueries::forwardOnlyAndScrollable()
{
    QFETCH(bool, forwardOnly);
    QSqlQuery query(db());
    query.setForwardOnly(forwardOnly);
    QVERIFY(query.exec(QStringLiteral("SELECT did FROM groupTb ORDER BY did")));
    QVERIFY(query.isSelect());
    QCOMPARE(query.size(), -1);
    QCOMPARE(query.at(), int(QSql::BeforeFirstRow));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(query.next());
    // Positions count from 0, so the second row is at 1.
    QCOMPARE(query.at(), 1);
    if (forwardOnly) {
        // last() only moves ahead from here, so a forward-only query allows it too. The fourth row
        // is at position 3.
        QVERIFY(query.last());
        QCOMPARE(query.value(0).toInt(), 4);
        QCOMPARE(query.at(), 3);
    } else {
        QVERIFY(query.last());
        QCOMPARE(query.value(0).toInt(), 4);
        QVERIFY(query.previous());
        QCOMPARE(query.value(0).toInt(), 3);
        QVERIFY(query.first());
        QCOMPARE(query.value(0).toInt(), 1);
        // Position 2 is the third row, did 3. Position 9 lies past the four rows and must be
        // refused; last() then brings this branch to did 4, where the forward-only branch already
        // stands for the shared checks below.
        QVERIFY(query.seek(2));
        QCOMPARE(query.value(0).toInt(), 3);
        QVERIFY(!query.seek(9));
        QVERIFY(query.last());
    }
    QVERIFY(!query.next());
    QCOMPARE(query.at(), int(QSql::AfterLastRow));
    QVERIFY(!query.value(0).isValid());

    // An empty result.
    QVERIFY(query.exec(QStringLiteral("SELECT did FROM groupTb WHERE did > 100")));
    // A SELECT without rows still succeeded: the query is active and its record knows the one
    // column.
    QVERIFY(query.isActive());
    QVERIFY(!query.next());
    QCOMPARE(query.record().count(), 1);
}

void TstSqlCipherQueries::transactionRollbackAndCommit()
{
    QSqlDatabase database = db();
    QSqlQuery count(database);
    // Runs on the same connection as the inserts and so sees rows that are not committed yet.
    // count is not finished after reading, so rollback() and commit() are called while that query
    // is still active.
    auto rows = [&count]() {
        count.exec(QStringLiteral("SELECT count(*) FROM groupTb"));
        count.next();
        return count.value(0).toInt();
    };
    const int before = rows();

    QVERIFY(database.transaction());
    QSqlQuery insert(database);
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO groupTb (did) VALUES (50)")));
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO groupTb (did) VALUES (51)")));
    QCOMPARE(rows(), before + 2);
    QVERIFY(database.rollback());
    QCOMPARE(rows(), before);

    QVERIFY(database.transaction());
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO groupTb (did) VALUES (52)")));
    QVERIFY(database.commit());
    QCOMPARE(rows(), before + 1);
    // Removes the committed row, because lastInsertIdAndRowsAffected relies on exactly four rows
    // being there.
    QVERIFY(insert.exec(QStringLiteral("DELETE FROM groupTb WHERE did = 52")));

    // Commit without a transaction is an error the caller sees.
    QVERIFY(!database.commit());
    QCOMPARE(database.lastError().type(), QSqlError::TransactionError);
}

void TstSqlCipherQueries::lastInsertIdAndRowsAffected()
{
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO groupTb (did, deviceName) VALUES (77, 'x')")));
    // did is an INTEGER PRIMARY KEY and thus the rowid itself, so the id given in the statement is
    // the one reported.
    QCOMPARE(query.lastInsertId().toLongLong(), 77LL);
    QCOMPARE(query.numRowsAffected(), 1);
    QVERIFY(query.exec(QStringLiteral("UPDATE groupTb SET level = 5 WHERE did >= 1")));
    // The four original rows plus 77. SQLite counts the rows matched, whether or not their value
    // changes.
    QCOMPARE(query.numRowsAffected(), 5);
    QVERIFY(query.exec(QStringLiteral("DELETE FROM groupTb WHERE did = 77")));
    QCOMPARE(query.numRowsAffected(), 1);
    QVERIFY(query.exec(QStringLiteral("UPDATE groupTb SET level = 80")));
}

void TstSqlCipherQueries::recordKeepsColumnOrder()
{
    const QSqlRecord record = db().record(QStringLiteral("groupTb"));
    QCOMPARE(record.count(), 4);
    QCOMPARE(record.fieldName(0), QStringLiteral("did"));
    QCOMPARE(record.fieldName(1), QStringLiteral("deviceName"));
    QCOMPARE(record.fieldName(2), QStringLiteral("level"));
    QCOMPARE(record.fieldName(3), QStringLiteral("remark"));
    QCOMPARE(int(record.field(0).type()), int(QVariant::LongLong));
    // An INTEGER PRIMARY KEY fills itself in even without AUTOINCREMENT, which groupTb does not
    // use.
    QVERIFY(record.field(0).isAutoValue());
    QCOMPARE(int(record.field(1).type()), int(QVariant::String));
    // NOT NULL alone makes a field required, even though this one has a default.
    QCOMPARE(record.field(1).requiredStatus(), QSqlField::Required);
    // The default arrives without its SQL quotes: 'cam' in the table definition reads as cam.
    QCOMPARE(record.field(1).defaultValue().toString(), QStringLiteral("cam"));
    QCOMPARE(record.field(2).defaultValue().toString(), QStringLiteral("80"));
    QCOMPARE(int(record.field(3).type()), int(QVariant::ByteArray));

    // Other letter case, quoted names, schema prefix, unknown table.
    QCOMPARE(db().record(QStringLiteral("GROUPTB")).count(), 4);
    QCOMPARE(db().record(QStringLiteral("\"groupTb\"")).count(), 4);
    QCOMPARE(db().record(QStringLiteral("main.groupTb")).count(), 4);
    QVERIFY(db().record(QStringLiteral("missingTb")).isEmpty());
    // The whole text must be taken as the name of a table that does not exist. The next check
    // shows that groupTb survived.
    QVERIFY(db().record(QStringLiteral("groupTb'); DROP TABLE groupTb; --")).isEmpty());
    QCOMPARE(db().record(QStringLiteral("groupTb")).count(), 4);

    // The record of a query follows the select list.
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("SELECT remark, did AS id, 1 + 1 FROM groupTb")));
    const QSqlRecord result = query.record();
    QCOMPARE(result.count(), 3);
    QCOMPARE(result.fieldName(0), QStringLiteral("remark"));
    QCOMPARE(result.fieldName(1), QStringLiteral("id"));
    // indexOf() ignores letter case, so "ID" finds the alias id.
    QCOMPARE(result.indexOf(QStringLiteral("ID")), 1);
}

void TstSqlCipherQueries::tablesByType()
{
    QStringList tables = db().tables(QSql::Tables);
    QVERIFY(tables.contains(QStringLiteral("valueTb")));
    QVERIFY(tables.contains(QStringLiteral("groupTb")));
    QVERIFY(tables.contains(QStringLiteral("pairTb")));
    QVERIFY(!tables.contains(QStringLiteral("groupView")));
    QVERIFY(!tables.contains(QStringLiteral("sqlite_master")));
    // An exact comparison works because groupView is the only view created.
    QCOMPARE(db().tables(QSql::Views), QStringList(QStringLiteral("groupView")));
    // sqlite_master has no entry for itself, so reading its rows alone would not produce this
    // name.
    QVERIFY(db().tables(QSql::SystemTables).contains(QStringLiteral("sqlite_master")));
    QVERIFY(db().tables(QSql::AllTables).contains(QStringLiteral("groupView")));
}

void TstSqlCipherQueries::primaryIndex()
{
    const QSqlIndex single = db().primaryIndex(QStringLiteral("groupTb"));
    QCOMPARE(single.count(), 1);
    QCOMPARE(single.fieldName(0), QStringLiteral("did"));
    const QSqlIndex pair = db().primaryIndex(QStringLiteral("pairTb"));
    QCOMPARE(pair.count(), 2);
    QCOMPARE(pair.fieldName(0), QStringLiteral("b"));
    QCOMPARE(pair.fieldName(1), QStringLiteral("a"));
}

void TstSqlCipherQueries::escapeIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    // The identifier type travels as an int, a type Qt Test's data columns can hold directly, and
    // is cast back when used.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "groupTb" << int(QSqlDriver::TableName) << "\"groupTb\"";
    QTest::newRow("quote inside") << "a\"b" << int(QSqlDriver::FieldName) << "\"a\"\"b\"";
    // A name already in quotes stays as it is; quoting it twice would name a different table.
    QTest::newRow("already escaped") << "\"groupTb\"" << int(QSqlDriver::TableName) << "\"groupTb\"";
    // Starts with a quote but does not end with one, so it does not count as escaped: both inner
    // quotes are doubled and the whole is wrapped.
    QTest::newRow("half quoted") << "\"x\" ; DROP" << int(QSqlDriver::FieldName) << "\"\"\"x\"\" ; DROP\"";
    // A dot separates schema and table only in a table name. In the field name below it is an
    // ordinary character.
    QTest::newRow("schema and table") << "main.groupTb" << int(QSqlDriver::TableName) << "\"main\".\"groupTb\"";
    QTest::newRow("dot in a field") << "a.b" << int(QSqlDriver::FieldName) << "\"a.b\"";
}

void TstSqlCipherQueries::escapeIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(db().driver()->escapeIdentifier(identifier, QSqlDriver::IdentifierType(type)), expected);
}

void TstSqlCipherQueries::statementErrors_data()
{
    QTest::addColumn<QString>("sql");
    // How many values to bind, which for two rows deliberately differs from the number of
    // placeholders.
    QTest::addColumn<int>("bound");
    QTest::newRow("syntax") << "SELEKT 1" << 0;
    QTest::newRow("missing table") << "SELECT * FROM nowhereTb" << 0;
    QTest::newRow("two statements") << "SELECT 1; DROP TABLE groupTb" << 0;
    QTest::newRow("too few values") << "SELECT ? + ?" << 1;
    QTest::newRow("too many values") << "SELECT ?" << 2;
    // did 1 exists since initTestCase, so the primary key refuses it. The next row uses the free
    // did 90, leaving the explicit NULL as the only reason to fail; the column default does not
    // replace it.
    QTest::newRow("constraint") << "INSERT INTO groupTb (did, deviceName) VALUES (1, 'dup')" << 0;
    QTest::newRow("not null") << "INSERT INTO groupTb (did, deviceName) VALUES (90, NULL)" << 0;
}

void TstSqlCipherQueries::statementErrors()
{
    QFETCH(QString, sql);
    QFETCH(int, bound);
    QSqlQuery query(db());
    // The failure may come from prepare() or from exec(); either is accepted, and values are bound
    // only when prepare() succeeded.
    bool ok = query.prepare(sql);
    if (ok) {
        for (int i = 0; i < bound; ++i)
            query.addBindValue(i);
        ok = query.exec();
    }
    QVERIFY(!ok);
    QVERIFY(query.lastError().isValid());
    QVERIFY(!query.isActive());
    // Would fail if the second half of the "two statements" row had been carried out.
    QVERIFY(db().tables().contains(QStringLiteral("groupTb")));
    // Error texts may end up in logs or on screen, so the passphrase must not appear in them.
    QVERIFY(!errorContains(query.lastError(), passphrase()));
}

void TstSqlCipherQueries::closeWithActiveStatements()
{
    // A separate file and connection, since closing the shared one would take it away from the
    // next test.
    const QString file = m_dir.filePath(QStringLiteral("close.db"));
    QVERIFY(createEncryptedDatabase(file, passphrase()));
    const QString name = QStringLiteral("closing");
    {
        // The block ends the life of the database handle and its queries before
        // dropConnection(name); Qt expects none to be in use when a connection is removed.
        QSqlDatabase database = openCipher(name, file, passphrase(), existingKeyOptions());
        QVERIFY(database.isOpen());
        QSqlQuery pending(database);
        pending.setForwardOnly(true);
        QVERIFY(pending.exec(QStringLiteral("SELECT id FROM cipherTb")));
        // Left in the middle of its result on purpose: sqlite3_close() refuses to close while
        // statements are not finalized, so the driver has to deal with them first.
        QVERIFY(pending.next());
        QSqlQuery prepared(database);
        QVERIFY(prepared.prepare(QStringLiteral("SELECT name FROM cipherTb WHERE id = ?")));
        database.close();
        QVERIFY(!database.isOpen());
        prepared.addBindValue(1);
        // The statement belonged to the closed database and must report failure when run.
        QVERIFY(!prepared.exec());

        // Reopened, the connection works again with new statements.
        QVERIFY(database.open());
        QSqlQuery again(database);
        QVERIFY(again.exec(QStringLiteral("SELECT count(*) FROM cipherTb")));
        QVERIFY(again.next());
        QCOMPARE(again.value(0).toInt(), 2);
    }
    dropConnection(name);
}

void TstSqlCipherQueries::doubleQuotedTextLikeQtSqlite()
{
    // The system SQLite behind "QSQLITE" reads a double-quoted word that
    // names no column as text; the same statement works here.
    QSqlQuery query(db());
    // No column is called group 2, so the word is compared as text and finds did 2. Read strictly
    // as an identifier, it would make exec() fail.
    QVERIFY2(query.exec(QStringLiteral("SELECT did FROM groupTb WHERE deviceName = \"group 2\"")),
             qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 2);
    QVERIFY(!query.next());
}

QTEST_GUILESS_MAIN(TstSqlCipherQueries)
#include "tst_sqlcipher_queries.moc"
